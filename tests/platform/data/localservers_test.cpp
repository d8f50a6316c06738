#include "kxlibrary/kxtcpserver.h"
#include "kxlibrary/kxwebsocketserver.h"
#include "testenvironment.h"

#include <QJsonDocument>
#include <QEventLoop>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QWebSocket>

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Waits (spinning the event loop) until the condition holds or a generous bound passes.
template<typename Condition>
bool waitFor(Condition condition)
{
    for (int i = 0; i < 400 && !condition(); ++i) {
        QSignalSpy idle(QCoreApplication::instance(), &QObject::destroyed);
        idle.wait(25);
    }
    return condition();
}

QByteArray line(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

class TcpServerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0)); }

    std::unique_ptr<QTcpSocket> connectClient()
    {
        auto client = std::make_unique<QTcpSocket>();
        client->connectToHost(QHostAddress::LocalHost, server.serverPort());
        EXPECT_TRUE(client->waitForConnected(10000));
        return client;
    }

    QTcpSocket *hello(QTcpSocket &client, const QString &vid = QStringLiteral("5548"))
    {
        QSignalSpy connected(&server, &KXTcpServer::sigClientConnected);
        client.write(line({{"event", "connect"}, {"VID", vid}, {"PID", "6670"}, {"DeviceID", "Net-01"}}));
        EXPECT_TRUE(waitFor([&] { return connected.count() == 1; }));
        return connected.isEmpty() ? nullptr : connected.at(0).at(0).value<QTcpSocket *>();
    }

    KXTcpServer server;
};

TEST_F(TcpServerTest, ListensOnLoopbackWithAFixedDefaultPort)
{
    KXTcpServer fresh;
    ASSERT_TRUE(fresh.listen(QHostAddress::LocalHost, 0));
    EXPECT_EQ(fresh.serverAddress(), QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(KXTcpServer::defaultPort, 27315);
}

TEST_F(TcpServerTest, ClientIntroducesItselfThenSendsKeyAndDialEvents)
{
    auto client = connectClient();
    QSignalSpy connected(&server, &KXTcpServer::sigClientConnected);
    QSignalSpy down(&server, &KXTcpServer::sigClientKeyDown);
    QSignalSpy up(&server, &KXTcpServer::sigClientKeyUp);
    QSignalSpy pressed(&server, &KXTcpServer::sigClientDialPressed);
    QSignalSpy rotate(&server, &KXTcpServer::sigClientDialRotate);

    // Events before the introduction are ignored; then all of it arrives in one write, with
    // a CR before one line feed and a blank line in between.
    client->write(line({{"event", "keyDown"}, {"location", 9}}));
    client->write(line({{"event", "connect"}, {"VID", "5548"}, {"PID", "6670"}, {"DeviceID", "Net-01"}}));
    client->write("{\"event\":\"keyDown\",\"location\":3}\r\n\n");
    client->write(line({{"event", "keyUp"}, {"location", 3}}));
    client->write(line({{"event", "keyTap"}, {"location", 4}}));
    client->write(line({{"event", "dialDown"}, {"location", 1}}));
    client->write(line({{"event", "dialUp"}, {"location", 1}}));
    client->write(line({{"event", "dialRotate"}, {"location", 2}, {"ticks", -3}, {"pressed", true}}));
    client->write(line({{"event", "dialRotate"}, {"location", 2}, {"ticks", 1}}));
    client->write("not json\n");
    client->write(line({{"event", "keyDown"}, {"location", "7"}}));
    client->write(line({{"event", "keyDown"}, {"location", 5}}));
    ASSERT_TRUE(waitFor([&] { return down.count() == 3; }));

    ASSERT_EQ(connected.count(), 1);
    QTcpSocket *socket = connected.at(0).at(0).value<QTcpSocket *>();
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(connected.at(0).at(1).toString(), QStringLiteral("5548"));
    EXPECT_EQ(connected.at(0).at(2).toString(), QStringLiteral("6670"));
    EXPECT_EQ(connected.at(0).at(3).toString(), QStringLiteral("Net-01"));
    EXPECT_EQ(server.connectedClients(), QList<QTcpSocket *>{socket});

    EXPECT_EQ(down.at(0), (QList<QVariant>{QVariant::fromValue(socket), 3, 1}));
    EXPECT_EQ(down.at(1), (QList<QVariant>{QVariant::fromValue(socket), 4, 2}));
    EXPECT_EQ(down.at(2), (QList<QVariant>{QVariant::fromValue(socket), 5, 1}));
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(up.at(0), (QList<QVariant>{QVariant::fromValue(socket), 3, 0}));
    ASSERT_EQ(pressed.count(), 2);
    EXPECT_EQ(pressed.at(0).at(2).toInt(), 1);
    EXPECT_EQ(pressed.at(1).at(2).toInt(), 0);
    ASSERT_EQ(rotate.count(), 4) << "three steps left, then one right";
    EXPECT_EQ(rotate.at(0), (QList<QVariant>{QVariant::fromValue(socket), 2, -1, true}));
    EXPECT_EQ(rotate.at(3), (QList<QVariant>{QVariant::fromValue(socket), 2, 1, false}));
}

TEST_F(TcpServerTest, ReceiverCanRefuseAndDisconnectsAreReported)
{
    QSignalSpy disconnected(&server, &KXTcpServer::sigClientDisconnected);
    // Whoever admits clients closes the ones it does not know, from inside the report.
    QObject::connect(&server, &KXTcpServer::sigClientConnected, &server,
            [](QTcpSocket *socket, const QString &vid) { if (vid != QLatin1String("5548")) socket->close(); });

    auto refused = connectClient();
    QTcpSocket *refusedSocket = hello(*refused, QStringLiteral("0x5548"));
    EXPECT_TRUE(waitFor([&] { return refused->state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_EQ(disconnected.count(), 1);
    EXPECT_EQ(disconnected.at(0).at(0).value<QTcpSocket *>(), refusedSocket);

    auto admitted = connectClient();
    QTcpSocket *admittedSocket = hello(*admitted);
    EXPECT_EQ(server.connectedClients().size(), 1);
    admitted->disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return disconnected.count() == 2; }));
    EXPECT_EQ(disconnected.at(1).at(0).value<QTcpSocket *>(), admittedSocket);
    EXPECT_TRUE(server.connectedClients().isEmpty());
}

TEST_F(TcpServerTest, SocketOutlivesAReportWhoseLocalLoopSeesTheClientLeave)
{
    // The admission waits for its list in a local event loop; the client may leave meanwhile,
    // and the receiver still closes the socket it was given once the wait is over.
    auto client = connectClient();
    QPointer<QTcpSocket> during;
    bool aliveAfterWait = false;
    QObject::connect(&server, &KXTcpServer::sigClientConnected, &server, [&](QTcpSocket *socket) {
        during = socket;
        QEventLoop wait;
        QObject::connect(&server, &KXTcpServer::sigClientDisconnected, &wait, &QEventLoop::quit);
        QTimer::singleShot(10000, &wait, &QEventLoop::quit);
        client->disconnectFromHost();
        wait.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aliveAfterWait = !during.isNull();
        if (during)
            socket->close();
    });
    QSignalSpy disconnected(&server, &KXTcpServer::sigClientDisconnected);
    client->write(line({{"event", "connect"}, {"VID", "5548"}, {"PID", "6670"}, {"DeviceID", "Net-01"}}));
    ASSERT_TRUE(waitFor([&] { return disconnected.count() == 1; }));
    EXPECT_TRUE(aliveAfterWait);
    EXPECT_TRUE(waitFor([&] { return during.isNull(); })) << "released once the report returned";
    EXPECT_TRUE(server.connectedClients().isEmpty());
}

TEST_F(TcpServerTest, MisbehavingClientsAreDropped)
{
    server.setMaxLineBytes(1024);
    server.setMaxClients(2);
    server.setHelloTimeout(50);
    QSignalSpy connected(&server, &KXTcpServer::sigClientConnected);

    auto flooding = connectClient();
    flooding->write(QByteArray(4096, 'x'));
    EXPECT_TRUE(waitFor([&] { return flooding->state() == QAbstractSocket::UnconnectedState; }));

    auto silent = connectClient();
    EXPECT_TRUE(waitFor([&] { return silent->state() == QAbstractSocket::UnconnectedState; }))
        << "a client that never says who it is goes";

    // The devices' slots are taken by introductions: a third device is refused when it says
    // who it is.
    server.setHelloTimeout(60000);
    auto first = connectClient();
    auto second = connectClient();
    auto third = connectClient();
    hello(*first);
    hello(*second);
    third->write(line({{"event", "connect"}, {"VID", "5548"}, {"PID", "6670"}, {"DeviceID", "Net-03"}}));
    EXPECT_TRUE(waitFor([&] { return third->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(connected.count(), 2);
}

// Sockets that have not said who they are wait apart from the devices, a few per address: a
// new one from an address at its limit pushes out that address's oldest silent socket.
TEST_F(TcpServerTest, SilentSocketsWaitApartAFewPerAddress)
{
    server.setHelloTimeout(60000);
    server.setMaxWaitingSockets(4, 64);
    server.setPushOutGrace(0); // the order of pushing out, without the grace of young sockets
    auto device = connectClient();
    hello(*device);

    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 10; ++i) {
        silent.push_back(connectClient());
        ASSERT_TRUE(waitFor([&] { return server.waitingSocketCount() == std::min(i + 1, 4); }));
    }
    EXPECT_TRUE(waitFor([&] {
        return std::all_of(silent.begin(), silent.begin() + 6,
                           [](const auto &s) { return s->state() == QAbstractSocket::UnconnectedState; });
    })) << "the six oldest were pushed out";
    for (auto it = silent.begin() + 6; it != silent.end(); ++it)
        EXPECT_EQ((*it)->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(device->state(), QAbstractSocket::ConnectedState) << "an introduced device is never pushed out";
    EXPECT_EQ(server.connectedClients().size(), 1);

    // Another address has room of its own, and a waiting socket that speaks becomes a device.
    QTcpSocket other;
    ASSERT_TRUE(other.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    other.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(other.waitForConnected(10000));
    ASSERT_TRUE(waitFor([&] { return server.waitingSocketCount() == 5; }));
    EXPECT_NE(hello(other), nullptr);
    EXPECT_EQ(server.waitingSocketCount(), 4);
    EXPECT_EQ(server.connectedClients().size(), 2);
}

// A local program that keeps opening silent sockets as fast as it can: devices that
// introduce themselves are still let in while it runs, from another address at the first
// attempt, from its own address too (a device tries again when its socket is closed).
TEST_F(TcpServerTest, AFloodOfSilentSocketsCannotKeepDevicesOut)
{
    const quint16 port = server.serverPort();
    std::atomic_bool stop{false};
    std::atomic_int opened{0};
    std::thread flood([&] {
        std::deque<int> open;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        while (!stop.load()) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0)
                break;
            ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
            open.push_back(fd);
            opened.fetch_add(1);
            while (open.size() > 200) {
                ::close(open.front());
                open.pop_front();
            }
            ::usleep(200);
        }
        for (int fd : open)
            ::close(fd);
    });
    const auto stopFlood = qScopeGuard([&] {
        stop.store(true);
        flood.join();
    });
    // The flood holds every place it can get before the devices come.
    ASSERT_TRUE(waitFor([&] { return opened.load() > 500; }));

    QSignalSpy connected(&server, &KXTcpServer::sigClientConnected);
    QTcpSocket elsewhere;
    ASSERT_TRUE(elsewhere.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    elsewhere.connectToHost(QHostAddress::LocalHost, port);
    // The server accepts on this thread: a blocking wait would let the flood fill the
    // listen queue meanwhile.
    ASSERT_TRUE(waitFor([&] { return elsewhere.state() == QAbstractSocket::ConnectedState; }));
    elsewhere.write(line({{"event", "connect"}, {"VID", "5548"}, {"PID", "6670"}, {"DeviceID", "Net-A"}}));
    ASSERT_TRUE(waitFor([&] { return connected.count() == 1; })) << "admitted at its first attempt";
    EXPECT_EQ(elsewhere.state(), QAbstractSocket::ConnectedState);

    // A device beside the flood, on its address: it connects and says who it is at once.
    std::atomic_bool admittedSameAddress{false};
    QObject::connect(&server, &KXTcpServer::sigClientConnected, &server,
                     [&](QTcpSocket *, const QString &, const QString &, const QString &id) {
                         if (id == QLatin1String("Net-B"))
                             admittedSameAddress.store(true);
                     });
    std::unique_ptr<QTcpSocket> beside;
    ASSERT_TRUE(waitFor([&] {
        if (admittedSameAddress.load())
            return true;
        if (!beside || beside->state() == QAbstractSocket::UnconnectedState) {
            beside = std::make_unique<QTcpSocket>();
            beside->connectToHost(QHostAddress::LocalHost, port);
            if (beside->waitForConnected(10000)) {
                beside->write(line({{"event", "connect"}, {"VID", "5548"}, {"PID", "6670"}, {"DeviceID", "Net-B"}}));
                beside->flush(); // sent now, as a device sends its line
            }
        }
        return false;
    }));
    EXPECT_GT(opened.load(), 500);
    EXPECT_LE(server.waitingSocketCount(), 5) << "the flood holds a handful of waiting places, no more";
    EXPECT_EQ(server.connectedClients().size(), 2);
}

// The bound for a device on the flood's own address: a socket that waits has its grace
// (250 ms) before a silent newcomer may take its place, so a device whose connect line is
// still on its way is not pushed out by the flood; silent newcomers that find no place are
// refused at the door.
TEST_F(TcpServerTest, ADeviceWhoseLineIsOnItsWayIsNotPushedOutBySilentNewcomers)
{
    EXPECT_EQ(server.pushOutGrace(), 250);
    server.setHelloTimeout(60000);
    server.setPushOutGrace(2000); // room for a slow machine; the default is the same rule
    QSignalSpy connected(&server, &KXTcpServer::sigClientConnected);
    auto device = connectClient();
    ASSERT_TRUE(waitFor([&] { return server.waitingSocketCount() == 1; }));
    // The flood of its address comes while its line is on the way.
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int i = 0; i < 40; ++i)
        flood.push_back(connectClient());
    const auto refused = [&] {
        return std::count_if(flood.begin(), flood.end(),
                             [](const auto &s) { return s->state() == QAbstractSocket::UnconnectedState; });
    };
    ASSERT_TRUE(waitFor([&] { return refused() == 37; })) << refused();
    EXPECT_EQ(device->state(), QAbstractSocket::ConnectedState);
    device->write(line({{"event", "connect"}, {"VID", "5548"}, {"PID", "6670"}, {"DeviceID", "Net-Slow"}}));
    ASSERT_TRUE(waitFor([&] { return connected.count() == 1; }));
    EXPECT_EQ(connected.first().at(3).toString(), QStringLiteral("Net-Slow"));
    EXPECT_EQ(device->state(), QAbstractSocket::ConnectedState);

    // A newcomer whose line has arrived takes a place even while every silent one is young:
    // the oldest silent one's.
    flood.push_back(connectClient()); // the fourth waiting place
    ASSERT_TRUE(waitFor([&] { return server.waitingSocketCount() == 4; }));
    QTcpSocket speaking;
    speaking.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(speaking.waitForConnected(10000));
    speaking.write(line({{"event", "connect"}, {"VID", "5548"}, {"PID", "6670"}, {"DeviceID", "Net-Fast"}}));
    ASSERT_TRUE(speaking.flush());
    ASSERT_TRUE(waitFor([&] { return connected.count() == 2; }));
    EXPECT_EQ(connected.at(1).at(3).toString(), QStringLiteral("Net-Fast"));
    ASSERT_TRUE(waitFor([&] { return refused() == 38; })) << refused();

    // Past the grace, silent newcomers push out the oldest silent ones again.
    server.setPushOutGrace(0);
    for (int i = 0; i < 4; ++i)
        flood.push_back(connectClient());
    ASSERT_TRUE(waitFor([&] { return refused() == 38 + 3; })) << refused();
    EXPECT_EQ(server.connectedClients().size(), 2);
}

TEST_F(TcpServerTest, ABadClientFloodsNeitherTheLogNorTheOtherClients)
{
    EXPECT_EQ(KXTcpServer().helloTimeout(), 2000) << "a silent socket holds its slot for two seconds at most";
    server.setLogRateLimit(5, 3600 * 1000);
    QSignalSpy log(&server, &KXTcpServer::sigPrintLog);
    QSignalSpy down(&server, &KXTcpServer::sigClientKeyDown);
    auto flooder = connectClient();
    hello(*flooder, QStringLiteral("1111"));
    auto device = connectClient();
    QTcpSocket *deviceSocket = hello(*device);
    log.clear();

    // 100000 junk lines, and hostile numbers, then the well-behaved device presses a key.
    QByteArray junk;
    for (int i = 0; i < 100000; ++i)
        junk += "junk\n";
    junk += line({{"event", "keyDown"}, {"location", 1e300}});
    junk += line({{"event", "keyDown"}, {"location", -1e300}});
    junk += "{\"event\":\"keyDown\",\"location\":1e400}\n";
    junk += line({{"event", "keyDown"}, {"location", 2.5}});
    flooder->write(junk);
    flooder->flush();
    device->write(line({{"event", "keyDown"}, {"location", 6}}));
    ASSERT_TRUE(waitFor([&] { return down.count() == 1; })) << "the device is served beside the flood";
    EXPECT_EQ(down.at(0).at(0).value<QTcpSocket *>(), deviceSocket);
    EXPECT_EQ(down.at(0).at(1).toInt(), 6);
    // Let the flood be read to its end: still only a handful of lines about it.
    flooder->write(line({{"event", "keyDown"}, {"location", 7}}));
    ASSERT_TRUE(waitFor([&] { return down.count() == 2; }));
    EXPECT_LE(log.count(), 6) << "five lines about the bad input, and one that says the rest is not logged";
}

class WebsocketServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.setAllowedOrigins({QStringLiteral("https://Portal.Example.com:443/"), QStringLiteral("http://localhost:8080")});
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    }

    // Connects with the given Origin; true when the server let the page in.
    bool open(QWebSocket &socket)
    {
        QSignalSpy connected(&socket, &QWebSocket::connected);
        QSignalSpy closed(&socket, &QWebSocket::disconnected);
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort())));
        waitFor([&] { return connected.count() + closed.count() > 0; });
        return connected.count() == 1;
    }

    KXWebsocketServer server;
};

TEST_F(WebsocketServerTest, PortalPageHandsOverItsToken)
{
    QSignalSpy tokens(&server, &KXWebsocketServer::sigGetUserToken);
    QSignalSpy log(&server, &KXWebsocketServer::sigPrintLog);
    QWebSocket page(QStringLiteral("https://portal.example.com"));
    ASSERT_TRUE(open(page));
    page.sendTextMessage(QStringLiteral("{\"event\":\"login\",\"token\":\"tok-'\\\"-1\"}"));
    page.sendTextMessage(QStringLiteral("not json"));
    page.sendTextMessage(QStringLiteral("{\"token\":42}"));
    page.sendTextMessage(QStringLiteral("{\"token\":\"second\"}"));
    ASSERT_TRUE(waitFor([&] { return tokens.count() == 2; }));
    const QPointer<QWebSocket> socket = tokens.at(0).at(0).value<QPointer<QWebSocket>>();
    ASSERT_FALSE(socket.isNull());
    EXPECT_EQ(socket->origin(), QStringLiteral("https://portal.example.com"));
    EXPECT_EQ(tokens.at(0).at(1).toString(), QStringLiteral("tok-'\"-1"));
    EXPECT_EQ(tokens.at(1).at(1).toString(), QStringLiteral("second"));
    for (const QList<QVariant> &entry : log)
        EXPECT_FALSE(entry.at(0).toString().contains(QStringLiteral("tok-"))) << "tokens never reach the log";

    page.close();
    EXPECT_TRUE(waitFor([&] { return socket.isNull(); })) << "the server lets go of closed pages";
}

TEST_F(WebsocketServerTest, OtherOriginsAndNonBrowsersAreRefused)
{
    QSignalSpy tokens(&server, &KXWebsocketServer::sigGetUserToken);
    for (const QString &origin : {QStringLiteral("https://evil.example.net"), QStringLiteral("http://portal.example.com"),
                                  QStringLiteral("https://portal.example.com:8443"), QStringLiteral("null"), QString()}) {
        SCOPED_TRACE(origin.toStdString());
        QWebSocket page(origin);
        EXPECT_FALSE(open(page));
        page.sendTextMessage(QStringLiteral("{\"token\":\"stolen\"}"));
    }
    QWebSocket local(QStringLiteral("http://LOCALHOST:8080"));
    EXPECT_TRUE(open(local));
    QCoreApplication::processEvents();
    EXPECT_EQ(tokens.count(), 0);
    EXPECT_EQ(server.serverAddress(), QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(KXWebsocketServer::defaultPort, 27316);
}

TEST_F(WebsocketServerTest, AFloodOfSilentSocketsCannotKeepThePortalOut)
{
    server.setLimits({4, 300, 1500});
    QSignalSpy tokens(&server, &KXWebsocketServer::sigGetUserToken);
    QSignalSpy log(&server, &KXWebsocketServer::sigPrintLog);
    // Ten raw connections that never say anything, as another local program may open them.
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int i = 0; i < 10; ++i) {
        flood.push_back(std::make_unique<QTcpSocket>());
        flood.back()->connectToHost(QHostAddress::LocalHost, server.serverPort());
        ASSERT_TRUE(flood.back()->waitForConnected(10000));
    }
    ASSERT_TRUE(waitFor([&] { return server.connectionCount() == 4; })) << "the cap holds";
    const auto open = [&] {
        return std::count_if(flood.begin(), flood.end(),
                             [](const auto &s) { return s->state() == QAbstractSocket::ConnectedState; });
    };
    EXPECT_TRUE(waitFor([&] { return open() == 0; })) << "silent sockets are dropped after the handshake time";

    QWebSocket page(QStringLiteral("https://portal.example.com"));
    ASSERT_TRUE(this->open(page)) << "the portal gets in once the flood is gone";
    page.sendTextMessage(QStringLiteral("{\"token\":\"served\"}"));
    ASSERT_TRUE(waitFor([&] { return tokens.count() == 1; }));
    EXPECT_EQ(tokens.at(0).at(1).toString(), QStringLiteral("served"));

    // A page that stays silent after its handshake is closed, and its slot freed.
    QSignalSpy closed(&page, &QWebSocket::disconnected);
    EXPECT_TRUE(waitFor([&] { return closed.count() == 1; }));
    EXPECT_TRUE(waitFor([&] { return server.connectionCount() == 0; }));
    EXPECT_LT(log.count(), 10) << "refusals are logged once per flood";
}

// A server that goes away while connections are still in their opening handshake (a page
// halfway through connecting, or a program that never finishes) ends them first: their ends
// never reach the handlers of a server that is half gone. A program that does this, run again
// and again, ends cleanly every time (it crashed about every other run).
TEST(WebsocketServerLifetimeTest, AServerEndedDuringOpeningHandshakesEndsThemFirst)
{
    const QString helper = TestEnvironment::binaryDir() + QStringLiteral("/tests/helpers/trevix_tokenserver_helper");
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        QProcess program;
        program.start(helper, {});
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "it crashed";
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    }
}

TEST(WebsocketOriginTest, TheSharedServerStartsWithTheDefaultOrigins)
{
    KXWebsocketServer::setDefaultAllowedOrigins({QStringLiteral("https://portal.gravosdeck.example/")});
    KXWebsocketServer fresh;
    EXPECT_EQ(fresh.allowedOrigins(), QStringList{QStringLiteral("https://portal.gravosdeck.example")});
    KXWebsocketServer::setDefaultAllowedOrigins({});
}

TEST(WebsocketOriginTest, OriginsAreNormalised)
{
    EXPECT_EQ(KXWebsocketServer::normalisedOrigin(QStringLiteral("HTTPS://Portal.Example.COM:443")), QStringLiteral("https://portal.example.com"));
    EXPECT_EQ(KXWebsocketServer::normalisedOrigin(QStringLiteral("http://a.b:80/path")), QStringLiteral("http://a.b"));
    EXPECT_EQ(KXWebsocketServer::normalisedOrigin(QStringLiteral("http://a.b:81")), QStringLiteral("http://a.b:81"));
    EXPECT_EQ(KXWebsocketServer::normalisedOrigin(QStringLiteral("null")), QString());
    EXPECT_EQ(KXWebsocketServer::normalisedOrigin(QString()), QString());
}

} // namespace
