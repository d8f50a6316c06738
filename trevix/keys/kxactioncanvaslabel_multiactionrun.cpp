// One multi-action run on its worker thread: which items run in which order, the waits
// between them, loops, and what each item does. The worker only decides and waits: it reads
// copies of the action (the settings part's snapshot) and posts every effect on the key, its device, the
// desktop and the canvas to the key's GUI thread, in order. Plug-in items go to the key's
// plug-in message queue, so a key-down is always followed by its key-up, also after a stop.
#include "keys/kxactioncanvaslabel.h"

#include "keys/keyactionrunner.h"
#include "keys/keyactionsettings.h"
#include "keys/kxactioncanvaslabel_p.h"

#include <QJsonDocument>
#include <QWebSocket>

#include "actions/devicehotkeys.h"
#include "actions/desktopactions.h"
#include "actions/keyboardlayoutsetting.h"
#include "actions/pluginactionlookup.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"
#include "devicecontrol/devicecontroller.h"
#include "keys/actionsecrets.h"
#include "actions/pluginpayload.h"
#include "scenes/kxprofilemanager.h"

namespace {

const QString kPrefix = QStringLiteral("com.quenby.trevix.");
const QString kRoutine = QStringLiteral("com.quenby.trevix.multiactions.routine");
const QString kToggle = QStringLiteral("com.quenby.trevix.multiactions.toggle");
const QString kDelay = QStringLiteral("com.quenby.trevix.multiactions.delay");

bool is(const QString &uuid, const char *suffix)
{
    return uuid.startsWith(kPrefix) && QStringView(uuid).mid(kPrefix.size()) == QLatin1String(suffix);
}

bool isItemHotkey(const QString &uuid)
{
    return is(uuid, "system.hotkey") || is(uuid, "system.hotkeySwitch") || is(uuid, "hardware.system.hotkey")
        || uuid.startsWith(QLatin1String("com.quenby.trevix.hotkey"))
        || uuid.startsWith(QLatin1String("com.belmora.trevix.knob.hotkey")) || is(uuid, "obsstudio.shortcutup")
        || is(uuid, "obsstudio.shortcutdn");
}

bool isItemSuperHotkey(const QString &uuid)
{
    return is(uuid, "system.super.hotkey") || uuid.startsWith(QLatin1String("com.quenby.trevix.super.hotkey"));
}

bool isItemText(const QString &uuid)
{
    return is(uuid, "system.text") || is(uuid, "hardware.system.text") || is(uuid, "system.password")
        || is(uuid, "hardware.system.password");
}

bool isItemLighting(const QString &uuid)
{
    return is(uuid, "device.varnokproLED+") || is(uuid, "device.varnokproLED-") || is(uuid, "device.varnokproLEDSPEED+")
        || is(uuid, "device.varnokproLEDSPEED-") || is(uuid, "device.varnokproLEDMODECHANGE")
        || is(uuid, "device.varnokproWinqMac");
}

bool isItemStreaming(const QString &uuid)
{
    static const char *const obs[] = {"record", "stream", "virtualcamera", "scene", "source",
                                      "mixeraudio", "studiomode", "screenshot", "transition"};
    const QString prefix = kPrefix + QStringLiteral("obsstudio.");
    if (uuid.startsWith(prefix)) {
        const QStringView word = QStringView(uuid).mid(prefix.size());
        for (const char *name : obs)
            if (word == QLatin1String(name))
                return true;
    }
    return is(uuid, "youtube.chatmessage") || is(uuid, "youtube.viewers");
}

int intOf(const QJsonObject &object, const char *key, int fallback)
{
    return object.value(QLatin1String(key)).toInt(fallback);
}

// The waiting step of a run: the run lock is let go while it waits.
void waitInRun(std::unique_lock<std::mutex> &runLock, const MultiActionToken &token, qint64 ms)
{
    const qint64 delay = MultiActionWaiter::clampedDelay(ms);
    if (delay == 0)
        return;
    runLock.unlock();
    MultiActionWaiter::instance()->wait(*token, delay);
    runLock.lock();
}

} // namespace

void KXActionCanvasLabel::postToKey(std::function<void()> effect)
{
    d->model.runner().postRunEffect(std::move(effect));
}

void KXActionCanvasLabel::runMultiAction(int index, const MultiActionToken &token, const MultiActionRunIdentity &identity)
{
    const QJsonObject loop = d->model.settings().snapshot().Settings;
    const int enablingCycle = intOf(loop, "enablingCycle", 0);
    const int cycleNumber = qMax(1, intOf(loop, "cycleNumber", 0));
    const int cycleDelay = intOf(loop, "cycleDelay", 0) < 1 ? 100 : intOf(loop, "cycleDelay", 0);

    std::unique_lock<std::mutex> runLock = d->model.runner().lockRun();
    int passesDone = 0;
    bool repeating = true;
    while (repeating && !token->cancelled()) {
        const ActionData pass = d->model.settings().snapshot();
        const QString kind = pass.UUID;
        QJsonArray passList = pass.Actions;
        QJsonObject passSettings = pass.Settings;
        int walk = 0;
        bool walking = true;
        while (walking) {
            if (token->cancelled() || passList.isEmpty())
                break;
            QJsonObject item = passList.takeAt(0).toObject();
            int position = walk;
            if (kind == kRoutine) {
                const int preDelay = intOf(item.value(QStringLiteral("Settings")).toObject(), "delay", 0);
                if (preDelay >= 1) {
                    waitInRun(runLock, token, preDelay);
                    if (token->cancelled())
                        break;
                }
            }
            if (kind == kToggle) {
                walking = false;
                const ActionData now = d->model.settings().snapshot();
                const int count = int(now.Actions.size());
                if (count == 0)
                    break;
                const int stored = d->model.runner().toggleIndexToRunFrom(runLock, now.Settings.value(QStringLiteral("Index")).toInt(0));
                const int chosen = stored > 0 && stored < count ? stored : 0;
                const int next = chosen + 1 < count ? chosen + 1 : 0;
                item = now.Actions.at(chosen).toObject();
                position = chosen;
                passSettings.insert(QStringLiteral("Index"), next);
                d->model.runner().noteToggleWritePosted(runLock, next);
                postToKey([this, passSettings] {
                    setThisSettings(passSettings);
                    d->model.runner().noteToggleWriteLanded();
                });
                postToKey([this, next] { emit sigUpdatePropertyInspectorStep(next); });
                if (item.value(QStringLiteral("UUID")).toString() == kDelay)
                    break;
                postToKey([this] {
                    connectItemImageRefresh();
                    emit sigUpdateMultiActionThisSendImage();
                });
            }
            if (index >= 0) {
                const QJsonArray current = d->model.settings().snapshot().Actions;
                if (index < current.size()) {
                    item = current.at(index).toObject();
                    position = index;
                }
            }
            const int gap = item.value(QStringLiteral("MultiActionDelays")).toObject().value(QStringLiteral("Delay1")).toInt(1);
            const ItemOutcome outcome = runMultiActionItem(item, gap, position, token, identity, runLock);
            if (outcome == ItemOutcome::Gap)
                waitInRun(runLock, token, gap);
            ++walk;
            if (outcome != ItemOutcome::Continue && (kind == kToggle || index >= 0))
                walking = false;
        }
        if (token->cancelled() || enablingCycle != 1)
            break;
        waitInRun(runLock, token, cycleDelay);
        ++passesDone;
        repeating = passesDone < cycleNumber;
    }
}

KXActionCanvasLabel::ItemOutcome KXActionCanvasLabel::runMultiActionItem(const QJsonObject &item, int gap, int position,
                                                                       const MultiActionToken &token,
                                                                       const MultiActionRunIdentity &identity,
                                                                       std::unique_lock<std::mutex> &runLock)
{
    const QString uuid = item.value(QStringLiteral("UUID")).toString();
    const QJsonObject settings = item.value(QStringLiteral("Settings")).toObject();
    if (uuid.isEmpty())
        return ItemOutcome::Gap;
    // The key's accessors read the item's settings while it is selected (on the GUI thread).
    auto asItem = [this, position](std::function<void()> effect) {
        postToKey([this, position, effect] { d->model.settings().withItemSelected(position, effect); });
    };

    if (is(uuid, "device.brightness")) {
        const int direction = intOf(settings, "actionIdx", 0);
        postToKey([this, direction] {
            if (!getCurrentDevice() || (direction != 0 && direction != 1))
                return;
            const bool halvu = KeyBrightnessLimits::isHalvuFamily(getCurrentDeviceUUID());
            const int current = getCurrentDevice()->currentBrightness();
            if (direction == 0 && !(halvu && current >= 70))
                getCurrentDevice()->stepBrightness(5);
            else if (direction == 1 && !(halvu && current <= 15))
                getCurrentDevice()->stepBrightness(-(5));
        });
    } else if (is(uuid, "profile.rotate")) {
        QString device = settings.value(QStringLiteral("deviceUUID")).toString();
        QString serial = settings.value(QStringLiteral("serialNumber")).toString();
        if (device.isEmpty()) {
            device = identity.modelKey;
            serial = identity.serialNumber;
        }
        const QString scene = settings.value(QStringLiteral("ProfileUUID")).toString();
        const int page = intOf(settings, "PageIndex", 1);
        postToKey([this, device, serial, scene, page] {
            if (scene.isEmpty() || scene == QLatin1String("PreviousScene")) {
                emit sigSwitchProfile(device, scene, serial);
                return;
            }
            QString ownScene = d->mainProfileName;
            ownScene.remove(QStringLiteral(".riDuzoziv"));
            if (scene != ownScene) {
                emit sigSwitchProfile(device, scene, page, serial);
                return;
            }
            if (sceneShowsPage(d->mainProfileName, d->mainProfilePath, page))
                sendThisPixmap();
            else
                emit sigGotoPage(page);
        });
    } else if (is(uuid, "page.next") || is(uuid, "page.previous")) {
        // The page turns as the key's own page action turns it, in the items' order.
        const bool next = is(uuid, "page.next");
        postToKey([this, next] {
            if (next)
                emit sigNextPage();
            else
                emit sigPreviousPage();
        });
    } else if (is(uuid, "page.goto")) {
        const int page = intOf(settings, "PageIndex", 1);
        postToKey([this, page] { emit sigGotoPage(page); });
    } else if (is(uuid, "system.website")) {
        asItem([this] { runWebsite(); });
    } else if (is(uuid, "device.devsleep")) {
        postToKey([this] {
            if (getCurrentDevice())
                getCurrentDevice()->enterSleep();
        });
    } else if (isItemLighting(uuid)) {
        postToKey([this, uuid] {
            if (getCurrentDevice())
                runKeyboardLighting(uuid);
        });
    } else if (isItemHotkey(uuid)) {
        const QList<quint16> keys = getHotkeyActionValues(uuid, settings, 0);
        const int mode = intOf(settings, "hotkeyRadioButtonIndex", -1);
        const int times = intOf(settings, "executionTimes", 1);
        postToKey([keys, mode, times] {
            DesktopActions *desktop = DesktopActions::instance();
            const int combinations = mode == 0 ? times : mode == 1 ? qMax(1, times) : 1;
            if (mode == 2) {
                for (quint16 key : keys)
                    desktop->keyDown(key);
            } else if (mode == 3) {
                for (quint16 key : keys)
                    desktop->keyUp(key);
            } else {
                for (int i = 0; i < combinations; ++i)
                    desktop->keyCombination(keys);
            }
        });
    } else if (isItemSuperHotkey(uuid)) {
        const QList<quint16> keys = getHotkeyActionValues(uuid, settings, 0);
        HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
        if (std::any_of(keys.cbegin(), keys.cend(), [table](quint16 key) { return table->isFunctionsKey(key); })) {
            postToKey([keys] { DesktopActions::instance()->keyCombination(keys); });
            return ItemOutcome::Gap;
        }
        if (!identity.deviceOpen)
            return ItemOutcome::Gap;
        const DeviceController::KeyPairs pairs = superHotkeyPairs(keys);
        postToKey([this, pairs] { sendKeyboardDownCommand(pairs); });
        if (pairs.isEmpty())
            return ItemOutcome::Gap;
        const DeviceController::KeyPairs releaseOrder = DeviceHotkeys::releaseOrder(pairs);
        waitInRun(runLock, token, 50);
        // Sent after a stop too: no key stays held on the device.
        postToKey([this, releaseOrder] { sendKeyboardUpCommand(releaseOrder); });
        return ItemOutcome::NoGap;
    } else if (is(uuid, "system.open")) {
        asItem([this] { runOpen(false); });
    } else if (is(uuid, "system.openApps")) {
        asItem([this] { runOpenApps(); });
    } else if (is(uuid, "system.close")) {
        asItem([this] { runClose(false); });
    } else if (isItemText(uuid)) {
        const bool paste = settings.value(QStringLiteral("useCopyAndPaste")).toBool(false);
        const bool enter = settings.value(QStringLiteral("isSendingEnter")).toBool(false);
        asItem([this, paste, enter] {
            const QString text = getTextActionText();
            if (text.isEmpty())
                return;
            if (paste)
                onCopyPasteTextData(text, enter);
            else
                onSendString(text, enter);
        });
    } else if (is(uuid, "mouse.event")) {
        asItem([this] { runMouse(); });
    } else if (is(uuid, "soundboard.playaudio")) {
        postToKey([this, position] { emit sigStartAudioPlay(this, position); });
    } else if (is(uuid, "soundboard.stopaudioplay")) {
        postToKey([this] { emit sigStopAudioPlay(QString()); });
    } else if (isTouchBarFunction(uuid)) {
        postToKey([this, uuid] { runTouchBarFunction(uuid, Dispatch::OneShot); });
    } else if (uuid == kDelay) {
        const int delay = intOf(settings, "delay", 1000);
        if (delay >= 1)
            waitInRun(runLock, token, delay);
        return ItemOutcome::Continue;
    } else if (isItemStreaming(uuid)) {
        asItem([this, uuid] { runStreamingIntegration(uuid); });
    } else {
        return runMultiActionPluginItem(item, gap, position, token, identity, runLock);
    }
    return ItemOutcome::Gap;
}

KXActionCanvasLabel::ItemOutcome KXActionCanvasLabel::runMultiActionPluginItem(QJsonObject item, int gap, int position,
                                                                             const MultiActionToken &token,
                                                                             const MultiActionRunIdentity &identity,
                                                                             std::unique_lock<std::mutex> &runLock)
{
    const QString uuid = item.value(QStringLiteral("UUID")).toString();
    PluginActionLookup *lookup = PluginActionLookup::instance();
    const QPointer<QWebSocket> socket = lookup->pluginSocketByPath(lookup->findPluginPathByUUID(uuid));
    if (!socket)
        return ItemOutcome::Gap;

    QString actionId = item.value(QStringLiteral("ActionID")).toString();
    if (actionId.isEmpty()) {
        actionId = KXProfileManager::instance()->getTheUniqueActionID();
        item.insert(QStringLiteral("ActionID"), actionId);
        // The copy is taken where it is stored, so the ids given to several items of one run
        // all stay: a copy taken here would still lack the ids of the items before it.
        postToKey([this, item, position] {
            QJsonArray items = d->model.settings().snapshot().Actions;
            if (position >= 0 && position < items.size()) {
                items.replace(position, item);
                setMultiActionData(items);
            }
        });
    }

    QJsonObject payload;
    PluginPayload::insertSettings(
        payload, lookup->actionSDKVersion(uuid),
        ActionSecrets::withoutSecrets(uuid, item.value(QStringLiteral("Settings")).toObject()),
        item.value(QStringLiteral("Width")).toInt(), item.value(QStringLiteral("Height")).toInt());
    const QPoint coordinates = Utilities::getCoordinatesByLocation(identity.modelKey, identity.location);
    payload.insert(QStringLiteral("coordinates"),
                   QJsonObject{{QStringLiteral("column"), coordinates.x()}, {QStringLiteral("row"), coordinates.y()}});
    payload.insert(QStringLiteral("state"), item.value(QStringLiteral("State")).toInt());
    const QJsonValue supported = lookup->findActionDataFromPluginByUUID(uuid).value(QStringLiteral("SupportedInMultiActions"));
    payload.insert(QStringLiteral("userDesiredState"), supported.isBool() && !supported.toBool() ? 1 : 0);
    payload.insert(QStringLiteral("isInMultiAction"), true);

    QJsonObject message{{QStringLiteral("action"), uuid},
                        {QStringLiteral("event"), QStringLiteral("keyDown")},
                        {QStringLiteral("context"), QString(actionId).remove(QLatin1Char('-'))},
                        {QStringLiteral("device"), PluginPayload::deviceMember(identity.modelKey, identity.serialNumber)},
                        {QStringLiteral("payload"), payload}};
    d->model.runner().postPluginMessage(socket, QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    waitInRun(runLock, token, gap);
    // Posted after a stop too: every key-down the plug-in saw gets its key-up.
    message.insert(QStringLiteral("event"), QStringLiteral("keyUp"));
    d->model.runner().postPluginMessage(socket, QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    return ItemOutcome::NoGap;
}
