/*
 * Lets key code raise plug-in events through the abstract PluginEventSender without knowing the
 * server. A caller holds the base type, the virtual call lands in this class and goes on to the
 * server. There are no fields, so one object can serve many keys: which key an event is about
 * travels in the PluginEventContext of the call.
 */
#pragma once

#include "actions/plugineventsender.h"

// The keys' plug-in events, sent through the process-wide plug-in server. Installed at
// start-up (PluginEventSender::setInstance); every call forwards to the server's sender of
// the same name.
class PluginServerEventSender : public PluginEventSender
{
public:
    void willAppear(const PluginEventContext &key) override;
    void willDisappear(const PluginEventContext &key) override;
    void deleteAction(const PluginEventContext &key) override;
    void titleParametersDidChange(const PluginEventContext &key, const PluginTitleParameters &title) override;
    void keyDown(const PluginEventContext &key) override;
    void keyUp(const PluginEventContext &key) override;
    // Both keyDown overloads are overridden, as are both keyUp ones: overriding just one would
    // hide the other from calls made through this class's own type.
    void keyDown(const PluginEventContext &key, const QPoint &point, bool left) override;
    void keyUp(const PluginEventContext &key, const QPoint &point, bool left) override;
    void sendDeviceCoordinates(const PluginEventContext &key, const QPoint &point, bool left) override;
    void keyDownCord(const PluginEventContext &key, const QPoint &point, const QSize &screenSize) override;
    void keyUpCord(const PluginEventContext &key, const QPoint &point, const QSize &screenSize) override;
    void dialDown(const PluginEventContext &key) override;
    void dialUp(const PluginEventContext &key) override;
    void dialRotate(const PluginEventContext &key, int ticks, bool pressed) override;
    void touchTap(const PluginEventContext &key, const QPoint &tap, bool hold, const QJsonObject &resources) override;
    void propertyInspectorDidAppear(const PluginEventContext &key) override;
    void propertyInspectorDidDisappear(const PluginEventContext &key) override;
    void sendToPlugin(const PluginEventContext &key, const QString &message) override;
    void sendToPropertyInspector(const QString &inspectorId, const PluginEventContext &key,
                                 const QString &message) override;
};
