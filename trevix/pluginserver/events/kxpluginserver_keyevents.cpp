// Key, knob, touch and keyboard-area events to the plug-in that owns the action.
#include "pluginserver/kxpluginserver.h"

#include "pluginmanager/kxpluginmanager.h"

namespace {
QJsonArray pointArray(const QPoint &point) { return {point.x(), point.y()}; }

// The point variants of keyDown and keyUp carry the point in a root "mouse" object.
std::function<void(QJsonObject &, QJsonObject &)> mouseMember(const QPoint &point, bool left)
{
    return [point, left](QJsonObject &root, QJsonObject &) {
        root.insert(QStringLiteral("mouse"),
                    QJsonObject{{QStringLiteral("point"), pointArray(point)}, {QStringLiteral("left"), left}});
    };
}
} // namespace

void KXPluginServer::sendKeyEvent(const QString &event, const QString &actionUUID, const QString &context,
                                  const QString &modelKey, const QString &controller, const QJsonObject &settings,
                                  int column, int row, int state, bool isInMultiAction,
                                  const QString &serialNumber, int width, int height,
                                  const std::function<void(QJsonObject &, QJsonObject &)> &extra)
{
    sendToActionPlugin(actionUUID, [&] {
        QJsonObject payload = settingsPayload(actionUUID, settings, width, height, column, row);
        payload.insert(QStringLiteral("controller"), controller);
        payload.insert(QStringLiteral("state"), state);
        payload.insert(QStringLiteral("userDesiredState"), userDesiredState(actionUUID));
        payload.insert(QStringLiteral("isInMultiAction"), isInMultiAction);
        QJsonObject root = actionFrame(event, actionUUID, context, modelKey, serialNumber, {});
        if (extra)
            extra(root, payload);
        root.insert(QStringLiteral("payload"), payload);
        return root;
    });
}

void KXPluginServer::keyDown(const QString &actionUUID, const QString &context, const QString &modelKey,
                             const QString &controller, const QJsonObject &settings, int column, int row, int state,
                             bool isInMultiAction, const QString &serialNumber, int width, int height)
{
    sendKeyEvent(QStringLiteral("keyDown"), actionUUID, context, modelKey, controller, settings, column, row, state,
                 isInMultiAction, serialNumber, width, height, {});
}

void KXPluginServer::keyUp(const QString &actionUUID, const QString &context, const QString &modelKey,
                           const QString &controller, const QJsonObject &settings, int column, int row, int state,
                           bool isInMultiAction, const QString &serialNumber, int width, int height)
{
    sendKeyEvent(QStringLiteral("keyUp"), actionUUID, context, modelKey, controller, settings, column, row, state,
                 isInMultiAction, serialNumber, width, height, {});
}

void KXPluginServer::keyDown(const QString &actionUUID, const QString &context, const QString &modelKey,
                             const QString &controller, const QJsonObject &settings, int column, int row, int state,
                             bool isInMultiAction, const QString &serialNumber, const QPoint &point, bool left,
                             int width, int height)
{
    sendKeyEvent(QStringLiteral("keyDown"), actionUUID, context, modelKey, controller, settings, column, row, state,
                 isInMultiAction, serialNumber, width, height, mouseMember(point, left));
}

void KXPluginServer::keyUp(const QString &actionUUID, const QString &context, const QString &modelKey,
                           const QString &controller, const QJsonObject &settings, int column, int row, int state,
                           bool isInMultiAction, const QString &serialNumber, const QPoint &point, bool left,
                           int width, int height)
{
    sendKeyEvent(QStringLiteral("keyUp"), actionUUID, context, modelKey, controller, settings, column, row, state,
                 isInMultiAction, serialNumber, width, height, mouseMember(point, left));
}

void KXPluginServer::sendDeviceCoordinates(const QString &actionUUID, const QString &context,
                                           const QString &modelKey, const QString &controller,
                                           const QJsonObject &settings, int column, int row, int state,
                                           bool isInMultiAction, const QString &serialNumber, const QPoint &point,
                                           bool left, int width, int height)
{
    sendKeyEvent(QStringLiteral("deviceCoordinates"), actionUUID, context, modelKey, controller, settings, column,
                 row, state, isInMultiAction, serialNumber, width, height, [&](QJsonObject &, QJsonObject &payload) {
                     payload.insert(QStringLiteral("point"), pointArray(point));
                     payload.insert(QStringLiteral("left"), left);
                 });
}

void KXPluginServer::sendCordEvent(const QString &event, const QString &modelKey, int x, int y, const QSize &size,
                                   const QString &serialNumber)
{
    Locker locker(&m_sendLock);
    if (KXPluginManager::isInstancePointerRelease())
        return;
    // Where a background device is touched goes to the plug-in that paints it, not to every
    // plug-in that ever asked for a background.
    const QPointer<QWebSocket> owner = m_backgroundOwners.value(backgroundDeviceKey(modelKey, serialNumber));
    for (const QPointer<QWebSocket> &listener : {owner}) {
        if (!listener || isClosed(listener.data()))
            continue;
        const QJsonObject payload{
            {QStringLiteral("coordinates"), QJsonObject{{QStringLiteral("x"), x}, {QStringLiteral("y"), y}}},
            {QStringLiteral("size"),
             QJsonObject{{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}}}};
        sendFrame(listener.data(), {{QStringLiteral("event"), event},
                                    {QStringLiteral("device"), deviceMember(modelKey, serialNumber)},
                                    {QStringLiteral("payload"), payload}});
    }
}

void KXPluginServer::keyDownCord(const QString &modelKey, int x, int y, const QSize &size,
                                 const QString &serialNumber)
{
    sendCordEvent(QStringLiteral("keyDownCord"), modelKey, x, y, size, serialNumber);
}

void KXPluginServer::keyUpCord(const QString &modelKey, int x, int y, const QSize &size, const QString &serialNumber)
{
    sendCordEvent(QStringLiteral("keyUpCord"), modelKey, x, y, size, serialNumber);
}

void KXPluginServer::sendDialPress(const QString &event, const QString &actionUUID, const QString &context,
                                   const QString &modelKey, const QString &controller, const QJsonObject &settings,
                                   int column, int row, const QString &serialNumber, int width, int height)
{
    sendToActionPlugin(actionUUID, [&] {
        QJsonObject payload = settingsPayload(actionUUID, settings, width, height, column, row);
        payload.insert(QStringLiteral("controller"), controller);
        return actionFrame(event, actionUUID, context, modelKey, serialNumber, payload);
    });
}

void KXPluginServer::dialDown(const QString &actionUUID, const QString &context, const QString &modelKey,
                              const QString &controller, const QJsonObject &settings, int column, int row,
                              const QString &serialNumber, int width, int height)
{
    sendDialPress(QStringLiteral("dialDown"), actionUUID, context, modelKey, controller, settings, column, row,
                  serialNumber, width, height);
}

void KXPluginServer::dialUp(const QString &actionUUID, const QString &context, const QString &modelKey,
                            const QString &controller, const QJsonObject &settings, int column, int row,
                            const QString &serialNumber, int width, int height)
{
    sendDialPress(QStringLiteral("dialUp"), actionUUID, context, modelKey, controller, settings, column, row,
                  serialNumber, width, height);
}

void KXPluginServer::dialRotate(const QString &actionUUID, const QString &context, const QString &modelKey,
                                const QJsonObject &settings, int column, int row, int ticks, bool pressed,
                                const QString &serialNumber, int width, int height)
{
    sendToActionPlugin(actionUUID, [&] {
        QJsonObject payload = settingsPayload(actionUUID, settings, width, height, column, row);
        payload.insert(QStringLiteral("ticks"), ticks);
        payload.insert(QStringLiteral("pressed"), pressed);
        return actionFrame(QStringLiteral("dialRotate"), actionUUID, context, modelKey, serialNumber, payload);
    });
}

void KXPluginServer::TouchTap(const QString &actionUUID, const QString &context, const QString &modelKey,
                              const QString &controller, const QJsonObject &settings, int column, int row, int tapX,
                              int tapY, const QString &serialNumber, bool hold, const QJsonObject &resources,
                              int width, int height)
{
    sendToActionPlugin(actionUUID, [&] {
        QJsonObject payload = settingsPayload(actionUUID, settings, width, height, column, row);
        payload.insert(QStringLiteral("controller"), controller);
        payload.insert(QStringLiteral("resources"), resources);
        payload.insert(QStringLiteral("hold"), hold);
        payload.insert(QStringLiteral("tapPos"), QJsonArray{tapX, tapY});
        return actionFrame(QStringLiteral("touchTap"), actionUUID, context, modelKey, serialNumber, payload);
    });
}

void KXPluginServer::TouchEvent(const QString &actionUUID, const QString &context, const QString &modelKey,
                                const QString &controller, const QJsonObject &settings, const QString &phase,
                                int touchId, const QPoint &position, const QPoint &startPosition,
                                const QPoint &delta, const QString &serialNumber, int width, int height)
{
    sendToActionPlugin(actionUUID, [&] {
        // A card's size always travels beside the settings here, whatever the SDK version.
        QJsonObject cleaned = settings;
        cleaned.remove(QStringLiteral("touchbarWidth"));
        cleaned.remove(QStringLiteral("touchbarHeight"));
        const QJsonObject payload{{QStringLiteral("controller"), controller},
                                  {QStringLiteral("settings"), cleaned},
                                  {QStringLiteral("phase"), phase},
                                  {QStringLiteral("touchId"), touchId},
                                  {QStringLiteral("position"), pointArray(position)},
                                  {QStringLiteral("startPosition"), pointArray(startPosition)},
                                  {QStringLiteral("delta"), pointArray(delta)},
                                  {QStringLiteral("width"), width},
                                  {QStringLiteral("height"), height}};
        return actionFrame(QStringLiteral("touchEvent"), actionUUID, context, modelKey, serialNumber, payload);
    });
}

void KXPluginServer::KeyboardAreaEvent(const QString &actionUUID, const QString &context, const QString &modelKey,
                                       const QString &controller, const QJsonObject &settings, int column, int row,
                                       int state, bool isInMultiAction, const QString &serialNumber, int area,
                                       int width, int height)
{
    sendToActionPlugin(actionUUID, [&] {
        QJsonObject payload = settingsPayload(actionUUID, settings, width, height, column, row);
        payload.insert(QStringLiteral("area"), area);
        payload.insert(QStringLiteral("controller"), controller);
        payload.insert(QStringLiteral("state"), state);
        payload.insert(QStringLiteral("userDesiredState"), userDesiredState(actionUUID));
        payload.insert(QStringLiteral("isInMultiAction"), isInMultiAction);
        return actionFrame(QStringLiteral("keyboardArea"), actionUUID, context, modelKey, serialNumber, payload);
    });
}
