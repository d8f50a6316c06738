#pragma once

#include "actions/plugineventsender.h"

// The keys' plug-in events, sent through the process-wide plug-in server. Installed at
// start-up (PluginEventSender::setInstance); every call forwards to the server's sender of
// the same name.
class PluginServerEventSender : public PluginEventSender
{
public:
    void willAppear(const QString &uuid, const QString &context, const QString &modelKey, const QJsonObject &settings,
                    int column, int row, const QString &controller, int state, bool isInMultiAction,
                    const QString &serialNumber, int width, int height) override;
    void willDisappear(const QString &uuid, const QString &context, const QString &modelKey,
                       const QJsonObject &settings, int column, int row, int state, bool isInMultiAction,
                       const QString &controller, const QString &serialNumber, int width, int height) override;
    void deleteAction(const QString &uuid, const QString &context, const QString &modelKey,
                      const QJsonObject &settings, int column, int row, int state, bool isInMultiAction,
                      const QString &controller, const QString &serialNumber, int width, int height) override;
    void keyDown(const QString &uuid, const QString &context, const QString &modelKey, const QString &controller,
                 const QJsonObject &settings, int column, int row, int state, bool isInMultiAction,
                 const QString &serialNumber, int width, int height) override;
    void keyUp(const QString &uuid, const QString &context, const QString &modelKey, const QString &controller,
               const QJsonObject &settings, int column, int row, int state, bool isInMultiAction,
               const QString &serialNumber, int width, int height) override;
    void keyDown(const QString &uuid, const QString &context, const QString &modelKey, const QString &controller,
                 const QJsonObject &settings, int column, int row, int state, bool isInMultiAction,
                 const QString &serialNumber, const QPoint &point, bool left, int width, int height) override;
    void keyUp(const QString &uuid, const QString &context, const QString &modelKey, const QString &controller,
               const QJsonObject &settings, int column, int row, int state, bool isInMultiAction,
               const QString &serialNumber, const QPoint &point, bool left, int width, int height) override;
    void sendDeviceCoordinates(const QString &uuid, const QString &context, const QString &modelKey,
                               const QString &controller, const QJsonObject &settings, int column, int row,
                               int state, bool isInMultiAction, const QString &serialNumber, const QPoint &point,
                               bool left, int width, int height) override;
    void keyDownCord(const QString &modelKey, const QString &controller, const QJsonObject &settings, int x, int y,
                     const QSize &screenSize, bool isInMultiAction, const QString &serialNumber) override;
    void keyUpCord(const QString &modelKey, const QString &controller, const QJsonObject &settings, int x, int y,
                   const QSize &screenSize, bool isInMultiAction, const QString &serialNumber) override;
    void dialDown(const QString &uuid, const QString &context, const QString &modelKey, const QString &controller,
                  const QJsonObject &settings, int column, int row, const QString &serialNumber, int width,
                  int height) override;
    void dialUp(const QString &uuid, const QString &context, const QString &modelKey, const QString &controller,
                const QJsonObject &settings, int column, int row, const QString &serialNumber, int width,
                int height) override;
    void dialRotate(const QString &uuid, const QString &context, const QString &modelKey, const QJsonObject &settings,
                    int column, int row, int ticks, bool pressed, const QString &serialNumber, int width,
                    int height) override;
    void touchTap(const QString &uuid, const QString &context, const QString &modelKey, const QString &controller,
                  const QJsonObject &settings, int column, int row, int x, int y, const QString &serialNumber,
                  bool hold, const QJsonObject &resources, int width, int height) override;
    void titleParametersDidChange(const QString &uuid, const QString &context, const QString &modelKey,
                                  const QJsonObject &settings, int column, int row, int state, const QString &title,
                                  const QString &fontFamily, int fontSize, bool italic, bool bold, bool underline,
                                  bool showTitle, const QString &alignment, const QString &titleColor,
                                  const QString &controller, const QString &serialNumber, int width,
                                  int height) override;
    void propertyInspectorDidAppear(const QString &uuid, const QString &context, const QString &modelKey,
                                    const QString &serialNumber) override;
    void propertyInspectorDidDisappear(const QString &uuid, const QString &context, const QString &modelKey,
                                       const QString &serialNumber) override;
    void sendToPlugin(const QString &uuid, const QString &context, const QString &message) override;
    void sendToPropertyInspector(const QString &inspectorId, const QString &context,
                                 const QString &message) override;
};
