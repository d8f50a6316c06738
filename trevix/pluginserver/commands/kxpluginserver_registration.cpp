// "registerPlugin" and "registerPropertyInspector": binding a socket to a registration id.
#include "pluginserver/kxpluginserver.h"

#include "kxlibrary/monitorapplicationstool.h"
#include "kxlibrary/utilitiesmac.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/commands/plugincommand.h"
#include "pluginserver/plugincontextlookup.h"

#include <QDir>
#include <QFileInfo>

QString KXPluginServer::registrationRefusal(const QString &registrationId, const QPointer<QWebSocket> &socket,
                                           bool propertyInspector) const
{
    KXPluginManager *manager = KXPluginManager::instance();
    if (!socket)
        return QStringLiteral("no socket");
    // Only ids the manager handed to a plug-in it started or to an inspector page it opened;
    // a made-up id would create a record with the rights of a plug-in. An id is good for one
    // launch: once its plug-in was restarted or stopped, it is retired.
    if (!manager->isIssuedRegistrationId(registrationId))
        return QStringLiteral("not an issued id, or a retired one");
    // The id is on the plug-in's command line, which every user can read: only a client end
    // that belongs to Trevix's own user may use it.
    if (!isOwnUsersSocket(socket))
        return QStringLiteral("the client belongs to user %1").arg(m_budgets.value(socket.data()).uid);
    const PluginCode record = manager->getPluginCode(registrationId);
    // A plug-in registers while the page or process Trevix started for that id runs; an
    // inspector never takes the id of a plug-in launch.
    if (propertyInspector && !record.pluginName.isEmpty())
        return QStringLiteral("the id of a plug-in launch");
    if (!propertyInspector && !manager->isPluginCodeRunning(registrationId))
        return QStringLiteral("no page or running process of that launch");
    // An id stays bound to its live socket; a page that lost its socket while the computer
    // slept registers again on a record without one.
    if (record.webSocket && record.webSocket != socket && !isClosed(record.webSocket.data()))
        return QStringLiteral("the id is bound to another live socket");
    const PluginCode owner = manager->getPluginCode(socket);
    if (!owner.pluginUUID.isEmpty() && owner.pluginUUID != registrationId)
        return QStringLiteral("the socket is registered under another id");
    return QString();
}

QString KXPluginServer::inspectedPluginName(const QString &registrationId) const
{
    // The pane's shown page is the one that registers: its key's action names the plug-in.
    if (!m_contextLookup || m_contextLookup->shownInspectorRegistrationId() != registrationId)
        return QString();
    const QString action = m_contextLookup->actionUUIDOfContext(m_contextLookup->shownInspectorContext());
    const QString folder = action.isEmpty() ? QString() : KXPluginManager::instance()->findPluginPathByUUID(action);
    return folder.isEmpty() ? QString() : QFileInfo(QDir::cleanPath(folder)).fileName();
}

void KXPluginServer::registerSender(const PluginCommand &command, bool propertyInspector)
{
    if (KXPluginManager::isInstancePointerRelease())
        return;
    KXPluginManager *manager = KXPluginManager::instance();
    const QString id = command.frame.value(QStringLiteral("uuid")).toString();
    const QString refusal = registrationRefusal(id, command.sender, propertyInspector);
    if (!refusal.isEmpty()) {
        qWarning() << "onTextMessageReceived: refused registration" << command.event << id.left(64)
                   << command.sender.data() << refusal;
        return;
    }
    manager->setPluginWebSocket(id, command.sender);
    trustSocket(command.sender.data());
    PluginCode record = manager->getPluginCode(id);
    if (record.isWakeUp) {
        systemDidWakeUp(id);
        record.isWakeUp = false;
    }
    if (propertyInspector) {
        record.pluginUUID = id;
        record.isPropertyInspector = true;
        record.inspectedPluginName = inspectedPluginName(id);
        qInfo() << "onTextMessageReceived"
                << QStringLiteral("Property inspector %1 %2 is now connected").arg(id, record.inspectedPluginName);
        manager->setPluginCode(id, record);
        emit sigRegisterPropertyInspector(id);
        return;
    }
    record.isPropertyInspector = false;
    qInfo() << "onTextMessageReceived" << QStringLiteral("Plugin %1 %2 is now connected").arg(id, record.pluginName)
            << "websocket" << command.sender.data();
    QList<ApplicationToMonitor> applications;
    if (!record.pluginName.isEmpty()) {
        const QJsonObject manifest = manager->getThirdPartyPluginData(record.pluginName);
        for (const QString &name : KXPluginManager::applicationsToMonitor(manifest)) {
            if (name.isEmpty())
                continue;
            const bool launched = UtilitiesMac::applicationIsLaunched(name);
            if (launched)
                applicationDidLaunch(id, name);
            applications.append({name, launched});
        }
    }
    MonitorApplicationsTool::instance()->addMonitorApplication(id, applications);
    // The record goes back before the canvas hears of the plug-in, so that every lookup it
    // makes already sees the plug-in as registered.
    manager->setPluginCode(id, record);
    emit sigRegisterPlugin(id);
}
