// What each built-in action type does on this computer or on the device. The three
// dispatchers (press, release, one-shot) choose among these in their own orders.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionrunner.h"
#include "keys/keyactionsettings.h"
#include "keys/keydeviceoutput.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include "actions/devicehotkeys.h"
#include "actions/desktopactions.h"
#include "actions/keyboardlayoutsetting.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"
#include "devicecontrol/devicecontroller.h"
#include "scenes/kxprofilemanager.h"

namespace {

// Joined with the rest of an action id further down, for example "touchbar." and then "mute". The
// trailing dot is part of it.
const QString kPrefix = QStringLiteral("com.quenby.trevix.");

DesktopActions *desktop()
{
    return DesktopActions::instance();
}

// The web site action opens http and https addresses only; an address without a scheme
// becomes https. Empty for anything else.
QString webAddress(const QString &url)
{
    const QString text = url.trimmed();
    if (text.isEmpty())
        return QString();
    // The lookahead keeps a port from being taken for a scheme. "host:8080" has a digit after the
    // colon, so it does not match and gets https in front; "mailto:name" matches as "mailto" and
    // is refused below.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d)"));
    const QRegularExpressionMatch match = scheme.match(text);
    if (!match.hasMatch())
        return QStringLiteral("https://") + text;
    // Lower-cased for the comparison alone; the address is returned in the spelling the user
    // typed, without the outer blanks.
    const QString name = match.captured(1).toLower();
    if (name != QLatin1String("http") && name != QLatin1String("https"))
        return QString();
    return text;
}

struct MediaKey
{
    int host;
    int device;
};

// By "actionIdx": previous, play/pause, next, stop, mute, volume up, volume down. Stop has no
// device code: the keyboards that play media keys themselves take 0xB2 as "Record", so stop is
// the host's stop key on every model.
constexpr int kNoDeviceCode = -1;
constexpr MediaKey kMediaKeys[] = {{177, 0xB6}, {179, 0xCD}, {176, 0xB5}, {178, kNoDeviceCode},
                                   {173, 0xE2}, {175, 0xE9}, {174, 0xEA}};

// Maps the last word of a touch bar action id to the name systemFunction expects. The lookup is
// case-sensitive and the keys are all lower case.
const QHash<QString, QString> &touchBarFunctions()
{
    // Built at the first call and kept for the life of the program, so the reference and the
    // iterators taken from it stay valid.
    static const QHash<QString, QString> functions{
        {"dispatchcenter", "dispatchCenter"}, {"focusonsearch", "focusOnSearch"}, {"siri", "siri"},
        {"notificationcenter", "notificationCenter"}, {"dndmode", "doNotDisturbMode"}, {"screenshot", "screenshot"},
        {"dictation", "dictation"}, {"inputmethod", "inputMethod"}, {"launchpad", "launchpad"},
        {"showdesktop", "showDesktop"}, {"screenlock", "screenLock"},
        {"increasescreenbrightness", "increaseScreenBrightness"}, {"decreasescreenbrightness", "decreaseScreenBrightness"},
        {"previoustrack", "previousTrack"}, {"fastrewind", "fastRewind"}, {"playpause", "playpause"},
        {"fastforward", "fastForward"}, {"nexttrack", "nextTrack"}, {"volumeup", "volumeUp"},
        {"volumedown", "volumeDown"}, {"mute", "mute"}, {"desktopsaver", "desktopSaver"}, {"sleep", "sleep"}};
    return functions;
}

} // namespace

// Moves the brightness by 5 and returns true when a step was sent. Without a controller, or at a
// limit, it returns false and the progress display is not updated.
bool KXActionCanvasLabel::runBrightnessStep(bool up, Dispatch dispatch)
{
    if (!d->model.output().controller())
        return false;
    const QString model = getCurrentDeviceUUID();
    const int current = d->model.output().controller()->currentBrightness();
    const bool halvu = KeyBrightnessLimits::isHalvuFamily(model);
    bool step = true;
    // The limits are tested against the value before the step: on the Halvu family 69 still goes
    // up, to 74, and 70 does not; 16 still goes down, to 11, and 15 does not.
    if (up && halvu)
        step = current <= 69;
    else if (up && dispatch != Dispatch::OneShot) {
        // A maximum of 100 skips the comparison here. A one-shot skips this test altogether, as
        // does a step down outside the Halvu family, so for those the range is left to the
        // controller.
        const int maximum = KeyBrightnessLimits::maximumKeyBrightness(model);
        step = maximum == 100 || current < maximum;
    } else if (!up && halvu)
        step = current >= 16;
    if (!step)
        return false;
    if (up)
        d->model.output().controller()->stepBrightness(5);
    else
        d->model.output().controller()->stepBrightness(-(5));
    emit sigUpdateActionProgressDisplay(d->model.output().controller());
    return true;
}

void KXActionCanvasLabel::runFolder(bool open)
{
    if (open)
        emit doubleClickedFolderAction(d->model.settings().action(), false);
    else
        emit doubleClickedReturnAction(d->model.settings().action(), false);
    emit sigShowSelectActionTipsWidget();
}

// Picks one of three signals: switch scene, go to a page of the present scene, or switch to a
// scene and page. On release they are put off by 10 ms; in the other dispatches they are emitted
// within the call.
void KXActionCanvasLabel::runSceneRotation(Dispatch dispatch)
{
    const QJsonObject settings = getSettings(-2);
    QString device = settings.value(QStringLiteral("deviceUUID")).toString();
    QString serial = settings.value(QStringLiteral("serialNumber")).toString();
    // Without a stored device the key's own is used, and the stored serial number is replaced too
    // so that the pair stays together. The controller is needed in this case alone.
    if (device.isEmpty()) {
        if (!d->model.output().controller())
            return;
        device = getCurrentDeviceUUID();
        serial = d->model.output().controller()->serialNumber();
    }
    const QString profile = settings.value(QStringLiteral("ProfileUUID")).toString();
    const bool deferred = dispatch == Dispatch::Release;
    auto emitLater = [this, deferred](std::function<void()> signal) {
        if (deferred)
            ActionClock::after(this, 10, std::move(signal));
        else
            signal();
    };
    // Both cases carry no page, so the signal without a page number is used and the value of
    // profile is passed on as it is.
    if (profile.isEmpty() || profile == QLatin1String("PreviousScene")) {
        emitLater([this, device, profile, serial] { emit sigSwitchProfile(device, profile, serial); });
        return;
    }
    // The stored id has no folder suffix while the profile name may have one; it is cut off so the
    // two can be compared.
    QString ownScene = d->profileName;
    ownScene.remove(QStringLiteral(".riDuzoziv"));
    if (profile == ownScene) {
        // On release, a page that is already shown needs no jump; the key's picture is sent again
        // instead.
        if (deferred && sceneShowsPage(d->profileName, d->profilePath, getPageIndex())) {
            sendThisPixmap();
            return;
        }
        emitLater([this] { emit sigGotoPage(getPageIndex()); });
        return;
    }
    if (deferred) {
        // The scene and page are read again when the step runs.
        ActionClock::after(this, 10, [this, device, serial] {
            emit sigSwitchProfile(device, getActionProfileUUID(), getPageIndex(), serial);
        });
        return;
    }
    // The page number starts at 1, which is also the fallback when none is stored.
    emit sigSwitchProfile(device, profile, settings.value(QStringLiteral("PageIndex")).toInt(1), serial);
}

bool KXActionCanvasLabel::sceneShowsPage(const QString &name, const QString &path, int page) const
{
    // The page list names the page folders; "Current" is the folder shown.
    const QJsonObject pages = KXProfileManager::instance()
                                  ->getProfileData(name, path)
                                  .manifest.object()
                                  .value(QStringLiteral("Pages"))
                                  .toObject();
    const QJsonArray list = pages.value(QStringLiteral("Pages")).toArray();
    // Pages count from 1 and the list from 0, so page 2 reads entry 1. A page outside the list
    // gives an empty name, which then matches only if "Current" is empty or absent as well.
    const QString target = page >= 1 && page <= list.size() ? list.at(page - 1).toString() : QString();
    return target == pages.value(QStringLiteral("Current")).toString();
}

void KXActionCanvasLabel::runDeviceSleep(Dispatch dispatch)
{
    if (!d->model.output().controller())
        return;
    const DeviceOriginType origin = DeviceDatasheet::getOriginType(getCurrentDeviceUUID());
    if (dispatch == Dispatch::Release
        && (origin == DeviceOriginType::OriginVarnok || origin == DeviceOriginType::OriginTolvane)) {
        // The controller is fetched again inside the callback because it may have gone by the time
        // the callback runs.
        ActionClock::after(this, 0, [this] {
            if (!d->model.output().controller())
                return;
            d->model.output().controller()->sendSleepCommand();
        });
        return;
    }
    DeviceController *device = d->model.output().controller();
    // This callback holds the pointer itself, so the device, not the key, is passed as the context
    // object.
    ActionClock::after(device, 1, [device] { device->enterSleep(); });
}

// An empty address does nothing and raises no alert. A good one goes to the browser or out as a
// plain request, depending on the action's setting.
void KXActionCanvasLabel::runWebsite()
{
    const QString url = getWebActionUrl();
    const QString address = webAddress(url);
    if (address.isEmpty()) {
        if (!url.trimmed().isEmpty()) {
            // A file:// or other address is refused: the key and the log window say so.
            const QString refusal = QStringLiteral("The Website action opens http and https addresses only, not %1")
                                        .arg(url.trimmed());
            qWarning().noquote() << refusal;
            emit sigPrintLog(refusal);
            emit sigShowAlert();
        }
        return;
    }
    if (getWebActionIsOpenInBrowser())
        desktop()->openWebUrl(address, settingsString(QStringLiteral("browser")));
    else
        desktop()->sendHttpRequest(address, 2);
}

void KXActionCanvasLabel::startHotkeyRepeat(int firstDelayMs)
{
    d->model.runner().startHotkeyRepeat(firstDelayMs);
}

// The mode decides who ends the combination. Mode 0 sends it whole and is finished; in the others
// the keys stay down until runHotkeyRelease, and mode 1 also repeats after a first delay of 400
// ms.
void KXActionCanvasLabel::runHotkeyPress()
{
    const QList<quint16> keys = getHotkeyActionValues(0);
    const int mode = settingsInt(QStringLiteral("hotkeyRadioButtonIndex"), -1);
    if (keys.isEmpty())
        return;
    if (mode == 0) {
        desktop()->keyCombination(keys);
        return;
    }
    for (quint16 key : keys)
        desktop()->keyDown(key);
    if (mode == 1)
        startHotkeyRepeat(400);
}

void KXActionCanvasLabel::runHotkeyRelease()
{
    const int mode = settingsInt(QStringLiteral("hotkeyRadioButtonIndex"), -1);
    // Stopped before the mode is looked at and before the keys go up, so that a repeat cannot
    // follow the release.
    stopHotkeyTimer();
    if (mode == 0)
        return;
    const QList<quint16> keys = getHotkeyActionValues(0);
    // Keys go up in the reverse of the order they went down: Ctrl, Shift, A is released as A,
    // Shift, Ctrl.
    for (auto it = keys.crbegin(); it != keys.crend(); ++it)
        desktop()->keyUp(*it);
}

// There is no release to follow a one-shot, so each mode has to be complete in itself or leave its
// state to a later one-shot.
void KXActionCanvasLabel::runHotkeyOneShot()
{
    const QList<quint16> keys = getHotkeyActionValues(0);
    if (keys.isEmpty())
        return;
    const int mode = settingsInt(QStringLiteral("hotkeyRadioButtonIndex"), -1);
    switch (mode) {
    case 0: {
        // With executionTimes at 3 the combination is sent three times; zero or a negative number
        // sends nothing.
        const int times = settingsInt(QStringLiteral("executionTimes"), 1);
        for (int i = 0; i < times; ++i)
            desktop()->keyCombination(keys);
        break;
    }
    case 1:
        // Each run flips the latch. When it turns on, the keys go down and repeat after 40 ms;
        // when it turns off, the timer stops first and the keys then go up in reverse.
        if (!d->model.runner().toggleHotkeyLatch()) {
            stopHotkeyTimer();
            for (auto it = keys.crbegin(); it != keys.crend(); ++it)
                desktop()->keyUp(*it);
        } else {
            for (quint16 key : keys)
                desktop()->keyDown(key);
            startHotkeyRepeat(40);
        }
        break;
    // Modes 2 and 3 are halves of a pair: one leaves the keys down, the other lets them go, so a
    // sequence can hold keys across other steps.
    case 2:
        for (quint16 key : keys)
            desktop()->keyDown(key);
        break;
    case 3:
        for (quint16 key : keys)
            desktop()->keyUp(key);
        break;
    default:
        desktop()->keyCombination(keys);
        break;
    }
}

// Sends the combination of the current index and then moves on to the other one. The switch
// happens even if the current combination is empty, so an unset half does not block the key.
void KXActionCanvasLabel::runHotkeySwitch()
{
    const int index = settingsInt(QStringLiteral("Index"), 0);
    const QList<quint16> keys = getHotkeyActionValues(index);
    if (!keys.isEmpty())
        desktop()->keyCombination(keys);
    const int count = getStates(-2).size();
    // The guard avoids a modulo by zero. With two states, state 1 leads to (1 + 1) % 2 = 0.
    if (count > 0)
        setState((getState(-2) + 1) % count);
    // Index 0 leads to 1, and any other value leads back to 0, so a stray index mends itself at
    // the next press.
    const int next = index == 0 ? 1 : 0;
    QJsonObject settings = getSettings(-2);
    settings.insert(QStringLiteral("Index"), next);
    setSettings(settings);
    emit sigHotkeySwitchRadio(this, next);
    tryToStartMotionGraphMovie();
    updateThisPixmap();
    sendThisPixmap();
}

// Turns host key codes into device codes, in the order given. The flag in each pair tells a
// modifier from an ordinary key.
DeviceController::KeyPairs KXActionCanvasLabel::superHotkeyPairs(const QList<quint16> &keys) const
{
    HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
    DeviceController::KeyPairs pairs;
    quint8 modifiers = 0;
    for (quint16 key : keys) {
        if (table->isModifiers(key)) {
            // Modifiers accumulate: if the table gives 1 and 2 for two of them, the pairs carry 1
            // and then 3. Each modifier pair thus holds the whole set pressed up to that point.
            modifiers |= table->mapToHardwareModifiersKey(key);
            pairs.append({modifiers, true});
        } else {
            pairs.append({table->mapToHardwareKey(key), false});
        }
    }
    return pairs;
}

void KXActionCanvasLabel::runSuperHotkey(Dispatch dispatch)
{
    const QList<quint16> keys = getHotkeyActionValues(0);
    HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
    // One such key is enough to route the entire combination to the host. This is decided before
    // the device is looked for, so these combinations also work without an open one.
    const bool functionKey = std::any_of(keys.cbegin(), keys.cend(), [table](quint16 key) { return table->isFunctionsKey(key); });
    if (functionKey) {
        // Keys the device cannot report: the combination is simulated here, whole, once.
        if (dispatch != Dispatch::Release)
            desktop()->keyCombination(keys);
        return;
    }
    if (!d->model.output().hasOpenDevice())
        return;
    const DeviceController::KeyPairs pairs = superHotkeyPairs(keys);
    // Worked out from the press pairs, so that press and release describe the same keys.
    const DeviceController::KeyPairs releaseOrder = DeviceHotkeys::releaseOrder(pairs);
    switch (dispatch) {
    case Dispatch::Press:
        sendKeyboardDownCommand(pairs);
        break;
    case Dispatch::Release:
        sendKeyboardUpCommand(releaseOrder);
        break;
    case Dispatch::OneShot:
        sendKeyboardDownCommand(pairs);
        // The device gets the keys for 65 ms before they are let go. The release list is captured
        // by value because the local one is gone by then.
        ActionClock::after(this, 65, [this, releaseOrder] { sendKeyboardUpCommand(releaseOrder); });
        break;
    }
}

// With ownSettings the program arguments come from the model's action, otherwise from
// getSettings(-2). The path comes from getOpenActionUrl in both cases.
void KXActionCanvasLabel::runOpen(bool ownSettings)
{
    const QString path = getOpenActionUrl();
    const QJsonObject settings = ownSettings ? d->model.settings().action().Settings : getSettings(-2);
    const QStringList arguments =
        Utilities::splitCommandLineArguments(settings.value(QStringLiteral("appArguments")).toString());
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        // Nothing to open: the key and the log window say so.
        const QString refusal = QStringLiteral("The Open action has nothing to open: the path is not there: %1").arg(path);
        qWarning().noquote() << refusal;
        emit sigPrintLog(refusal);
        emit sigShowAlert();
        return;
    }
    desktop()->openFile(path, arguments);
}

void KXActionCanvasLabel::runOpenApps()
{
    const int appId = settingsInt(QStringLiteral("appId"), 0);
    if (appId < 0)
        return;
    const QJsonArray applications = getSettings(-2).value(QStringLiteral("applications")).toArray();
    // An appId past the end of the list reads as an empty object and so as an empty path, and
    // nothing is opened.
    const QString path = applications.at(appId).toObject().value(QStringLiteral("path")).toString();
    if (!path.isEmpty())
        desktop()->openApplication(path);
}

void KXActionCanvasLabel::runClose(bool ownSettings)
{
    const QJsonObject settings = ownSettings ? d->model.settings().action().Settings : getSettings(-2);
    const QString path = settings.value(QStringLiteral("path")).toString();
    if (!path.isEmpty())
        desktop()->closeApplication(path, settings.value(QStringLiteral("forceOut")).toBool(false));
}

// Both ways of sending receive the enter flag; an empty text sends nothing, not even the enter.
void KXActionCanvasLabel::runText()
{
    const QString text = getTextActionText();
    if (text.isEmpty())
        return;
    if (getTextActionUseCopyAndPaste())
        onCopyPasteTextData(text, getTextActionIsSendingEnter());
    else
        onSendString(text, getTextActionIsSendingEnter());
}

// Tells whether the keyboard plays the key itself. Stop answers false on every family as it has no
// device code, and the index is checked before the table is read.
bool KXActionCanvasLabel::mediaKeyGoesToDevice(int index, Dispatch dispatch) const
{
    if (index < 0 || index > 6 || kMediaKeys[index].device == kNoDeviceCode)
        return false;
    const DeviceOriginType origin = DeviceDatasheet::getOriginType(getCurrentDeviceUUID());
    if (origin == DeviceOriginType::OriginTolvane || origin == DeviceOriginType::OriginPirrelPro)
        return true;
    // The Grelp family takes this route for press and release; its one-shots go through the host
    // key.
    return dispatch != Dispatch::OneShot && origin == DeviceOriginType::OriginGrelp;
}

// Returns false in one case only: a press of a host volume key while the hold repeat is already
// running. An index out of range sends nothing yet returns true.
bool KXActionCanvasLabel::runMultimedia(Dispatch dispatch)
{
    const int index = settingsInt(QStringLiteral("actionIdx"), 0);
    if (index < 0 || index > 6)
        return true;
    const bool deviceRoute = mediaKeyGoesToDevice(index, dispatch);
    const bool volume = index == 5 || index == 6;
    // The running repeat already changes the volume, so another press must neither send a key nor
    // start a second repeat.
    if (dispatch == Dispatch::Press && !deviceRoute && volume && d->model.runner().isHoldRepeatActive())
        return false;
    const MediaKey key = kMediaKeys[index];
    if (deviceRoute) {
        sendVolumeControlActionCommand(quint8(key.device));
        // A one-shot has no release to end the device's key, so code 0 follows after 50 ms.
        if (dispatch == Dispatch::OneShot)
            ActionClock::after(this, 50, [this] { sendVolumeControlActionCommand(0); });
    } else {
        desktop()->sendKey(key.host, false);
    }
    if (volume)
        emit sigUpdateActionProgressDisplay(d->model.output().controller());
    // Mute has no progress to show, but like the volume keys it updates the knob display.
    if (volume || index == 4)
        emit sigUpdateKnobPressedDisplay(d->model.output().controller());
    // A host volume key held down goes on repeating: index 5 sends 175 once and then starts the
    // upward repeat. The device route starts none here.
    if (dispatch == Dispatch::Press && !deviceRoute && volume)
        startHoldRepeat(index == 5 ? HoldVolumeUp : HoldVolumeDown);
    return true;
}

// Modifiers go down before the mouse event and up after it. The cases end in break and not in
// return, so the modifiers are released even when the event is unknown or its values are unusable.
void KXActionCanvasLabel::runMouse()
{
    const QJsonObject settings = getSettings(-2);
    auto number = [&settings](const char *key, int fallback) {
        return settings.value(QLatin1String(key)).toInt(fallback);
    };
    const int event = number("mouseEventIndex", -1);
    const int button = number("mouseButtonIndex", -1);
    const int radio = number("mouseRadioButtonIndex", -1);
    const QPoint cursor = desktop()->cursorPosition();
    QPoint at(number("xCoordinate", -1), number("yCoordinate", -1));
    // A pair of -1 means no stored position, and the cursor's position is used. If just one
    // coordinate is -1, the point stays as it is.
    if (at == QPoint(-1, -1))
        at = cursor;
    QPoint destination(number("xCoordinateDest", -1), number("yCoordinateDest", -1));
    if (destination == QPoint(-1, -1))
        destination = cursor;

    QList<int> modifiers;
    // The four flags count only while openModifier is on, so flags left in the settings have no
    // effect otherwise.
    if (number("openModifier", 0) != 0) {
        const std::pair<const char *, int> flags[] = {{"Shift", 56}, {"Control", 59}, {"Option", 58}, {"Command", 55}};
        for (const auto &flag : flags)
            if (settings.value(QLatin1String(flag.first)).toBool())
                modifiers << flag.second;
    }
    for (int key : modifiers)
        desktop()->keyDown(key);
    const bool validButton = button >= 0 && button <= 5;
    switch (event) {
    case 0:
        if (validButton)
            desktop()->mouseClick(button, at, radio != 2, radio != 1);
        break;
    case 1:
        if (validButton)
            desktop()->mouseDoubleClick(button, at);
        break;
    case 2:
        // A stored point with a negative coordinate does not move the cursor.
        if (at.x() >= 0 && at.y() >= 0)
            desktop()->mouseMove(at);
        break;
    case 3:
        if (button == 0 || button == 1)
            desktop()->mouseWheel(button == 0 ? 2 : 3, number("amountOfWheelMovement", 0));
        break;
    case 4:
        desktop()->mouseDrag(at, destination);
        break;
    default:
        break;
    }
    for (int key : modifiers)
        desktop()->keyUp(key);
}

// Says whether the id names a known function, without regard to the dispatch. runTouchBarFunction
// can still return false for such an id when the dispatch is the wrong one.
bool KXActionCanvasLabel::isTouchBarFunction(const QString &uuid)
{
    static const QString prefix = kPrefix + QStringLiteral("touchbar.");
    return uuid.startsWith(prefix) && touchBarFunctions().contains(uuid.mid(prefix.size()));
}

bool KXActionCanvasLabel::runTouchBarFunction(const QString &uuid, Dispatch dispatch)
{
    static const QString prefix = kPrefix + QStringLiteral("touchbar.");
    if (!uuid.startsWith(prefix))
        return false;
    const QString word = uuid.mid(prefix.size());
    const auto it = touchBarFunctions().constFind(word);
    if (it == touchBarFunctions().constEnd())
        return false;
    // These two words act when the key is let go, the others when it goes down, so a press and
    // release pair runs each function once. A one-shot runs either kind.
    const bool onRelease = word == QLatin1String("desktopsaver") || word == QLatin1String("sleep");
    if ((dispatch == Dispatch::Press && onRelease) || (dispatch == Dispatch::Release && !onRelease))
        return false;
    desktop()->systemFunction(*it);
    return true;
}

// With the cycle on, a second press serves as the stop: if stopMultiThreadControlList reports
// true, no new run is started. With the cycle off it is not even called.
void KXActionCanvasLabel::runMultiActionPress()
{
    if (settingsInt(QStringLiteral("enablingCycle"), 0) == 1 && stopMultiThreadControlList())
        return;
    startPerformMultiAction(-1);
}

void KXActionCanvasLabel::runCarousel()
{
    const int count = d->model.settings().itemCount();
    if (count == 0)
        return;
    // The runner picks the item from the count, which is above zero here thanks to the check
    // before it.
    startPerformMultiAction(d->model.runner().carouselItemToRun(count));
}

void KXActionCanvasLabel::runRandomMultiAction()
{
    // One item, drawn evenly from the list, runs as a one-item run of the key.
    const int count = d->model.settings().itemCount();
    // An empty list has no item to draw, so the draw is not reached with a count of 0.
    if (count == 0)
        return;
    startPerformMultiAction(KeyActionRunner::drawRandomItem(count));
}

// Matches the whole id, case included, and returns false for an id it does not know, so a
// dispatcher can go on to its next candidate.
bool KXActionCanvasLabel::runKeyboardLighting(const QString &uuid)
{
    const QString device = kPrefix + QStringLiteral("device.");
    if (uuid == device + QLatin1String("varnokproLED+"))
        LEDLightADD();
    else if (uuid == device + QLatin1String("varnokproLED-"))
        LEDLightSUB();
    else if (uuid == device + QLatin1String("varnokproLEDSPEED+"))
        SendLEDSpeedADD();
    else if (uuid == device + QLatin1String("varnokproLEDSPEED-"))
        SendLEDSpeedSUB();
    else if (uuid == device + QLatin1String("varnokproLEDMODECHANGE"))
        LEDModeChange();
    else if (uuid == device + QLatin1String("varnokproWinqMac"))
        ChangeWincMac();
    else
        return false;
    return true;
}

bool KXActionCanvasLabel::runStreamingIntegration(const QString &uuid)
{
    // These are the words that may follow "obsstudio."; the whole remainder has to match, so
    // "scene" passes and "scene.next" does not.
    static const QStringList obs{QStringLiteral("record"), QStringLiteral("stream"), QStringLiteral("virtualcamera"),
                                 QStringLiteral("scene"), QStringLiteral("source"), QStringLiteral("mixeraudio"),
                                 QStringLiteral("studiomode"), QStringLiteral("screenshot"), QStringLiteral("transition")};
    const QString obsPrefix = kPrefix + QStringLiteral("obsstudio.");
    if (uuid.startsWith(obsPrefix) && obs.contains(uuid.mid(obsPrefix.size()))) {
        // The id and settings are handed on through a signal; true says the id was recognised, not
        // that the request succeeded.
        emit sigKeyDownForPrivatePluginAction(uuid, getSettings(-2), false);
        return true;
    }
    if (uuid == kPrefix + QLatin1String("youtube.chatmessage")) {
        emit sigSendYouTubeChatMessage(getYouTubeChatMessage());
        return true;
    }
    if (uuid == kPrefix + QLatin1String("youtube.viewers")) {
        emit sigGetYouTubeViewersCounts();
        return true;
    }
    return false;
}
