#pragma once

#include "actions/plugineventcontext.h"

#include <QJsonObject>
#include <QPoint>
#include <QSize>
#include <QString>

// What a key tells the plug-in that owns its action. The plug-in server implements it; the
// key only calls it and never waits for an answer (events are fire-and-forget). The event
// names and payload fields are those of the plug-in protocol: "willAppear", "willDisappear",
// "deleteAction", "titleParametersDidChange", "keyDown", "keyUp", "keyDownCord",
// "keyUpCord", "dialDown", "dialUp", "dialRotate", "touchTap", "deviceCoordinates",
// "propertyInspectorDidAppear", "propertyInspectorDidDisappear", "sendToPlugin" and
// "sendToPropertyInspector". Every event takes the key as a PluginEventContext and after it
// only what is the event's own.
//
// Settings handed here never hold the text of a password action: the key removes it first.
class PluginEventSender
{
public:
    virtual ~PluginEventSender() = default;

    // The sender keys use. Until one is installed every event is dropped.
    static PluginEventSender *instance();
    // Installs the process-wide sender (not owned); null restores the dropping one.
    static void setInstance(PluginEventSender *sender);

    virtual void willAppear(const PluginEventContext &key) = 0;
    virtual void willDisappear(const PluginEventContext &key) = 0;
    virtual void deleteAction(const PluginEventContext &key) = 0;
    virtual void titleParametersDidChange(const PluginEventContext &key, const PluginTitleParameters &title) = 0;
    virtual void keyDown(const PluginEventContext &key) = 0;
    virtual void keyUp(const PluginEventContext &key) = 0;
    // The forms with a pointer position add a top-level "mouse" object {"point", "left"}.
    virtual void keyDown(const PluginEventContext &key, const QPoint &point, bool left) = 0;
    virtual void keyUp(const PluginEventContext &key, const QPoint &point, bool left) = 0;
    virtual void sendDeviceCoordinates(const PluginEventContext &key, const QPoint &point, bool left) = 0;
    // Screen touches of a device with a background owner: the device and the point on its
    // screen only (the key hands no action and no context).
    virtual void keyDownCord(const PluginEventContext &key, const QPoint &point, const QSize &screenSize) = 0;
    virtual void keyUpCord(const PluginEventContext &key, const QPoint &point, const QSize &screenSize) = 0;
    virtual void dialDown(const PluginEventContext &key) = 0;
    virtual void dialUp(const PluginEventContext &key) = 0;
    virtual void dialRotate(const PluginEventContext &key, int ticks, bool pressed) = 0;
    virtual void touchTap(const PluginEventContext &key, const QPoint &tap, bool hold,
                          const QJsonObject &resources) = 0;
    virtual void propertyInspectorDidAppear(const PluginEventContext &key) = 0;
    virtual void propertyInspectorDidDisappear(const PluginEventContext &key) = 0;
    virtual void sendToPlugin(const PluginEventContext &key, const QString &message) = 0;
    // inspectorId: the registration id of the key's inspector page.
    virtual void sendToPropertyInspector(const QString &inspectorId, const PluginEventContext &key,
                                         const QString &message) = 0;
};
