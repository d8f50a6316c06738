// A program that makes the token server, has local connections stop in the middle of their
// opening handshake (some silent, some with half a request) and ends the server while they
// wait: exit code 0 when it ended cleanly, 2 when the connections never reached it.
#include "kxlibrary/kxwebsocketserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>

#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    auto server = std::make_unique<KXWebsocketServer>();
    if (!server->listen(QHostAddress::LocalHost, 0))
        return 2;
    constexpr int kConnections = 6;
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    for (int i = 0; i < kConnections; ++i) {
        clients.push_back(std::make_unique<QTcpSocket>());
        clients.back()->connectToHost(QHostAddress::LocalHost, server->serverPort());
        if (!clients.back()->waitForConnected(10000))
            return 2;
        if (i % 2 == 1)
            clients.back()->write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n");
    }
    QElapsedTimer clock;
    clock.start();
    while (server->connectionCount() < kConnections && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (server->connectionCount() < kConnections)
        return 2;
    server.reset();
    QCoreApplication::processEvents();
    return 0;
}
