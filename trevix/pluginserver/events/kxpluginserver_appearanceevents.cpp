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

void KXPluginServer::willAppear(const PluginEventContext &key)
{
    sendToActionPlugin(key.actionUUID, [&] {
        const QString device = deviceMember(key.modelKey, key.serialNumber);
        qInfo() << "willAppear" << key.modelKey << key.serialNumber << device;
        QJsonObject payload = settingsPayload(key);
        payload.insert(QStringLiteral("controller"), key.controller);
        payload.insert(QStringLiteral("state"), key.state);
        payload.insert(QStringLiteral("isInMultiAction"), key.isInMultiAction);
        return actionFrame(QStringLiteral("willAppear"), key, payload);
    });
}

void KXPluginServer::sendDisappearEvent(const QString &event, const PluginEventContext &key)
{
    sendToActionPlugin(key.actionUUID, [&] {
        QJsonObject payload = settingsPayload(key);
        payload.insert(QStringLiteral("state"), key.state);
        payload.insert(QStringLiteral("isInMultiAction"), key.isInMultiAction);
        payload.insert(QStringLiteral("controller"), key.controller);
        return actionFrame(event, key, payload);
    });
}

void KXPluginServer::willDisappear(const PluginEventContext &key)
{
    sendDisappearEvent(QStringLiteral("willDisappear"), key);
}

void KXPluginServer::deleteAction(const PluginEventContext &key)
{
    sendDisappearEvent(QStringLiteral("deleteAction"), key);
}

void KXPluginServer::titleParametersDidChange(const PluginEventContext &key, const PluginTitleParameters &title)
{
    sendToActionPlugin(key.actionUUID, [&] {
        QJsonObject payload = settingsPayload(key);
        payload.insert(QStringLiteral("state"), key.state);
        payload.insert(QStringLiteral("title"), title.title);
        payload.insert(QStringLiteral("controller"), key.controller);
        payload.insert(QStringLiteral("titleParameters"),
                       QJsonObject{{QStringLiteral("fontFamily"), title.fontFamily},
                                   {QStringLiteral("fontSize"), title.fontSize},
                                   {QStringLiteral("fontStyle"), fontStyle(title.italic, title.bold)},
                                   {QStringLiteral("fontUnderline"), title.underline},
                                   {QStringLiteral("showTitle"), title.showTitle},
                                   {QStringLiteral("titleAlignment"), title.alignment},
                                   {QStringLiteral("titleColor"), title.color}});
        return actionFrame(QStringLiteral("titleParametersDidChange"), key, payload);
    });
}
