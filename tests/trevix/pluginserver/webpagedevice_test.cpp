// A real keyboard web page (Node.js) bound through the plug-in server to a device view on a
// simulated keyboard: its commands reach the device, the reports it registered and the
// keyboard's replies come back, and a Tolvane keyboard scene tells it the page to show.
#include "devicecontrollertestsupport.h"
#include "pluginservertestsupport.h"
#include "scenetestsupport.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include "devicecontrol/devicecontroller.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "model/profiledata.h"
#include "pluginserver/pluginwebpagebindings.h"
#include "scenes/kxprofilemanager.h"
#include "screendevices/devicecommand.h"

#include <QScopeGuard>

namespace {
const QString kOrigin = QStringLiteral("http://127.0.0.1:18620");
const QString kModel = QStringLiteral("VarnokProWUS");

class WebPageDeviceTest : public PluginServerTest
{
protected:
    void SetUp() override
    {
        PluginServerTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
            GTEST_SKIP() << "Node.js is not installed";
        qputenv("NODE_PATH", "/usr/share/nodejs");
        server->setHostedPageOrigins({kOrigin});
        KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(modelKey()).value_or(KXSimulatedDeviceModel());
        model.modelKey = modelKey();
        model.serialNumber = QStringLiteral("KB0001");
        simulated = KXSimulatedDeviceHub::instance().attach(model);
        view = std::make_unique<KXDeviceDisplayWidget>(modelKey(), model.serialNumber);
        view->openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
        ASSERT_TRUE(ControllerTest::deviceOf(view->currentController()) && ControllerTest::deviceOf(view->currentController())->isHidDeviceOpen());
        bindings = std::make_unique<PluginWebPageBindings>(
            server, [this] { return QList<KXDeviceDisplayWidget *>{view.get()}; }, [] { return QPointer<DeviceController>(); });
    }

    void TearDown() override
    {
        if (page.state() != QProcess::NotRunning) {
            page.kill();
            page.waitForFinished();
        }
        bindings.reset();
        view.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        PluginServerTest::TearDown();
    }

    virtual QString modelKey() const { return kModel; }

    void openPage(const QString &origin)
    {
        page.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&page, &QProcess::readyRead, [this] {
            while (page.canReadLine())
                lines << QString::fromUtf8(page.readLine()).trimmed();
        });
        page.start(QStringLiteral("node"), {TestEnvironment::fixturePath(QStringLiteral("trevix/pluginserver/fixtures/keyboardpage.js")),
                                            QString::number(server->getServerPort()), origin, modelKey(),
                                            QStringLiteral("KB0001")});
        ASSERT_TRUE(page.waitForStarted(10000));
    }

    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<KXDeviceDisplayWidget> view;
    std::unique_ptr<PluginWebPageBindings> bindings;
    QProcess page;
    QStringList lines;
};

class TolvaneWebPageTest : public WebPageDeviceTest
{
protected:
    QString modelKey() const override { return QStringLiteral("Tolvane"); }
};
} // namespace

TEST_F(WebPageDeviceTest, ThePageWritesItsDeviceAndHearsTheReportsItRegistered)
{
    const QByteArray command("CRT\0\0LED\xff\0", 10);
    openPage(kOrigin);
    ASSERT_TRUE(waitUntil([&] { return simulated->hasReceived(command); }, 20000)) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral(R"({"event":"keyBoardDeviceConnect","pid":-1,"vid":-1})")));
    ASSERT_TRUE(bindings->getDisplayWebsocket(view.get()));
    ASSERT_TRUE(waitUntil([&] { return bindings->webRequiredCommands(view.get()) == QList<QByteArray>{"DEVCFG"}; }));

    const QByteArray report = QByteArray("DEVCFG {\"led_info\":{\"brightness\":3}}\0\xfe", 38);
    simulated->injectReport(QByteArray("OTHER report"));
    simulated->injectReport(report);
    const QString expected = QStringLiteral(R"({"command":"%1","event":"onDeviceSendToWeb"})").arg(QString::fromLatin1(report.toBase64()));
    ASSERT_TRUE(waitUntil([&] { return lines.contains(expected); })) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("onDeviceSendToWeb")).size(), 1) << "reports it did not ask for stay";
}

// A reply longer than one report: the keyboard answers the page's command with a size header
// and the reports it announces, which reach the page whatever they hold; the report after
// them is judged afresh. Replies beginning "rc:" reach it unregistered.
TEST_F(WebPageDeviceTest, ThePageHearsAReplyThatSpansSeveralReports)
{
    constexpr int kLength = 64;
    const auto padded = [](QByteArray bytes) { return bytes + QByteArray(kLength - bytes.size(), '\0'); };
    // 150 bytes announced in 64-byte reports: the header and three more.
    const QByteArray header = padded(QByteArray("{\n\t\"size\":\t150,\n\t\"event\":\"layout\"\n}"));
    const QList<QByteArray> following{padded("first part of the reply"), padded("KEY 12 in the middle"),
                                      padded("the last part")};
    const QByteArray after = padded("a report after the reply");
    const QByteArray status = padded("rc:ok");
    // The keyboard answers the command the page writes once it is bound.
    const QByteArray command("CRT\0\0LED\xff\0", 10);
    simulated->setReply(DeviceProtocol::tagOf(command), QList<QByteArray>{header} + following + QList<QByteArray>{after, status});

    openPage(kOrigin);
    const auto heard = [&](const QByteArray &report) {
        return lines.contains(
            QStringLiteral(R"({"command":"%1","event":"onDeviceSendToWeb"})").arg(QString::fromLatin1(report.toBase64())));
    };
    ASSERT_TRUE(waitUntil([&] { return heard(status); }, 20000)) << lines.join('\n').toStdString();
    EXPECT_TRUE(heard(header));
    for (const QByteArray &report : following)
        EXPECT_TRUE(heard(report)) << report.constData();
    EXPECT_FALSE(heard(after)) << "the reply had ended";
}

TEST_F(WebPageDeviceTest, ASocketThatIsNotTrevixsPageNeitherBindsNorWrites)
{
    QSignalSpy logged(server, &KXPluginServer::sigPrintLog);
    openPage(QString());
    ASSERT_TRUE(waitUntil([&] { return page.state() == QProcess::Running; }));
    // The page hears nothing, so it never writes; a plain client writes directly as well.
    TestClient anonymous;
    ASSERT_TRUE(anonymous.connectTo(server->getServerPort()));
    anonymous.send({{QStringLiteral("event"), QStringLiteral("webConnectDevice")},
                    {QStringLiteral("payload"), QJsonObject{{QStringLiteral("deviceUUID"), kModel},
                                                            {QStringLiteral("serialNumber"), QStringLiteral("KB0001")}}}});
    anonymous.send({{QStringLiteral("event"), QStringLiteral("webSendToDevice")},
                    {QStringLiteral("payload"), QJsonObject{{QStringLiteral("command"), QStringLiteral("Q1JUAABMRUQ=")}}}});
    anonymous.send({{QStringLiteral("event"), QStringLiteral("logMessage")}});
    ASSERT_TRUE(waitUntil([&] { return logged.size() == 1; }));
    EXPECT_FALSE(bindings->getDisplayWebsocket(view.get()));
    EXPECT_FALSE(simulated->hasReceived(QByteArray("CRT\0\0LED", 8)));
    EXPECT_TRUE(anonymous.frames.isEmpty());
}

// The keyboard's light colours ("RGBS") come from its page only while the page is shown;
// other commands pass either way.
TEST_F(WebPageDeviceTest, LightColoursOfAHiddenKeyboardPageAreDropped)
{
    QWebSocket socket;
    bindings->onWebConnectDevice(&socket, kModel, QStringLiteral("KB0001"));
    ASSERT_EQ(bindings->viewOfWebsocket(&socket), view.get());
    QWidget page;
    view->setKeyboardWebWidget(&page);
    const QByteArray colours("CRT\0\0RGBS\x01\x02", 11);
    const QByteArray led("CRT\0\0LED\xff\0", 10);
    const auto send = [&](const QByteArray &bytes) {
        bindings->onWebSendToDevice(QString(), QString(), {{QStringLiteral("command"), QString::fromLatin1(bytes.toBase64())}},
                                    &socket);
    };
    page.hide();
    send(colours);
    send(led);
    ASSERT_TRUE(waitUntil([&] { return simulated->hasReceived(led); }));
    EXPECT_FALSE(simulated->hasReceived(colours));
    page.show();
    send(colours);
    EXPECT_TRUE(waitUntil([&] { return simulated->hasReceived(colours); }));
    view->setKeyboardWebWidget(nullptr);
}

TEST(PluginWebPageBindings, CommandsAreBoundedUniqueAndOnlyForBoundPages)
{
    PluginWebPageBindings bindings(nullptr, [] { return QList<KXDeviceDisplayWidget *>(); }, [] { return QPointer<DeviceController>(); });
    QWebSocket socket;
    bindings.onRegisterWebRequiredCommand(QStringLiteral("AAEC"), &socket);
    bindings.onWebSendToDevice(QString(), QString(), {{QStringLiteral("command"), QStringLiteral("AAEC")}}, &socket);
    EXPECT_FALSE(bindings.viewOfWebsocket(&socket));

    KXDeviceDisplayWidget view(kModel, QStringLiteral("SN"));
    PluginWebPageBindings bound(nullptr, [&] { return QList<KXDeviceDisplayWidget *>{&view}; }, [] { return QPointer<DeviceController>(); });
    bound.onWebConnectDevice(&socket, kModel, QStringLiteral("SN"));
    ASSERT_EQ(bound.viewOfWebsocket(&socket), &view);
    bound.onRegisterWebRequiredCommand(QString(), &socket);
    for (int i = 0; i < 70; ++i)
        bound.onRegisterWebRequiredCommand(QString::fromLatin1(QByteArray::number(i % 66).toBase64()), &socket);
    EXPECT_EQ(bound.webRequiredCommands(&view).size(), PluginWebPageBindings::kMaxRequiredCommands);
    EXPECT_TRUE(bound.isSendWeb(&view, "12 and more"));
    EXPECT_FALSE(bound.isSendWeb(&view, "x"));

    // Binding to a view of another serial number leaves the first.
    KXDeviceDisplayWidget second(kModel, QStringLiteral("SN2"));
    PluginWebPageBindings two(nullptr, [&] { return QList<KXDeviceDisplayWidget *>{&view, &second}; },
                              [] { return QPointer<DeviceController>(); });
    two.onWebConnectDevice(&socket, kModel, QStringLiteral("SN"));
    two.onWebConnectDevice(&socket, kModel, QStringLiteral("SN2"));
    EXPECT_FALSE(two.getDisplayWebsocket(&view));
    EXPECT_EQ(two.getDisplayWebsocket(&second), &socket);
    two.onWebConnectDevice(&socket, kModel, QStringLiteral("NONE"));
    EXPECT_EQ(two.viewOfWebsocket(&socket), &second);
}

// The keyboard's page is told first, then the device: the page shows what the keyboard
// is about to show.
TEST_F(TolvaneWebPageTest, AKeyboardSceneTellsThePageBoundToItsViewFirstThenTheDevice)
{
    openPage(kOrigin);
    ASSERT_TRUE(waitUntil([&] { return bindings->getDisplayWebsocket(view.get()); }, 20000)) << lines.join('\n').toStdString();
    // The device command packets as the program installs them; each step noted as it goes.
    DeviceCommand::installDeviceViewServices();
    DeviceViewServices &services = DeviceViewServices::instance();
    const auto toPage = services.changeKeyboardWebPage;
    const auto toDevice = services.sendTolvaneChangePage;
    ASSERT_TRUE(toPage) << "the page bindings tell the page";
    QStringList steps;
    services.changeKeyboardWebPage = [&](KXDeviceDisplayWidget *shown, int number) {
        steps << QStringLiteral("page %1").arg(number);
        toPage(shown, number);
    };
    services.sendTolvaneChangePage = [&](DeviceController *device, int number) {
        steps << QStringLiteral("device %1").arg(number);
        toDevice(device, number);
    };
    const auto restore = qScopeGuard([&] {
        services.changeKeyboardWebPage = toPage;
        services.sendTolvaneChangePage = toDevice;
    });

    KXProfileManager::release();
    QJsonObject manifest = SceneTest::basicManifest();
    manifest.insert(QStringLiteral("IsKeyBoard"), true);
    manifest.insert(QStringLiteral("NameTag"), QStringLiteral("Mini Game"));
    const QString name = SceneTest::sceneName(1);
    const QString folder = QDir::toNativeSeparators(SceneTest::makeMainScene(name, manifest));
    ASSERT_FALSE(KXProfileManager::instance()->loadProfile(name).manifest.isEmpty());
    ProfileInformation scene;
    scene.folderName = name;
    scene.folderPath = folder;
    simulated->clearRequests();
    view->updateVarnokproWebMode(scene);

    const QString changed = QStringLiteral(R"({"event":"changeWebPage","page":2})");
    ASSERT_TRUE(waitUntil([&] { return lines.contains(changed); })) << lines.join('\n').toStdString();
    EXPECT_EQ(steps, (QStringList{QStringLiteral("page 2"), QStringLiteral("device 2")}));
    EXPECT_TRUE(waitUntil([&] { return simulated->hasReceived(DeviceProtocol::tolvaneLayer(2)); }));
    KXProfileManager::release();
}
