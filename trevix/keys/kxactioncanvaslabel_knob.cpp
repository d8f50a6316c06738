// Knob events of a key: the gathering of turn detents into one turn with a step count, the
// fixed order in which the type id is matched with the built-ins that have a knob meaning,
// the operating group (several actions on one knob), and the feedback the knob's screen
// shows (the rotation overlay; the action wheel's slide is kxactioncanvaslabel_wheelstrip.cpp).
// GUI thread only.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionrunner.h"
#include "keys/keyactionsettings.h"
#include "keys/keydeviceoutput.h"
#include "keys/keyimagecomposer.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

#include "actions/desktopactions.h"
#include "actions/keyboardlayoutsetting.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"
#include "kxlibrary/imagestruct.h"
#include "devicecontrol/devicecontroller.h"

namespace {

const QString kPrefix = QStringLiteral("com.quenby.trevix.");

bool is(const QString &uuid, const char *suffix)
{
    return uuid.startsWith(kPrefix) && QStringView(uuid).mid(kPrefix.size()) == QLatin1String(suffix);
}

DesktopActions *desktop()
{
    return DesktopActions::instance();
}

// The quick hotkey's acceleration, shared by every knob: events less than 100 ms apart send
// the combination 10, 10, 20, 20, 30, ... times; after a pause one event sends it once.
struct QuickHotkey
{
    ActionClock::Repeater *idleTimer = nullptr;
    // Not idle at program start: the first turn already counts as a quick one (10 times).
    bool idle = false;
    int level = 1;
};

QuickHotkey &quickHotkey()
{
    static QuickHotkey state;
    if (!state.idleTimer)
        state.idleTimer = new ActionClock::Repeater(nullptr, [] { quickHotkey().idle = true; });
    return state;
}

int quickHotkeyRepeats()
{
    QuickHotkey &state = quickHotkey();
    state.idleTimer->stop();
    state.idleTimer->start(100);
    int repeats = 1;
    if (state.idle) {
        state.level = 1;
    } else {
        const int level = state.level++;
        repeats = level <= 2 ? 10 : level <= 4 ? 20 : 30;
    }
    state.idle = false;
    return repeats;
}

// The press, clockwise and counter-clockwise markers drawn over a knob's image: a ring with
// a dot for a press, an arc with an arrow head for a turn. The resource image is used when
// the program carries one.
QImage knobOverlay(KnobActionType type)
{
    static const char *const resources[] = {":/images/knob_press2.png", ":/images/knob_dextro2.png",
                                            ":/images/knob_levo2.png"};
    if (type < KnobPress || type > KnobRotateLeft)
        return QImage();
    QImage image(QString::fromLatin1(resources[type]));
    if (!image.isNull())
        return image;
    image = QImage(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 3));
    const QRectF ring(6, 6, 28, 28);
    if (type == KnobPress) {
        painter.drawEllipse(ring);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(20, 20), 4, 4);
        return image;
    }
    const bool clockwise = type == KnobRotateRight;
    painter.drawArc(ring, 90 * 16, clockwise ? -270 * 16 : 270 * 16);
    const QPointF tip = clockwise ? QPointF(6, 20) : QPointF(34, 20);
    QPainterPath head;
    head.moveTo(tip + QPointF(-5, -5));
    head.lineTo(tip + QPointF(0, 3));
    head.lineTo(tip + QPointF(5, -5));
    painter.drawPath(head);
    return image;
}

} // namespace

// ---- Mouse settings of a knob (and of a key's mouse action)

int KXActionCanvasLabel::getMouseEventActionEventIndex() const { return settingsInt(QStringLiteral("mouseEventIndex"), -1); }
int KXActionCanvasLabel::getMouseEventActionButtonIndex() const { return settingsInt(QStringLiteral("mouseButtonIndex"), -1); }
int KXActionCanvasLabel::getMouseRadioButtonIndex() const { return settingsInt(QStringLiteral("mouseRadioButtonIndex"), -1); }
int KXActionCanvasLabel::getMouseEventActionXCoordinate() const { return settingsInt(QStringLiteral("xCoordinate"), -1); }
int KXActionCanvasLabel::getMouseEventActionYCoordinate() const { return settingsInt(QStringLiteral("yCoordinate"), -1); }
int KXActionCanvasLabel::getMouseEventActionDestXCoordinate() const { return settingsInt(QStringLiteral("xCoordinateDest"), -1); }
int KXActionCanvasLabel::getMouseEventActionDestYCoordinate() const { return settingsInt(QStringLiteral("yCoordinateDest"), -1); }
int KXActionCanvasLabel::getMouseEventActionAmountOfWheelMovement() const
{
    return settingsInt(QStringLiteral("amountOfWheelMovement"), 0);
}
int KXActionCanvasLabel::getMouseEventActionEventIndexKnob() const { return settingsInt(QStringLiteral("mouseEventIndexKnob"), -1); }
int KXActionCanvasLabel::getMouseEventActionButtonIndexKnob() const { return settingsInt(QStringLiteral("mouseButtonIndexKnob"), -1); }
int KXActionCanvasLabel::getMouseEventActionXCoordinateKnob() const { return settingsInt(QStringLiteral("xCoordinateKnob"), 0); }
int KXActionCanvasLabel::getMouseEventActionYCoordinateKnob() const { return settingsInt(QStringLiteral("yCoordinateKnob"), 0); }
int KXActionCanvasLabel::getMouseEventActionAmountOfWheelMovementknob() const
{
    return settingsInt(QStringLiteral("amountOfWheelMovementknob"), 0);
}

bool KXActionCanvasLabel::isMacModifier(qint64 code)
{
    return code == 54 || code == 55 || code == 56 || (code >= 58 && code <= 62);
}

int KXActionCanvasLabel::getKnobOperatingGroupActionIndex() const
{
    return d->model.settings().shownItemIndex();
}

// ---- Dispatch

void KXActionCanvasLabel::performActionKnob(KnobActionType type, bool pressed, const QString &actionUUID)
{
    if (d->knobLabelIsMask)
        return;
    const bool turn = type == KnobRotateRight || type == KnobRotateLeft;
    // A press whose lift the device reports keeps the knob down until that lift (dialUp);
    // a turn meanwhile is a turn while pressed, whatever its caller knows of the press.
    // A press is never gathered: it runs at once, and a turn gathered before it goes out
    // when its window closes (its detents, made before the press, say not pressed).
    if (type == KnobPress && pressed)
        d->model.runner().setKnobHeld(true);
    const auto flush = [this](bool clockwise, bool turnPressed, const QString &uuid) {
        performActionKnob(clockwise ? KnobRotateRight : KnobRotateLeft, turnPressed, uuid);
    };
    if (turn
        && d->model.runner().gatherKnobDetent(this, flush, type == KnobRotateRight ? 1 : -1,
                                              pressed || d->model.runner().isKnobHeld(), actionUUID))
        return;
    const int signedSteps = d->model.runner().knobStepsInFlight();
    if (d->model.output().controller() && DeviceDatasheet::getOriginType(getCurrentDeviceUUID()) != DeviceOriginType::OriginVarnok)
        d->model.output().controller()->noteUserActivity(-1);
    const QString uuid = actionUUID.isEmpty() ? d->model.settings().action().UUID : actionUUID;
    if (d->controller != QLatin1String("Knob"))
        return;
    runKnobEvent(type, pressed, uuid, turn ? signedSteps : 0);
}

void KXActionCanvasLabel::runKnobEvent(KnobActionType type, bool pressed, const QString &uuid, int signedSteps)
{
    const int steps = std::abs(signedSteps);
    if (is(uuid, "device.brightness")) {
        runKnobBrightness(type, steps);
    } else if (is(uuid, "system.hotkey") || uuid.startsWith(QLatin1String("com.belmora.trevix.knob.hotkey"))
               || uuid.startsWith(QLatin1String("com.belmora.trevix.knob.quick.hotkey"))) {
        runKnobHotkey(type, uuid);
    } else if (is(uuid, "system.super.hotkey") || uuid.startsWith(QLatin1String("com.quenby.trevix.super.hotkey"))) {
        runKnobSuperHotkey(type);
    } else if (is(uuid, "system.multimedia")) {
        runKnobMedia(type);
    } else if (is(uuid, "system.volume")) {
        runKnobVolume(type, steps);
    } else if (is(uuid, "quickcontrol.microphone")) {
        runKnobMicrophone(type);
    } else if (is(uuid, "page.change")) {
        runKnobSwitch(type, false);
    } else if (is(uuid, "profile.rotate")) {
        runKnobSwitch(type, true);
    } else if (is(uuid, "system.KnobOperatingGroup")) {
        runKnobOperatingGroup(type, pressed, uuid);
    } else if (is(uuid, "multiactions.ActionWheel")) {
        const int index = getKnobOperatingGroupActionIndex();
        if (d->model.settings().itemCount() < index)
            return;
        if (type == KnobPress)
            runKnobItemPair(index);
        else
            playImages(type, false);
    } else if (is(uuid, "multiactions.ActionTrigger")) {
        runKnobItemPair(type == KnobPress ? 0 : type == KnobRotateRight ? 2 : 1);
    } else if (is(uuid, "touchbar.volume")) {
        desktop()->systemFunction(type == KnobPress ? QStringLiteral("mute")
                                  : type == KnobRotateRight ? QStringLiteral("volumeUp")
                                                            : QStringLiteral("volumeDown"));
    } else if (is(uuid, "touchbar.screen.brightness")) {
        if (type != KnobPress)
            desktop()->systemFunction(type == KnobRotateRight ? QStringLiteral("increaseScreenBrightness")
                                                              : QStringLiteral("decreaseScreenBrightness"));
    } else if (is(uuid, "mouse.event")) {
        runKnobMouse(type, steps);
    } else if (is(uuid, "actionRing")) {
        // The dial pod's ring is a knob action: pressing the knob opens the ring (or, when it
        // is open, runs its highlighted slot and closes it) as the one-step execution does. A
        // turn does nothing: the ring's highlight follows the other dial, which the ring
        // hears itself.
        if (type == KnobPress)
            performAction(true, true, 50, QString(), -1);
    } else {
        runKnobPlugin(type, pressed, signedSteps);
    }
}

void KXActionCanvasLabel::runKnobBrightness(KnobActionType type, int steps)
{
    if (d->model.output().controller() && type != KnobPress) {
        const bool halvu = KeyBrightnessLimits::isHalvuFamily(getCurrentDeviceUUID());
        const int current = d->model.output().controller()->currentBrightness();
        // The bound is tested once for the whole coalesced turn.
        if (type == KnobRotateRight && !(halvu && current > 69))
            d->model.output().controller()->stepBrightness(5 * steps);
        else if (type == KnobRotateLeft && !(halvu && current < 16))
            d->model.output().controller()->stepBrightness(-(5 * steps));
    }
    emit sigUpdateDeviceBrightnessDisplay(d->model.output().controller());
    emit sigUpdateActionProgressDisplay(d->model.output().controller());
}

void KXActionCanvasLabel::runKnobHotkey(KnobActionType type, const QString &uuid)
{
    const QList<quint16> keys = getHotkeyActionValues(type == KnobPress ? 2 : type == KnobRotateRight ? 1 : 0);
    if (DeviceDatasheet::getOriginType(getCurrentDeviceUUID()) == DeviceOriginType::OriginPirrelPro && !keys.isEmpty())
        sendRotationImage(type);
    // A gathered turn of any size presses the combination once; the quick hotkey's count
    // follows the pace of the turn events instead.
    int repeats = keys.isEmpty() ? 0 : 1;
    if (uuid.startsWith(QLatin1String("com.belmora.trevix.knob.quick.hotkey")))
        repeats = quickHotkeyRepeats();
    for (int i = 0; i < repeats; ++i) {
        for (quint16 key : keys)
            desktop()->keyDown(key);
        for (auto it = keys.crbegin(); it != keys.crend(); ++it)
            desktop()->keyUp(*it);
    }
}

void KXActionCanvasLabel::runKnobSuperHotkey(KnobActionType type)
{
    const QList<quint16> keys = getHotkeyActionValues(type == KnobPress ? 2 : type == KnobRotateRight ? 1 : 0);
    HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
    if (std::any_of(keys.cbegin(), keys.cend(), [table](quint16 key) { return table->isFunctionsKey(key); })) {
        desktop()->keyCombination(keys);
        return;
    }
    // Dropped while the previous report pair is still going out.
    d->model.output().sendKeyReportPair(this, superHotkeyPairs(keys));
}

void KXActionCanvasLabel::sendVolumeCodeWithRelease(quint8 code)
{
    if (code != 0)
        sendVolumeControlActionCommand(code);
    ActionClock::after(this, 20, [this] { sendVolumeControlActionCommand(0); });
}

void KXActionCanvasLabel::runKnobMedia(KnobActionType type)
{
    const int index = settingsInt(QStringLiteral("actionIdx"), 0);
    const DeviceOriginType origin = DeviceDatasheet::getOriginType(getCurrentDeviceUUID());
    if (origin == DeviceOriginType::OriginGrelp || origin == DeviceOriginType::OriginPirrelPro) {
        // HID consumer usages: mute / volume up / down, play-pause / next / previous track.
        quint8 code = 0;
        if (index == 0 || index == 18)
            code = type == KnobPress ? 226 : type == KnobRotateRight ? 233 : 234;
        else if (index == 22)
            code = type == KnobPress ? 205 : type == KnobRotateRight ? 181 : 182;
        sendVolumeCodeWithRelease(code);
        return;
    }
    if (index != 22)
        return;
    desktop()->sendKey(type == KnobPress ? 179 : type == KnobRotateRight ? 176 : 177, false);
    if (origin == DeviceOriginType::OriginPirrel)
        sendRotationImage(type);
}

void KXActionCanvasLabel::runKnobVolume(KnobActionType type, int steps)
{
    const DeviceOriginType origin = DeviceDatasheet::getOriginType(getCurrentDeviceUUID());
    if (origin != DeviceOriginType::OriginGrelp && origin != DeviceOriginType::OriginPirrelPro) {
        desktop()->systemFunction(type == KnobPress ? QStringLiteral("mute")
                                  : type == KnobRotateRight ? QStringLiteral("volumeUp")
                                                            : QStringLiteral("volumeDown"));
        return;
    }
    // The device's code carries one detent; every further detent moves the volume by 4.
    if (type != KnobPress && steps >= 2) {
        const int volume = desktop()->loudspeakerVolume();
        const int change = 4 * (steps - 1);
        desktop()->setLoudspeakerVolume(type == KnobRotateRight ? volume + change : volume - change);
    }
    sendVolumeCodeWithRelease(type == KnobPress ? 226 : type == KnobRotateRight ? 233 : 234);
}

void KXActionCanvasLabel::runKnobMicrophone(KnobActionType type)
{
    if (type == KnobPress)
        desktop()->toggleMicrophoneMute();
    else
        desktop()->changeMicrophoneVolume(type == KnobRotateRight ? 2 : -2);
    emit sigUpdateActionProgressDisplay(d->model.output().controller());
    emit sigUpdateKnobPressedDisplay(d->model.output().controller());
    emit sigUpdateActionMicrophoneDisplay(d->model.output().controller());
}

void KXActionCanvasLabel::runKnobSwitch(KnobActionType type, bool scenes)
{
    if (d->model.runner().knobSwitchDebounced())
        return;
    const bool varnokShown = DeviceDatasheet::getOriginType(Utilities::getCurrentDevice()) == DeviceOriginType::OriginVarnok;
    if (varnokShown && d->model.runner().isKnobBusy())
        return;
    if (!scenes) {
        if (type == KnobRotateLeft)
            emit sigPreviousPage();
        else if (type == KnobRotateRight)
            emit sigNextPage();
        else
            emit sigGotoPage(1);
    } else if (d->model.output().controller()) {
        const QString model = getCurrentDeviceUUID();
        const QString serial = d->model.output().controller()->serialNumber();
        if (type == KnobRotateLeft)
            emit sigSwitchToPreviousProfile(model, serial);
        else if (type == KnobRotateRight)
            emit sigSwitchToNextProfile(model, serial);
        else
            emit sigSwitchToDefaultProfile(model, serial);
    }
    if (varnokShown) {
        d->model.runner().holdKnobBusy(this, 100);
    }
}

void KXActionCanvasLabel::runKnobOperatingGroup(KnobActionType type, bool pressed, const QString &uuid)
{
    const int index = getKnobOperatingGroupActionIndex();
    const int count = d->model.settings().itemCount();
    if (count < index)
        return;
    if (type != KnobPress) {
        d->model.settings().withItemSelected(index, [&] {
            const QString itemUuid = d->model.settings().item(index).value(QStringLiteral("UUID")).toString();
            // A group inside itself is not run again.
            if (!itemUuid.isEmpty() && itemUuid != uuid)
                performActionKnob(type, pressed, itemUuid);
        });
        return;
    }
    QJsonObject settings = d->model.settings().action().Settings;
    settings.insert(QStringLiteral("Index"), index + 1 < count ? index + 1 : 0);
    setThisSettings(settings);
    connectItemImageRefresh();
    emit sigUpdateMultiActionThisSendImage();
    sendThisPixmap();
}

void KXActionCanvasLabel::runKnobItemPair(int position)
{
    const QString itemUuid = getMultiActionItemData(position).value(QStringLiteral("UUID")).toString();
    d->model.settings().withItemSelected(position, [&] { performAction(true, false, 10, itemUuid, position); });
    // The release follows 10 ms later from the clock, without holding up the GUI thread.
    ActionClock::after(this, 10, [this, position, itemUuid] {
        d->model.settings().withItemSelected(position, [&] { performAction(false, true, 10, itemUuid, position); });
    });
}

void KXActionCanvasLabel::runKnobMouse(KnobActionType type, int steps)
{
    const QPoint cursor = desktop()->cursorPosition();
    QList<int> modifiers;
    if (getMouseEventActionOpenModifier() != 0) {
        const std::pair<const char *, int> flags[] = {{"Shift", 56}, {"Control", 59}, {"Option", 58}, {"Command", 55}};
        for (const auto &flag : flags)
            if (settingsBool(QLatin1String(flag.first), false))
                modifiers << flag.second;
    }
    for (int key : modifiers)
        desktop()->keyDown(key);
    if (type == KnobPress) {
        QPoint at(getMouseEventActionXCoordinate(), getMouseEventActionYCoordinate());
        if (at == QPoint(-1, -1))
            at = cursor;
        const int event = getMouseEventActionEventIndex();
        const int button = getMouseEventActionButtonIndex();
        if (button >= 0 && button <= 5 && event == 0)
            desktop()->mouseClick(button, at, true, true);
        else if (button >= 0 && button <= 5 && event == 1)
            desktop()->mouseDoubleClick(button, at);
    } else {
        const int sign = type == KnobRotateRight ? 1 : -1;
        const int event = getMouseEventActionEventIndexKnob();
        if (event == 0) {
            const int wheel = getMouseEventActionButtonIndexKnob();
            if (wheel == 0 || wheel == 1)
                desktop()->mouseWheel(wheel == 0 ? 2 : 3, sign * getMouseEventActionAmountOfWheelMovementknob() * steps);
        } else if (event == 1) {
            // One offset per event, however many detents it carries.
            const QPoint offset(getMouseEventActionXCoordinateKnob(), getMouseEventActionYCoordinateKnob());
            desktop()->mouseMove(cursor + sign * offset);
        }
    }
    for (int key : modifiers)
        desktop()->keyUp(key);
}

void KXActionCanvasLabel::runKnobPlugin(KnobActionType type, bool pressed, int signedSteps)
{
    if (type != KnobPress) {
        dialRotate(signedSteps, pressed);
        return;
    }
    dialDown();
    if (!pressed) {
        const int item = d->model.settings().selectedItem();
        ActionClock::after(this, 50, [this, item] { d->model.settings().withItemSelected(item, [this] { dialUp(); }); });
    }
}

// ---- Feedback images

void KXActionCanvasLabel::sendRotationImage(KnobActionType type)
{
    if (!d->model.output().sendsImages())
        return;
    // Each knob has its own restore timer: a knob overtaken by another one still gets its
    // plain image back 400 ms after its own last overlay.
    d->model.runner().restartRotationRestore(this, [this] { sendThisPixmap(); }, 400);

    QImage image = getThisImage(true);
    const QImage overlay = knobOverlay(type);
    if (overlay.isNull() || image.isNull() || !d->model.output().controller())
        return;
    {
        QPainter painter(&image);
        painter.drawImage(QPoint(0, 0), overlay);
    }
    const bool secondaryScreen = d->controller == QLatin1String("SecondaryScreen");
    ImageStruct record;
    record.command = ImageStructCommand::KeyImage;
    if (DeviceModelRecords::of(getCurrentDeviceUUID()).hasSecondaryScreenKnobImage() && secondaryScreen) {
        record.command = ImageStructCommand::SecondaryScreenImage;
        record.targetRect = d->model.image().temporaryDisplay().backgroundRect;
    }
    // A still key gets the larger budget; a key showing an animation the frame budget.
    const bool still = d->model.image().isStill();
    record.keyIndex = d->location;
    if (!d->model.output().controller()->isOpen())
        return;
    // Encoded on the device's writer thread in its turn, like the key's other pictures.
    const int budget = still ? 9000 : 3000;
    d->model.output().controller()->setKeyImageToEncode(
        record,
        [model = getCurrentDeviceUUID(), serial = getSerialNumber(), image, budget]() mutable {
            return Utilities::getImageByteArrayData(model, serial, image, budget);
        },
        budget, !secondaryScreen);
}
