// The settings block and the device member that every action event shares.
#include "pluginserver/kxpluginserver.h"

#include <cmath>

#include "actions/pluginpayload.h"
#include "common/utilities.h"
#include "pluginmanager/kxpluginmanager.h"

int KXPluginServer::actionSDKVersion(const QString &actionUUID) { return KXPluginManager::actionSDKVersion(actionUUID); }

void KXPluginServer::insertActionPayloadSettings(QJsonObject &payload, const QString &actionUUID,
                                                 const QJsonObject &settings, int width, int height)
{
    insertActionPayloadSettings(payload, actionSDKVersion(actionUUID), settings, width, height);
}

void KXPluginServer::insertActionPayloadSettings(QJsonObject &payload, int sdkVersion, const QJsonObject &settings,
                                                 int width, int height)
{
    PluginPayload::insertSettings(payload, sdkVersion, settings, width, height);
}

QString KXPluginServer::deviceMember(const QString &modelKey, const QString &serialNumber)
{
    return PluginPayload::deviceMember(modelKey, serialNumber);
}

QJsonObject KXPluginServer::actionFrame(const QString &event, const QString &actionUUID, const QString &context,
                                        const QString &modelKey, const QString &serialNumber,
                                        const QJsonObject &payload)
{
    return {{QStringLiteral("action"), actionUUID},
            {QStringLiteral("event"), event},
            {QStringLiteral("context"), context},
            {QStringLiteral("device"), deviceMember(modelKey, serialNumber)},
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

QJsonObject KXPluginServer::settingsPayload(const QString &actionUUID, const QJsonObject &settings, int width,
                                            int height, int column, int row)
{
    QJsonObject payload;
    insertActionPayloadSettings(payload, actionUUID, settings, width, height);
    payload.insert(QStringLiteral("coordinates"),
                   QJsonObject{{QStringLiteral("column"), column}, {QStringLiteral("row"), row}});
    return payload;
}
