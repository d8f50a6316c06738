/*
 * Replays current state to whoever has just registered, since a newcomer has missed earlier
 * events. The server's signals drive it once connectToServer has run; registrations emitted before
 * that are missed. A plug-in gets device announcements first and then key appearances, while an
 * inspector gets its key's settings and the running applications that its action monitors. Views
 * and keys are read from the canvas on each call, so nothing is cached here.
 */
#include "pluginserver/kxpluginregistrationhandler.h"

#include <QDir>
#include <QJsonArray>

#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/utilitiesmac.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/kxpluginserver.h"
#include "keys/pluginkeyview.h"
#include "pluginserver/pluginviewloops.h"

KXPluginRegistrationHandler::KXPluginRegistrationHandler(KXPluginServer *server, PluginCanvasViews *canvas,
                                                         QObject *parent)
    : QObject(parent), m_server(server), m_canvas(canvas)
{
}

void KXPluginRegistrationHandler::connectToServer()
{
    connect(m_server, &KXPluginServer::sigRegisterPlugin, this, &KXPluginRegistrationHandler::onRegisterPlugin);
    connect(m_server, &KXPluginServer::sigRegisterPropertyInspector, this,
            &KXPluginRegistrationHandler::onRegisterPropertyInspector);
    connect(m_server, &KXPluginServer::sigPropertyInspectorDidDisappear, this,
            &KXPluginRegistrationHandler::onPropertyInspectorDidDisappear);
}

// The connect frames go to this registration alone, so plug-ins already running don't hear of the
// same devices again.
void KXPluginRegistrationHandler::onRegisterPlugin(const QString &registrationId)
{
    if (registrationId.isEmpty())
        return;
    const QList<PluginEventView *> views = m_canvas->deviceViews();
    for (PluginEventView *view : views) {
        if (!view || !view->isDeviceOpen() || !m_canvas->isAnnouncedToPlugins(view))
            continue;
        const QString modelKey = view->getCurrentDeviceUUID();
        m_server->deviceDidConnect(registrationId, modelKey, KXCoreConfiguration::getDeviceInfoName(modelKey),
                                   view->getCurrentDeviceSerialNumber());
    }
    for (const PluginLampDevice &lamp : m_canvas->lampDevices()) {
        if (lamp.open)
            m_server->deviceDidConnect(registrationId, lamp.vendorId, lamp.productId, lamp.serialNumber);
    }
    const PluginCode record = KXPluginManager::instance()->getPluginCode(registrationId);
    // The empty test is needed because QDir treats an empty path as the current directory, which
    // would normally exist.
    if (record.pluginPath.isEmpty() || !QDir(record.pluginPath).exists())
        return;
    // A manifest without an "Actions" array yields an empty one, so the function ends after the
    // device announcements.
    const QJsonArray actions = Utilities::getManifestJsonData(record.pluginPath).value(QStringLiteral("Actions")).toArray();
    if (actions.isEmpty())
        return;
    QStringList actionUUIDs;
    for (const QJsonValue &action : actions)
        actionUUIDs.append(action.toObject().value(QStringLiteral("UUID")).toString());
    // Only null views are skipped here, so views passed over above for a closed or unannounced
    // device are included.
    for (PluginEventView *view : views) {
        if (view)
            PluginViewLoops::willAppear(*view, actionUUIDs);
    }
}

void KXPluginRegistrationHandler::onRegisterPropertyInspector(const QString &registrationId)
{
    if (registrationId.isEmpty())
        return;
    PluginEventView *view = m_canvas->currentDeviceView();
    if (!view)
        return;
    // This comes before the key search, so it happens even when no key matches the id.
    PluginViewLoops::propertyInspectorDidAppear(*view, registrationId);
    for (PluginEventKey *key : view->getActionCanvasLabelList()) {
        if (!key || !key->haveAction() || key->getPropertyInspectorContext() != registrationId)
            continue;
        // The registration id addresses the inspector page rather than the action's plug-in, which
        // an empty id would select.
        m_server->didReceiveSettings(registrationId, key->pluginEventContext());
        for (const QString &application :
             KXPluginManager::instance()->getApplicationToMonitorByActionUUID(key->getActionUUID())) {
            if (!application.isEmpty() && UtilitiesMac::applicationIsLaunched(application))
                m_server->applicationDidLaunch(registrationId, application);
        }
        // The first matching key ends the search, so settings are sent at most once per
        // registration.
        return;
    }
}

void KXPluginRegistrationHandler::onPropertyInspectorDidDisappear(const QString &context)
{
    if (PluginEventView *view = m_canvas->currentDeviceView())
        PluginViewLoops::propertyInspectorDidDisappear(*view, context);
}
