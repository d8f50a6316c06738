// The keyboard's own page in the embedded browser, on a simulated keyboard: its script binds
// itself to the keyboard through the plug-in server, hears the connection, the language, the
// device's reports and page turns; the same page as a local file and plain clients that send
// the same commands bind nothing and hear nothing.
#include "devicecontrollertestsupport.h"
#include "pluginservertestsupport.h"
#include "scenetestsupport.h"

#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "model/profiledata.h"
#include "pluginmanager/hostedpages.h"
#include "pluginmanager/qtcefviewwidget.h"
#include "pluginserver/pluginwebpagebindings.h"
#include "scenes/kxprofilemanager.h"
#include "screendevices/varnokpro/varnokprowebwidget.h"
#include "webengine/cefhealthwatcher.h"
#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"
#include "logcapture.h"
#include "qstringprinter.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QUrlQuery>

#include <optional>

#include <unistd.h>

namespace {

// Runs before main, so the browser sees it when it starts.
const bool g_browserPrepared = [] {
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
    return true;
}();

const QString kSerial = QStringLiteral("KB0001");

// A keyboard page as the keyboard's own would be: it connects to the plug-in server, binds
// itself to the device its address names, asks for the reports that begin with "DEVCFG",
// writes the device and keeps every frame it hears.
const char kPage[] = R"(<html><head><title>keyboard</title></head><body><script>
var query = new URLSearchParams(location.search);
window.heard = [];
window.opened = false;
var socket = new WebSocket("ws://127.0.0.1:%1");
function send(frame) { socket.send(JSON.stringify(frame)); }
socket.onopen = function () {
    window.opened = true;
    send({event: "webConnectDevice",
          payload: {deviceUUID: query.get("deviceUUID"), serialNumber: query.get("serialNumber")}});
    send({event: "registerWebRequiredCommand", command: btoa("DEVCFG")});
    send({event: "webSendToDevice", payload: {command: btoa("CRT\0\0LED\xff\0")}});
};
socket.onmessage = function (message) { window.heard.push(JSON.parse(message.data)); };
</script></body></html>)";

// The value of a script in a page, waiting for the answer.
QVariant evaluate(QtCefViewWidget *view, const QString &script)
{
    QVariant result;
    bool answered = false;
    view->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        answered = true;
    });
    TestEnvironment::processEventsUntil([&] { return answered; }, 10000);
    return result;
}

// The frames a page has heard, in order, each as compact JSON.
QStringList heardBy(QtCefViewWidget *view)
{
    QStringList frames;
    const QJsonArray heard =
        QJsonDocument::fromJson(evaluate(view, QStringLiteral("JSON.stringify(window.heard)")).toString().toUtf8()).array();
    for (const QJsonValue &frame : heard)
        frames << QString::fromUtf8(QJsonDocument(frame.toObject()).toJson(QJsonDocument::Compact));
    return frames;
}

QStringList eventsOf(const QStringList &frames)
{
    QStringList events;
    for (const QString &frame : frames)
        events << QJsonDocument::fromJson(frame.toUtf8()).object().value(QStringLiteral("event")).toString();
    return events;
}

class KeyboardPageChannel : public PluginServerTest
{
protected:
    void SetUp() override
    {
        PluginServerTest::SetUp();
        // The keyboard's page in its page folder, pointed at this test's server.
        VarnokproWebWidget::setUpdateInformationAddress(QStringLiteral("none"));
        TestEnvironment::writeFile(VarnokproWebWidget::pageFolder() + QStringLiteral("/index.html"),
                                   QString::fromLatin1(kPage).arg(server->getServerPort()).toUtf8());
        TestEnvironment::writeFile(VarnokproWebWidget::pageFolder() + QStringLiteral("/version.json"),
                                   QJsonDocument(QJsonObject{{"version", "1.0.0"}}).toJson());
    }

    void TearDown() override
    {
        bindings.reset();
        view.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        VarnokproWebWidget::setUpdateInformationAddress(QString());
        KXProfileManager::release();
        PluginServerTest::TearDown();
    }

    // The view of a simulated keyboard of the model, open, with the page bindings the
    // window's canvas makes.
    void openKeyboard(const QString &modelKey)
    {
        KXSimulatedDeviceModel model =
            SimulatedDeviceStartup::descriptionForModel(modelKey).value_or(KXSimulatedDeviceModel());
        model.modelKey = modelKey;
        model.serialNumber = kSerial;
        simulated = KXSimulatedDeviceHub::instance().attach(model);
        // The keyboard's page as the program makes it (a test before may have cleared it).
        DeviceViewServices::instance().createKeyboardWebWidget = &VarnokproWebWidget::createForView;
        view = std::make_unique<KXDeviceDisplayWidget>(modelKey, kSerial);
        view->initWidget(modelKey, 3);
        view->openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
        ASSERT_TRUE(ControllerTest::deviceOf(view->currentController())
                    && ControllerTest::deviceOf(view->currentController())->isHidDeviceOpen());
        bindings = std::make_unique<PluginWebPageBindings>(
            server, [this] { return QList<KXDeviceDisplayWidget *>{view.get()}; },
            [] { return QPointer<DeviceController>(); });
        view->resize(1000, 600);
        view->show();
    }

    // The page's browser, once the page has loaded it of itself.
    QtCefViewWidget *browserOf(VarnokproWebWidget *page)
    {
        EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return page->webView() != nullptr; },
                                                        VarnokproWebWidget::kFirstLoadMs + 20000));
        return page->webView();
    }

    // What a page that did not get through shows: its address and whether it connected.
    static QString pageState(QtCefViewWidget *browser)
    {
        return evaluate(browser, QStringLiteral("location.href + ' connected: ' + window.opened")).toString();
    }

    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<KXDeviceDisplayWidget> view;
    std::unique_ptr<PluginWebPageBindings> bindings;
};

} // namespace

// The page the keyboard's view shows binds to its keyboard, writes it and hears the reports
// it asked for; a local-file copy of the same page and plain clients, sending the same
// commands, bind nothing, write nothing and hear nothing.
TEST_F(KeyboardPageChannel, OnlyThePageTheProgramShowsBindsToTheKeyboard)
{
    openKeyboard(QStringLiteral("VarnokProWUS"));
    auto *page = qobject_cast<VarnokproWebWidget *>(view->keyboardWebWidget());
    ASSERT_NE(page, nullptr) << "the keyboard's view makes its page";

    // First the senders that must be refused, which send the same commands.
    const QJsonObject connect{{"event", "webConnectDevice"},
                              {"payload", QJsonObject{{"deviceUUID", "VarnokProWUS"}, {"serialNumber", kSerial}}}};
    const QJsonObject registerReports{{"event", "registerWebRequiredCommand"},
                                      {"command", QString::fromLatin1(QByteArray("DEVCFG").toBase64())}};
    const QJsonObject write{{"event", "webSendToDevice"},
                            {"payload", QJsonObject{{"command", QString::fromLatin1(QByteArray("CRT\0\0LED\x01\x02", 10).toBase64())}}}};
    struct Refused
    {
        const char *name;
        QString origin;
    };
    const Refused clients[] = {
        {"a plug-in process (no Origin)", QString()},
        {"a local file page", QStringLiteral("file://")},
        {"an opaque page", QStringLiteral("null")},
        {"a page of this scheme with another host", QStringLiteral("trevix-page://elsewhere")},
    };
    std::vector<std::unique_ptr<TestClient>> plain;
    for (const Refused &client : clients) {
        plain.push_back(std::make_unique<TestClient>());
        if (!plain.back()->connectTo(server->getServerPort(), client.origin))
            continue; // refused at the door
        for (const QJsonObject &frame : {connect, registerReports, write})
            plain.back()->send(frame);
    }
    // The same page as a local file, with the same address query: it connects and sends.
    QCefSetting settings;
    QtCefViewWidget filePage(QString(), &settings);
    QUrl fileAddress = QUrl::fromLocalFile(VarnokproWebWidget::pageFolder() + QStringLiteral("/index.html"));
    fileAddress.setQuery(page->pageAddress().query());
    filePage.resize(400, 300);
    filePage.show();
    filePage.setUrl(fileAddress);
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return evaluate(&filePage, QStringLiteral("window.opened")).toBool(); }, 30000))
        << "the local file page connects";
    EXPECT_FALSE(bindings->getDisplayWebsocket(view.get()));

    // The keyboard's page, loaded by its view.
    QtCefViewWidget *browser = browserOf(page);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->url().scheme(), QStringLiteral("trevix-page"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return heardBy(browser).size() >= 2; }, 30000))
        << pageState(browser).toStdString();
    const QStringList first = heardBy(browser);
    EXPECT_EQ(first.at(0), QStringLiteral(R"({"event":"keyBoardDeviceConnect","pid":-1,"vid":-1})"));
    EXPECT_EQ(eventsOf(first).at(1), QStringLiteral("updateLanguage"));
    EXPECT_FALSE(QJsonDocument::fromJson(first.at(1).toUtf8()).object().value("language").toString().isEmpty());
    ASSERT_TRUE(bindings->getDisplayWebsocket(view.get()));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return simulated->hasReceived(QByteArray("CRT\0\0LED\xff\0", 10)); }, 10000))
        << "the page writes its keyboard";
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [&] { return bindings->webRequiredCommands(view.get()) == QList<QByteArray>{"DEVCFG"}; }, 10000));

    // Bytes of every value the keyboard reports reach the page intact.
    const QByteArray report = QByteArray("DEVCFG {\"led\":3}\0\xfe\x80", 20);
    simulated->injectReport(report);
    const QString expected =
        QStringLiteral(R"({"command":"%1","event":"onDeviceSendToWeb"})").arg(QString::fromLatin1(report.toBase64()));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return heardBy(browser).contains(expected); }, 10000))
        << heardBy(browser).join('\n').toStdString();

    // Nothing reached the others, and nothing of theirs the keyboard.
    EXPECT_FALSE(simulated->hasReceived(QByteArray("CRT\0\0LED\x01\x02", 10)));
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_TRUE(plain[i]->frames.isEmpty()) << clients[i].name << ": " << plain[i]->frames.join('\n').toStdString();
    EXPECT_TRUE(heardBy(&filePage).isEmpty()) << heardBy(&filePage).join('\n').toStdString();
}

// The page is told the language the interface is in, whatever index is stored (here
// Chinese, which the interface did not take), and the log names the page without the host
// that keeps other pages out.
TEST_F(KeyboardPageChannel, ThePageHearsTheInterfacesLanguageAndTheLogKeepsItsHostOut)
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    Utilities::saveLanguage(Utilities::getSimplifiedChineseCode(edition));
    ASSERT_EQ(LanguageUtilities::instance()->getLanguageString(), QStringLiteral("en"));
    const auto restoreLanguage = qScopeGuard([] { Utilities::saveLanguage(-1); });
    CefHealthWatcher::Options options;
    options.startTimers = false;
    CefHealthWatcher watcher(options, nullptr);
    const LogCapture log;

    openKeyboard(QStringLiteral("VarnokProWUS"));
    auto *page = qobject_cast<VarnokproWebWidget *>(view->keyboardWebWidget());
    ASSERT_NE(page, nullptr);
    QtCefViewWidget *browser = browserOf(page);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return heardBy(browser).size() >= 2; }, 30000))
        << pageState(browser).toStdString();
    EXPECT_EQ(heardBy(browser).at(1), QStringLiteral(R"({"event":"updateLanguage","language":"en"})"));

    watcher.pollTargets();
    const QStringList attached = LogCapture::linesWith(QStringLiteral("[CefHealthWatcher] attach")).filter(QStringLiteral("keyboardWeb"));
    ASSERT_FALSE(attached.isEmpty()) << LogCapture::linesWith(QStringLiteral("[CefHealthWatcher]")).join('\n').toStdString();
    for (const QString &line : attached) {
        EXPECT_FALSE(line.contains(HostedPages::host())) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("\"trevix-page:/keyboardWeb/"))) << line.toStdString();
    }
}

// A Tolvane keyboard scene turns the page bound to the keyboard's view to the scene's page.
TEST_F(KeyboardPageChannel, AKeyboardSceneTurnsThePageBoundToItsKeyboard)
{
    openKeyboard(QStringLiteral("Tolvane"));
    VarnokproWebWidget page(QStringLiteral("Tolvane"), kSerial, view.get());
    view->setKeyboardWebWidget(&page);
    page.show();
    QtCefViewWidget *browser = browserOf(&page);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return bindings->getDisplayWebsocket(view.get()); }, 30000))
        << pageState(browser).toStdString();

    struct Scene
    {
        const char *nameTag;
        int page;
    };
    const Scene scenes[] = {{"Mini Game", 2}, {"TimeTheme", 0}, {"Something else", 5}};
    int index = 0;
    for (const Scene &scene : scenes) {
        QJsonObject manifest = SceneTest::basicManifest();
        manifest.insert(QStringLiteral("IsKeyBoard"), true);
        manifest.insert(QStringLiteral("NameTag"), QString::fromLatin1(scene.nameTag));
        const QString name = SceneTest::sceneName(++index);
        const QString folder = QDir::toNativeSeparators(SceneTest::makeMainScene(name, manifest));
        KXProfileManager::release();
        ASSERT_FALSE(KXProfileManager::instance()->loadProfile(name).manifest.isEmpty());
        ProfileInformation information;
        information.folderName = name;
        information.folderPath = folder;
        view->updateVarnokproWebMode(information);
        const QString turned = QStringLiteral(R"({"event":"changeWebPage","page":%1})").arg(scene.page);
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return heardBy(browser).contains(turned); }, 10000))
            << scene.nameTag << ": " << heardBy(browser).join('\n').toStdString();
    }
    EXPECT_EQ(eventsOf(heardBy(browser)).filter(QStringLiteral("changeWebPage")).size(), 3);
    view->setKeyboardWebWidget(nullptr);
}

// The browser gets the files of the keyboard's folder under the program's page address and
// nothing else: not another file of the data folder, not a file a link in the folder points
// to, not the same path under another host.
TEST_F(KeyboardPageChannel, ThePageAddressServesOnlyTheKeyboardsFolder)
{
    const QString data = QDir::cleanPath(Utilities::getAppDataLocation());
    TestEnvironment::writeFile(data + QStringLiteral("/private.json"), "{\"secret\":1}");
    TestEnvironment::writeFile(VarnokproWebWidget::pageFolder() + QStringLiteral("/style.css"), "body { color: red; }");
    ASSERT_TRUE(QFile::link(data + QStringLiteral("/private.json"), VarnokproWebWidget::pageFolder() + QStringLiteral("/linked.json")));
    const QUrl page = HostedPages::addressOf(VarnokproWebWidget::pageFolder() + QStringLiteral("/style.css"));
    ASSERT_EQ(page.scheme(), QStringLiteral("trevix-page"));
    QUrl otherHost = page;
    otherHost.setHost(QStringLiteral("elsewhere"));
    QUrl outside = page;
    outside.setPath(QStringLiteral("/private.json"));

    struct Case
    {
        const char *name;
        QUrl address;
        bool served;
    };
    const Case cases[] = {
        {"a file of the keyboard's folder", page, true},
        {"a file of the data folder outside it", outside, false},
        {"a link in the folder to a file outside it", HostedPages::addressOf(VarnokproWebWidget::pageFolder() + QStringLiteral("/linked.json")), false},
        {"the folder's file under another host", otherHost, false},
        {"a file that is not there", HostedPages::addressOf(VarnokproWebWidget::pageFolder() + QStringLiteral("/none.js")), false},
    };
    for (const Case &entry : cases) {
        QCefSetting settings;
        QtCefViewWidget browser(QString(), &settings);
        browser.setPageAttribute(WebPageAttribute::ErrorPageEnabled, false);
        std::optional<bool> loaded;
        QObject::connect(&browser, &QtCefViewWidget::sigLoadFinished, [&](bool ok) { loaded = ok; });
        browser.resize(300, 200);
        browser.show();
        browser.setUrl(entry.address);
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return loaded.has_value(); }, 30000)) << entry.name;
        EXPECT_EQ(*loaded, entry.served) << entry.name;
        if (entry.served)
            EXPECT_TRUE(evaluate(&browser, QStringLiteral("document.body.textContent")).toString().contains("color: red"))
                << entry.name;
        else
            EXPECT_FALSE(evaluate(&browser, QStringLiteral("document.documentElement.outerHTML")).toString().contains("secret"))
                << entry.name;
    }
}
