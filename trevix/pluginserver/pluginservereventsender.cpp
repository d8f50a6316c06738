#include "pluginserver/pluginservereventsender.h"

#include "pluginserver/kxpluginserver.h"

namespace {
KXPluginServer *server() { return KXPluginServer::instance(); }
} // namespace

void PluginServerEventSender::willAppear(const QString &uuid, const QString &context, const QString &modelKey,
                                         const QJsonObject &settings, int column, int row, const QString &controller,
                                         int state, bool isInMultiAction, const QString &serialNumber, int width,
                                         int height)
{
    server()->willAppear(uuid, context, modelKey, settings, column, row, controller, state, isInMultiAction,
                         serialNumber, width, height);
}

void PluginServerEventSender::willDisappear(const QString &uuid, const QString &context, const QString &modelKey,
                                            const QJsonObject &settings, int column, int row, int state,
                                            bool isInMultiAction, const QString &controller,
                                            const QString &serialNumber, int width, int height)
{
    server()->willDisappear(uuid, context, modelKey, settings, column, row, state, isInMultiAction, controller,
                            serialNumber, width, height);
}

void PluginServerEventSender::deleteAction(const QString &uuid, const QString &context, const QString &modelKey,
                                           const QJsonObject &settings, int column, int row, int state,
                                           bool isInMultiAction, const QString &controller,
                                           const QString &serialNumber, int width, int height)
{
    server()->deleteAction(uuid, context, modelKey, settings, column, row, state, isInMultiAction, controller,
                           serialNumber, width, height);
}

void PluginServerEventSender::keyDown(const QString &uuid, const QString &context, const QString &modelKey,
                                      const QString &controller, const QJsonObject &settings, int column, int row,
                                      int state, bool isInMultiAction, const QString &serialNumber, int width,
                                      int height)
{
    server()->keyDown(uuid, context, modelKey, controller, settings, column, row, state, isInMultiAction,
                      serialNumber, width, height);
}

void PluginServerEventSender::keyUp(const QString &uuid, const QString &context, const QString &modelKey,
                                    const QString &controller, const QJsonObject &settings, int column, int row,
                                    int state, bool isInMultiAction, const QString &serialNumber, int width,
                                    int height)
{
    server()->keyUp(uuid, context, modelKey, controller, settings, column, row, state, isInMultiAction, serialNumber,
                    width, height);
}

void PluginServerEventSender::keyDown(const QString &uuid, const QString &context, const QString &modelKey,
                                      const QString &controller, const QJsonObject &settings, int column, int row,
                                      int state, bool isInMultiAction, const QString &serialNumber,
                                      const QPoint &point, bool left, int width, int height)
{
    server()->keyDown(uuid, context, modelKey, controller, settings, column, row, state, isInMultiAction,
                      serialNumber, point, left, width, height);
}

void PluginServerEventSender::keyUp(const QString &uuid, const QString &context, const QString &modelKey,
                                    const QString &controller, const QJsonObject &settings, int column, int row,
                                    int state, bool isInMultiAction, const QString &serialNumber, const QPoint &point,
                                    bool left, int width, int height)
{
    server()->keyUp(uuid, context, modelKey, controller, settings, column, row, state, isInMultiAction, serialNumber,
                    point, left, width, height);
}

void PluginServerEventSender::sendDeviceCoordinates(const QString &uuid, const QString &context,
                                                    const QString &modelKey, const QString &controller,
                                                    const QJsonObject &settings, int column, int row, int state,
                                                    bool isInMultiAction, const QString &serialNumber,
                                                    const QPoint &point, bool left, int width, int height)
{
    server()->sendDeviceCoordinates(uuid, context, modelKey, controller, settings, column, row, state,
                                    isInMultiAction, serialNumber, point, left, width, height);
}

// The server's screen-touch events carry only the device and the point.
void PluginServerEventSender::keyDownCord(const QString &modelKey, const QString &, const QJsonObject &, int x, int y,
                                          const QSize &screenSize, bool, const QString &serialNumber)
{
    server()->keyDownCord(modelKey, x, y, screenSize, serialNumber);
}

void PluginServerEventSender::keyUpCord(const QString &modelKey, const QString &, const QJsonObject &, int x, int y,
                                        const QSize &screenSize, bool, const QString &serialNumber)
{
    server()->keyUpCord(modelKey, x, y, screenSize, serialNumber);
}

void PluginServerEventSender::dialDown(const QString &uuid, const QString &context, const QString &modelKey,
                                       const QString &controller, const QJsonObject &settings, int column, int row,
                                       const QString &serialNumber, int width, int height)
{
    server()->dialDown(uuid, context, modelKey, controller, settings, column, row, serialNumber, width, height);
}

void PluginServerEventSender::dialUp(const QString &uuid, const QString &context, const QString &modelKey,
                                     const QString &controller, const QJsonObject &settings, int column, int row,
                                     const QString &serialNumber, int width, int height)
{
    server()->dialUp(uuid, context, modelKey, controller, settings, column, row, serialNumber, width, height);
}

void PluginServerEventSender::dialRotate(const QString &uuid, const QString &context, const QString &modelKey,
                                         const QJsonObject &settings, int column, int row, int ticks, bool pressed,
                                         const QString &serialNumber, int width, int height)
{
    server()->dialRotate(uuid, context, modelKey, settings, column, row, ticks, pressed, serialNumber, width, height);
}

void PluginServerEventSender::touchTap(const QString &uuid, const QString &context, const QString &modelKey,
                                       const QString &controller, const QJsonObject &settings, int column, int row,
                                       int x, int y, const QString &serialNumber, bool hold,
                                       const QJsonObject &resources, int width, int height)
{
    server()->TouchTap(uuid, context, modelKey, controller, settings, column, row, x, y, serialNumber, hold, resources,
                       width, height);
}

void PluginServerEventSender::titleParametersDidChange(
    const QString &uuid, const QString &context, const QString &modelKey, const QJsonObject &settings, int column,
    int row, int state, const QString &title, const QString &fontFamily, int fontSize, bool italic, bool bold,
    bool underline, bool showTitle, const QString &alignment, const QString &titleColor, const QString &controller,
    const QString &serialNumber, int width, int height)
{
    server()->titleParametersDidChange(uuid, context, modelKey, settings, column, row, state, title, fontFamily,
                                       fontSize, italic, bold, underline, showTitle, alignment, titleColor,
                                       controller, serialNumber, width, height);
}

void PluginServerEventSender::propertyInspectorDidAppear(const QString &uuid, const QString &context,
                                                         const QString &modelKey, const QString &serialNumber)
{
    server()->propertyInspectorDidAppear(uuid, context, modelKey, serialNumber);
}

void PluginServerEventSender::propertyInspectorDidDisappear(const QString &uuid, const QString &context,
                                                            const QString &modelKey, const QString &serialNumber)
{
    server()->propertyInspectorDidDisappear(uuid, context, modelKey, serialNumber);
}

void PluginServerEventSender::sendToPlugin(const QString &uuid, const QString &context, const QString &message)
{
    server()->sendToPlugin(uuid, context, message);
}

void PluginServerEventSender::sendToPropertyInspector(const QString &inspectorId, const QString &context,
                                                      const QString &message)
{
    server()->sendToPropertyInspector(inspectorId, context, message);
}
