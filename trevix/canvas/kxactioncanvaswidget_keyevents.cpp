// The entry of every hardware report: locking, the memory of presses that change the page
// or scene, the family order, the key-event log line and the standard key and knob handlers.
#include "canvas/kxactioncanvaswidget.h"

#include "actions/builtinactiontypes.h"
#include "canvas/kxactioncanvaswidget_event.h"

#include "devicemodels/devicedatasheet.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSet>
#include <QtDebug>

using namespace CanvasActionIds;

namespace {

// Folder, page and random actions run when the key is released.
bool runsOnRelease(const QString &uuid)
{
    static const QSet<QString> ids = {
        QStringLiteral("com.quenby.trevix.profile.backtoparent"), QStringLiteral("com.quenby.trevix.profile.openchild"),
        QStringLiteral("com.quenby.trevix.page.previous"),        QStringLiteral("com.quenby.trevix.page.next"),
        QStringLiteral("com.quenby.trevix.page.goto"),            QStringLiteral("com.quenby.trevix.multiactions.random")};
    return ids.contains(uuid);
}

bool changesPageOrScene(const QString &uuid)
{
    static const QSet<QString> ids = {kProfileRotate, QStringLiteral("com.quenby.trevix.page.previous"),
                                      QStringLiteral("com.quenby.trevix.page.next"),
                                      QStringLiteral("com.quenby.trevix.page.goto"), kPageChange};
    return ids.contains(uuid);
}

bool isNavigationKnob(const QString &uuid)
{
    return uuid == kProfileRotate || uuid == kPageChange;
}

} // namespace

QString KXActionCanvasWidget::physicalKeyEventId(KXDevice *device, int keyCode)
{
    if (!device)
        return QString();
    return QStringLiteral("%1:%2:%3").arg(device->getCurrentDeviceUUID(), device->getSerialNumber()).arg(keyCode);
}

void KXActionCanvasWidget::rememberTransitionKeyPress(KXDevice *device, int keyCode, HardwareEventKey *key)
{
    if (!device || !key)
        return;
    const ActionData action = key->getActionData();
    if (action.UUID != kRoutine || action.Settings.value(QStringLiteral("cycleMode")).toInt(0) != 0)
        return;
    for (const QJsonValue &item : action.Actions) {
        if (changesPageOrScene(item.toObject().value(QStringLiteral("UUID")).toString())) {
            m_rememberedKeyPresses.insert(physicalKeyEventId(device, keyCode));
            return;
        }
    }
}

void KXActionCanvasWidget::handleKeyEvents(KXDevice *device, int keyCode, int eventValue)
{
    QMutexLocker lock(&m_keyEventLock);
    if (!device)
        return;
    Event event;
    event.device = device;
    event.modelKey = device->getCurrentDeviceUUID();
    event.serialNumber = device->getSerialNumber();
    event.eventId = physicalKeyEventId(device, keyCode);
    event.code = keyCode;
    event.value = eventValue;
    if (eventValue == 1) {
        m_rememberedKeyPresses.remove(event.eventId);
        event.pressed = true;
    } else if (eventValue == 0) {
        // The press changed the page or the scene: this release belongs to a key that is
        // no longer there.
        if (m_rememberedKeyPresses.remove(event.eventId))
            return;
    }
    event.keys = getDeviceActionCanvasLabel(event.modelKey, event.serialNumber);
    if (event.keys.isEmpty())
        return;

    const DeviceOriginType origin = DeviceDatasheet::getOriginType(event.modelKey);
    if (handleFifteenKeyPad(event))
        return;
    if (origin == OriginGrelp) {
        handleGrelpPad(event);
        return;
    }
    if (handleDirectCodePad(event) || handleTebbinPad(event, false) || handleTebbinPad(event, true))
        return;
    if (origin == OriginVarnok) {
        handleVarnokKeyboard(event);
        return;
    }
    if (handlePirrelPad(event, false))
        return;
    if (origin == OriginPirrelPro) {
        handlePirrelPad(event, true);
        return;
    }
    if (handleNevrokPad(event) || handleSorvandPad(event) || handleDreskPad(event) || handleRavlinPad(event)
        || handleLorvaPad(event) || handleMundrikPad(event) || handleObrechPad(event) || handleHadrixDialPad(event))
        return;
    if (origin == OriginTolvane)
        handleTolvaneKeyboard(event);
}

// ---- Finding keys

HardwareEventKey *KXActionCanvasWidget::keyAtLocation(const Event &event, int location) const
{
    for (HardwareEventKey *key : event.keys) {
        if (key && key->getLocation() == location)
            return key;
    }
    noteDropped(event, location);
    return nullptr;
}

HardwareEventKey *KXActionCanvasWidget::keyAtPosition(const Event &event, int position) const
{
    if (position < 0 || position >= event.keys.size() || !event.keys.at(position)) {
        noteDropped(event, position);
        return nullptr;
    }
    return event.keys.at(position);
}

// A code the device's keys do not cover: dropped, and said once per device and code so a
// chattering report cannot flood the log.
void KXActionCanvasWidget::noteDropped(const Event &event, int index) const
{
    if (m_droppedReports.contains(event.eventId))
        return;
    m_droppedReports.insert(event.eventId);
    qInfo().noquote() << QStringLiteral("Key report dropped: %1 value %2 has no key at %3")
                             .arg(event.eventId)
                             .arg(event.value)
                             .arg(index);
}

// ---- Log lines

void KXActionCanvasWidget::logKey(const Event &event, HardwareEventKey *key, int shownLocation)
{
    logText(QStringLiteral("[KEY %1 trigger], UUID = '%2', keyEvent = '%3'")
                .arg(shownLocation)
                .arg(key->getActionData().UUID)
                .arg(QString::number(event.value) + (event.pressed ? QStringLiteral("--Down") : QStringLiteral("--UP"))));
}

// Handled events go to the log file and to the canvas's log signal (the log window).
void KXActionCanvasWidget::logText(const QString &text)
{
    qInfo().noquote() << text;
    emit sigPrintLog(text);
}

// ---- Standard handlers

void KXActionCanvasWidget::runOneShot(HardwareEventKey *key)
{
    key->performAction(true, true, 50, QString(), -1);
}

bool KXActionCanvasWidget::runOncePerPress(const Event &event, HardwareEventKey *key)
{
    if (event.value == 0)
        return false;
    runOneShot(key);
    return true;
}

void KXActionCanvasWidget::runPressAndRelease(const Event &event, HardwareEventKey *key, bool imageBeforeAction)
{
    const QString uuid = key->getActionUUID();
    if (event.value == 1 && !uuid.isEmpty() && !BuiltinActionTypes::isBuiltin(uuid) && !runsOnRelease(uuid)) {
        // A plug-in's key: its keyDown leaves first, the press look is composed after it
        // (composing and sending the picture takes milliseconds the plug-in would wait).
        rememberTransitionKeyPress(event.device, event.code, key);
        key->performActionKeyDown();
        key->onKeyDown(true);
        key->sendThisPixmap();
    } else if (event.value == 1) {
        key->onKeyDown(true);
        if (imageBeforeAction)
            key->sendThisPixmap();
        if (!runsOnRelease(uuid)) {
            rememberTransitionKeyPress(event.device, event.code, key);
            key->performActionKeyDown();
        }
        if (!imageBeforeAction)
            key->sendThisPixmap();
    } else if (event.value == 0) {
        key->onKeyDown(false);
        key->sendThisPixmap();
        if (runsOnRelease(uuid))
            key->performActionKeyDown();
        else
            key->performActionKeyUp();
    } else {
        runOneShot(key);
    }
}

void KXActionCanvasWidget::runKnobTurn(HardwareEventKey *key, int kind)
{
    if (key)
        key->performActionKnob(kind, false, QString());
}

void KXActionCanvasWidget::runKnobPress(const Event &event, HardwareEventKey *key, KnobPressVariant variant)
{
    if (!key)
        return;
    const bool navigation = isNavigationKnob(key->getThisActionUUID());
    switch (variant) {
    case KnobPressVariant::Single:
        // One press of the knob, however many reports it makes.
        if (event.value != 0)
            key->performActionKnob(::KnobPress, false, QString());
        break;
    case KnobPressVariant::WithEffect:
        if (event.value == 1) {
            key->onKeyDown(true);
            key->performActionKnob(::KnobPress, false, QString());
        } else if (event.value == 0) {
            key->onKeyDown(false);
        }
        break;
    case KnobPressVariant::PressAndLift:
        if (event.value == 1)
            key->performActionKnob(::KnobPress, true, QString());
        else if (event.value == 0)
            key->dialUp();
        break;
    case KnobPressVariant::NavigationOnLift:
        if (event.value == 1) {
            if (!navigation)
                key->performActionKnob(::KnobPress, true, QString());
        } else if (event.value == 0) {
            if (navigation)
                key->performActionKnob(::KnobPress, false, QString());
            else
                key->dialUp();
        }
        break;
    case KnobPressVariant::NavigationOnPress:
        if (event.value == 1) {
            if (navigation) {
                key->performActionKnob(::KnobPress, false, QString());
                m_rememberedKeyPresses.insert(event.eventId);
            } else {
                key->performActionKnob(::KnobPress, true, QString());
            }
        } else if (event.value == 0 && !navigation) {
            key->dialUp();
        }
        break;
    }
}

void KXActionCanvasWidget::emitSceneSignal(const Event &event, int which)
{
    if (which < 0)
        emit sigSwitchToPreviousProfile(event.modelKey, event.serialNumber);
    else if (which == 0)
        emit sigSwitchToDefaultProfile(event.modelKey, event.serialNumber);
    else
        emit sigSwitchToNextProfile(event.modelKey, event.serialNumber);
}
