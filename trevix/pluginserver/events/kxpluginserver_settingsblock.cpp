// The settings block and the device member that every action event shares.
#include "pluginserver/kxpluginserver.h"

#include <QFileInfo>
#include <cmath>

#include "common/utilities.h"
#include "pluginmanager/kxpluginmanager.h"

namespace {
const QString kTouchbarWidth = QStringLiteral("touchbarWidth");
const QString kTouchbarHeight = QStringLiteral("touchbarHeight");
} // namespace

int KXPluginServer::actionSDKVersion(const QString &actionUUID)
{
    KXPluginManager *manager = KXPluginManager::instance();
    if (!manager)
        return 2;
    const QString folderName = QFileInfo(manager->findPluginPathByUUID(actionUUID)).fileName();
    QJsonObject manifest = manager->getThirdPartyPluginData(folderName);
    if (manifest.isEmpty())
        manifest = manager->getPrivatePluginData(folderName);
    const QJsonValue version = manifest.value(QStringLiteral("SDKVersion"));
    // Only integral numbers count; the string "3" or 3.5 is read as the default version 2.
    if (!version.isDouble())
        return 2;
    const double number = version.toDouble();
    if (std::floor(number) != number || std::fabs(number) > 1e9)
        return 2;
    return int(number);
}

void KXPluginServer::insertActionPayloadSettings(QJsonObject &payload, const QString &actionUUID,
                                                 const QJsonObject &settings, int width, int height)
{
    insertActionPayloadSettings(payload, actionSDKVersion(actionUUID), settings, width, height);
}

void KXPluginServer::insertActionPayloadSettings(QJsonObject &payload, int sdkVersion, const QJsonObject &settings,
                                                 int width, int height)
{
    if (width < 1)
        width = settings.value(kTouchbarWidth).toInt();
    if (height < 1)
        height = settings.value(kTouchbarHeight).toInt();
    QJsonObject block = settings;
    if (sdkVersion == 3) {
        // Version 3 plug-ins read an item's size beside the settings, not inside them.
        block.remove(kTouchbarWidth);
        block.remove(kTouchbarHeight);
        if (width > 0)
            payload.insert(QStringLiteral("width"), width);
        if (height > 0)
            payload.insert(QStringLiteral("height"), height);
    } else {
        if (width > 0)
            block.insert(kTouchbarWidth, width);
        if (height > 0)
            block.insert(kTouchbarHeight, height);
    }
    payload.insert(QStringLiteral("settings"), block);
}

QString KXPluginServer::deviceMember(const QString &modelKey, const QString &serialNumber)
{
    const QString id = Utilities::getDeviceInfo(modelKey, serialNumber).value(QStringLiteral("id")).toString();
    return id.isEmpty() ? modelKey : id;
}

QJsonObject KXPluginServer::actionFrame(const QString &event, const PluginEventContext &key,
                                        const QJsonObject &payload)
{
    return {{QStringLiteral("action"), key.actionUUID},
            {QStringLiteral("event"), event},
            {QStringLiteral("context"), key.context},
            {QStringLiteral("device"), deviceMember(key.modelKey, key.serialNumber)},
            {QStringLiteral("payload"), payload}};
}

int KXPluginServer::userDesiredState(const QString &actionUUID)
{
    const QJsonObject entry = KXPluginManager::instance()->findActionDataFromPluginByUUID(actionUUID);
    const QJsonValue supported = entry.value(QStringLiteral("SupportedInMultiActions"));
    if (supported.isUndefined())
        return 0;
    return supported.toBool(true) ? 0 : 1;
}

QJsonObject KXPluginServer::settingsPayload(const PluginEventContext &key)
{
    QJsonObject payload;
    insertActionPayloadSettings(payload, key.actionUUID, key.settings, key.width, key.height);
    payload.insert(QStringLiteral("coordinates"),
                   QJsonObject{{QStringLiteral("column"), key.column}, {QStringLiteral("row"), key.row}});
    return payload;
}
