// The settings block and the device member that every action event shares.
#include "pluginserver/kxpluginserver.h"

#include <cmath>

#include "actions/pluginpayload.h"
#include "common/utilities.h"
#include "model/actioncontrollers.h"
#include "pluginmanager/kxpluginmanager.h"

// Builds the parts that action events share: the frame around a payload, the settings block, the
// device member and the controller name. settingsPayload is the usual start of a payload; the
// event senders add members to its result and hand it to actionFrame. The layout of settings and
// device is left to PluginPayload, while the action's data from KXPluginManager decides
// userDesiredState and can change the controller name.
int KXPluginServer::actionSDKVersion(const QString &actionUUID) { return KXPluginManager::actionSDKVersion(actionUUID); }

void KXPluginServer::insertActionPayloadSettings(QJsonObject &payload, const QString &actionUUID,
                                                 const QJsonObject &settings, int width, int height)
{
    // Resolves the version from the action, then calls the overload that takes it as a number.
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
    // An action without data has no such member either, so it also gives 0.
    if (supported.isUndefined())
        return 0;
    // Only an explicit false gives 1. A value that is not a boolean counts as true, the fallback
    // given to toBool, and gives 0.
    return supported.toBool(true) ? 0 : 1;
}

QString KXPluginServer::controllerName(const PluginEventContext &key)
{
    // Only "Knob" can be renamed, so any other controller is returned as it is without looking up
    // the action.
    if (key.controller != QLatin1String("Knob") || !KXPluginManager::instance())
        return key.controller;
    const QJsonObject entry = KXPluginManager::instance()->findActionDataFromPluginByUUID(key.actionUUID);
    return ActionControllers::namesEncoder(entry.value(QStringLiteral("Controllers")).toArray()) ? QStringLiteral("Encoder")
                                                                                          : key.controller;
}

QJsonObject KXPluginServer::settingsPayload(const PluginEventContext &key)
{
    QJsonObject payload;
    insertActionPayloadSettings(payload, key.actionUUID, key.settings, key.width, key.height);
    // Inserted after the settings, so it replaces a member of the same name already in the
    // payload.
    payload.insert(QStringLiteral("coordinates"),
                   QJsonObject{{QStringLiteral("column"), key.column}, {QStringLiteral("row"), key.row}});
    return payload;
}
