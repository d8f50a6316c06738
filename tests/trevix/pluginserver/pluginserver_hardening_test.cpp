// The plug-in server against hostile local programs, with real sockets: who may register (also
// a real client of another user on a borrowed port), what a socket may do and send before it
// registers, peers that stop reading, connections that end and give their places back, and
// floods of connections (also in a process of its own under a low descriptor limit).
#include "fakecanvas.h"
#include "pluginserver/kxpluginregistrationhandler.h"
#include "pluginservertestsupport.h"

#include "os/descriptorlimit.h"
#include "os/loopbackportowner.h"
#include "otheruser.h"
#include "pluginserver/pluginconnectionlimits.h"
#include "tcptable.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <cstring>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

namespace {

// A client that speaks the WebSocket handshake and frames by hand and reads at most a few
// KiB: the peer that stops reading.
class RawClient
{
public:
    bool connectTo(quint16 port)
    {
        socket.setReadBufferSize(4096);
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000))
            return false;
        socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        return waitUntil([this] {
            received += socket.readAll();
            return received.contains("\r\n\r\n");
        }) && received.startsWith("HTTP/1.1 101");
    }

    // One masked text frame (a zero mask keeps the payload as it is).
    void send(const QJsonObject &frame)
    {
        const QByteArray payload = QJsonDocument(frame).toJson(QJsonDocument::Compact);
        QByteArray bytes("\x81", 1);
        if (payload.size() < 126) {
            bytes.append(char(0x80 | payload.size()));
        } else {
            bytes.append(char(0x80 | 126));
            bytes.append(char((payload.size() >> 8) & 0xff));
            bytes.append(char(payload.size() & 0xff));
        }
        bytes.append(QByteArray(4, '\0'));
        bytes.append(payload);
        socket.write(bytes);
    }

    QTcpSocket socket;
    QByteArray received;
};

QJsonObject logLine(const QString &text)
{
    return {{"event", "logMessage"}, {"payload", QJsonObject{{"message", text}}}};
}

LoopbackPortOwner::TcpEndpoint loopbackEnd(quint16 port)
{
    LoopbackPortOwner::TcpEndpoint end;
    end.family = AF_INET;
    const quint32 address = htonl(INADDR_LOOPBACK);
    std::memcpy(end.address, &address, sizeof(address));
    end.port = port;
    return end;
}

LoopbackPortOwner::LoopbackPeer peerOfUser(long long uid)
{
    LoopbackPortOwner::LoopbackPeer peer;
    peer.uid = uid;
    peer.miss = LoopbackPortOwner::LoopbackPeer::Miss::None;
    return peer;
}

// A client in Python on an IPv6 socket connected to ::ffff:127.0.0.1 (as dual-stack runtimes
// connect to 127.0.0.1), as this user or as another one (a copy of its own); its output lines.
// The system's Python: one in the user's home may be closed to another user.
constexpr const char *kSystemPython = "/usr/bin/python3";
QStringList dualStackClient(const QStringList &arguments, bool otherUser)
{
    const QString script = TestEnvironment::fixturePath("helpers/dualstackclient.py");
    std::unique_ptr<OtherUser> other;
    QStringList client{kSystemPython, script};
    if (otherUser) {
        other = std::make_unique<OtherUser>(QStringList{script});
        if (!other->isReady())
            return {other->reason()};
        client = OtherUser::command({kSystemPython, other->copyOf(script)});
    }
    QProcess process;
    process.start(client.first(), client.mid(1) + arguments);
    waitUntil([&] { return process.state() == QProcess::NotRunning; }, 20000);
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
}

// The plug-in server's warnings while it is alive.
QStringList g_serverWarnings;
void keepServerWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("Plug-in server")))
        g_serverWarnings << text;
}

bool inTimeWait(quint16 localPort)
{
    return TcpTable::inState(localPort, 0, TcpTable::TimeWait);
}

// Two users on one computer: the loopback client helper, run as another user (a copy of its
// own), connects from the address and port the test gives it.
class OtherUsersClient
{
public:
    static bool possible() { return OtherUser::possible(); }
    static constexpr const char *kWhyNot = OtherUser::kWhyNot;

    explicit OtherUsersClient(const QStringList &arguments)
        : m_user(QStringList{TestEnvironment::binaryDir() + "/tests/helpers/trevix_loopbackclient_helper"})
    {
        if (!m_user.isReady()) {
            m_why = m_user.reason();
            return;
        }
        const QStringList command =
            OtherUser::command({m_user.copyOf("trevix_loopbackclient_helper")}) + arguments;
        process.start(command.first(), command.mid(1));
    }
    ~OtherUsersClient()
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }
    // Its answer line, while the event loop runs.
    QString answer()
    {
        if (!m_why.isEmpty())
            return m_why;
        waitUntil([this] { return process.canReadLine() || process.state() == QProcess::NotRunning; }, 15000);
        return QString::fromUtf8(process.readLine()).trimmed() + QString::fromUtf8(process.readAllStandardError());
    }

    QProcess process;

private:
    OtherUser m_user;
    QString m_why;
};

} // namespace

class HardeningTest : public PluginServerTest
{
protected:
    void SetUp() override
    {
        PluginServerTest::SetUp();
        QObject::connect(server, &KXPluginServer::sigPrintLog, [this](const QString &line) { logs << line; });
        folder = installPlugin("com.example.guard.doVideva", manifestWithActions({"com.example.guard.key"}));
    }

    // Sends the frames and a log line after them, and waits for the line: the frames before
    // it on that socket have been handled.
    void sendAndSettle(TestClient &client, const QList<QJsonObject> &frames)
    {
        for (const QJsonObject &frame : frames)
            client.send(frame);
        const QString marker = QStringLiteral("settled %1").arg(++markers);
        client.send(logLine(marker));
        ASSERT_TRUE(waitUntil([&] { return logs.contains(marker); }));
    }

    // The server's socket of a plug-in that registers and then stops reading.
    QPointer<QWebSocket> registerReader(RawClient &reader, const QString &id)
    {
        if (!reader.connectTo(server->getServerPort()))
            return nullptr;
        reader.send({{"event", "registerPlugin"}, {"uuid", id}});
        waitUntil([&] { return manager->getPluginCode(id).webSocket != nullptr; });
        return manager->getPluginCode(id).webSocket;
    }

    static bool closedByServer(TestClient &client)
    {
        return waitUntil([&] { return client.socket.state() == QAbstractSocket::UnconnectedState; });
    }

    QString folder;
    QStringList logs;
    int markers = 0;
};

TEST_F(HardeningTest, ARegistrationNeedsTheUsersOwnClientAndALaunchThatStillRuns)
{
    struct Case
    {
        const char *what;
        std::function<QString()> prepare; // the id to register with
        bool otherUser;
        bool admitted;
    };
    const QList<Case> cases{
        {"the running launch", [&] { return recordRunningPlugin(folder); }, false, true},
        {"another user's client with the id from the command line", [&] { return recordRunningPlugin(folder); }, true,
         false},
        {"a launch whose process ended",
         [&] {
             const QString id = recordRunningPlugin(folder);
             QProcess *process = manager->getPluginCode(id).process.data();
             process->kill();
             process->waitForFinished();
             return id;
         },
         false, false},
        {"a record without page or process",
         [&] {
             PluginCode record;
             record.pluginUUID = manager->getPluginUUID();
             record.pluginName = QDir(folder).dirName();
             record.pluginPath = folder;
             manager->setPluginCode(record.pluginUUID, record);
             return record.pluginUUID;
         },
         false, false},
        {"the id of a launch that was stopped",
         [&] {
             const QString id = recordRunningPlugin(folder);
             manager->removePluginCode(QDir(folder).dirName());
             return id;
         },
         false, false},
        {"an id never issued", [] { return QStringLiteral("A0B1C2D3E4F5A0B1C2D3E4F5A0B1C2D3"); }, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = c.prepare();
        if (c.otherUser)
            server->connectionLimits()->setPeerUidLookup([](QTcpSocket *) { return peerOfUser(::getuid() + 1); });
        TestClient client;
        ASSERT_TRUE(client.connectTo(server->getServerPort()));
        server->connectionLimits()->setPeerUidLookup(&PluginConnectionLimits::kernelPeerUid);
        sendAndSettle(client, {{{"event", "registerPlugin"}, {"uuid", id}}});
        EXPECT_EQ(manager->getPluginCode(id).webSocket != nullptr, c.admitted);
        manager->removePluginCode(QDir(folder).dirName());
    }
}

TEST_F(HardeningTest, TheOwnerLookupFindsTheUserOfARealClientEnd)
{
    TestClient client;
    ASSERT_TRUE(client.connectTo(server->getServerPort()));
    const LoopbackPortOwner::TcpEndpoint serverEnd = loopbackEnd(server->getServerPort());
    EXPECT_EQ(LoopbackPortOwner::clientOfConnection(serverEnd, loopbackEnd(client.socket.localPort())).uid,
              (long long)::getuid());
    EXPECT_EQ(LoopbackPortOwner::clientOfConnection(serverEnd, loopbackEnd(quint16(client.socket.localPort() + 1))).uid,
              -1);
}

// A plug-in in a runtime whose sockets are dual-stack reaches 127.0.0.1 from an IPv6 socket:
// the user's own registers and hears of its key; another user's registration is refused.
TEST_F(HardeningTest, ADualStackClientOfTheUserRegistersAndAnotherUsersIsRefused)
{
    if (!QFileInfo(kSystemPython).isExecutable())
        GTEST_SKIP() << "python3 is not installed";
    FakeCanvas canvas;
    FakeView view("Grelp", "S1");
    FakeKey key("com.example.guard.key", "ctx-dual", "Grelp", "S1", 2, 1);
    view.keys = {&key};
    canvas.views = {&view};
    KXPluginRegistrationHandler handler(server, &canvas);
    handler.connectToServer();
    for (const bool otherUser : {false, true}) {
        SCOPED_TRACE(otherUser ? "another user" : "the user");
        if (otherUser && !OtherUsersClient::possible()) {
            std::printf("[ SKIPPED  ] %s\n", OtherUsersClient::kWhyNot);
            continue;
        }
        const QString id = recordRunningPlugin(folder);
        const QStringList lines =
            dualStackClient({"plugin", QString::number(server->getServerPort()), id, "dual-stack"}, otherUser);
        if (otherUser) {
            // Its registration is refused and the connection closed: it never hears of a key.
            EXPECT_EQ(lines.filter("willAppear"), QStringList()) << lines.join('|').toStdString();
            EXPECT_EQ(lines.last(), "closed");
            EXPECT_EQ(manager->getPluginCode(id).webSocket, nullptr);
        } else {
            EXPECT_TRUE(lines.contains("event willAppear ctx-dual 2 1")) << lines.join('|').toStdString();
            EXPECT_TRUE(waitUntil([&] { return logs.contains("dual-stack"); }));
        }
        manager->removePluginCode(QDir(folder).dirName());
    }
}

// Refusals in a flood: the first of each kind is logged with its reason, the rest of the
// minute only as a count before the next line of that kind.
TEST_F(HardeningTest, RefusalsAreLoggedOncePerKindWithTheirReasonThenCountedEachMinute)
{
    qint64 now = 0;
    server->connectionLimits()->logThrottle().setClock([&] { return now; });
    using Miss = LoopbackPortOwner::LoopbackPeer::Miss;
    Miss miss = Miss::NotEstablished;
    server->connectionLimits()->setPeerUidLookup([&](QTcpSocket *) {
        LoopbackPortOwner::LoopbackPeer peer;
        peer.miss = miss;
        return peer;
    });
    g_serverWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepServerWarnings);
    const auto refuse = [&](Miss why, int times) {
        miss = why;
        for (int i = 0; i < times; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, server->getServerPort());
            EXPECT_TRUE(socket.waitForConnected(5000));
            EXPECT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
        }
    };
    refuse(Miss::NotEstablished, 3);
    refuse(Miss::NotListed, 2);
    const QStringList firstMinute = g_serverWarnings;
    now += 60000;
    refuse(Miss::NotEstablished, 1);
    qInstallMessageHandler(previous);
    server->connectionLimits()->setPeerUidLookup(&PluginConnectionLimits::kernelPeerUid);

    ASSERT_EQ(firstMinute.size(), 2) << firstMinute.join('\n').toStdString();
    EXPECT_TRUE(firstMinute.at(0).endsWith(LoopbackPortOwner::describe(Miss::NotEstablished))) << firstMinute.at(0).toStdString();
    EXPECT_TRUE(firstMinute.at(1).endsWith(LoopbackPortOwner::describe(Miss::NotListed))) << firstMinute.at(1).toStdString();
    ASSERT_EQ(g_serverWarnings.size(), 4) << g_serverWarnings.join('\n').toStdString();
    EXPECT_EQ(g_serverWarnings.at(2), "Plug-in server: 2 more like the following in the last minute, not logged");
    EXPECT_TRUE(g_serverWarnings.at(3).endsWith(LoopbackPortOwner::describe(Miss::NotEstablished)));
}

TEST_F(HardeningTest, LocalPagesAndSandboxedFramesDoNothingBeforeTheyRegister)
{
    server->setDownloadFolder(TestEnvironment::currentHome() + "/Downloads");
    QStringList proposals;
    server->setSavePathChooser([&](const QString &, const QString &proposed, const QString &) {
        proposals << proposed;
        return QString();
    });
    QSignalSpy downloads(server, &KXPluginServer::sigDownloadUrlFile);
    for (const QString origin : {QStringLiteral("null"), QStringLiteral("file://")}) {
        SCOPED_TRACE(origin.toStdString());
        TestClient frame;
        ASSERT_TRUE(frame.connectTo(server->getServerPort(), origin));
        frame.send(logLine("before " + origin));
        frame.send({{"event", "webSaveJson"}, {"jsonString", "{}"}, {"name", "x.json"}});
        frame.send({{"event", "downUrlFile"}, {"url", "https://example.org/x"}, {"name", "x.txt"}});
        frame.send({{"event", "getScreenshot"}});
        // Registering as the inspector page it may be opens the rest of its commands.
        const QString id = manager->getPluginUUID();
        frame.send({{"event", "registerPropertyInspector"}, {"uuid", id}});
        ASSERT_TRUE(waitUntil([&] { return manager->getPluginCode(id).webSocket != nullptr; }));
        sendAndSettle(frame, {});
        EXPECT_FALSE(logs.contains("before " + origin));
    }
    EXPECT_TRUE(proposals.isEmpty());
    EXPECT_EQ(downloads.size(), 0);
}

TEST_F(HardeningTest, UnregisteredSocketsHaveAByteBudgetAndLogLinesAreCut)
{
    // One frame over 64 KiB.
    TestClient big;
    ASSERT_TRUE(big.connectTo(server->getServerPort()));
    big.send(logLine(QString(KXPluginServer::kUnregisteredFrameSize, 'x')));
    ASSERT_TRUE(closedByServer(big));
    EXPECT_EQ(big.socket.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);

    // Small frames, more than 1 MiB in all.
    TestClient many;
    ASSERT_TRUE(many.connectTo(server->getServerPort()));
    const QString line(60 * 1024, 'y');
    for (int i = 0; i < 20; ++i)
        many.send(logLine(line));
    ASSERT_TRUE(closedByServer(many));
    EXPECT_LE(logs.size(), 17);

    // A registered plug-in sends what it needs; its long log line arrives cut.
    auto plugin = registeredClient(recordRunningPlugin(folder));
    plugin->send(logLine(QString(2 * 1024 * 1024, 'z')));
    sendAndSettle(*plugin, {});
    EXPECT_EQ(plugin->socket.state(), QAbstractSocket::ConnectedState);
    ASSERT_GE(logs.size(), 2);
    const QString cut = logs.at(logs.size() - 2);
    EXPECT_TRUE(cut.startsWith(QString(100, 'z')));
    EXPECT_LT(cut.size(), KXPluginServer::kMaxLogLine + 64);
}

TEST_F(HardeningTest, APluginThatStopsReadingIsClosedInsteadOfGrowingTheQueue)
{
    server->setQueuedBytesLimit(1024 * 1024);
    const QString id = recordRunningPlugin(folder);
    RawClient reader;
    const QPointer<QWebSocket> serverSide = registerReader(reader, id);
    ASSERT_TRUE(serverSide);
    const QString name(256 * 1024, 'a');
    for (int i = 0; i < 400 && serverSide && serverSide->state() == QAbstractSocket::ConnectedState; ++i) {
        server->applicationDidLaunch(id, name);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(waitUntil([&] { return !serverSide || serverSide->state() != QAbstractSocket::ConnectedState; }));
}

// A worker thread's frames (a multi-action run's) wait for the socket's thread: until written
// they count against the same limit, so the hand-over cannot grow without end either.
TEST_F(HardeningTest, FramesFromAWorkerThreadCountAgainstTheSameLimit)
{
    server->setQueuedBytesLimit(1024 * 1024);
    const QString id = recordRunningPlugin(folder);
    RawClient reader;
    const QPointer<QWebSocket> serverSide = registerReader(reader, id);
    ASSERT_TRUE(serverSide);
    const QString name(64 * 1024, 'a');
    // The socket's thread is busy meanwhile: every frame waits in the hand-over.
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i)
            server->applicationDidLaunch(id, name);
    });
    worker.join();
    ASSERT_TRUE(waitUntil([&] { return !serverSide || serverSide->state() != QAbstractSocket::ConnectedState; }));
}

// However a connection ends after its handshake (a close frame, a reset, a refusal by the
// budget; with or without the "null" origin of a sandboxed frame), or in it (the origin
// check), its place is free again at once: 26 rounds of 50, more than the 1,024 places in all,
// and a new plug-in's handshake after each round.
TEST_F(HardeningTest, EveryConnectionThatEndsGivesItsPlaceBack)
{
    server->connectionLimits()->setCaps(PluginConnectionLimits::capsForDescriptorLimit(1L << 20));
    ASSERT_EQ(server->connectionLimits()->caps().total, 1024);
    struct Case
    {
        const char *what;
        QString origin;
        bool completes;
        std::function<void(TestClient &)> end;
    };
    const QList<Case> cases{
        {"closed with a close frame", QString(), true, [](TestClient &c) { c.socket.close(); }},
        {"reset", QString(), true, [](TestClient &c) { c.socket.abort(); }},
        {"a sandboxed frame, closed", QStringLiteral("null"), true, [](TestClient &c) { c.socket.close(); }},
        {"a sandboxed frame, reset", QStringLiteral("null"), true, [](TestClient &c) { c.socket.abort(); }},
        {"refused by the 64 KiB budget", QString(), true,
         [](TestClient &c) { c.send(logLine(QString(KXPluginServer::kUnregisteredFrameSize, 'x'))); }},
        {"refused by the origin check", QStringLiteral("https://example.org"), false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < 26; ++round) {
            std::vector<std::unique_ptr<TestClient>> clients;
            for (int i = 0; i < 50; ++i) {
                clients.push_back(std::make_unique<TestClient>());
                ASSERT_EQ(clients.back()->connectTo(server->getServerPort(), c.origin), c.completes)
                    << "round " << round << ", connection " << i;
            }
            if (c.end) {
                for (const auto &client : clients)
                    c.end(*client);
            }
            ASSERT_TRUE(waitUntil([&] {
                return std::all_of(clients.begin(), clients.end(), [](const auto &client) {
                    return client->socket.state() == QAbstractSocket::UnconnectedState;
                });
            }));
            ASSERT_TRUE(waitUntil([&] { return server->connectionLimits()->count() == 0; }))
                << "round " << round << ": " << server->connectionLimits()->count() << " places still taken";
            TestClient plugin;
            ASSERT_TRUE(plugin.connectTo(server->getServerPort())) << "round " << round;
            plugin.socket.abort();
        }
    }
}

// Another user's client on the port of one of the user's own client sockets, from another
// loopback address (anyone reads those ports in /proc/net/tcp): the live one of a connection
// that stays, or one waiting in TIME_WAIT (which the kernel reports as user 0's). Its
// registration under a launch's id (on the plug-in's command line for everyone to read) is
// refused; the user's own plug-in registers afterwards.
TEST_F(HardeningTest, AnotherUsersClientOnABorrowedPortCannotRegister)
{
    if (!OtherUsersClient::possible())
        GTEST_SKIP() << OtherUsersClient::kWhyNot;
    std::vector<std::unique_ptr<TestClient>> ownClients;
    std::vector<std::unique_ptr<QTcpSocket>> closedClients;
    struct Case
    {
        const char *what;
        std::function<quint16()> borrowedPort;
    };
    const QList<Case> cases{
        {"a live client's port",
         [&] {
             ownClients.push_back(std::make_unique<TestClient>());
             EXPECT_TRUE(ownClients.back()->connectTo(server->getServerPort()));
             return ownClients.back()->socket.localPort();
         }},
        {"a port in TIME_WAIT",
         [&] {
             closedClients.push_back(std::make_unique<QTcpSocket>());
             QTcpSocket &closed = *closedClients.back();
             // Admitted first (beside the user's own live clients), so that the server closes
             // its end in turn rather than refusing it.
             const auto placesTaken = [&](int count) {
                 return waitUntil([&] { return server->connectionLimits()->count() == count; });
             };
             EXPECT_TRUE(placesTaken(int(ownClients.size())));
             closed.connectToHost(QHostAddress::LocalHost, server->getServerPort());
             EXPECT_TRUE(closed.waitForConnected(5000));
             const quint16 port = closed.localPort();
             EXPECT_TRUE(placesTaken(int(ownClients.size()) + 1));
             closed.disconnectFromHost();
             EXPECT_TRUE(waitUntil([port] { return inTimeWait(port); })) << "no TIME_WAIT entry for port " << port;
             return port;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = recordRunningPlugin(folder);
        const QString marker = QStringLiteral("another user %1").arg(++markers);
        OtherUsersClient other({QString::number(server->getServerPort()), "register", id, marker,
                                QStringLiteral("127.0.0.2:%1").arg(c.borrowedPort())});
        ASSERT_EQ(other.answer(), "sent");
        ASSERT_TRUE(waitUntil([&] { return logs.contains(marker); }));
        EXPECT_EQ(manager->getPluginCode(id).webSocket, nullptr);
        auto plugin = registeredClient(id);
        sendAndSettle(*plugin, {});
        manager->removePluginCode(QDir(folder).dirName());
    }
}

// Another user's flood is held to its own cap, also from the ports of the user's own live
// clients on another loopback address; the user's new plug-in is let in.
TEST_F(HardeningTest, AnotherUsersFloodIsCappedAlsoOnBorrowedPorts)
{
    if (!OtherUsersClient::possible())
        GTEST_SKIP() << OtherUsersClient::kWhyNot;
    server->connectionLimits()->setCaps({64, 4});
    std::vector<std::unique_ptr<TestClient>> ownClients;
    QStringList from;
    for (int i = 0; i < 8; ++i) {
        ownClients.push_back(std::make_unique<TestClient>());
        ASSERT_TRUE(ownClients.back()->connectTo(server->getServerPort()));
        from << QStringLiteral("127.0.0.2:%1").arg(ownClients.back()->socket.localPort()) << "127.0.0.1:0";
    }
    OtherUsersClient other(QStringList{QString::number(server->getServerPort()), "handshake"} + from);
    EXPECT_EQ(other.answer(), "4 answered");
    EXPECT_EQ(server->connectionLimits()->count(), 8 + 4);
    auto plugin = registeredClient(recordRunningPlugin(folder));
    sendAndSettle(*plugin, {});
}

TEST_F(HardeningTest, ConnectionsPastTheCapsAreRefusedAndTheServerServesOnAfterwards)
{
    server->connectionLimits()->setCaps({12, 3});
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int i = 0; i < 20; ++i) {
        flood.push_back(std::make_unique<QTcpSocket>());
        flood.back()->connectToHost(QHostAddress::LocalHost, server->getServerPort());
    }
    const auto refused = [&] {
        return std::count_if(flood.begin(), flood.end(),
                             [](const auto &s) { return s->state() == QAbstractSocket::UnconnectedState; });
    };
    ASSERT_TRUE(waitUntil([&] { return refused() == 8; }));
    EXPECT_EQ(server->connectionLimits()->count(), 12);
    flood.clear();
    ASSERT_TRUE(waitUntil([&] { return server->connectionLimits()->count() == 0; }));

    // Another user gets three of them.
    server->connectionLimits()->setPeerUidLookup([](QTcpSocket *) { return peerOfUser(::getuid() + 1); });
    for (int i = 0; i < 6; ++i) {
        flood.push_back(std::make_unique<QTcpSocket>());
        flood.back()->connectToHost(QHostAddress::LocalHost, server->getServerPort());
    }
    ASSERT_TRUE(waitUntil([&] { return refused() == 3; }));
    EXPECT_EQ(server->connectionLimits()->count(), 3);
    flood.clear();
    server->connectionLimits()->setPeerUidLookup(&PluginConnectionLimits::kernelPeerUid);

    auto plugin = registeredClient(recordRunningPlugin(folder));
    sendAndSettle(*plugin, {});
}

// Connections that never complete their handshake hold a place only until the deadline, and
// once past their grace a newcomer takes the oldest one's place when the caps are full; a
// connection that completed its handshake keeps its place.
TEST_F(HardeningTest, SilentConnectionsGiveWayAndEndAtTheHandshakeDeadline)
{
    server->connectionLimits()->setCaps({4, 4});
    server->connectionLimits()->setHandshakeTimes(1500, 100);
    auto plugin = registeredClient(recordRunningPlugin(folder));
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 3; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost(QHostAddress::LocalHost, server->getServerPort());
    }
    ASSERT_TRUE(waitUntil([&] { return server->connectionLimits()->count() == 4; }));
    EXPECT_EQ(server->connectionLimits()->pendingHandshakes(), 3);
    // Full, and the silent ones are past their grace: a new client gets the oldest one's place.
    QTest::qWait(150);
    TestClient newcomer;
    ASSERT_TRUE(newcomer.connectTo(server->getServerPort()));
    EXPECT_TRUE(waitUntil([&] { return silent.front()->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(silent.at(1)->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(server->connectionLimits()->count(), 4);
    // At the deadline the rest go; the plug-in and the newcomer stay.
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(silent.begin(), silent.end(),
                           [](const auto &s) { return s->state() == QAbstractSocket::UnconnectedState; });
    }, 5000));
    EXPECT_EQ(server->connectionLimits()->pendingHandshakes(), 0);
    EXPECT_EQ(newcomer.socket.state(), QAbstractSocket::ConnectedState);
    sendAndSettle(*plugin, {});
    EXPECT_EQ(server->connectionLimits()->count(), 2);
}

// Within its grace a silent connection is not pushed out: a newcomer is refused instead, so a
// client whose handshake is on its way always gets to finish it.
TEST_F(HardeningTest, AConnectionInItsGraceIsNotPushedOut)
{
    server->connectionLimits()->setCaps({2, 2});
    server->connectionLimits()->setHandshakeTimes(60000, 60000);
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 3; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost(QHostAddress::LocalHost, server->getServerPort());
    }
    ASSERT_TRUE(waitUntil([&] { return silent.back()->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(silent.at(0)->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(silent.at(1)->state(), QAbstractSocket::ConnectedState);
}

TEST(DescriptorCaps, StayBelowTheLimitWithRoomToSpare)
{
    for (const long limit : {256L, 1024L, 4096L, 1048576L}) {
        const auto caps = PluginConnectionLimits::capsForDescriptorLimit(limit);
        EXPECT_GE(caps.total, 8) << limit;
        EXPECT_LE(caps.total, 1024) << limit;
        EXPECT_LE(caps.total * 2, qMax(limit, 512L)) << limit;
        EXPECT_LE(caps.perOtherUser, caps.total) << limit;
    }
}

// 2000 connections against a server whose process may hold 1024 descriptors: it refuses what
// is past its cap, keeps running, and a new client completes its handshake within 2 s of the
// flood's end while the flood still holds its connections.
TEST(DescriptorFlood, AServerUnderALowDescriptorLimitRefusesTheFloodAndLives)
{
    DescriptorLimit::raiseSoftToHard();
    if (DescriptorLimit::soft() < 2300)
        GTEST_SKIP() << "this process may not open 2000 connections";
    QProcess helper;
    helper.start(TestEnvironment::binaryDir() + "/tests/helpers/trevix_pluginserver_helper", {"1024"});
    ASSERT_TRUE(helper.waitForStarted());
    QByteArray output;
    ASSERT_TRUE(waitUntil([&] {
        output += helper.readAllStandardOutput();
        return output.contains("\n");
    }, 20000)) << helper.readAllStandardError().toStdString();
    const QList<QByteArray> first = output.left(output.indexOf('\n')).split(' ');
    ASSERT_EQ(first.size(), 4) << output.toStdString();
    const quint16 port = quint16(first.at(1).toUInt());
    const int cap = first.at(3).toInt();
    EXPECT_GT(cap, 0);
    EXPECT_LT(cap, 1024 - 256);

    std::vector<std::unique_ptr<QTcpSocket>> flood;
    for (int i = 0; i < 2000; ++i) {
        flood.push_back(std::make_unique<QTcpSocket>());
        flood.back()->connectToHost(QHostAddress::LocalHost, port);
        if (i % 100 == 0)
            QCoreApplication::processEvents();
    }
    const auto open = [&] {
        return std::count_if(flood.begin(), flood.end(),
                             [](const auto &s) { return s->state() == QAbstractSocket::ConnectedState; });
    };
    // Every connection past the cap is closed by the server.
    ASSERT_TRUE(waitUntil([&] { return open() <= cap; }, 30000)) << open();
    output.clear();
    ASSERT_TRUE(waitUntil([&] {
        output += helper.readAllStandardOutput();
        return output.contains("alive");
    }, 10000));
    EXPECT_EQ(helper.state(), QProcess::Running);

    // The flood ends: it opens no more, but keeps what the server let it hold. A plug-in
    // started now completes its handshake within 2 s.
    QElapsedTimer sinceFlood;
    sinceFlood.start();
    TestClient client;
    bool connected = false;
    while (!connected && sinceFlood.elapsed() < 2000) {
        connected = client.connectTo(port);
        if (!connected)
            client.socket.abort();
    }
    EXPECT_TRUE(connected) << "no handshake within 2 s of the flood's end; " << open() << " of the flood open";
    EXPECT_LT(sinceFlood.elapsed(), 2000);
    if (connected) {
        client.send(logLine("still here"));
        client.socket.close();
    }
    flood.clear();
    // And once the flood is gone, too.
    TestClient after;
    ASSERT_TRUE(waitUntil([&] { return after.connectTo(port); }, 20000));
    after.socket.close();
    helper.write("quit\n");
    ASSERT_TRUE(helper.waitForFinished(20000));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
}
