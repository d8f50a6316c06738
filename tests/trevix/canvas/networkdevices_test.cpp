// Network devices: real TCP clients of the TCP server, admitted against a device list served
// over HTTPS by a local server with a test certificate; the line protocol of the view; key
// and dial lines reaching the keys of the client's view.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include "canvastestsupport.h"

#include "canvas/networkdevicelist.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxtcpserver.h"
#include "logcapture.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTcpSocket>

#include <thread>

namespace {

QByteArray line(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// An HTTPS server on 127.0.0.1 with a certificate made for the test, trusted by this process.
class ListServer
{
public:
    explicit ListServer(const QString &folder)
    {
        const QString cert = folder + "/cert.pem";
        const QString key = folder + "/key.pem";
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                                  "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out",
                                  cert});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.addCaCertificates(QSslCertificate::fromPath(cert));
        QSslConfiguration::setDefaultConfiguration(config);
        server = std::make_unique<httplib::SSLServer>(cert.toLocal8Bit().constData(), key.toLocal8Bit().constData());
        server->Get(NetworkDeviceListSource::path().toStdString(), [this](const httplib::Request &, httplib::Response &res) {
            std::lock_guard<std::mutex> lock(mutex);
            ++requests;
            res.set_content(body, "application/json");
        });
        port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
    }
    ~ListServer()
    {
        if (server)
            server->stop();
        if (thread.joinable())
            thread.join();
    }
    void setBody(const QByteArray &text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        body = text.toStdString();
    }

    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    std::mutex mutex;
    std::string body;
    int requests = 0;
    int port = -1;
};

// A list that answers when the test says so.
class HeldList : public NetworkDeviceListSource
{
public:
    void fetch(QObject *, std::function<void(const QByteArray &)> done) override { pending.push_back(std::move(done)); }
    std::vector<std::function<void(const QByteArray &)>> pending;
};

} // namespace

class NetworkDevicesTest : public CanvasFixture
{
public:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        canvas->attachTcpServer(&server);
        const auto ids = modelFor("Tazmer");
        vid = QString::number(ids.vendorId, 16);
        pid = QString::number(ids.productId, 16);
    }

    QByteArray listOf(const QString &listedVid, const QString &deviceId) const
    {
        return QJsonDocument(QJsonObject{{"DeviceList", QJsonArray{QJsonObject{{"VID", 5548},
                                                                              {"PID", pid},
                                                                              {"DeviceID", "numeric VID"}},
                                                                  QJsonObject{{"VID", listedVid},
                                                                              {"PID", pid},
                                                                              {"DeviceID", deviceId}}}}})
            .toJson();
    }

    std::unique_ptr<QTcpSocket> introduce(const QString &clientVid, const QString &deviceId)
    {
        auto client = std::make_unique<QTcpSocket>();
        client->connectToHost(QHostAddress::LocalHost, server.serverPort());
        EXPECT_TRUE(client->waitForConnected(5000));
        client->write(line({{"event", "connect"}, {"VID", clientVid}, {"PID", pid}, {"DeviceID", deviceId}}));
        client->flush();
        return client;
    }

    static QList<QByteArray> readLines(QTcpSocket &client, int count)
    {
        QList<QByteArray> lines;
        processUntil([&] {
            while (client.canReadLine())
                lines.append(client.readLine());
            return lines.size() >= count;
        });
        return lines;
    }

    static bool closedByServer(QTcpSocket &client)
    {
        return processUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; });
    }

    KXTcpServer server;
    QString vid;
    QString pid;
};

TEST_F(NetworkDevicesTest, AListedClientIsGreetedAndCleared_OthersAreRefused)
{
    ListServer list(TestEnvironment::currentHome());
    ASSERT_GT(list.port, 0) << "no test certificate";
    list.setBody(listOf(vid, "Net-01"));
    Utilities::setSettingsValue(HttpsNetworkDeviceListSource::settingKey(),
                                QStringLiteral("https://127.0.0.1:%1").arg(list.port));

    auto listed = introduce(vid, "Net-01");
    const QList<QByteArray> lines = readLines(*listed, 2);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "{\"event\":\"passHello\"}\n");
    EXPECT_EQ(lines[1], "{\"event\":\"clearAllDisplay\"}\n");
    ASSERT_EQ(canvas->getDeviceWidgetList().size(), 1);
    EXPECT_EQ(canvas->getDeviceWidgetList().first()->getCurrentDeviceUUID(), "Tazmer");

    struct Case
    {
        QString vid;
        QString deviceId;
    };
    // Unlisted; "0x" before the listed text; a listed number that is not text.
    for (const Case &c : QList<Case>{{vid, "Net-02"}, {"0x" + vid, "Net-01"}, {"5548", "numeric VID"}}) {
        SCOPED_TRACE(c.deviceId.toStdString());
        auto refused = introduce(c.vid, c.deviceId);
        EXPECT_TRUE(closedByServer(*refused));
        EXPECT_FALSE(refused->canReadLine());
    }
    EXPECT_EQ(canvas->getDeviceWidgetList().size(), 1);
    EXPECT_GE(list.requests, 4); // fetched for every admission
}

// A listed client whose model has no view (the TULKARO's ids in this edition) is not left
// waiting for a greeting: its connection is closed and the log says why.
TEST_F(NetworkDevicesTest, AListedClientWithoutAViewIsToldByTheClosedConnectionAndTheLogSaysWhy)
{
    LogCapture log;
    ListServer list(TestEnvironment::currentHome());
    ASSERT_GT(list.port, 0) << "no test certificate";
    const QString model = KXCoreConfiguration::getDeviceByVidPid(0x10, 0x1);
    ASSERT_EQ(KXActionCanvasWidget::classifyModel(model).group, KXActionCanvasWidget::ViewGroup::Unsupported)
        << model.toStdString();
    list.setBody(QJsonDocument(QJsonObject{{"DeviceList", QJsonArray{QJsonObject{{"VID", "10"}, {"PID", "1"}, {"DeviceID", "Net-T"}}}}})
                     .toJson());
    Utilities::setSettingsValue(HttpsNetworkDeviceListSource::settingKey(),
                                QStringLiteral("https://127.0.0.1:%1").arg(list.port));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write(line({{"event", "connect"}, {"VID", "10"}, {"PID", "1"}, {"DeviceID", "Net-T"}}));
    client.flush();
    EXPECT_TRUE(closedByServer(client));
    EXPECT_FALSE(client.canReadLine()) << "no greeting";
    EXPECT_TRUE(canvas->getDeviceWidgetList().isEmpty());
    EXPECT_FALSE(LogCapture::linesWith(QStringLiteral("Network device Net-T (VID 10, PID 1) is listed, but")).isEmpty());
}

TEST_F(NetworkDevicesTest, WithoutAnHttpsAddressNothingIsAdmitted)
{
    for (const QString &address : {QString(), QStringLiteral("http://127.0.0.1:9")}) {
        Utilities::setSettingsValue(HttpsNetworkDeviceListSource::settingKey(), address);
        auto client = introduce(vid, "Net-01");
        EXPECT_TRUE(closedByServer(*client)) << address.toStdString();
    }
    EXPECT_TRUE(canvas->getDeviceWidgetList().isEmpty());
}

TEST_F(NetworkDevicesTest, AClientThatLeavesDuringTheFetchIsNotAdmitted)
{
    auto held = std::make_shared<HeldList>();
    canvas->setNetworkDeviceListSource(held);
    QSignalSpy gone(&server, &KXTcpServer::sigClientDisconnected);
    auto client = introduce(vid, "Net-01");
    ASSERT_TRUE(processUntil([&] { return held->pending.size() == 1; }));
    client->disconnectFromHost();
    ASSERT_TRUE(processUntil([&] { return gone.count() == 1; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    held->pending[0](listOf(vid, "Net-01"));
    EXPECT_TRUE(canvas->getDeviceWidgetList().isEmpty());
}

TEST_F(NetworkDevicesTest, KeyAndDialLinesReachTheKeysOfTheClientsView)
{
    auto held = std::make_shared<HeldList>();
    canvas->setNetworkDeviceListSource(held);
    auto client = introduce(vid, "Net-01");
    ASSERT_TRUE(processUntil([&] { return held->pending.size() == 1; }));
    held->pending[0](listOf(vid, "Net-01"));
    ASSERT_EQ(canvas->getDeviceWidgetList().size(), 1);
    view = canvas->getDeviceWidgetList().first();
    RecordingKey *key = addKey("K", 3);
    addKey("D", 5);

    client->write(line({{"event", "keyDown"}, {"location", 3}}));
    client->write(line({{"event", "keyUp"}, {"location", 3}}));
    client->write(line({{"event", "keyTap"}, {"location", 3}}));
    client->write(line({{"event", "keyDown"}, {"location", 9}})); // no key there
    client->write(line({{"event", "dialDown"}, {"location", 5}}));
    client->write(line({{"event", "dialRotate"}, {"location", 5}, {"ticks", 1}}));
    client->write(line({{"event", "dialRotate"}, {"location", 5}, {"ticks", -1}}));
    // A turn while the device's knob is held down says so ("+lift": the knob's pressed flag).
    client->write(line({{"event", "dialRotate"}, {"location", 5}, {"ticks", 1}, {"pressed", true}}));
    const QStringList expected = {"K look+", "K down", "K look-", "K up", "K once", "D knob0", "D knob1", "D knob2",
                                  "D knob1+lift"};
    EXPECT_TRUE(processUntil([&] { return log.size() >= expected.size(); }));
    EXPECT_EQ(log, expected);
    EXPECT_EQ(key->sends, 2);

    // Gone: its lines reach nothing, and the view writes nothing more to it.
    QSignalSpy gone(&server, &KXTcpServer::sigClientDisconnected);
    client->disconnectFromHost();
    ASSERT_TRUE(processUntil([&] { return gone.count() == 1; }));
    EXPECT_EQ(view->getCurrentTcpClient(), nullptr);
    view->onRefrushDisplay();
}

TEST_F(NetworkDevicesTest, TheViewWritesOneCompactLinePerMessage)
{
    auto held = std::make_shared<HeldList>();
    canvas->setNetworkDeviceListSource(held);
    auto client = introduce(vid, "Net-01");
    ASSERT_TRUE(processUntil([&] { return held->pending.size() == 1; }));
    held->pending[0](listOf(vid, "Net-01"));
    view = canvas->getDeviceWidgetList().first();
    ASSERT_EQ(readLines(*client, 2).size(), 2);

    view->onSetImage("ctx-1", 7, 2, 3, "QUJD");
    view->onSetImage("ctx-2", 1, 0, 0, QByteArray());
    view->onRefrushDisplay();
    const QList<QByteArray> lines = readLines(*client, 3);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "{\"context\":\"ctx-1\",\"event\":\"setImage\",\"payload\":{\"actionLocation\":7,\"image\":\"QUJD\"}}\n");
    EXPECT_EQ(lines[1], "{\"context\":\"ctx-2\",\"event\":\"setImage\",\"payload\":{\"actionLocation\":1,\"image\":\"\"}}\n");
    EXPECT_EQ(lines[2], "{\"event\":\"refreshDisplay\"}\n");

    // A view without a client writes nothing and does not fail.
    KXDeviceDisplayWidget *plain = canvas->createDeviceWidget("Grelp", "X");
    ASSERT_TRUE(plain);
    plain->onSetImage("c", 1, 0, 0, "A");
    plain->onRefrushDisplay();
    plain->clearAllDisplay();
}

// The server's own lines (a client's bad input, its drop) reach the program's log file and
// the canvas's log signal, which the main window shows in the log window.
TEST_F(NetworkDevicesTest, TheServersLinesReachTheLogAndTheLogWindow)
{
    LogCapture log;
    QSignalSpy window(canvas.get(), &KXActionCanvasWidget::sigPrintLog);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write("not a device\n");
    client.flush();
    const auto shown = [&](const QString &text) {
        return std::any_of(window.cbegin(), window.cend(),
                           [&](const QList<QVariant> &line) { return line.at(0).toString().contains(text); });
    };
    ASSERT_TRUE(processUntil([&] { return shown("not a JSON object"); }));
    EXPECT_FALSE(LogCapture::linesWith("not a JSON object").isEmpty());
    client.abort();
    ASSERT_TRUE(processUntil([&] { return shown("disconnected"); }));
    EXPECT_FALSE(LogCapture::linesWith("disconnected").isEmpty());
}
