// What plug-ins and their inspectors read and write of a key: its settings, its plug-in's
// global settings and its state; and the wiring of every key command of the server.
#include "canvas/kxactioncanvaswidget_p.h"

#include "deviceview/deviceviewservices.h"

#include "account/kxglobalsettingsmanager.h"
#include "keys/kxactioncanvaslabel.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/kxpluginregistrationhandler.h"
#include "pluginserver/kxpluginserver.h"

#include <QDir>
#include <QFileInfo>

// A null server is stored as well. The settings handlers then find no server and send no replies,
// though new values are still written. The connects near the end are plain ones, which Qt does not
// deduplicate, so a second call with the same server would run each handler twice per command.
void KXActionCanvasWidget::connectPluginCommands(KXPluginServer *server)
{
    d->m_pluginServer = server;
    if (!server)
        return;
    // A plug-in that registers (at start, after a crash, or installed while Trevix runs)
    // hears of the devices and of its keys here; one started now finds the connected
    // devices in its "-info".
    if (!d->m_registrationHandler) {
        // Made once, for the first non-null server. Later calls skip this whole block, so the
        // handler keeps the server it was built with.
        d->m_registrationHandler = new KXPluginRegistrationHandler(server, this, this);
        d->m_registrationHandler->connectToServer();
        if (KXPluginManager *manager = KXPluginManager::existingInstance()) {
            // The manager keeps the callback and may call it after the canvas is gone. The
            // QPointer then reads as null and the plug-ins get an empty device list instead of a
            // call on a deleted widget.
            const QPointer<KXActionCanvasWidget> canvas = this;
            manager->setConnectedDeviceSource([canvas] {
                return canvas ? canvas->devicesAnnouncedToPlugins() : QList<QPair<QString, QString>>();
            });
        }
    }
    // With this as the receiver, Qt drops these connections by itself when either the server or
    // the canvas is destroyed, so no handler has to disconnect.
    connect(server, &KXPluginServer::sigSetTitle, this, &KXActionCanvasWidget::onSetTitle);
    connect(server, &KXPluginServer::sigSetImage, this, &KXActionCanvasWidget::onSetImage);
    connect(server, &KXPluginServer::sigShowAcTop, this, &KXActionCanvasWidget::onShowAcTop);
    connect(server, &KXPluginServer::sigExitAcTop, this, &KXActionCanvasWidget::onExitAcTop);
    connect(server, &KXPluginServer::sigShowAlert, this, &KXActionCanvasWidget::onShowAlert);
    connect(server, &KXPluginServer::sigShowOk, this, &KXActionCanvasWidget::onShowOk);
    connect(server, &KXPluginServer::sigGetSettings, this, &KXActionCanvasWidget::onGetSettings);
    connect(server, &KXPluginServer::sigSetSettings, this, &KXActionCanvasWidget::onSetSettings);
    connect(server, &KXPluginServer::sigGetGlobalSettings, this, &KXActionCanvasWidget::onGetGlobalSettings);
    connect(server, &KXPluginServer::sigSetGlobalSettings, this, &KXActionCanvasWidget::onSetGlobalSettings);
    connect(server, &KXPluginServer::sigSetState, this, &KXActionCanvasWidget::onSetState);
    connect(server, &KXPluginServer::sigSwitchFolderProfile, this, &KXActionCanvasWidget::onSwitchFolderProfile);
    connect(server, &KXPluginServer::sigSwitchFromFolderProfile, this,
            &KXActionCanvasWidget::onSwitchFromFolderProfile);
    connect(server, &KXPluginServer::sigTouchbarTofolder, this, &KXActionCanvasWidget::onTouchbarFolderProfile);
    connect(server, &KXPluginServer::sigTouchbarFormfolder, this, &KXActionCanvasWidget::onTouchbarFromFolderProfile);
    connect(server, &KXPluginServer::sigTouchbarEnterGatheringEvent, this,
            &KXActionCanvasWidget::onTouchbarEnterGatheringEvent);
    connect(server, &KXPluginServer::sigSetBackGround, this, &KXActionCanvasWidget::onSetBackGround);
    connect(server, &KXPluginServer::sigStopBackGround, this, &KXActionCanvasWidget::onStopBackGround);
    connect(server, &KXPluginServer::sigSwitchToProfile, this, &KXActionCanvasWidget::onSwitchToProfile);
    // The views' interactive background keys ask the server about their plug-in's socket.
    const QPointer<KXPluginServer> guarded(server);
    DeviceViewServices &services = DeviceViewServices::instance();
    // The services object is shared and holds on to these functions, so they capture guarded
    // pointers and not this. Once the server is gone, a plug-in counts as not connected and a
    // socket request does nothing; once the canvas is gone, shownView yields null.
    services.pluginActionConnected = [guarded](const QString &actionUUID) {
        return guarded && guarded->getPluginActionUUIDIsConnected(actionUUID);
    };
    services.appendBackgroundDeviceSocket = [guarded](const QString &actionUUID, const QString &modelKey,
                                                      const QString &serialNumber) {
        if (guarded)
            guarded->appendBackgroundDeviceSocket(actionUUID, modelKey, serialNumber);
    };
    const QPointer<KXActionCanvasWidget> canvas(this);
    services.shownView = [canvas]() -> KXDeviceDisplayWidget * { return canvas ? canvas->currentDeviceWidget() : nullptr; };
}

// The address picks the receiver: the context of an inspector, or an empty string for the plug-in
// itself. The payload is built from the key at the time of the call, so a change must be stored in
// the key before this runs.
void KXActionCanvasWidget::replySettings(const QString &address, KXActionCanvasLabel *key)
{
    auto *server = qobject_cast<KXPluginServer *>(d->m_pluginServer.data());
    if (!server)
        return;
    PluginEventContext event = key->pluginEventContext();
    event.context = key->getContext(); // made on first use
    server->didReceiveSettings(address, event);
}

// The context may belong to an inspector or to a key, and the answer goes back to whichever side
// asked. The first match ends the search; a context that no key knows gets no answer.
void KXActionCanvasWidget::onGetSettings(const QString &context)
{
    for (KXActionCanvasLabel *key : getAllActionCanvasLabel()) {
        if (!key->haveAction())
            continue;
        // The empty check matters because a key without an open inspector has an empty inspector
        // context, which an empty request would otherwise match.
        if (!context.isEmpty() && static_cast<const PluginEventKey &>(*key).getPropertyInspectorContext() == context) {
            replySettings(context, key);
            return;
        }
        if (key->getContext() == context) {
            replySettings(QString(), key);
            return;
        }
    }
}

// Stores the settings in the first key whose own or inspector context matches, then informs the
// other side, never the writer. For a key "A" with an open inspector "B", a change sent with "B"
// goes to the plug-in, and one sent with "A" goes to "B". Without an open inspector, a change sent
// with "A" is stored and no reply follows.
void KXActionCanvasWidget::onSetSettings(const QString &context, const QJsonObject &settings)
{
    // An empty context would match the first key that has no open inspector and overwrite its
    // settings.
    if (context.isEmpty())
        return;
    for (KXActionCanvasLabel *key : getAllActionCanvasLabel()) {
        if (!key->haveAction())
            continue;
        const QString inspector = static_cast<const PluginEventKey &>(*key).getPropertyInspectorContext();
        if (key->getContext() != context && inspector != context)
            continue;
        // Must come before the replies below, since replySettings() reads the values back from the
        // key.
        static_cast<DeviceViewSceneKey &>(*key).setSettings(settings);
        if (inspector == context)
            replySettings(QString(), key); // the inspector changed them: tell the plug-in
        else if (!inspector.isEmpty())
            replySettings(inspector, key); // the plug-in changed them: show them in the open inspector
        return;
    }
}

// Stores like onSetSettings() but sends no reply from here, neither to the plug-in nor to an open
// inspector.
void KXActionCanvasWidget::onSetPrivatePluginActionSettings(const QString &context, const QJsonObject &settings)
{
    if (context.isEmpty())
        return;
    if (KXActionCanvasLabel *key = firstKeyWithContext(context, true))
        static_cast<DeviceViewSceneKey &>(*key).setSettings(settings);
}

// The folder's last path part serves as the key of the global settings. cleanPath() is needed
// because QFileInfo::fileName() is empty for a path ending in a slash: "/plugins/abc/" is first
// cleaned to "/plugins/abc" and then yields "abc". An unknown plug-in yields an empty string,
// which callers must expect.
QString KXActionCanvasWidget::pluginFolderNameOf(const QString &actionUUID)
{
    const QString folder = KXPluginManager::instance()->findPluginPathByUUID(actionUUID);
    return folder.isEmpty() ? QString() : QFileInfo(QDir::cleanPath(folder)).fileName();
}

// Works in two passes: first the context is looked for among the keys and their inspectors, and
// only if none has it is it taken as a plug-in's registration id. A matched key ends the call even
// when its plug-in has no valid entry, so the second pass never sees a key's context.
void KXActionCanvasWidget::onGetGlobalSettings(const QString &context)
{
    auto *server = qobject_cast<KXPluginServer *>(d->m_pluginServer.data());
    if (context.isEmpty() || !server)
        return;
    KXPluginManager *manager = KXPluginManager::instance();
    for (KXActionCanvasLabel *key : getAllActionCanvasLabel()) {
        if (!key->haveAction())
            continue;
        const QString inspector = static_cast<const PluginEventKey &>(*key).getPropertyInspectorContext();
        const bool byKey = key->getContext() == context;
        if (!byKey && inspector != context)
            continue;
        // A plug-in whose folder is unknown has no entry: an empty name would share one.
        const QString folderName = pluginFolderNameOf(key->getActionUUID());
        if (!KXGlobalSettingsManager::isValidKey(folderName))
            return;
        const QJsonObject settings = KXGlobalSettingsManager::instance().readData(folderName);
        // An inspector that asks is answered alone, under its own context. A request with the
        // key's context is answered to the plug-in's UUID, and an open inspector of that key
        // receives the same values.
        if (!byKey) {
            server->didReceiveGlobalSettings(context, settings);
            return;
        }
        const QString folder = manager->findPluginPathByUUID(key->getActionUUID());
        const PluginCode plugin = manager->getPluginCode(QString(), folder);
        if (!plugin.pluginName.isEmpty())
            server->didReceiveGlobalSettings(plugin.pluginUUID, settings);
        if (!inspector.isEmpty())
            server->didReceiveGlobalSettings(inspector, settings);
        return;
    }
    // No key has that context: it is the registration id of a running plug-in.
    const PluginCode plugin = manager->getPluginCode(context);
    // The entry is looked up by pluginName here, but by folder name for a key's context. Both
    // routes reach the same entry only while the two names are equal.
    if (KXGlobalSettingsManager::isValidKey(plugin.pluginName))
        server->didReceiveGlobalSettings(context, KXGlobalSettingsManager::instance().readData(plugin.pluginName));
}

// Follows the two passes of onGetGlobalSettings(). A missing server does not stop the write, only
// the messages after it, so the values are kept even when nobody can be told.
void KXActionCanvasWidget::onSetGlobalSettings(const QString &context, const QJsonObject &settings)
{
    auto *server = qobject_cast<KXPluginServer *>(d->m_pluginServer.data());
    if (context.isEmpty())
        return;
    KXPluginManager *manager = KXPluginManager::instance();
    KXGlobalSettingsManager &store = KXGlobalSettingsManager::instance();
    const QList<KXActionCanvasLabel *> keys = getAllActionCanvasLabel();
    for (KXActionCanvasLabel *key : keys) {
        if (!key->haveAction())
            continue;
        const QString inspector = static_cast<const PluginEventKey &>(*key).getPropertyInspectorContext();
        if (key->getContext() != context && inspector != context)
            continue;
        const QString folder = manager->findPluginPathByUUID(key->getActionUUID());
        // When writeData() returns false, nobody is told, so no side is shown values the store did
        // not accept.
        if (!store.writeData(pluginFolderNameOf(key->getActionUUID()), settings) || !server)
            return;
        // As with the key settings, the side that wrote is not echoed: an inspector's change goes
        // to the plug-in, and the plug-in's change goes to the key's inspector if one is open.
        if (inspector == context) {
            const PluginCode plugin = manager->getPluginCode(QString(), folder);
            if (!plugin.pluginUUID.isEmpty())
                server->didReceiveGlobalSettings(plugin.pluginUUID, settings);
        } else if (!inspector.isEmpty()) {
            server->didReceiveGlobalSettings(inspector, settings);
        }
        return;
    }
    const PluginCode plugin = manager->getPluginCode(context);
    if (!store.writeData(plugin.pluginName, settings) || !server)
        return;
    // The first open inspector among the plug-in's keys learns the new values.
    const QString pluginFolder = QDir::toNativeSeparators(QDir::cleanPath(plugin.pluginPath));
    for (KXActionCanvasLabel *key : keys) {
        const QString inspector = static_cast<const PluginEventKey &>(*key).getPropertyInspectorContext();
        if (!key->haveAction() || inspector.isEmpty())
            continue;
        // Both paths are cleaned and given the same separators first, so a trailing slash or, on
        // Windows, a mix of "/" and "\" does not hide a match. The comparison remains
        // case-sensitive.
        if (QDir::toNativeSeparators(QDir::cleanPath(static_cast<const DeviceViewSceneKey &>(*key).getPluginFilePath())) != pluginFolder)
            continue;
        server->didReceiveGlobalSettings(inspector, settings);
        return;
    }
}

// Ignores an unknown context, the state the key already has and any index outside its states. With
// two states, 0 and 1 are accepted and 2 or -1 is dropped. The early return for an unchanged state
// also spares the redraw.
void KXActionCanvasWidget::onSetState(const QString &context, int state)
{
    KXActionCanvasLabel *key = firstKeyWithContext(context, true);
    if (!key || key->getState(-2) == state || state < 0 || state >= key->getStates(-2).size())
        return;
    key->setState(state, true); // stored; the motion graphic and redraw follow below
    // Kinds that are never redrawn still keep the new state; only the motion graphic and the
    // picture are skipped.
    if (!isNeverRedrawnKind(key->getThisActionUUID())) {
        static_cast<DeviceViewSceneKey &>(*key).tryToStartMotionGraphMovie();
        redrawAfterPluginChange(key);
    }
}
