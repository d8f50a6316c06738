// Running a key's action: on a press, on a release (with hold-to-repeat) and in one step.
// Each dispatcher compares the type id with the built-in ids in its own fixed order; any
// other type id goes to the plug-in that owns it.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionrunner.h"
#include "keys/keyactionsettings.h"
#include "keys/kxactioncanvaslabel_p.h"

#include "actions/builtinactiontypes.h"
#include "actions/desktopactions.h"
#include "actions/pluginactionlookup.h"
#include "keys/routinehotkeygate.h"
#include "keys/keyhost.h"
#include "devicemodels/devicedatasheet.h"
#include "devicecontrol/devicecontroller.h"

#include <QPointer>
#include <QScopeGuard>

namespace {

const QString kPrefix = QStringLiteral("com.quenby.trevix.");

bool is(const QString &uuid, const char *suffix)
{
    return uuid.size() == kPrefix.size() + int(qstrlen(suffix)) && uuid.startsWith(kPrefix)
        && uuid.mid(kPrefix.size()) == QLatin1String(suffix);
}

bool isHotkeyGroup(const QString &uuid)
{
    return is(uuid, "system.hotkey") || is(uuid, "hardware.system.hotkey") || BuiltinActionTypes::isHotkeyPrefix(uuid)
        || is(uuid, "obsstudio.shortcutup") || is(uuid, "obsstudio.shortcutdn");
}

bool isSuperHotkey(const QString &uuid)
{
    return is(uuid, "system.super.hotkey") || BuiltinActionTypes::isSuperHotkeyPrefix(uuid);
}

bool isTextAction(const QString &uuid)
{
    return is(uuid, "system.text") || is(uuid, "hardware.system.text") || is(uuid, "system.password")
        || is(uuid, "hardware.system.password");
}

bool isModifierCode(int value)
{
    return value == 54 || value == 55 || value == 56 || (value >= 58 && value <= 62);
}

} // namespace

void KXActionCanvasLabel::watchDevice()
{
    d->model.runner().makeRepeaters(this, [this] { performHoldRepeatAction(); }, [this] {
        const QList<quint16> keys = getHotkeyActionValues(0);
        if (!keys.isEmpty() && !isModifierCode(keys.last()))
            DesktopActions::instance()->keyDown(keys.last());
    });
    if (getCurrentDevice()) {
        // A repeat never outlives the device: the release would never come.
        connect(getCurrentDevice(), &DeviceController::deviceClosed, this,
                &KXActionCanvasLabel::stopAllRepeats, Qt::UniqueConnection);
        connect(getCurrentDevice(), &QObject::destroyed, this, &KXActionCanvasLabel::stopAllRepeats, Qt::UniqueConnection);
    }
}

void KXActionCanvasLabel::hideEvent(QHideEvent *event)
{
    // The window that shows the key closed or went away: nothing stays held.
    stopAllRepeats();
    QLabel::hideEvent(event);
}

// ---- Hold-to-repeat

void KXActionCanvasLabel::startHoldRepeat(HoldRepeatAction kind)
{
    d->model.runner().startHoldRepeat(kind);
}

void KXActionCanvasLabel::stopHoldRepeat()
{
    d->model.runner().stopHoldRepeat();
}

bool KXActionCanvasLabel::stopHotkeyTimer()
{
    return d->model.runner().stopHotkeyRepeat();
}

void KXActionCanvasLabel::stopAllRepeats()
{
    d->model.runner().stopAllRepeats();
}

bool KXActionCanvasLabel::isHotkeyRepeatActive() const
{
    return d->model.runner().isHotkeyRepeatActive();
}

int KXActionCanvasLabel::hotkeyRepeatInterval() const
{
    return d->model.runner().hotkeyRepeatInterval();
}

int KXActionCanvasLabel::holdRepeatInterval() const
{
    return d->model.runner().holdRepeatInterval();
}

void KXActionCanvasLabel::performHoldRepeatAction()
{
    if (!d->model.runner().isHoldRepeatActive() || d->model.runner().holdRepeatKind() == NoHoldRepeat)
        return;
    if (!getCurrentDevice()) {
        stopHoldRepeat();
        return;
    }
    int next = 50;
    switch (d->model.runner().holdRepeatKind()) {
    case HoldBrightnessUp:
    case HoldBrightnessDown:
        runBrightnessStep(d->model.runner().holdRepeatKind() == HoldBrightnessUp, Dispatch::Press);
        break;
    case HoldVolumeUp:
    case HoldVolumeDown:
        DesktopActions::instance()->sendKey(d->model.runner().holdRepeatKind() == HoldVolumeUp ? 175 : 174, false);
        emit sigUpdateActionProgressDisplay(getCurrentDevice());
        emit sigUpdateKnobPressedDisplay(getCurrentDevice());
        next = 10;
        break;
    default:
        break;
    }
    d->model.runner().continueHoldRepeat(next);
}

// The built-ins with the same behaviour on a press and in one step (each id exact or of its
// own prefix, so their relative order does not matter).
bool KXActionCanvasLabel::runSharedBuiltin(const QString &uuid, Dispatch dispatch)
{
    if (is(uuid, "system.hotkeySwitch"))
        runHotkeySwitch();
    else if (isSuperHotkey(uuid))
        runSuperHotkey(dispatch);
    else if (is(uuid, "system.open"))
        runOpen(dispatch == Dispatch::Press);
    else if (is(uuid, "system.openApps"))
        runOpenApps();
    else if (is(uuid, "system.close"))
        runClose(dispatch == Dispatch::Press);
    else if (isTextAction(uuid))
        runText();
    else if (is(uuid, "mouse.event"))
        runMouse();
    else if (is(uuid, "soundboard.stopaudioplay"))
        emit sigStopAudioPlay(QString());
    else if (runTouchBarFunction(uuid, dispatch)) {
    } else if (is(uuid, "multiactions.routine") || is(uuid, "multiactions.toggle")) {
        // The safe-hotkey gate (always open for now) holds back routines that leave keys down.
        if (RoutineHotkeyGate::safe(this))
            runMultiActionPress();
        else
            RoutineHotkeyGate::showRoutineIncompleteWarning(this);
    } else
        return runStreamingIntegration(uuid);
    return true;
}

// ---- Press

namespace {
// The key's line goes to the log once its press or release has gone out (whatever way the
// dispatch returns): a plug-in's event never waits for the log file.
auto logAfterDispatch(KXActionCanvasLabel *key, const QString &line)
{
    return qScopeGuard([key = QPointer<KXActionCanvasLabel>(key), line] {
        if (key)
            emit key->sigPrintLog(line);
    });
}
} // namespace

bool KXActionCanvasLabel::startHardwareDispatch(const char *name, bool &runAction, QString &logLine)
{
    const QString &uuid = d->model.settings().action().UUID;
    // A removed plug-in and a key without a device end the event silently.
    if (PluginActionLookup::instance()->isPluginRemoved(getCurrentDeviceUUID(), uuid) || !getCurrentDevice())
        return false;
    logLine = QStringLiteral("KXActionCanvasLabel::%1() ").arg(QLatin1String(name)) + uuid;
    KeyHost *host = keyHost();
    runAction = !uuid.isEmpty() && !(host && host->isKeyFunctionDisabled());
    return true;
}

void KXActionCanvasLabel::performActionKeyDown()
{
    const QString uuid = d->model.settings().action().UUID;
    bool runAction = false;
    QString logLine;
    if (!startHardwareDispatch("performActionKeyDown", runAction, logLine))
        return;
    const auto logLater = logAfterDispatch(this, logLine);
    if (!runAction) {
        keyDownCord();
        return;
    }

    if (is(uuid, "profile.backtoparent") || is(uuid, "profile.openchild")) {
        runFolder(is(uuid, "profile.openchild"));
    } else if (is(uuid, "page.previous")) {
        emit sigPreviousPage();
    } else if (is(uuid, "page.next")) {
        emit sigNextPage();
    } else if (is(uuid, "page.goto")) {
        emit sigGotoPage(getPageIndex());
    } else if (is(uuid, "device.brightness")) {
        const int index = d->model.settings().action().Settings.value(QStringLiteral("actionIdx")).toInt(0);
        if (d->model.runner().isHoldRepeatActive() || (index != 0 && index != 1))
            return;
        runBrightnessStep(index == 0, Dispatch::Press);
        startHoldRepeat(index == 0 ? HoldBrightnessUp : HoldBrightnessDown);
    } else if (is(uuid, "system.website")) {
        runWebsite();
    } else if (isHotkeyGroup(uuid)) {
        const int mode = settingsInt(QStringLiteral("hotkeyRadioButtonIndex"), -1);
        if (mode == 1 && !getHotkeyActionValues(0).isEmpty()) {
            if (!stopHotkeyTimer())
                runHotkeyPress();
            return;
        }
        runHotkeyPress();
    } else if (is(uuid, "system.multimedia")) {
        if (!runMultimedia(Dispatch::Press))
            return;
    } else if (is(uuid, "soundboard.playaudio")) {
        emit sigStartAudioPlay(this, -1);
    } else if (runSharedBuiltin(uuid, Dispatch::Press)) {
    } else if (is(uuid, "multiactions.LunBo")) {
    } else if (is(uuid, "multiactions.random")) {
        runRandomMultiAction();
    } else if (runKeyboardLighting(uuid)) {
    } else {
        keyDown();
    }
    keyDownCord();
}

// ---- Release

void KXActionCanvasLabel::performActionKeyUp()
{
    const QString uuid = d->model.settings().action().UUID;
    bool runAction = false;
    QString logLine;
    if (!startHardwareDispatch("performActionKeyUp", runAction, logLine))
        return;
    const auto logLater = logAfterDispatch(this, logLine);
    if (runAction) {
        if (isSuperHotkey(uuid)) {
            runSuperHotkey(Dispatch::Release);
        } else if (is(uuid, "device.brightness")) {
            stopHoldRepeat();
        } else if (is(uuid, "profile.rotate")) {
            runSceneRotation(Dispatch::Release);
        } else if (is(uuid, "device.devsleep")) {
            runDeviceSleep(Dispatch::Release);
        } else if (is(uuid, "system.multimedia")) {
            stopHoldRepeat();
            // The device's key goes up; a key the host played (stop) has nothing to lift there.
            if (mediaKeyGoesToDevice(settingsInt(QStringLiteral("actionIdx"), 0), Dispatch::Release))
                sendVolumeControlActionCommand(0);
        } else if (is(uuid, "multiactions.routine")) {
            if (settingsInt(QStringLiteral("enablingCycle"), 0) == 1 && settingsInt(QStringLiteral("cycleMode"), 0) == 1)
                stopMultiThreadControlList();
        } else if (is(uuid, "multiactions.LunBo")) {
            runCarousel();
        } else if (isHotkeyGroup(uuid)) {
            runHotkeyRelease();
        } else if (runTouchBarFunction(uuid, Dispatch::Release)) {
        } else {
            keyUp();
        }
    }
    keyUpCord();
}

// ---- One step

void KXActionCanvasLabel::performAction(bool performKeyDown, bool performKeyUp, int delays,
                                        const QString &customActionUuid, int performActionCount)
{
    if (PluginActionLookup::instance()->isPluginRemoved(getCurrentDeviceUUID(), d->model.settings().action().UUID))
        return;
    const QString uuid = customActionUuid.isEmpty() ? d->model.settings().action().UUID : customActionUuid;
    if (uuid.isEmpty())
        return;
    if (performKeyUp && !performKeyDown) {
        keyUp();
        return;
    }

    if (is(uuid, "profile.backtoparent") || is(uuid, "profile.openchild")) {
        runFolder(is(uuid, "profile.openchild"));
    } else if (is(uuid, "profile.rotate")) {
        if (!d->model.runner().switchRateLimited())
            runSceneRotation(Dispatch::OneShot);
    } else if (is(uuid, "page.previous") || is(uuid, "page.next")) {
        if (!d->model.runner().switchRateLimited()) {
            if (is(uuid, "page.previous"))
                emit sigPreviousPage();
            else
                emit sigNextPage();
        }
    } else if (is(uuid, "page.goto")) {
        emit sigGotoPage(getPageIndex());
    } else if (is(uuid, "device.devsleep")) {
        runDeviceSleep(Dispatch::OneShot);
    } else if (uuid.startsWith(kPrefix + QLatin1String("device.varnokpro"))) {
        if (getCurrentDevice())
            runKeyboardLighting(uuid);
    } else if (is(uuid, "multiactions.LunBo")) {
        runCarousel();
    } else if (is(uuid, "device.brightness")) {
        const int index = settingsInt(QStringLiteral("actionIdx"), 0);
        if (index == 0 || index == 1)
            runBrightnessStep(index == 0, Dispatch::OneShot);
    } else if (is(uuid, "system.website")) {
        runWebsite();
    } else if (isHotkeyGroup(uuid)) {
        runHotkeyOneShot();
    } else if (is(uuid, "system.multimedia")) {
        runMultimedia(Dispatch::OneShot);
    } else if (is(uuid, "soundboard.playaudio")) {
        emit sigStartAudioPlay(this, performActionCount);
    } else if (runSharedBuiltin(uuid, Dispatch::OneShot)) {
    } else if (is(uuid, "multiactions.random")) {
        runRandomMultiAction();
    } else if (is(uuid, "actionRing")) {
        emit doubleClickedActionRingAction(d->model.settings().action());
    } else {
        keyDown();
        int delay = delays;
        const QJsonValue longPress = d->model.settings().action().Settings.value(QStringLiteral("longpress"));
        if (!longPress.isUndefined() && longPress.toBool())
            delay = 3015;
        // Two seconds and more may drift a little; shorter releases keep their time.
        if (performKeyUp)
            ActionClock::after(this, delay, [this] { keyUp(); }, delay >= 2000 ? Qt::CoarseTimer : Qt::PreciseTimer);
    }
}

// ---- Accessors of the key's parts


KXActionCanvasLabel::HoldRepeatAction KXActionCanvasLabel::holdRepeatKind() const
{
    return d->model.runner().holdRepeatKind();
}
