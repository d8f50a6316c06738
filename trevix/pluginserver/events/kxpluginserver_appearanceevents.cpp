// Key appearance events: a key with the action shows, hides, loses it or changes its title.
#include "pluginserver/kxpluginserver.h"

namespace {
QString fontStyle(bool italic, bool bold)
{
    if (bold && italic)
        return QStringLiteral("Bold Italic");
    if (bold)
        return QStringLiteral("Bold");
    return italic ? QStringLiteral("Italic") : QStringLiteral("Regular");
}
} // namespace

void KXPluginServer::willAppear(const QString &actionUUID, const QString &context, const QString &modelKey,
                                const QJsonObject &settings, int column, int row, const QString &controller,
                                int state, bool isInMultiAction, const QString &serialNumber, int width, int height)
{
    sendToActionPlugin(actionUUID, [&] {
        const QString device = deviceMember(modelKey, serialNumber);
        qInfo() << "willAppear" << modelKey << serialNumber << device;
        QJsonObject payload = settingsPayload(actionUUID, settings, width, height, column, row);
        payload.insert(QStringLiteral("controller"), controller);
        payload.insert(QStringLiteral("state"), state);
        payload.insert(QStringLiteral("isInMultiAction"), isInMultiAction);
        return actionFrame(QStringLiteral("willAppear"), actionUUID, context, modelKey, serialNumber, payload);
    });
}

void KXPluginServer::sendDisappearEvent(const QString &event, const QString &actionUUID, const QString &context,
                                        const QString &modelKey, const QJsonObject &settings, int column, int row,
                                        int state, bool isInMultiAction, const QString &controller,
                                        const QString &serialNumber, int width, int height)
{
    sendToActionPlugin(actionUUID, [&] {
        QJsonObject payload = settingsPayload(actionUUID, settings, width, height, column, row);
        payload.insert(QStringLiteral("state"), state);
        payload.insert(QStringLiteral("isInMultiAction"), isInMultiAction);
        payload.insert(QStringLiteral("controller"), controller);
        return actionFrame(event, actionUUID, context, modelKey, serialNumber, payload);
    });
}

void KXPluginServer::willDisappear(const QString &actionUUID, const QString &context, const QString &modelKey,
                                   const QJsonObject &settings, int column, int row, int state,
                                   bool isInMultiAction, const QString &controller, const QString &serialNumber,
                                   int width, int height)
{
    sendDisappearEvent(QStringLiteral("willDisappear"), actionUUID, context, modelKey, settings, column, row, state,
                       isInMultiAction, controller, serialNumber, width, height);
}

void KXPluginServer::deleteAction(const QString &actionUUID, const QString &context, const QString &modelKey,
                                  const QJsonObject &settings, int column, int row, int state, bool isInMultiAction,
                                  const QString &controller, const QString &serialNumber, int width, int height)
{
    sendDisappearEvent(QStringLiteral("deleteAction"), actionUUID, context, modelKey, settings, column, row, state,
                       isInMultiAction, controller, serialNumber, width, height);
}

void KXPluginServer::titleParametersDidChange(const QString &actionUUID, const QString &context,
                                              const QString &modelKey, const QJsonObject &settings, int column,
                                              int row, int state, const QString &title, const QString &fontFamily,
                                              int fontSize, bool italic, bool bold, bool underline, bool showTitle,
                                              const QString &titleAlignment, const QString &titleColor,
                                              const QString &controller, const QString &serialNumber, int width,
                                              int height)
{
    sendToActionPlugin(actionUUID, [&] {
        QJsonObject payload = settingsPayload(actionUUID, settings, width, height, column, row);
        payload.insert(QStringLiteral("state"), state);
        payload.insert(QStringLiteral("title"), title);
        payload.insert(QStringLiteral("controller"), controller);
        payload.insert(QStringLiteral("titleParameters"),
                       QJsonObject{{QStringLiteral("fontFamily"), fontFamily},
                                   {QStringLiteral("fontSize"), fontSize},
                                   {QStringLiteral("fontStyle"), fontStyle(italic, bold)},
                                   {QStringLiteral("fontUnderline"), underline},
                                   {QStringLiteral("showTitle"), showTitle},
                                   {QStringLiteral("titleAlignment"), titleAlignment},
                                   {QStringLiteral("titleColor"), titleColor}});
        return actionFrame(QStringLiteral("titleParametersDidChange"), actionUUID, context, modelKey, serialNumber,
                           payload);
    });
}
