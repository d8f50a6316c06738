/*
 * Passes the keys' plug-in events on to the process-wide server and keeps nothing itself. Each
 * override hands its arguments, unchanged and in the same order, to one server call and returns,
 * so checks and delivery are left to the server. The server is looked up again at each call
 * through server(), which leaves no stored pointer here that could go stale.
 */
#include "pluginserver/pluginservereventsender.h"

#include "pluginserver/kxpluginserver.h"

namespace {
// The result is used directly by the methods below, so KXPluginServer::instance() has to yield a
// server before the first key event is sent.
KXPluginServer *server() { return KXPluginServer::instance(); }
} // namespace

void PluginServerEventSender::willAppear(const PluginEventContext &key) { server()->willAppear(key); }

void PluginServerEventSender::willDisappear(const PluginEventContext &key) { server()->willDisappear(key); }

void PluginServerEventSender::deleteAction(const PluginEventContext &key) { server()->deleteAction(key); }

void PluginServerEventSender::titleParametersDidChange(const PluginEventContext &key,
                                                       const PluginTitleParameters &title)
{
    server()->titleParametersDidChange(key, title);
}

void PluginServerEventSender::keyDown(const PluginEventContext &key) { server()->keyDown(key); }

void PluginServerEventSender::keyUp(const PluginEventContext &key) { server()->keyUp(key); }

// The caller's argument list alone picks the overload: keyDown(key) reaches the plain server call,
// keyDown(key, point, left) the one with a position and a button flag.
void PluginServerEventSender::keyDown(const PluginEventContext &key, const QPoint &point, bool left)
{
    server()->keyDown(key, point, left);
}

void PluginServerEventSender::keyUp(const PluginEventContext &key, const QPoint &point, bool left)
{
    server()->keyUp(key, point, left);
}

void PluginServerEventSender::sendDeviceCoordinates(const PluginEventContext &key, const QPoint &point, bool left)
{
    server()->sendDeviceCoordinates(key, point, left);
}

void PluginServerEventSender::keyDownCord(const PluginEventContext &key, const QPoint &point,
                                          const QSize &screenSize)
{
    server()->keyDownCord(key, point, screenSize);
}

void PluginServerEventSender::keyUpCord(const PluginEventContext &key, const QPoint &point, const QSize &screenSize)
{
    server()->keyUpCord(key, point, screenSize);
}

void PluginServerEventSender::dialDown(const PluginEventContext &key) { server()->dialDown(key); }

void PluginServerEventSender::dialUp(const PluginEventContext &key) { server()->dialUp(key); }

void PluginServerEventSender::dialRotate(const PluginEventContext &key, int ticks, bool pressed)
{
    server()->dialRotate(key, ticks, pressed);
}

// The server's method is spelled with a capital T, so a case-sensitive search for touchTap does
// not lead to it.
void PluginServerEventSender::touchTap(const PluginEventContext &key, const QPoint &tap, bool hold,
                                       const QJsonObject &resources)
{
    server()->TouchTap(key, tap, hold, resources);
}

void PluginServerEventSender::propertyInspectorDidAppear(const PluginEventContext &key)
{
    server()->propertyInspectorDidAppear(key);
}

void PluginServerEventSender::propertyInspectorDidDisappear(const PluginEventContext &key)
{
    server()->propertyInspectorDidDisappear(key);
}

void PluginServerEventSender::sendToPlugin(const PluginEventContext &key, const QString &message)
{
    server()->sendToPlugin(key, message);
}

// The inspector's id comes ahead of the key here, unlike in the other senders.
void PluginServerEventSender::sendToPropertyInspector(const QString &inspectorId, const PluginEventContext &key,
                                                      const QString &message)
{
    server()->sendToPropertyInspector(inspectorId, key, message);
}
