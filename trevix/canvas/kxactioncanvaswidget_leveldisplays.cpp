// Levels shown on knob keys: brightness, microphone and system volume. Most families show the
// level as a short text over the key's picture; the Pirrel families draw it into the picture
// themselves, so their keys are only redrawn and resent.
#include "keys/screendevicewidget.h"
#include "canvas/kxactioncanvaswidget_p.h"
#include "devicecontrol/devicecontroller.h"

#include "devicemodels/drivers/familytraits.h"
#include "devicemodels/deviceorigintype.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/volumecontroller.h"

#include <QJsonObject>
#include <QPointer>

namespace {

// Turns a level change into redrawn pictures on the keys of one view or of all of them. Each slot
// finds the view of a controller, takes its keys through keysOf, picks those of the right type and
// then calls updateThisPixmap before sendThisPixmap, since the send passes on what the redraw
// made. Brightness and microphone go through showLevelOnKnobKeys, system volume through
// redrawVolumeKeys, and onUpdateActionProgressDisplay serves the families that draw their own
// level. wireKeyLevels connects a key's signals to these slots.
const QString kBrightness = QStringLiteral("com.quenby.trevix.device.brightness");
const QString kMicrophone = QStringLiteral("com.quenby.trevix.quickcontrol.microphone");
const QString kVolume = QStringLiteral("com.quenby.trevix.system.volume");
const QString kMultimedia = QStringLiteral("com.quenby.trevix.system.multimedia");
const QString kKnobGroup = QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup");

bool isGroupKind(const QString &kind)
{
    return kind == kKnobGroup || kind == QLatin1String("com.quenby.trevix.multiactions.toggle")
           || kind == QLatin1String("com.quenby.trevix.multiactions.ActionWheel");
}

bool drawsItsOwnLevel(const QString &modelKey)
{
    return FamilyTraits::drawsOwnKnobLevel(modelKey);
}

// A null view gives an empty list, so callers can pass the result of viewOfController straight in
// and their loops simply do nothing.
QList<KXActionCanvasLabel *> keysOf(const KXDeviceDisplayWidget *view)
{
    return view ? view->getActionCanvasLabelListRef() : QList<KXActionCanvasLabel *>();
}

// The type speaking for a key: a group's current item's, else the key's own.
QString levelKindOf(const KXActionCanvasLabel *key)
{
    // For a group, the item at its current index decides: a wheel now standing on its volume item
    // counts as a volume key, and stops counting once the index moves on. An item without a UUID
    // gives an empty string, which matches none of the level types.
    if (isGroupKind(key->getActionUUID()))
        return key->getMultiActionItemData(key->getKnobOperatingGroupActionIndex()).value(QStringLiteral("UUID")).toString();
    return key->getThisActionUUID();
}

} // namespace

QString KXActionCanvasWidget::levelText(int level)
{
    // Level 35 gives "35%": the second percent sign has no digit after it, so arg() leaves it as
    // it is.
    return QStringLiteral("%1%").arg(level);
}

// Handles keys whose controller is "Knob" and whose getActionUUID() equals kind. With redrawGroups
// false, a key whose own type is the knob group is still sent but keeps the picture it has; the
// canvas-wide brightness update uses this, while the per-device slots pass true.
void KXActionCanvasWidget::showLevelOnKnobKeys(const QList<KXActionCanvasLabel *> &keys, const QString &kind, int level,
                                              bool redrawGroups)
{
    for (KXActionCanvasLabel *key : keys) {
        if (key->getController() != QLatin1String("Knob") || key->getActionUUID() != kind)
            continue;
        // Set ahead of the redraw and the send, so both run with the new level in place. Families
        // that draw the level themselves get no text, or it would show twice.
        if (!drawsItsOwnLevel(key->getCurrentDeviceUUID()))
            static_cast<DeviceViewSceneKey &>(*key).setTmpDisplayString(levelText(level));
        if (redrawGroups || key->getThisActionUUID() != kKnobGroup)
            key->updateThisPixmap();
        key->sendThisPixmap();
    }
}

void KXActionCanvasWidget::onUpdateTmpDeviceBrightnessDisplay(DeviceController *device)
{
    if (!device)
        return;
    const int level = d->m_currentView ? device->brightness() : -1;
    showLevelOnKnobKeys(keysOf(viewOfController(device)), kBrightness, level, true);
}

void KXActionCanvasWidget::onUpdateActionMicrophoneDisplay(DeviceController *device)
{
    if (!device)
        return;
    showLevelOnKnobKeys(keysOf(viewOfController(device)), kMicrophone, VolumeController().getMicrophoneVolume(), true);
}

void KXActionCanvasWidget::onUpdateKnobPressedDisplay(DeviceController *)
{
}

void KXActionCanvasWidget::onUpdateDeviceBrightnessDisplay()
{
    if (!d->m_currentView)
        return;
    DeviceController *device = d->m_currentView->currentController();
    const int level = device ? device->brightness() : -1;
    showLevelOnKnobKeys(keysOf(d->m_currentView), kBrightness, level, false);
}

void KXActionCanvasWidget::onUpdateActionProgressDisplay(DeviceController *device)
{
    // Other families are left out here because their level is a text, which this slot does not
    // set.
    if (!device || !drawsItsOwnLevel(device->modelKey()))
        return;
    for (KXActionCanvasLabel *key : keysOf(viewOfController(device))) {
        if (key->getController() != QLatin1String("Knob") || !drawsItsOwnLevel(key->getCurrentDeviceUUID()))
            continue;
        const QString own = key->getThisActionUUID();
        if (own == kBrightness || own == kMicrophone) {
            key->updateThisPixmap();
            key->sendThisPixmap();
        }
        // A group is sent whatever its current item is, but redrawn just for brightness or
        // microphone; with a volume item the picture it already has goes out again.
        if (isGroupKind(key->getActionUUID())) {
            const QString item = levelKindOf(key);
            if (item == kBrightness || item == kMicrophone)
                key->updateThisPixmap();
            key->sendThisPixmap();
        }
    }
}

// The keys are guarded for the whole walk: a redraw may run code that deletes keys.
void KXActionCanvasWidget::redrawVolumeKeys(const QList<KXActionCanvasLabel *> &keys)
{
    // QPointer turns null when its key is deleted, so the walk skips keys that vanished during an
    // earlier redraw instead of following a dangling pointer.
    QList<QPointer<KXActionCanvasLabel>> guarded;
    for (KXActionCanvasLabel *key : keys)
        guarded.append(key);
    for (const QPointer<KXActionCanvasLabel> &key : std::as_const(guarded)) {
        if (!key)
            continue;
        const QString kind = levelKindOf(key);
        // There is no test for a knob here: a plain key with the volume or multimedia action is
        // redrawn too.
        if (kind != kMultimedia && kind != kVolume)
            continue;
        key->updateThisPixmap();
        // Checked a second time because updateThisPixmap itself may have led to the deletion of
        // this key.
        if (key)
            key->sendThisPixmap();
    }
}

void KXActionCanvasWidget::updateVolumeProgressbar(int volume)
{
    // The volume number goes to the Jorsk widget alone; the keys are told to redraw without being
    // given a level.
    for (KXDeviceDisplayWidget *view : deviceWidgets()) {
        redrawVolumeKeys(keysOf(view));
        // The Jorsk screen widget shows the volume too.
        if (ScreenDeviceWidget *jorsk = ScreenDeviceWidget::of(view->getJorskShowWidget()))
            jorsk->updateSystemVolumeFromMonitor(volume);
    }
}

void KXActionCanvasWidget::updateVolumeProgressbar2(DeviceController *device)
{
    if (device)
        redrawVolumeKeys(keysOf(viewOfController(device)));
}

// To be called once per key: Qt keeps duplicate connections, so a second call would make each
// signal run its slot twice.
void KXActionCanvasWidget::wireKeyLevels(KXActionCanvasLabel *key)
{
    connect(key, &KXActionCanvasLabel::sigUpdateDeviceBrightnessDisplay, this,
            &KXActionCanvasWidget::onUpdateTmpDeviceBrightnessDisplay);
    connect(key, &KXActionCanvasLabel::sigUpdateActionMicrophoneDisplay, this,
            &KXActionCanvasWidget::onUpdateActionMicrophoneDisplay);
    connect(key, &KXActionCanvasLabel::sigUpdateKnobPressedDisplay, this,
            &KXActionCanvasWidget::onUpdateKnobPressedDisplay);
}
