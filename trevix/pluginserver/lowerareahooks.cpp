// The areas below the plug-in server (plug-in manager, accounts, touch strips) reach it
// through hooks, with the behaviour they had when they called it directly. This file installs
// them when a program starts; it is linked into every program (not archived), so they are
// there even when nothing else of the server is referenced.
#include "account/kxuserbutton.h"
#include "deviceview/kxactiontouchbarwidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "pluginmanager/pluginserverendpoint.h"
#include "pluginserver/kxpluginserver.h"

#include <QWebSocket>

namespace {

const bool g_lowerAreaHooksInstalled = [] {
    PluginServerEndpoint::Hooks endpoint;
    endpoint.serverPort = [] { return KXPluginServer::instance()->getServerPort(); };
    endpoint.forgetClosedSocket = [](QWebSocket *socket) {
        if (KXPluginServer::hasInstance())
            KXPluginServer::instance()->removeWebsocketDisconnection(socket);
    };
    PluginServerEndpoint::install(endpoint);
    KXUserButton::setUserInfoListener([] {
        if (KXPluginServer::hasInstance())
            KXPluginServer::instance()->sendUserInfo();
    });
    KXActionTouchBarWidget::setDefaultSettingsNotifier([](KXActionCanvasLabel *item) {
        if (!KXPluginServer::hasInstance())
            return;
        PluginEventContext event = item->pluginEventContext();
        event.context = item->getContext(); // made on first use
        KXPluginServer::instance()->didReceiveSettings(QString(), event);
    });
    return true;
}();

} // namespace
