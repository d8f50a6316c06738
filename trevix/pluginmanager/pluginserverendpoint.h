#pragma once

#include <QtGlobal>

#include <functional>

class QWebSocket;

// What the plug-in manager needs of the plug-in server, which sits above it and talks to the
// running plug-ins: the port a launched plug-in connects to, and forgetting a socket the
// manager closed. The server installs both when the program links it; until then there is no
// port (0) and nothing to forget.
namespace PluginServerEndpoint {

struct Hooks
{
    // The server's port; creates the server as the program's first use of it would.
    std::function<quint16()> serverPort;
    // Called only while a server exists.
    std::function<void(QWebSocket *socket)> forgetClosedSocket;
};

void install(const Hooks &hooks);
quint16 serverPort();
void forgetClosedSocket(QWebSocket *socket);

} // namespace PluginServerEndpoint
