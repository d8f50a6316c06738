// Settings of one action, global settings of a plug-in, and events to every connection.
#include "pluginserver/kxpluginserver.h"

#include "pluginmanager/kxpluginmanager.h"

void KXPluginServer::didReceiveSettings(const QString &registrationId, const PluginEventContext &key)
{
    const auto build = [&] {
        QJsonObject payload = settingsPayload(key);
        payload.insert(QStringLiteral("state"), key.state);
        payload.insert(QStringLiteral("isInMultiAction"), key.isInMultiAction);
        payload.insert(QStringLiteral("controller"), controllerName(key));
        return actionFrame(QStringLiteral("didReceiveSettings"), key, payload);
    };
    // A registration id names the inspector page (or plug-in) meant; without one the
    // settings go to the plug-in of the action.
    if (registrationId.isEmpty())
        sendToActionPlugin(key.actionUUID, build);
    else
        sendToRegistration(registrationId, build);
}

void KXPluginServer::didReceiveGlobalSettings(const QString &registrationId, const QJsonObject &settings)
{
    sendToRegistration(registrationId, [&] {
        return QJsonObject{{QStringLiteral("event"), QStringLiteral("didReceiveGlobalSettings")},
                           {QStringLiteral("payload"), QJsonObject{{QStringLiteral("settings"), settings}}}};
    });
}

void KXPluginServer::sendGlobalEvent(const QString &event, const QString &device, const QString &deviceInfo)
{
    QJsonObject frame{{QStringLiteral("event"), event}};
    if (event == QLatin1String("deviceDidConnect")) {
        frame.insert(QStringLiteral("device"), device);
        frame.insert(QStringLiteral("deviceInfo"), deviceInfo);
    } else if (event == QLatin1String("deviceDidDisconnect")) {
        frame.insert(QStringLiteral("device"), device);
    } else if (event != QLatin1String("systemDidWakeUp")) {
        return;
    }
    sendToEveryRecord(true, [&] { return frame; });
}
