#pragma once

// What the network device server and the token server share: one process-wide server of each
// kind, listening from its first use, and a listen that may be repeated and says in the log
// how it went.
#include <QHostAddress>
#include <QPointer>
#include <QString>
#include <QtGlobal>

namespace LocalServer {

template <typename Server>
QPointer<Server> &sharedSlot()
{
    static QPointer<Server> server;
    return server;
}

// The process-wide server, listening on its default address and port from its first use;
// name is what the warning calls it when it cannot.
template <typename Server>
Server *shared(const char *name)
{
    QPointer<Server> &server = sharedSlot<Server>();
    if (!server) {
        server = new Server;
        if (!server->listen())
            qWarning("%s cannot listen on port %u: %s", name, unsigned(Server::defaultPort),
                     qPrintable(server->errorString()));
    }
    return server;
}

template <typename Server>
void releaseShared()
{
    delete sharedSlot<Server>().data();
}

// Listens on address and port, closing the server first when it listens already; logLine
// says how it went, naming the server by name.
template <typename QtServer>
bool listenAnew(QtServer &server, const QHostAddress &address, quint16 port, const QString &name, QString &logLine)
{
    if (server.isListening())
        server.close();
    const bool ok = server.listen(address, port);
    logLine = ok ? QStringLiteral("%1 listening on %2:%3").arg(name, address.toString(), QString::number(server.serverPort()))
                 : QStringLiteral("%1 cannot listen on %2:%3: %4")
                       .arg(name, address.toString(), QString::number(port), server.errorString());
    return ok;
}

} // namespace LocalServer
