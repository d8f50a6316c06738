// The entry of every decoded input event: the memory of presses that change the page or
// scene, the key-event log line and the standard key and knob behaviours.
#include "canvas/kxactioncanvaswidget_p.h"

#include "actions/builtinactiontypes.h"
#include "canvas/kxactioncanvaswidget_event.h"

#include "devicecontrol/devicecontroller.h"
#include "devicecontrol/devicekeyevent.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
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

QString KXActionCanvasWidget::physicalKeyEventId(const DeviceController *controller, int keyCode)
{
    if (!controller)
        return QString();
    return physicalKeyEventId(controller->modelKey(), controller->serialNumber(), keyCode);
}

QString KXActionCanvasWidget::physicalKeyEventId(const QString &modelKey, const QString &serialNumber, int keyCode)
{
    return QStringLiteral("%1:%2:%3").arg(modelKey, serialNumber).arg(keyCode);
}

void KXActionCanvasWidget::rememberTransitionKeyPress(const Event &event, HardwareEventKey *key)
{
    if (!key)
        return;
    const ActionData action = key->getActionData();
    if (action.UUID != kRoutine || action.Settings.value(QStringLiteral("cycleMode")).toInt(0) != 0)
        return;
    for (const QJsonValue &item : action.Actions) {
        if (changesPageOrScene(item.toObject().value(QStringLiteral("UUID")).toString())) {
            d->m_rememberedKeyPresses.insert(event.eventId);
            return;
        }
    }
}

void KXActionCanvasWidget::listenToController(DeviceController *controller, KXDeviceDisplayWidget *view)
{
    if (!controller || !view)
        return;
    const bool listening = d->m_inputViews.contains(controller);
    d->m_inputViews.insert(controller, view);
    if (listening)
        return;
    // The connection goes with the controller, and so does its entry.
    connect(controller, &DeviceController::keyEvent, this,
            [this, controller](const DeviceKeyEvent &event) { onDeviceKeyEvent(controller, event); });
    connect(controller, &QObject::destroyed, this, [this, controller] { d->m_inputViews.remove(controller); });
}

void KXActionCanvasWidget::keepInputKeys(KXDeviceDisplayWidget *view)
{
    const auto take = [this, view] {
        QList<HardwareEventKey *> keys;
        for (DeviceViewKey *key : view->deviceViewKeys()) {
            if (auto *eventKey = dynamic_cast<HardwareEventKey *>(key))
                keys.append(eventKey);
        }
        d->m_inputKeys.insert(view, keys);
    };
    take();
    connect(view, &KXDeviceDisplayWidget::sigDeviceViewKeysChanged, this, take);
    connect(view, &QObject::destroyed, this, [this, view] { d->m_inputKeys.remove(view); });
}

// Settings of this window some events wait for.
bool KXActionCanvasWidget::passesGate(const DeviceKeyEvent &event) const
{
    switch (event.gate) {
    case DeviceKeyEvent::Always: return true;
    case DeviceKeyEvent::TouchSlideOn: return d->m_touchSlideEnabled;
    case DeviceKeyEvent::TouchSlideOff: return !d->m_touchSlideEnabled;
    case DeviceKeyEvent::TouchClickOn: return d->m_touchClickEnabled;
    case DeviceKeyEvent::ScreenUnlocked: return !(d->m_screenLockQuery && d->m_screenLockQuery());
    }
    return true;
}

namespace {

// What the user does on the device, as opposed to what it reports of itself (its mode, its
// link, its operating-system switch, log lines).
bool isUserInput(const DeviceKeyEvent &event)
{
    switch (event.target) {
    case DeviceKeyEvent::ModeReport:
    case DeviceKeyEvent::LinkState:
    case DeviceKeyEvent::SystemChoice:
    case DeviceKeyEvent::Note: return false;
    default: return true;
    }
}

} // namespace

bool KXActionCanvasWidget::admitWhileHeld(const QString &eventId, int value)
{
    if (!d->m_inputHeld) {
        if (value == 1)
            d->m_pressesDown.insert(eventId);
        else if (value == 0)
            d->m_pressesDown.remove(eventId);
        return true;
    }
    // Locked or asleep: only the release of a press that ran before.
    return value == 0 && d->m_pressesDown.remove(eventId);
}

void KXActionCanvasWidget::onDeviceKeyEvent(DeviceController *controller, const DeviceKeyEvent &input)
{
    if (!controller || !passesGate(input))
        return;
    if (isUserInput(input)
        && !admitWhileHeld(physicalKeyEventId(input.modelKey, input.serialNumber, input.code), input.reportedValue))
        return;
    Event event;
    event.controller = controller;
    event.view = d->m_inputViews.value(controller);
    if (!event.view)
        return;
    event.modelKey = input.modelKey;
    event.serialNumber = input.serialNumber;
    event.eventId = physicalKeyEventId(input.modelKey, input.serialNumber, input.code);
    event.code = input.code;
    event.value = input.reportedValue;
    if (event.value == 1) {
        d->m_rememberedKeyPresses.remove(event.eventId);
        event.pressed = true;
    } else if (event.value == 0) {
        // The press changed the page or the scene: this release belongs to a key that is
        // no longer there.
        if (d->m_rememberedKeyPresses.remove(event.eventId))
            return;
    }
    event.keys = d->m_inputKeys.value(event.view);
    if (event.keys.isEmpty())
        return;
    if (input.activity)
        controller->noteUserActivity();

    switch (input.target) {
    case DeviceKeyEvent::Key:
    case DeviceKeyEvent::KeyAtPosition: runKeyEvent(event, input); break;
    case DeviceKeyEvent::Knob: runKnobEvent(event, input); break;
    case DeviceKeyEvent::SideButton: runSideButton(event, input); break;
    case DeviceKeyEvent::SceneStep:
        if (!input.note.isEmpty())
            logText(input.note);
        emitSceneSignal(event, input.step);
        break;
    case DeviceKeyEvent::PageStep:
        if (!input.note.isEmpty())
            logText(input.note);
        if (input.step < 0)
            gotoPreviousPage(event.controller);
        else if (input.step == 0)
            gotoPage(event.controller, 1);
        else
            gotoNextPage(event.controller);
        break;
    case DeviceKeyEvent::KeyPageStep:
        if (HardwareEventKey *first = keyAtPosition(event, 0)) {
            if (input.step < 0)
                first->requestPreviousPage();
            else
                first->requestNextPage();
        }
        break;
    case DeviceKeyEvent::Note: logText(input.note); break;
    case DeviceKeyEvent::ModeReport:
    case DeviceKeyEvent::StripReport:
    case DeviceKeyEvent::KeyboardArea:
    case DeviceKeyEvent::LinkState: runViewReport(event, input); break;
    case DeviceKeyEvent::SystemChoice:
        // The settings window's box: choosing there stores the choice and tells the views.
        if (d->m_settingsChoiceBox)
            d->m_settingsChoiceBox->setCurrentIndex(input.value);
        else
            qWarning().noquote() << "The keyboard switched its operating system, but there is no settings window to take it.";
        break;
    }
}

void KXActionCanvasWidget::runKeyEvent(const Event &event, const DeviceKeyEvent &input)
{
    if (!input.note.isEmpty())
        logText(input.note);
    HardwareEventKey *key = input.target == DeviceKeyEvent::KeyAtPosition ? keyAtPosition(event, input.location)
                                                                          : keyAtLocation(event, input.location);
    if (!key)
        return;
    if (input.note.isEmpty())
        logKey(event, key, input.shownLocation < 0 ? key->getLocation() : input.shownLocation);
    switch (input.behaviour) {
    case DeviceKeyEvent::OncePerPress: runOncePerPress(event, key); break;
    case DeviceKeyEvent::OncePerPressShowsNext:
        // The key is drawn again for every report: the release runs nothing, but takes the
        // press's look off the pad. At the press the picture goes only when the action changed
        // it: the same picture again would be a repeat.
        runOncePerPress(event, key);
        key->updateThisPixmap();
        if (event.value == 0)
            key->sendThisPixmap();
        else
            key->sendChangedPixmap();
        break;
    case DeviceKeyEvent::TriggerShowsNext:
        if (runOncePerPress(event, key) && key->getActionUUID() == kActionTrigger) {
            key->updateThisPixmap();
            key->sendThisPixmap();
        }
        break;
    case DeviceKeyEvent::PressAndRelease: runPressAndRelease(event, key, false); break;
    case DeviceKeyEvent::PressAndReleaseLookFirst: runPressAndRelease(event, key, true); break;
    case DeviceKeyEvent::KeypadOrOncePerPress:
        // Keys get press and release; knobs and strip items one step per report.
        if (key->getController() == QLatin1String("Keypad"))
            runPressAndRelease(event, key, true);
        else
            runOncePerPress(event, key);
        break;
    case DeviceKeyEvent::RunsOnRelease:
        if (!key->haveAction())
            return;
        if (event.value == 1 || event.value == 2) {
            key->onKeyDown(event.value == 1);
            key->sendThisPixmap();
        } else if (event.value == 0) {
            key->onKeyDown(false);
            runOneShot(key);
            key->updateThisPixmap();
            key->sendThisPixmap();
        }
        break;
    case DeviceKeyEvent::DownAndUp:
        if (event.value == 1)
            key->performActionKeyDown();
        else if (event.value == 0)
            key->performActionKeyUp();
        break;
    }
}

void KXActionCanvasWidget::runKnobEvent(const Event &event, const DeviceKeyEvent &input)
{
    HardwareEventKey *knob = keyAtLocation(event, input.location);
    if (input.note.isEmpty()) {
        if (!knob)
            return;
        logKey(event, knob, input.shownLocation < 0 ? knob->getLocation() : input.shownLocation);
    } else {
        logText(input.note);
    }
    if (input.kind == DeviceKeyEvent::TurnLeft || input.kind == DeviceKeyEvent::TurnRight) {
        runKnobTurn(knob, input.kind == DeviceKeyEvent::TurnLeft ? ::KnobRotateLeft : ::KnobRotateRight);
        return;
    }
    runKnobPress(event, knob, input);
}

// A button beside the screen keys: the button's key runs when the screen key at the button's
// place has an action; without one, the press steps the scene.
void KXActionCanvasWidget::runSideButton(const Event &event, const DeviceKeyEvent &input)
{
    HardwareEventKey *key = keyAtLocation(event, input.location);
    if (!key)
        return;
    logKey(event, key, key->getLocation());
    HardwareEventKey *buttonKey = keyAtPosition(event, input.position);
    if (event.value == 1) {
        if (key->haveAction()) {
            logText(input.note);
            if (buttonKey)
                buttonKey->performActionKeyDown();
        } else {
            emitSceneSignal(event, input.step);
        }
    } else if (event.value == 0) {
        logText(input.note);
        if (buttonKey)
            buttonKey->performActionKeyUp();
    }
}

// Reports the device's view follows: its mode, its touch strip, its keyboard areas, and the
// link state the window title shows.
void KXActionCanvasWidget::runViewReport(const Event &event, const DeviceKeyEvent &input)
{
    KXDeviceDisplayWidget *view = event.view;
    switch (input.target) {
    case DeviceKeyEvent::ModeReport:
        if (view)
            emit sigDeviceModeReport(view, input.code, input.reportedValue);
        break;
    case DeviceKeyEvent::StripReport:
        // The view takes it when it has a touch strip.
        if (view)
            emit sigTouchStripEvent(view, input);
        break;
    case DeviceKeyEvent::KeyboardArea:
        if (view && view->getTolvaneShowWidget())
            emit sigKeyboardAreaEvent(view, input.value);
        break;
    case DeviceKeyEvent::LinkState:
        if (d->m_mainWindow) {
            const bool shown = d->m_currentView && d->m_currentView->getCurrentDeviceUUID() == event.modelKey;
            emit sigUpdateWindowTitleDeviceStatus(event.controller, shown, input.value);
        }
        break;
    default: break;
    }
}

// ---- Finding keys (a code or position without a key drops its event, without a log line)

HardwareEventKey *KXActionCanvasWidget::keyAtLocation(const Event &event, int location) const
{
    for (HardwareEventKey *key : event.keys) {
        if (key && key->getLocation() == location)
            return key;
    }
    return nullptr;
}

HardwareEventKey *KXActionCanvasWidget::keyAtPosition(const Event &event, int position) const
{
    if (position < 0 || position >= event.keys.size())
        return nullptr;
    return event.keys.at(position);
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
        rememberTransitionKeyPress(event, key);
        key->performActionKeyDown();
        key->onKeyDown(true);
        key->sendThisPixmap();
    } else if (event.value == 1) {
        key->onKeyDown(true);
        if (imageBeforeAction)
            key->sendThisPixmap();
        if (!runsOnRelease(uuid)) {
            rememberTransitionKeyPress(event, key);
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

// A device that leaves while a key is held never reports its release: the key is let go as
// a release would let it go, so a held hotkey does not stay down on the computer, a routine
// that loops while held stops and its plug-in hears keyUp. An action that runs on release
// does not run.
void KXActionCanvasWidget::releaseHeldKeys(KXDeviceDisplayWidget *view)
{
    if (!view)
        return;
    for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef()) {
        if (!key || !key->GetIsOnKeyDown())
            continue;
        key->onKeyDown(false);
        if (key->haveAction() && !runsOnRelease(key->getActionUUID()))
            key->performActionKeyUp();
    }
}

void KXActionCanvasWidget::runKnobTurn(HardwareEventKey *key, int kind)
{
    if (key)
        key->performActionKnob(kind, false, QString());
}

void KXActionCanvasWidget::runKnobPress(const Event &event, HardwareEventKey *key, const DeviceKeyEvent &input)
{
    if (!key)
        return;
    const bool navigation = isNavigationKnob(key->getThisActionUUID());
    switch (input.knobPress) {
    case DeviceKeyEvent::Single:
        // One press of the knob, however many reports it makes.
        if (event.value != 0)
            key->performActionKnob(::KnobPress, false, QString());
        break;
    case DeviceKeyEvent::WithEffect:
        if (event.value == 1) {
            key->onKeyDown(true);
            key->performActionKnob(::KnobPress, false, QString());
        } else if (event.value == 0) {
            key->onKeyDown(false);
        }
        break;
    case DeviceKeyEvent::PressAndLift:
        if (event.value == 1)
            key->performActionKnob(::KnobPress, true, QString());
        else if (event.value == 0)
            key->dialUp();
        break;
    case DeviceKeyEvent::NavigationOnLift:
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
    case DeviceKeyEvent::NavigationOnPress:
        if (event.value == 1) {
            if (navigation) {
                key->performActionKnob(::KnobPress, false, QString());
                d->m_rememberedKeyPresses.insert(event.eventId);
            } else {
                key->performActionKnob(::KnobPress, true, QString());
            }
        } else if (event.value == 0 && !navigation) {
            key->dialUp();
        }
        break;
    case DeviceKeyEvent::LookThenLift:
        // The press runs when the knob is lifted.
        if (event.value == 1 || event.value == 2) {
            key->onKeyDown(event.value == 1);
            key->sendThisPixmap();
        } else if (event.value == 0) {
            key->onKeyDown(false);
            key->sendThisPixmap();
            key->performActionKnob(::KnobPress, false, QString());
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
