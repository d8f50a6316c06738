#pragma once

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
// "sendToPropertyInspector". Arguments come in the order the server's senders take them.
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

    virtual void willAppear(const QString &uuid, const QString &context, const QString &modelKey,
                            const QJsonObject &settings, int column, int row, const QString &controller,
                            int state, bool isInMultiAction, const QString &serialNumber, int width,
                            int height) = 0;
    virtual void willDisappear(const QString &uuid, const QString &context, const QString &modelKey,
                               const QJsonObject &settings, int column, int row, int state,
                               bool isInMultiAction, const QString &controller, const QString &serialNumber,
                               int width, int height) = 0;
    virtual void deleteAction(const QString &uuid, const QString &context, const QString &modelKey,
                              const QJsonObject &settings, int column, int row, int state, bool isInMultiAction,
                              const QString &controller, const QString &serialNumber, int width, int height) = 0;
    virtual void keyDown(const QString &uuid, const QString &context, const QString &modelKey,
                         const QString &controller, const QJsonObject &settings, int column, int row, int state,
                         bool isInMultiAction, const QString &serialNumber, int width, int height) = 0;
    virtual void keyUp(const QString &uuid, const QString &context, const QString &modelKey,
                       const QString &controller, const QJsonObject &settings, int column, int row, int state,
                       bool isInMultiAction, const QString &serialNumber, int width, int height) = 0;
    // The forms with a pointer position add a top-level "mouse" object {"point", "left"}.
    virtual void keyDown(const QString &uuid, const QString &context, const QString &modelKey,
                         const QString &controller, const QJsonObject &settings, int column, int row, int state,
                         bool isInMultiAction, const QString &serialNumber, const QPoint &point, bool left,
                         int width, int height) = 0;
    virtual void keyUp(const QString &uuid, const QString &context, const QString &modelKey,
                       const QString &controller, const QJsonObject &settings, int column, int row, int state,
                       bool isInMultiAction, const QString &serialNumber, const QPoint &point, bool left,
                       int width, int height) = 0;
    virtual void sendDeviceCoordinates(const QString &uuid, const QString &context, const QString &modelKey,
                                       const QString &controller, const QJsonObject &settings, int column,
                                       int row, int state, bool isInMultiAction, const QString &serialNumber,
                                       const QPoint &point, bool left, int width, int height) = 0;
    // Screen touches of a device with a background owner: no action and no context.
    virtual void keyDownCord(const QString &modelKey, const QString &controller, const QJsonObject &settings,
                             int x, int y, const QSize &screenSize, bool isInMultiAction,
                             const QString &serialNumber) = 0;
    virtual void keyUpCord(const QString &modelKey, const QString &controller, const QJsonObject &settings,
                           int x, int y, const QSize &screenSize, bool isInMultiAction,
                           const QString &serialNumber) = 0;
    virtual void dialDown(const QString &uuid, const QString &context, const QString &modelKey,
                          const QString &controller, const QJsonObject &settings, int column, int row,
                          const QString &serialNumber, int width, int height) = 0;
    virtual void dialUp(const QString &uuid, const QString &context, const QString &modelKey,
                        const QString &controller, const QJsonObject &settings, int column, int row,
                        const QString &serialNumber, int width, int height) = 0;
    virtual void dialRotate(const QString &uuid, const QString &context, const QString &modelKey,
                            const QJsonObject &settings, int column, int row, int ticks, bool pressed,
                            const QString &serialNumber, int width, int height) = 0;
    virtual void touchTap(const QString &uuid, const QString &context, const QString &modelKey,
                          const QString &controller, const QJsonObject &settings, int column, int row, int x,
                          int y, const QString &serialNumber, bool hold, const QJsonObject &resources, int width,
                          int height) = 0;
    virtual void titleParametersDidChange(const QString &uuid, const QString &context, const QString &modelKey,
                                          const QJsonObject &settings, int column, int row, int state,
                                          const QString &title, const QString &fontFamily, int fontSize,
                                          bool italic, bool bold, bool underline, bool showTitle,
                                          const QString &alignment, const QString &titleColor,
                                          const QString &controller, const QString &serialNumber, int width,
                                          int height) = 0;
    virtual void propertyInspectorDidAppear(const QString &uuid, const QString &context, const QString &modelKey,
                                            const QString &serialNumber) = 0;
    virtual void propertyInspectorDidDisappear(const QString &uuid, const QString &context,
                                               const QString &modelKey, const QString &serialNumber) = 0;
    virtual void sendToPlugin(const QString &uuid, const QString &context, const QString &message) = 0;
    virtual void sendToPropertyInspector(const QString &inspectorId, const QString &context,
                                         const QString &message) = 0;
};
