// Listening, handshakes, oversized frames and lost connections.
#include <QSignalSpy>
#include <QTcpServer>
#include <QWidget>

#include "pluginservertestsupport.h"

TEST(PluginServerListenTest, TakenPortIsRetriedOnRandomPortsUntilOneListens)
{
    TestEnvironment::beginIsolatedTest("PluginServerListen");
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    const quint16 taken = holder.serverPort();

    KXPluginServer server(nullptr, taken, 1);
    EXPECT_FALSE(server.isListening());
    const quint16 retry = server.getServerPort();
    EXPECT_NE(retry, taken);
    EXPECT_GE(retry, 1024);
    ASSERT_TRUE(waitUntil([&] { return server.isListening(); }, 10000));
    EXPECT_NE(server.getServerPort(), taken);
    EXPECT_TRUE(server.startListen(server.getServerPort())); // already listening: true, nothing twice

    TestClient client;
    EXPECT_TRUE(client.connectTo(server.getServerPort()));
}

class ConnectionsTest : public PluginServerTest
{
};

TEST_F(ConnectionsTest, WebOriginsAreRefusedDuringTheHandshake)
{
    server->setHostedPageOrigins({"http://127.0.0.1:9000"});
    struct Case { const char *origin; bool allowed; };
    for (const Case &c : {Case{"", true}, Case{"null", true}, Case{"file://", true},
                          Case{"http://127.0.0.1:9000", true}, Case{"https://attacker.example", false},
                          Case{"http://localhost:9000", false}}) {
        TestClient client;
        EXPECT_EQ(client.connectTo(server->getServerPort(), QString::fromLatin1(c.origin)), c.allowed) << c.origin;
    }
}

TEST_F(ConnectionsTest, FrameAboveThirtyTwoMebibytesClosesTheSocket)
{
    const QString id = recordRunningPlugin(installPlugin("com.example.big.doVideva", manifestWithActions({"com.example.big.a"})));
    auto client = registeredClient(id);
    QSignalSpy printed(server, &KXPluginServer::sigPrintLog);
    const QString huge = QStringLiteral("{\"event\":\"logMessage\",\"payload\":{\"message\":\"%1\"}}")
                             .arg(QString(int(KXPluginServer::kMaxFrameSize), QLatin1Char('x')));
    client->socket.sendTextMessage(huge);
    ASSERT_TRUE(waitUntil([&] { return client->socket.state() == QAbstractSocket::UnconnectedState; }, 20000));
    EXPECT_EQ(client->socket.closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);
    EXPECT_EQ(printed.count(), 0);
}

TEST_F(ConnectionsTest, PagePluginThatDropsWhileAsleepKeepsItsRecordAndRegistersAgain)
{
    const QString folder = installPlugin("com.example.page.doVideva", manifestWithActions({"com.example.page.a"}));
    const QString id = recordRunningPlugin(folder);
    QWidget page;
    PluginCode record = manager->getPluginCode(id);
    record.webView = &page;
    manager->setPluginCode(id, record);

    auto first = registeredClient(id);
    server->setIsSleeping(true);
    first->socket.close();
    ASSERT_TRUE(waitUntil([&] { return manager->getPluginCode(id).webSocket.isNull(); }));
    EXPECT_EQ(manager->getPluginCode(id).pluginUUID, id);

    server->setIsSleeping(false);
    auto again = registeredClient(id);
    server->keyDown(EventKey("com.example.page.a", "c").on("Grelp", "S").withController("Keypad"));
    EXPECT_TRUE(again->waitForFrames(1));
}

TEST_F(ConnectionsTest, ScriptPluginThatDropsWhileAsleepIsRemoved)
{
    const QString id = recordRunningPlugin(installPlugin("com.example.script.doVideva",
                                                         manifestWithActions({"com.example.script.a"})));
    auto client = registeredClient(id);
    server->setIsSleeping(true);
    client->socket.close();
    ASSERT_TRUE(waitUntil([&] { return !manager->getAllPluginCode().contains(id); }));
}

TEST_F(ConnectionsTest, ClosingOwnerOfTwoBackgroundsGivesEachDeviceItsBackgroundBack)
{
    const QString id = recordRunningPlugin(installPlugin("com.example.bg.doVideva", manifestWithActions({"com.example.bg.a"})));
    EXPECT_FALSE(server->appendBackgroundDeviceSocket("com.example.bg.a", "Grelp", "S1")); // not connected yet
    auto client = registeredClient(id);
    EXPECT_TRUE(server->getPluginActionUUIDIsConnected("com.example.bg.a"));
    ASSERT_TRUE(server->appendBackgroundDeviceSocket("com.example.bg.a", "Grelp", "S1"));
    ASSERT_TRUE(server->appendBackgroundDeviceSocket("com.example.bg.a", "ElbrinE", "S2"));

    QStringList stopped;
    QObject::connect(server, &KXPluginServer::sigStopBackGround, [&](const QString &device, bool clear, bool activate) {
        stopped << QStringLiteral("%1 %2 %3").arg(device).arg(clear).arg(activate);
    });
    client->socket.close();
    ASSERT_TRUE(waitUntil([&] { return !manager->getAllPluginCode().contains(id); }));
    QStringList expected{KXPluginServer::backgroundDeviceKey("Grelp", "S1") + " 1 1",
                         KXPluginServer::backgroundDeviceKey("ElbrinE", "S2") + " 1 1"};
    expected.sort();
    EXPECT_EQ(stopped, expected);
}
