// Monitored applications, wake-up, inspector visibility, and the plug-in/inspector relays.
#include "pluginserver/kxpluginserver.h"

#include <QJsonDocument>

#include "pluginmanager/kxpluginmanager.h"

namespace {
// Builds the frames for monitored applications, wake-up, inspector visibility and relayed
// messages, and picks who gets them. Events with a registration id go to that one connection
// through sendToRegistration, application and wake-up events without one go through
// sendToEveryRecord, and those about a placed action go through sendToActionPlugin. Each of these
// takes a function that builds the frame rather than a finished frame. Application, inspector and
// relay calls return early when a text they need is empty.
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
    // A text that does not parse gives a null document, and an array holds no object either;
    // object() then returns an empty one, so the insert below works in every case.
    QJsonObject frame = QJsonDocument::fromJson(message.toUtf8()).object();
    // insert replaces a member of the same name: a message with context "a" relayed for a key with
    // context "b" leaves with "b", its other members unchanged.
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
    // wakeUpFrame has no parameters, so it serves as the builder itself without a lambda.
    sendToRegistration(registrationId, wakeUpFrame);
}

void KXPluginServer::systemDidWakeUp() { sendToEveryRecord(true, wakeUpFrame); }

void KXPluginServer::sendInspectorEvent(const QString &event, const PluginEventContext &key)
{
    // The frame identifies the placed action by both members, so a key that lacks either is
    // dropped.
    if (key.actionUUID.isEmpty() || key.context.isEmpty())
        return;
    // actionFrame would add a payload member, which this event does not carry.
    sendToActionPlugin(key.actionUUID, [&] {
        return QJsonObject{{QStringLiteral("action"), key.actionUUID},
                           {QStringLiteral("event"), event},
                           {QStringLiteral("context"), key.context},
                           {QStringLiteral("device"), deviceMember(key.modelKey, key.serialNumber)}};
    });
}

void KXPluginServer::propertyInspectorDidAppear(const PluginEventContext &key)
{
    sendInspectorEvent(QStringLiteral("propertyInspectorDidAppear"), key);
}

void KXPluginServer::propertyInspectorDidDisappear(const PluginEventContext &key)
{
    sendInspectorEvent(QStringLiteral("propertyInspectorDidDisappear"), key);
}

void KXPluginServer::sendToPlugin(const PluginEventContext &key, const QString &message)
{
    if (key.actionUUID.isEmpty() || key.context.isEmpty() || message.isEmpty())
        return;
    // The relay adds no event name; the one in the message reaches the plug-in as it was written.
    sendToActionPlugin(key.actionUUID, [&] { return relayFrame(message, key.context); });
}

void KXPluginServer::sendToPropertyInspector(const QString &registrationId, const PluginEventContext &key,
                                             const QString &message)
{
    if (registrationId.isEmpty() || key.context.isEmpty() || message.isEmpty())
        return;
    // The registration id alone chooses the receiver; of the key only the context is used, as the
    // context of the relayed frame.
    sendToRegistration(registrationId, [&] { return relayFrame(message, key.context); });
}
