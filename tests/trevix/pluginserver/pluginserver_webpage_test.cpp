#include "pluginservertestsupport.h"

#include <QSignalSpy>

namespace {
const QString kPageOrigin = QStringLiteral("http://127.0.0.1:18620");

class WebPageChannelTest : public PluginServerTest
{
protected:
    void SetUp() override
    {
        PluginServerTest::SetUp();
        server->setHostedPageOrigins({kPageOrigin});
    }

    std::unique_ptr<TestClient> page(const QString &origin = kPageOrigin)
    {
        auto client = std::make_unique<TestClient>();
        EXPECT_TRUE(client->connectTo(server->getServerPort(), origin));
        return client;
    }

    QPointer<QWebSocket> serverSocketOf(TestClient &client)
    {
        QSignalSpy connected(server, &KXPluginServer::sigWebPageConnected);
        client.send({{QStringLiteral("event"), QStringLiteral("webConnectDevice")}});
        EXPECT_TRUE(waitUntil([&] { return connected.size() == 1; }));
        return connected.isEmpty() ? nullptr : connected.first().at(0).value<QPointer<QWebSocket>>();
    }

    static QJsonObject connectFrame()
    {
        return {{QStringLiteral("event"), QStringLiteral("webConnectDevice")},
                {QStringLiteral("payload"), QJsonObject{{QStringLiteral("deviceUUID"), QStringLiteral("Varnok")},
                                                        {QStringLiteral("serialNumber"), QStringLiteral("SN1")}}}};
    }
};
} // namespace

TEST_F(WebPageChannelTest, APageThatConnectsHearsTheDeviceAndLanguageAndIsBound)
{
    QSignalSpy bound(server, &KXPluginServer::sigWebConnectDevice);
    auto client = page();
    client->send(connectFrame());
    ASSERT_TRUE(client->waitForFrames(2));
    EXPECT_EQ(client->frames.at(0), QStringLiteral(R"({"event":"keyBoardDeviceConnect","pid":-1,"vid":-1})"));
    const QJsonObject language = client->frameAt(1);
    EXPECT_EQ(language.value(QStringLiteral("event")).toString(), QStringLiteral("updateLanguage"));
    EXPECT_FALSE(language.value(QStringLiteral("language")).toString().isEmpty());
    EXPECT_EQ(language.size(), 2);
    ASSERT_TRUE(waitUntil([&] { return bound.size() == 1; }));
    EXPECT_EQ(bound.first().at(1).toString(), QStringLiteral("Varnok"));
    EXPECT_EQ(bound.first().at(2).toString(), QStringLiteral("SN1"));

    // A connect without a device answers the page but binds nothing.
    client->send({{QStringLiteral("event"), QStringLiteral("webConnectDevice")}});
    ASSERT_TRUE(client->waitForFrames(4));
    QCoreApplication::processEvents();
    EXPECT_EQ(bound.size(), 1);
}

TEST_F(WebPageChannelTest, SocketsThatAreNotTrevixPagesCannotBindOrWrite)
{
    QSignalSpy bound(server, &KXPluginServer::sigWebConnectDevice);
    QSignalSpy writes(server, &KXPluginServer::sigWebSendToDevice);
    QSignalSpy registrations(server, &KXPluginServer::sigRegisterWebRequiredCommand);
    // A plug-in process (no Origin) and a local file page.
    for (const QString &origin : {QString(), QStringLiteral("file://")}) {
        auto client = page(origin);
        client->send(connectFrame());
        client->send({{QStringLiteral("event"), QStringLiteral("webSendToDevice")},
                      {QStringLiteral("payload"), QJsonObject{{QStringLiteral("command"), QStringLiteral("AAEC")}}}});
        client->send({{QStringLiteral("event"), QStringLiteral("registerWebRequiredCommand")},
                      {QStringLiteral("command"), QStringLiteral("AAEC")}});
        // Frames of one socket are read in order: once it is registered (as an inspector page
        // may register), the three before were read.
        const QString inspectorId = manager->getPluginUUID();
        client->send({{QStringLiteral("event"), QStringLiteral("registerPropertyInspector")},
                      {QStringLiteral("uuid"), inspectorId}});
        ASSERT_TRUE(waitUntil([&] { return manager->getPluginCode(inspectorId).webSocket != nullptr; }));
        EXPECT_TRUE(client->frames.isEmpty()) << origin.toStdString();
    }
    EXPECT_EQ(bound.size(), 0);
    EXPECT_EQ(writes.size(), 0);
    EXPECT_EQ(registrations.size(), 0);

    auto trevixPage = page();
    trevixPage->send({{QStringLiteral("event"), QStringLiteral("webSendToDevice")},
                      {QStringLiteral("payload"), QJsonObject{{QStringLiteral("command"), QStringLiteral("AAEC")}}}});
    trevixPage->send({{QStringLiteral("event"), QStringLiteral("registerWebRequiredCommand")},
                      {QStringLiteral("command"), QStringLiteral("AAEC")}});
    ASSERT_TRUE(waitUntil([&] { return writes.size() == 1 && registrations.size() == 1; }));
    EXPECT_EQ(writes.first().at(2).toJsonObject().value(QStringLiteral("command")).toString(), QStringLiteral("AAEC"));
    EXPECT_EQ(registrations.first().at(0).toString(), QStringLiteral("AAEC"));
}

TEST_F(WebPageChannelTest, DeviceBytesReachThePageAsBase64AndOnlyLiveTargetsAreWritten)
{
    auto client = page();
    const QPointer<QWebSocket> socket = serverSocketOf(*client);
    ASSERT_TRUE(socket);
    ASSERT_TRUE(client->waitForFrames(2));
    client->frames.clear();

    server->onDeviceSendToWeb(QByteArray("\x00\xff\x7f\x80 A", 6), socket);
    server->onDeviceSendToWeb(QByteArray(), socket);
    server->onDeviceSendToWeb(QByteArray("web page socket"));
    server->onKeyBoardDeviceConnect(0x1234, 0x5678, socket);
    server->onKeyBoardDeviceConnect(-1, 0x5678);
    server->sendChangeWebPage(socket, 0);
    server->sendChangeWebPage(nullptr, 3);
    server->onKeyBoardDeviceLanguage(QStringLiteral("ja"), socket);
    server->onKeyBoardDeviceConnect(-1, -1);
    ASSERT_TRUE(client->waitForFrames(6));
    EXPECT_EQ(client->frames, (QStringList{
                                  R"({"command":"AP9/gCBB","event":"onDeviceSendToWeb"})",
                                  R"({"command":"","event":"onDeviceSendToWeb"})",
                                  R"({"command":"d2ViIHBhZ2Ugc29ja2V0","event":"onDeviceSendToWeb"})",
                                  R"({"event":"changeWebPage","page":0})",
                                  R"({"event":"updateLanguage","language":"ja"})",
                                  R"({"event":"keyBoardDeviceConnect","pid":-1,"vid":-1})",
                              }));

    // Once the page has gone, nothing is sent and nothing breaks.
    client->socket.close();
    ASSERT_TRUE(waitUntil([&] { return socket.isNull() || socket->state() != QAbstractSocket::ConnectedState; }));
    server->onDeviceSendToWeb(QByteArray("late"), socket);
    server->onKeyBoardDeviceConnect(-1, -1);
    server->sendChangeWebPage(socket, 1);
}
