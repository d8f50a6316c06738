// HTML plug-ins in real hidden pages (Qt WebEngine): registration, byte-exact registration
// information, sleep and wake with a new id, a killed page's return, the rate of a hidden
// page's timers.
#include <QEventLoop>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QWebEnginePage>
#include <unistd.h>

#include "pluginservertestsupport.h"
#include "../fakecanvas.h"
#include "logcapture.h"
#include "pluginmanager/qtcefviewwidget.h"
#include "pluginserver/kxpluginregistrationhandler.h"

namespace {

// Runs before main, so the browser sees it when it starts.
const bool g_browserPrepared = [] {
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking");
    return true;
}();

// The value of a script in the page, waiting for the answer.
QVariant evaluate(QWidget *view, const QString &script)
{
    auto *page = qobject_cast<QtCefViewWidget *>(view);
    QVariant result;
    bool answered = false;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        answered = true;
    });
    waitUntil([&] { return answered; }, 10000);
    return result;
}

} // namespace

class PluginPageTest : public PluginServerTest
{
protected:
    void SetUp() override
    {
        PluginServerTest::SetUp();
        QObject::connect(server, &KXPluginServer::sigPrintLog, [this](const QString &line) { reports << line; });
        QObject::connect(server, &KXPluginServer::sigRegisterPlugin, [this](const QString &id) { registered << id; });
        // "#" and "%" in a folder name are part of the path, not of the address.
        folder = Utilities::getTrevixPluginsPath() + "/com.example.pa#ge%41.doVideva";
        ASSERT_TRUE(copyFolderFiles(TestEnvironment::fixturePath("trevix/pluginserver/pages/fixtures/com.example.page.doVideva"), folder));
    }

    QStringList reportsOf(const QString &tag) const
    {
        QStringList found;
        for (const QString &line : reports) {
            if (line.startsWith(tag + " "))
                found << line.mid(tag.size() + 1);
        }
        return found;
    }

    QString folder;
    QStringList reports;
    QStringList registered;
};

TEST_F(PluginPageTest, PageRegistersAndSleepsAndWakesUnderANewId)
{
    const QString awkward = QStringLiteral("Bob's \"Deck\" \\ Pro");
    manager->setPluginDeviceList(QList<QPair<QString, QString>>{{awkward, "SN-1"}});
    const auto loaded = manager->loadPlugin(folder);
    const QString id = manager->getAllRegisterUUID().value(0);
    const PluginCode record = manager->getPluginCode(id);
    ASSERT_TRUE(record.webView);
    EXPECT_FALSE(record.webView->isVisible());
    EXPECT_EQ(record.codePath, QDir::toNativeSeparators(folder + "/index.html"));
    ASSERT_TRUE(waitUntil([&] { return registered.size() == 1 && reportsOf("info").size() == 1; }, 30000));
    EXPECT_EQ(registered.first(), id);
    EXPECT_EQ(reportsOf("uuid"), QStringList{id});

    // The page got exactly the text a process gets, and the name in it byte for byte.
    const QString info = reportsOf("info").first();
    EXPECT_EQ(info, manager->registrationInfoText(loaded.first, loaded.second));
    EXPECT_EQ(QJsonDocument::fromJson(info.toUtf8()).object().value("devices").toArray().at(0).toObject().value("name").toString(),
              awkward);
    // Called in the main frame, once for the one load; the page's own frame never.
    EXPECT_EQ(evaluate(record.webView, "window.connectCalls").toInt(), 1);
    EXPECT_EQ(evaluate(record.webView, "String(window.frameCalls)").toString(), "undefined");

    // Sleep: the socket closes, the page and its record stay.
    server->setIsSleeping(true);
    manager->closeJsPlugins();
    ASSERT_TRUE(waitUntil([&] { return manager->getPluginCode(id).webSocket.isNull(); }));
    EXPECT_TRUE(manager->getAllPluginCode().contains(id));
    ASSERT_TRUE(waitUntil([&] { return !evaluate(record.webView, "window.lastClose").toString().isEmpty(); }));
    EXPECT_EQ(evaluate(record.webView, "window.lastClose").toString(), "1000 The computer goes to sleep");

    // Wake: a new page under a new id, told that the computer woke up; the count stays.
    server->setIsSleeping(false);
    const QPointer<QWidget> oldPage = record.webView;
    manager->reloadJSPlugins(true);
    ASSERT_TRUE(waitUntil([&] { return registered.size() == 2; }, 30000));
    const QString woken = registered.at(1);
    EXPECT_NE(woken, id);
    EXPECT_TRUE(oldPage.isNull());
    EXPECT_FALSE(manager->getAllPluginCode().contains(id));
    EXPECT_EQ(manager->getPluginCode(woken).restartCount, 0);
    ASSERT_TRUE(waitUntil([&] { return reportsOf("event").contains("systemDidWakeUp"); }, 10000));
    EXPECT_FALSE(manager->getPluginCode(woken).isWakeUp);
}

// The page's own connect function is the one called: of the global functions named
// "connect...Socket" other than connectBelmoraKXSocket (which only a non-empty "APIVersion"
// string selects), the first that declares the four values, else the first of them; a helper
// of the page named like one (connectObsWebSocket(url)) is passed over. A page without such a
// function gets no call and no error. The log names the function, or says there is none.
TEST_F(PluginPageTest, ThePagesOwnConnectFunctionIsCalled)
{
    // "Name:parameters" makes connect<Name>Socket(parameters), which records its calls.
    const QString recorder = "function connect%1Socket(%2) { window.calls.push(['%1'].concat(Array.from(arguments))); }\n";
    struct Case
    {
        const char *name;
        QJsonValue apiVersion;
        QStringList functions;
        QString called;
        QString logged; // the log's line about the connect function; empty: none
    };
    const Case cases[] = {
        {"own function", QJsonValue::Undefined, {"Test:"}, "Test", "connects through connectTestSocket"},
        {"api version", "2", {"Test:", "BelmoraKX:"}, "BelmoraKX", ""},
        {"no connect function", QJsonValue::Undefined, {}, "", "has no connect function: it does not connect"},
        {"also the other one", QJsonValue::Undefined, {"BelmoraKX:", "Library:"}, "Library", "connects through connectLibrarySocket"},
        {"a helper before the library's function", QJsonValue::Undefined,
         {"ObsWeb:url", "Library:port,uuid,registerEvent,info"}, "Library", "connects through connectLibrarySocket"},
        {"none takes four: the first", QJsonValue::Undefined, {"ObsWeb:url", "Other:a,b"}, "ObsWeb",
         "connects through connectObsWebSocket"},
    };
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folderName = QStringLiteral("com.example.connect%1.doVideva").arg(++index);
        const QString pluginFolder = Utilities::getTrevixPluginsPath() + QLatin1Char('/') + folderName;
        QJsonObject manifest{{"Name", "Connect"}, {"UUID", "com.example.connect"}, {"CodePath", "index.html"}};
        if (!c.apiVersion.isUndefined())
            manifest.insert("APIVersion", c.apiVersion);
        TestEnvironment::writeFile(pluginFolder + "/manifest.json", QJsonDocument(manifest).toJson());
        QString functions;
        for (const QString &function : c.functions)
            functions += recorder.arg(function.section(':', 0, 0), function.section(':', 1));
        TestEnvironment::writeFile(pluginFolder + "/index.html",
                                   "<!DOCTYPE html><html><body><script>window.calls = [];\n"
                                   "function reconnectSocket() { window.calls.push(['re']); }\n"
                                   "var connectValueSocket = 1;\n" + functions.toUtf8() + "</script></body></html>");
        LogCapture log;
        const auto loaded = manager->loadPlugin(pluginFolder);
        const PluginCode record = manager->getPluginCode(QString(), pluginFolder);
        ASSERT_TRUE(record.webView);
        bool finished = false;
        QObject::connect(qobject_cast<QtCefViewWidget *>(record.webView.data()), &QtCefViewWidget::sigLoadingChanged,
                         [&](const WebLoading &loading) { finished = finished || loading.status == WebLoading::Succeeded; });
        ASSERT_TRUE(waitUntil([&] { return finished; }, 30000));
        // Scripts run in the order they are asked for: the connect script has run by now.
        const QJsonArray calls = QJsonDocument::fromJson(evaluate(record.webView, "JSON.stringify(window.calls)").toString().toUtf8()).array();
        if (c.called.isEmpty()) {
            EXPECT_TRUE(calls.isEmpty()) << QJsonDocument(calls).toJson().toStdString();
        } else {
            ASSERT_EQ(calls.size(), 1) << QJsonDocument(calls).toJson().toStdString();
            EXPECT_EQ(calls.at(0).toArray(),
                      (QJsonArray{c.called, QString::number(server->getServerPort()), record.pluginUUID, "registerPlugin",
                                  manager->registrationInfoText(loaded.first, loaded.second)}));
        }
        const QStringList logged = LogCapture::linesWith("The page of " + folderName + " ");
        if (c.logged.isEmpty())
            EXPECT_TRUE(logged.isEmpty()) << logged.join('\n').toStdString();
        else
            EXPECT_EQ(logged, QStringList{"The page of " + folderName + " " + c.logged});
        EXPECT_TRUE(LogCapture::linesWith("Uncaught").isEmpty()) << LogCapture::linesWith("Uncaught").join('\n').toStdString();
    }
}

TEST_F(PluginPageTest, PageWhoseSocketIsLostReturnsWithANewId)
{
    manager->loadPlugin(folder);
    const QString id = manager->getAllRegisterUUID().value(0);
    ASSERT_TRUE(waitUntil([&] { return registered.size() == 1; }, 30000));
    const PluginCode record = manager->getPluginCode(id);
    ASSERT_TRUE(record.webSocket);
    record.webSocket->abort();
    ASSERT_TRUE(waitUntil([&] { return registered.size() == 2; }, 30000));
    EXPECT_NE(registered.at(1), id);
    EXPECT_EQ(manager->getPluginCode(registered.at(1)).restartCount, 1);
    EXPECT_EQ(manager->getAllPluginCode().size(), 1);
}

TEST_F(PluginPageTest, PageAndNodePluginsOfThePluginsFolderStartRegisterAndReturnWhenKilled)
{
    if (QStandardPaths::findExecutable("node").isEmpty())
        GTEST_SKIP() << "Node.js is not installed";
    qputenv("NODE_PATH", "/usr/share/nodejs");
    ASSERT_TRUE(copyFolderFiles(TestEnvironment::fixturePath("trevix/pluginmanager/fixtures/com.example.reporter.doVideva"),
                           Utilities::getTrevixPluginsPath() + "/com.example.reporter.doVideva"));
    // One device view with a key of each plug-in: both are told their key appears.
    FakeCanvas canvas;
    FakeView view("Tazmer", "SIM-0001");
    FakeKey pageKey("com.example.page.key", "ctx-page", "Tazmer", "SIM-0001", 0, 0);
    FakeKey nodeKey("com.example.reporter.key", "ctx-node", "Tazmer", "SIM-0001", 1, 0);
    view.keys = {&pageKey, &nodeKey};
    canvas.views = {&view};
    KXPluginRegistrationHandler handler(server, &canvas);
    handler.connectToServer();

    EXPECT_EQ(manager->getThirdPartyPluginsData().size(), 2); // the scan starts both
    ASSERT_TRUE(waitUntil([&] { return registered.size() == 2 && reportsOf("event").count("willAppear") == 2; }, 30000));

    const PluginCode node = manager->getPluginCode(QString(), Utilities::getTrevixPluginsPath() + "/com.example.reporter.doVideva");
    ASSERT_TRUE(node.process);
    node.process->kill();
    ASSERT_TRUE(waitUntil([&] { return registered.size() == 3; }, 30000));
    EXPECT_NE(registered.at(2), node.pluginUUID);
    EXPECT_EQ(manager->getPluginCode(registered.at(2)).pluginName, "com.example.reporter.doVideva");
    ASSERT_TRUE(waitUntil([&] { return reportsOf("event").count("willAppear") == 3; }, 10000));
    EXPECT_EQ(manager->getAllPluginCode().size(), 2);
}

TEST_F(PluginPageTest, AHiddenPagesIntervalKeepsTheRateItAsksFor)
{
    const QString ticker = Utilities::getTrevixPluginsPath() + "/com.example.ticker.doVideva";
    ASSERT_TRUE(copyFolderFiles(TestEnvironment::fixturePath("trevix/pluginserver/pages/fixtures/com.example.ticker.doVideva"), ticker));
    manager->loadPlugin(ticker);
    const PluginCode record = manager->getPluginCode(QString(), QDir::toNativeSeparators(ticker));
    ASSERT_TRUE(record.webView);
    // Five seconds of the page's own clock: fifty ticks of its 100 ms interval; a page the
    // browser slows as a background page gets five.
    ASSERT_TRUE(waitUntil([&] { return !reportsOf("ticks").isEmpty(); }, 60000)) << "the page reported no count";
    EXPECT_FALSE(record.webView->isVisible());
    EXPECT_GE(reportsOf("ticks").first().toInt(), 25) << "a 100 ms interval over five seconds";
}
