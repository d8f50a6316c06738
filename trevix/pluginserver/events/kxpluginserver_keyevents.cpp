// Key, knob, touch and keyboard-area events to the plug-in that owns the action.
#include "pluginserver/kxpluginserver.h"

#include "pluginmanager/kxpluginmanager.h"

#include <QThread>

namespace {
// Sends presses, knob turns, touches and keyboard-area events to plug-ins. Apart from touchEvent
// and the cord events, each payload starts from settingsPayload, gains the event's own members and
// is wrapped by actionFrame, then goes to the plug-in of the action through sendToActionPlugin.
// keyDown, keyUp and deviceCoordinates share sendKeyEvent, whose callback may change the frame
// before it leaves. The cord events take another path: they go to the socket recorded in
// m_backgroundOwners for the device, under m_sendLock. Points travel as two-element arrays except
// in cord events, which name x and y.
QJsonArray pointArray(const QPoint &point) { return {point.x(), point.y()}; }

// The point variants of keyDown and keyUp carry the point in a root "mouse" object.
std::function<void(QJsonObject &, QJsonObject &)> mouseMember(const QPoint &point, bool left)
{
    // The captures are copies, because the returned function outlives this call and its point
    // argument. The second parameter, the payload, stays untouched, so the mouse object ends up
    // beside the payload and not inside it.
    return [point, left](QJsonObject &root, QJsonObject &) {
        root.insert(QStringLiteral("mouse"),
                    QJsonObject{{QStringLiteral("point"), pointArray(point)}, {QStringLiteral("left"), left}});
    };
}
} // namespace

// extra receives the root and the payload separately, so a variant can add members at either
// level: the mouse variants use the root, deviceCoordinates the payload. It runs after the common
// members are set, so what it inserts replaces a member of the same name.
void KXPluginServer::sendKeyEvent(const QString &event, const PluginEventContext &key,
                                  const std::function<void(QJsonObject &, QJsonObject &)> &extra)
{
    sendToActionPlugin(key.actionUUID, [&] {
        QJsonObject payload = settingsPayload(key);
        payload.insert(QStringLiteral("controller"), controllerName(key));
        payload.insert(QStringLiteral("state"), key.state);
        payload.insert(QStringLiteral("userDesiredState"), userDesiredState(key.actionUUID));
        payload.insert(QStringLiteral("isInMultiAction"), key.isInMultiAction);
        // The empty payload only holds the place while the other root members are set; the real
        // one replaces it below.
        QJsonObject root = actionFrame(event, key, {});
        // The plain keyDown and keyUp pass {}, an empty std::function; calling that would throw
        // std::bad_function_call.
        if (extra)
            extra(root, payload);
        // QJsonObject is a value type, so this stores the payload as it is at this moment. Done
        // before extra, it would lose what extra adds.
        root.insert(QStringLiteral("payload"), payload);
        return root;
    });
    // The kernel wakes the plug-in on this thread's processor, expecting the writer to wait
    // next; on a busy machine the plug-in would wait until the press look and whatever else
    // is queued here are composed. Giving up the rest of the slice lets it read its event now.
    QThread::yieldCurrentThread();
}

void KXPluginServer::keyDown(const PluginEventContext &key)
{
    sendKeyEvent(QStringLiteral("keyDown"), key, {});
}

void KXPluginServer::keyUp(const PluginEventContext &key)
{
    sendKeyEvent(QStringLiteral("keyUp"), key, {});
}

void KXPluginServer::keyDown(const PluginEventContext &key, const QPoint &point, bool left)
{
    sendKeyEvent(QStringLiteral("keyDown"), key, mouseMember(point, left));
}

void KXPluginServer::keyUp(const PluginEventContext &key, const QPoint &point, bool left)
{
    sendKeyEvent(QStringLiteral("keyUp"), key, mouseMember(point, left));
}

void KXPluginServer::sendDeviceCoordinates(const PluginEventContext &key, const QPoint &point, bool left)
{
    // The root is left alone, so point and left sit in the payload: a point with x 12 and y 30 is
    // sent as [12, 30].
    sendKeyEvent(QStringLiteral("deviceCoordinates"), key, [&](QJsonObject &, QJsonObject &payload) {
        payload.insert(QStringLiteral("point"), pointArray(point));
        payload.insert(QStringLiteral("left"), left);
    });
}

void KXPluginServer::sendCordEvent(const QString &event, const PluginEventContext &key, const QPoint &point,
                                   const QSize &size)
{
    // The lock is held from the owner lookup through the send, so no other holder of it can change
    // the owner in between.
    Locker locker(&m_sendLock);
    if (KXPluginManager::isInstancePointerRelease())
        return;
    // Where a background device is touched goes to the plug-in that paints it, not to every
    // plug-in that ever asked for a background.
    const QPointer<QWebSocket> owner = m_backgroundOwners.value(backgroundDeviceKey(key.modelKey, key.serialNumber));
    for (const QPointer<QWebSocket> &listener : {owner}) {
        // A device with no recorded owner gives a null pointer from value(), and a QPointer turns
        // null when its socket is destroyed; in both cases the touch is dropped.
        if (!listener || isClosed(listener.data()))
            continue;
        const QJsonObject payload{
            {QStringLiteral("coordinates"),
             QJsonObject{{QStringLiteral("x"), point.x()}, {QStringLiteral("y"), point.y()}}},
            {QStringLiteral("size"),
             QJsonObject{{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}}}};
        // The receiver was found by device, so the frame names neither action nor context: it
        // carries only event, device and payload.
        sendFrame(listener.data(), {{QStringLiteral("event"), event},
                                    {QStringLiteral("device"), deviceMember(key.modelKey, key.serialNumber)},
                                    {QStringLiteral("payload"), payload}});
    }
}

void KXPluginServer::keyDownCord(const PluginEventContext &key, const QPoint &point, const QSize &size)
{
    sendCordEvent(QStringLiteral("keyDownCord"), key, point, size);
}

void KXPluginServer::keyUpCord(const PluginEventContext &key, const QPoint &point, const QSize &size)
{
    sendCordEvent(QStringLiteral("keyUpCord"), key, point, size);
}

// Unlike a key event, a dial press adds no state, userDesiredState or isInMultiAction.
void KXPluginServer::sendDialPress(const QString &event, const PluginEventContext &key)
{
    sendToActionPlugin(key.actionUUID, [&] {
        QJsonObject payload = settingsPayload(key);
        payload.insert(QStringLiteral("controller"), controllerName(key));
        return actionFrame(event, key, payload);
    });
}

void KXPluginServer::dialDown(const PluginEventContext &key)
{
    sendDialPress(QStringLiteral("dialDown"), key);
}

void KXPluginServer::dialUp(const PluginEventContext &key)
{
    sendDialPress(QStringLiteral("dialUp"), key);
}

void KXPluginServer::dialRotate(const PluginEventContext &key, int ticks, bool pressed)
{
    sendToActionPlugin(key.actionUUID, [&] {
        QJsonObject payload = settingsPayload(key);
        // Plug-in libraries that check each event against the protocol's schema drop a turn
        // without its controller; the other knob events carry it too.
        payload.insert(QStringLiteral("controller"), controllerName(key));
        // ticks and pressed go out exactly as the caller gave them; no range or sign is applied
        // here.
        payload.insert(QStringLiteral("ticks"), ticks);
        payload.insert(QStringLiteral("pressed"), pressed);
        return actionFrame(QStringLiteral("dialRotate"), key, payload);
    });
}

void KXPluginServer::TouchTap(const PluginEventContext &key, const QPoint &tap, bool hold, const QJsonObject &resources)
{
    sendToActionPlugin(key.actionUUID, [&] {
        QJsonObject payload = settingsPayload(key);
        payload.insert(QStringLiteral("controller"), controllerName(key));
        payload.insert(QStringLiteral("resources"), resources);
        payload.insert(QStringLiteral("hold"), hold);
        payload.insert(QStringLiteral("tapPos"), pointArray(tap));
        return actionFrame(QStringLiteral("touchTap"), key, payload);
    });
}

void KXPluginServer::TouchEvent(const PluginEventContext &key, const QString &phase, int touchId,
                                const QPoint &position, const QPoint &startPosition, const QPoint &delta)
{
    sendToActionPlugin(key.actionUUID, [&] {
        // A card's size always travels beside the settings here, whatever the SDK version.
        QJsonObject cleaned = key.settings;
        // Only the local copy loses these two members; key.settings stays whole. If the settings
        // hold a touchbarWidth of 200 and key.width is 200, the plug-in gets width 200 beside the
        // settings and no touchbarWidth inside them.
        cleaned.remove(QStringLiteral("touchbarWidth"));
        cleaned.remove(QStringLiteral("touchbarHeight"));
        // This payload is built without settingsPayload, so it has no coordinates member.
        const QJsonObject payload{{QStringLiteral("controller"), controllerName(key)},
                                  {QStringLiteral("settings"), cleaned},
                                  {QStringLiteral("phase"), phase},
                                  {QStringLiteral("touchId"), touchId},
                                  {QStringLiteral("position"), pointArray(position)},
                                  {QStringLiteral("startPosition"), pointArray(startPosition)},
                                  {QStringLiteral("delta"), pointArray(delta)},
                                  {QStringLiteral("width"), key.width},
                                  {QStringLiteral("height"), key.height}};
        return actionFrame(QStringLiteral("touchEvent"), key, payload);
    });
}

// The payload has the members of a plain key event plus area, but it does not pass through
// sendKeyEvent, so this thread does not yield after the send.
void KXPluginServer::KeyboardAreaEvent(const PluginEventContext &key, int area)
{
    sendToActionPlugin(key.actionUUID, [&] {
        QJsonObject payload = settingsPayload(key);
        payload.insert(QStringLiteral("area"), area);
        payload.insert(QStringLiteral("controller"), controllerName(key));
        payload.insert(QStringLiteral("state"), key.state);
        payload.insert(QStringLiteral("userDesiredState"), userDesiredState(key.actionUUID));
        payload.insert(QStringLiteral("isInMultiAction"), key.isInMultiAction);
        return actionFrame(QStringLiteral("keyboardArea"), key, payload);
    });
}
