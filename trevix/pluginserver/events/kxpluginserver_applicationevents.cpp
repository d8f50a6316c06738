// Monitored applications, wake-up, inspector visibility, and the plug-in/inspector relays.
#include "pluginserver/kxpluginserver.h"

#include <QJsonDocument>

#include "pluginmanager/kxpluginmanager.h"

namespace {
QJsonObject applicationFrame(const QString &event, const QString &application)
{
    return {{QStringLiteral("event"), event},
            {QStringLiteral("payload"), QJsonObject{{QStringLiteral("application"), application}}}};
}

QJsonObject wakeUpFrame() { return {{QStringLiteral("event"), QStringLiteral("systemDidWakeUp")}}; }

// The relayed text with its "context" set to the key's; a text that is no JSON object
// still gives a frame, holding only the context.
QJsonObject relayFrame(const QString &message, const QString &context)
{
    QJsonObject frame = QJsonDocument::fromJson(message.toUtf8()).object();
    frame.insert(QStringLiteral("context"), context);
    return frame;
}
} // namespace

void KXPluginServer::applicationDidLaunch(const QString &registrationId, const QString &application)
{
    if (application.isEmpty())
        return;
    sendToRegistration(registrationId, [&] { return applicationFrame(QStringLiteral("applicationDidLaunch"), application); });
}

void KXPluginServer::applicationDidTerminate(const QString &registrationId, const QString &application)
{
    if (application.isEmpty())
        return;
    sendToRegistration(registrationId,
                       [&] { return applicationFrame(QStringLiteral("applicationDidTerminate"), application); });
}

void KXPluginServer::applicationDidLaunch(const QString &application)
{
    if (application.isEmpty())
        return;
    sendToEveryRecord(false, [&] { return applicationFrame(QStringLiteral("applicationDidLaunch"), application); });
}

void KXPluginServer::applicationDidTerminate(const QString &application)
{
    if (application.isEmpty())
        return;
    sendToEveryRecord(false,
                      [&] { return applicationFrame(QStringLiteral("applicationDidTerminate"), application); });
}

void KXPluginServer::systemDidWakeUp(const QString &registrationId)
{
    sendToRegistration(registrationId, wakeUpFrame);
}

void KXPluginServer::systemDidWakeUp() { sendToEveryRecord(true, wakeUpFrame); }

void KXPluginServer::sendInspectorEvent(const QString &event, const QString &actionUUID, const QString &context,
                                        const QString &modelKey, const QString &serialNumber)
{
    if (actionUUID.isEmpty() || context.isEmpty())
        return;
    sendToActionPlugin(actionUUID, [&] {
        return QJsonObject{{QStringLiteral("action"), actionUUID},
                           {QStringLiteral("event"), event},
                           {QStringLiteral("context"), context},
                           {QStringLiteral("device"), deviceMember(modelKey, serialNumber)}};
    });
}

void KXPluginServer::propertyInspectorDidAppear(const QString &actionUUID, const QString &context,
                                                const QString &modelKey, const QString &serialNumber)
{
    sendInspectorEvent(QStringLiteral("propertyInspectorDidAppear"), actionUUID, context, modelKey, serialNumber);
}

void KXPluginServer::propertyInspectorDidDisappear(const QString &actionUUID, const QString &context,
                                                   const QString &modelKey, const QString &serialNumber)
{
    sendInspectorEvent(QStringLiteral("propertyInspectorDidDisappear"), actionUUID, context, modelKey,
                       serialNumber);
}

void KXPluginServer::sendToPlugin(const QString &actionUUID, const QString &context, const QString &message)
{
    if (actionUUID.isEmpty() || context.isEmpty() || message.isEmpty())
        return;
    sendToActionPlugin(actionUUID, [&] { return relayFrame(message, context); });
}

void KXPluginServer::sendToPropertyInspector(const QString &registrationId, const QString &context,
                                             const QString &message)
{
    if (registrationId.isEmpty() || context.isEmpty() || message.isEmpty())
        return;
    sendToRegistration(registrationId, [&] { return relayFrame(message, context); });
}
