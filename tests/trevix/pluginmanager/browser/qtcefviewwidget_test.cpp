#include "browserenvironment.h"
#include "common/utilities.h"
#include "webengine/browsermodule.h"
#include "webengine/cefhealthwatcher.h"
#include "webengine/qtcefdownloadmanager.h"
#include "webengine/webengineview.h"
#include "pluginmanager/qtcefviewwidget.h"
#include "logcapture.h"
#include "testenvironment.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebSocket>

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <csignal>
#include <unistd.h>

namespace {

// The Qt WebEngine page inside a view.
QWebEnginePage *pageOf(const QtCefViewWidget *view) { return WebEngineViewEngine::pageOf(view); }

// Serves files for download; "/slow.zip" holds its second half until released.
class DownloadServer
{
public:
    DownloadServer()
    {
        m_server.Get(R"(/file/(.+))", [](const httplib::Request &req, httplib::Response &res) {
            res.set_header("Content-Disposition", "attachment; filename=\"" + std::string(req.matches[1]) + "\"");
            res.set_content("new content of " + std::string(req.matches[1]), "application/octet-stream");
        });
        m_server.Get("/slow/app.doVideva.zip", [this](const httplib::Request &, httplib::Response &res) {
            res.set_header("Content-Disposition", "attachment; filename=\"app.doVideva.zip\"");
            res.set_chunked_content_provider("application/octet-stream", [this](size_t offset, httplib::DataSink &sink) {
                if (offset == 0) {
                    sink.write("first half ", 11);
                    return true;
                }
                while (!m_release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                sink.write("second half", 11);
                sink.done();
                return true;
            });
        });
        m_server.Get("/page", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><body>downloads</body></html>", "text/html");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~DownloadServer()
    {
        m_release = true;
        m_server.stop();
        m_thread.join();
    }
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path); }
    void release() { m_release = true; }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<bool> m_release{false};
};

class BrowserTest : public ::testing::Test
{
protected:
    std::unique_ptr<QtCefViewWidget> openView(const QString &url)
    {
        auto view = std::make_unique<QtCefViewWidget>(url, nullptr);
        QSignalSpy loaded(view.get(), &QtCefViewWidget::sigLoadFinished);
        view->resize(400, 300);
        view->show();
        EXPECT_TRUE(loaded.wait(20000));
        return view;
    }
    static void run(QtCefViewWidget *view, const QString &script) { view->runJavaScript(script); }
    // What the files in the target's folder other than the target itself hold, in bytes.
    static qint64 bytesBesides(const QString &target)
    {
        qint64 bytes = 0;
        const QFileInfo info(target);
        for (const QFileInfo &file : QDir(info.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden)) {
            if (file.fileName() != info.fileName())
                bytes += file.size();
        }
        return bytes;
    }
    static QString clickDownload(const QString &href)
    {
        return QStringLiteral("var a=document.createElement('a');a.href='%1';document.body.appendChild(a);a.click();").arg(href);
    }
};

TEST_F(BrowserTest, DownloadsGoToTheFolderTheirNameCallsFor)
{
    DownloadServer server;
    auto view = openView(server.url(QStringLiteral("/page")));
    QSignalSpy completed(WebEngineViewEngine::downloadsOf(view.get()), &QtCefDownloadManager::sigItemDownloadComplete);
    const QString data = Utilities::getAppDataLocation();
    struct Case { QString name; QString folder; };
    const QList<Case> cases = {{QStringLiteral("theme.riDuzoziv.zip"), QStringLiteral("profiles")},
                               {QStringLiteral("song.mp3"), QStringLiteral("audio")},
                               {QStringLiteral("other.zip"), QStringLiteral("downloads")}};
    for (int i = 0; i < cases.size(); ++i) {
        const Case &c = cases.at(i);
        run(view.get(), clickDownload(server.url(QStringLiteral("/file/") + c.name)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return completed.size() > i; }, 20000)) << c.name.toStdString();
        const QString target = data + QLatin1Char('/') + c.folder + QLatin1Char('/') + c.name;
        EXPECT_EQ(completed.last().first().toString(), target);
        EXPECT_EQ(TestEnvironment::readFile(target), ("new content of " + c.name).toUtf8());
    }
}

TEST_F(BrowserTest, AnExistingFileIsReplacedOnlyByACompletedDownload)
{
    DownloadServer server;
    const QString target = Utilities::getAppDataLocation() + QStringLiteral("/plugins/app.doVideva.zip");
    TestEnvironment::writeFile(target, "old");
    auto view = openView(server.url(QStringLiteral("/page")));
    QtCefDownloadManager *downloads = WebEngineViewEngine::downloadsOf(view.get());
    QSignalSpy completed(downloads, &QtCefDownloadManager::sigItemDownloadComplete);
    run(view.get(), clickDownload(server.url(QStringLiteral("/slow/app.doVideva.zip"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads->pendingCount() == 1; }, 20000));
    // The first half has arrived and lies in a file beside the target, which is still the old one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bytesBesides(target) >= 11; }, 20000));
    EXPECT_EQ(TestEnvironment::readFile(target), QByteArray("old"));
    server.release();
    ASSERT_TRUE(completed.wait(20000));
    EXPECT_EQ(TestEnvironment::readFile(target), QByteArray("first half second half"));
}

TEST_F(BrowserTest, EarlyLoadRecoveryReloadsOnceUnlessALoadEnds)
{
    auto view = std::make_unique<QtCefViewWidget>(QString(), nullptr);
    QSignalSpy reloads(view.get(), &QtCefViewWidget::sigRecoveryReload);

    // The browser exists from the start; an early report starts the timer and clears the flag.
    view->onLoadStateBeforeBrowserCreated();
    EXPECT_TRUE(view->isReloadTimerActive());
    EXPECT_TRUE(view->isLoadStateChangedBeforeCefBrowserCreated());
    view->onReloadTimeout();
    EXPECT_EQ(reloads.size(), 1);
    EXPECT_FALSE(view->isReloadTimerActive());

    // Early report, then the browser: the timer starts at the browser; a load end stops it.
    view->onLoadEnd();
    view->onLoadStateBeforeBrowserCreated();
    EXPECT_FALSE(view->isReloadTimerActive());
    view->onBrowserCreated();
    EXPECT_TRUE(view->isReloadTimerActive());
    view->onLoadEnd();
    EXPECT_FALSE(view->isReloadTimerActive());

    // A creator that clears the flag before the browser exists prevents the reload.
    view->onLoadStateBeforeBrowserCreated();
    view->setLoadStateChangedBeforeCefBrowserCreated(false);
    view->onBrowserCreated();
    EXPECT_FALSE(view->isReloadTimerActive());
    EXPECT_EQ(reloads.size(), 1);
}

TEST_F(BrowserTest, WindowsAPageOpensTakeTheOpenersTitleOrThePopupTitle)
{
    auto view = openView(QStringLiteral("about:blank"));
    view->setWindowTitle(QStringLiteral("Opener"));
    auto opened = [&](const QString &script) -> QWidget * {
        const QWidgetList existing = QApplication::topLevelWidgets();
        const QSet<QWidget *> before(existing.begin(), existing.end());
        run(view.get(), script);
        QWidget *found = nullptr;
        (void)QTest::qWaitFor([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (!before.contains(w) && w->isVisible())
                    found = w;
            return found != nullptr;
        }, 10000);
        return found;
    };
    QWidget *tab = opened(QStringLiteral("window.open('about:blank')"));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->windowTitle(), QStringLiteral("Opener"));
    EXPECT_TRUE(tab->testAttribute(Qt::WA_DeleteOnClose));
    tab->close();

    view->setProperty("newPopupTitle", QStringLiteral("Sign in"));
    QWidget *popup = opened(QStringLiteral("window.open('about:blank','x','width=200,height=120')"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->windowTitle(), QStringLiteral("Sign in"));
    popup->close();
}

TEST_F(BrowserTest, TheMaskCutsOnlyTheCornerPixels)
{
    QtCefViewWidget view(QString(), nullptr);
    view.resize(100, 60);
    view.updateMask();
    const QRegion mask = view.mask();
    EXPECT_EQ(mask.boundingRect(), QRect(0, 0, 100, 60));
    // Every pixel is kept but for at most the four corner pixels.
    QList<QPoint> cut;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            if (!mask.contains(QPoint(x, y)))
                cut.append(QPoint(x, y));
    const QList<QPoint> corners = {QPoint(0, 0), QPoint(99, 0), QPoint(0, 59), QPoint(99, 59)};
    for (const QPoint &p : cut)
        EXPECT_TRUE(corners.contains(p)) << p.x() << "," << p.y();
    // The mask follows a resize.
    view.show();
    view.resize(50, 40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.mask().boundingRect() == QRect(0, 0, 50, 40); }, 5000));
}

// Without the browser module a view says so in place of its page, and its page calls do
// nothing; with the module back, views get their browser again.
TEST_F(BrowserTest, WithoutTheBrowserModuleAViewShowsAPlainMessage)
{
    WebEngineModule::install(nullptr);
    {
        QtCefViewWidget view(QStringLiteral("about:blank"), nullptr);
        view.load(QUrl(QStringLiteral("about:blank")));
        view.setPageAttribute(WebPageAttribute::JavascriptEnabled, true);
        view.runJavaScript(QStringLiteral("1"), [](const QVariant &) { ADD_FAILURE() << "no page answers"; });
        EXPECT_EQ(view.browserView(), nullptr);
        EXPECT_TRUE(view.url().isEmpty());
        EXPECT_FALSE(view.testPageAttribute(WebPageAttribute::JavascriptEnabled));
        const QLabel *message = view.findChild<QLabel *>(QStringLiteral("webPageUnavailable"));
        ASSERT_NE(message, nullptr);
        EXPECT_TRUE(message->text().contains(QStringLiteral("browser module")));
    }
    WebEngineModule::install(BrowserModule::implementation());
    QtCefViewWidget view(QString(), nullptr);
    EXPECT_NE(WebEngineViewEngine::viewOf(&view), nullptr);
}

// The watchdog against the real browser, with nothing but Qt WebEngine's own reports: a page
// whose timer callback never returns leaves its heartbeat unanswered; after 8 s its renderer
// is ended, the page is named and loaded again, and it answers once more.
class WatchdogTest : public BrowserTest
{
protected:
    void SetUp() override
    {
        options.clock = [this] { return now; };
        options.startTimers = false;
        options.endRenderer = [this](qint64 pid) {
            ended.append(pid);
            return fakeEnd ? true : ::kill(pid_t(pid), SIGKILL) == 0;
        };
    }
    void TearDown() override { delete CefHealthWatcher::frozenPageDialog(); }

    QString spinnerPage(const QString &name)
    {
        const QString folder = TestEnvironment::currentHome() + QStringLiteral("/plugins/com.test.%1.doVideva").arg(name);
        TestEnvironment::writeFile(folder + QStringLiteral("/manifest.json"), QStringLiteral(R"({"Name":"%1"})").arg(name).toUtf8());
        return QUrl::fromLocalFile(TestEnvironment::writeFile(folder + QStringLiteral("/index.html"),
            "<html><body><script>window.spin=function(){setTimeout(function(){document.title='spinning';"
            "var x=0;while(true){x++;}},50);};</script>spinner</body></html>")).toString();
    }
    // A heartbeat that the page answers.
    void heartbeat(CefHealthWatcher &watcher, CefHealthWatcher::Session *session)
    {
        now += 5000;
        watcher.tick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !session->probeInFlight; }, 20000));
        ASSERT_TRUE(session->answered);
    }
    // Makes the page's script run for ever, then lets a heartbeat go unanswered past 8 s.
    void freeze(CefHealthWatcher &watcher, QtCefViewWidget *view, CefHealthWatcher::Session *session)
    {
        // The page names itself "spinning" in the task that then runs for ever: once that is
        // seen, its script thread is taken and every later probe waits behind it.
        run(view, QStringLiteral("window.spin()"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return pageOf(view)->title() == QLatin1String("spinning"); }, 20000));
        now += 5000;
        watcher.tick();
        QCoreApplication::processEvents();
        ASSERT_TRUE(session->probeInFlight) << "a frozen page cannot answer";
        now += 8001;
        watcher.tick();
    }

    CefHealthWatcher::Options options;
    qint64 now = 1'000'000;
    QList<qint64> ended;
    bool fakeEnd = false;
};

TEST_F(WatchdogTest, AFrozenPageIsRecoveredAndNamed)
{
    auto view = openView(spinnerPage(QStringLiteral("Spinner")));
    CefHealthWatcher watcher(options, nullptr);
    watcher.pollTargets();
    CefHealthWatcher::Session *session = watcher.sessionOf(pageOf(view.get()));
    ASSERT_NE(session, nullptr) << "the page of the view is found without any debugging port";
    // Pages other tests left behind are not this test's business.
    for (CefHealthWatcher::Session *other : watcher.sessions()) {
        if (other != session)
            watcher.removeSession(other);
    }
    heartbeat(watcher, session);
    ASSERT_TRUE(session->documentReady);

    QSignalSpy terminated(pageOf(view.get()), &QWebEnginePage::renderProcessTerminated);
    QSignalSpy reloaded(view.get(), &QtCefViewWidget::sigLoadFinished);
    const qint64 renderer = pageOf(view.get())->renderProcessPid();
    freeze(watcher, view.get(), session);
    EXPECT_EQ(ended, QList<qint64>{renderer});
    EXPECT_EQ(watcher.recoveryCount(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !terminated.isEmpty(); }, 20000));
    EXPECT_EQ(terminated.first().at(0).value<QWebEnginePage::RenderProcessTerminationStatus>(),
              QWebEnginePage::KilledTerminationStatus);
    ASSERT_TRUE(QTest::qWaitFor([] { return CefHealthWatcher::frozenPageDialog() != nullptr; }, 20000));
    const QLabel *text = CefHealthWatcher::frozenPageDialog()->findChild<QLabel *>(QStringLiteral("frozenPageText"));
    EXPECT_TRUE(text->text().contains(QStringLiteral("Spinner"))) << text->text().toStdString();
    CefHealthWatcher::frozenPageDialog()->grab().save(TestEnvironment::binaryDir() + QStringLiteral("/tests/frozen-page-dialog.png"));

    // The page is loaded again in a new renderer and answers its heartbeat.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reloaded.isEmpty(); }, 20000));
    EXPECT_NE(pageOf(view.get())->renderProcessPid(), renderer);
    heartbeat(watcher, session);
    EXPECT_TRUE(session->documentReady);
}

// A renderer that ends by itself (a crash, the memory killer) is learned from the page's own
// report, and the page is loaded again.
TEST_F(WatchdogTest, ARendererThatEndsByItselfHasItsPageLoadedAgain)
{
    auto view = openView(spinnerPage(QStringLiteral("Crashy")));
    CefHealthWatcher watcher(options, nullptr);
    watcher.attachTarget(pageOf(view.get()));
    CefHealthWatcher::Session *session = watcher.sessionOf(pageOf(view.get()));
    ASSERT_NE(session, nullptr);
    QSignalSpy reloaded(view.get(), &QtCefViewWidget::sigLoadFinished);
    const qint64 renderer = pageOf(view.get())->renderProcessPid();
    ASSERT_GT(renderer, 0);
    ASSERT_EQ(::kill(pid_t(renderer), SIGKILL), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reloaded.isEmpty(); }, 20000));
    EXPECT_TRUE(reloaded.last().at(0).toBool());
    EXPECT_EQ(session->reloads, 1);
    EXPECT_TRUE(ended.isEmpty()) << "the watchdog ended nothing itself";
    heartbeat(watcher, session);
}

// A renderer that crashes is logged with the plug-in whose page it served, by its name and
// page, and the page is loaded again.
TEST_F(WatchdogTest, ACrashedRendererIsLoggedWithThePluginItServed)
{
    auto view = openView(spinnerPage(QStringLiteral("Crashing Tool")));
    CefHealthWatcher watcher(options, nullptr);
    watcher.attachTarget(pageOf(view.get()));
    CefHealthWatcher::Session *session = watcher.sessionOf(pageOf(view.get()));
    ASSERT_NE(session, nullptr);
    QSignalSpy reloaded(view.get(), &QtCefViewWidget::sigLoadFinished);
    LogCapture logs;
    const qint64 renderer = pageOf(view.get())->renderProcessPid();
    ASSERT_GT(renderer, 0);
    ASSERT_EQ(::kill(pid_t(renderer), SIGSEGV), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reloaded.isEmpty(); }, 20000));
    const QStringList told = LogCapture::linesWith(QStringLiteral("ended in a crash"));
    ASSERT_EQ(told.size(), 1) << LogCapture::linesWith(QStringLiteral("CefHealthWatcher")).join('\n').toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("\"Crashing Tool\""))) << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("com.test.Crashing Tool.doVideva/index.html"))) << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("with 11"))) << told.first().toStdString();
}

// At most three renderers are ended until a new page is attached; a page still loading is
// never ended.
// The watchdog's own timers: the 1000 ms tick runs only while a probe waits for its answer,
// then rests until the next probe is due (read from the watchdog's clock); the page list runs
// only after a view was created, until a pass finds nothing new.
TEST_F(WatchdogTest, TimersRunOnlyWhileThereIsSomethingToWatch)
{
    options.startTimers = true;
    options.startDelayMs = 0;
    auto view = openView(QStringLiteral("about:blank"));
    CefHealthWatcher watcher(options, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.sessionOf(pageOf(view.get())) != nullptr; }, 5000));
    for (CefHealthWatcher::Session *other : watcher.sessions()) {
        if (other->page != pageOf(view.get()))
            watcher.removeSession(other);
    }
    CefHealthWatcher::Session *session = watcher.sessionOf(pageOf(view.get()));
    EXPECT_TRUE(watcher.isListingPages());
    // The first probe goes out at once; while it is in flight the tick runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->answered; }, 20000));
    EXPECT_FALSE(session->probeInFlight);
    EXPECT_FALSE(watcher.isTicking()) << "an answered probe: nothing to watch until the next";
    EXPECT_EQ(watcher.restMs(), 5000);

    // Two seconds later on the watchdog's clock, a tick (the rest's end) finds the probe not
    // due yet and rests for the remaining three.
    now += 2000;
    watcher.tick();
    EXPECT_FALSE(watcher.isTicking());
    EXPECT_EQ(watcher.restMs(), 3000);
    now += 3000;
    watcher.tick();
    EXPECT_TRUE(session->probeInFlight);
    EXPECT_TRUE(watcher.isTicking());
    EXPECT_EQ(watcher.restMs(), -1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session->probeInFlight; }, 20000));
    EXPECT_FALSE(watcher.isTicking());

    // A pass of the page list that finds nothing new ends the list's timer; a new view
    // starts it again and is attached without waiting for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.isListingPages(); }, 10000));
    QtCefViewWidget second(QString(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.sessionOf(pageOf(&second)) != nullptr; }, 1000));
    EXPECT_TRUE(watcher.isListingPages());
}

TEST_F(WatchdogTest, ThreeRecoveriesPerAttachAndNeverAPageStillLoading)
{
    fakeEnd = true; // the page stays frozen: every round finds it so
    auto view = openView(spinnerPage(QStringLiteral("Stuck")));
    CefHealthWatcher watcher(options, nullptr);
    watcher.attachTarget(pageOf(view.get()));
    CefHealthWatcher::Session *session = watcher.sessionOf(pageOf(view.get()));
    ASSERT_NE(session, nullptr);
    heartbeat(watcher, session);
    freeze(watcher, view.get(), session);
    for (int round = 2; round <= 4; ++round) {
        now += 6000;
        watcher.tick(); // the ended renderer was never reported gone: recovery ends
        now += 5000;
        watcher.tick(); // heartbeat
        now += 8001;
        watcher.tick(); // stall, or the loop guard
    }
    EXPECT_EQ(ended.size(), 3);
    EXPECT_EQ(watcher.recoveryCount(), 3);

    // The same stall while the page says it is loading ends nothing.
    QWebEnginePage second;
    watcher.attachTarget(&second);
    EXPECT_EQ(watcher.recoveryCount(), 0) << "a newly attached page re-arms recovery";
    session->loading = true;
    now += 6000;
    watcher.tick();
    now += 5000;
    watcher.tick();
    now += 8001;
    watcher.tick();
    EXPECT_EQ(ended.size(), 3);
    ::kill(pid_t(ended.first()), SIGKILL); // the frozen renderer, which no one ended
}

} // namespace

#include "pluginmanager/qtceftestwidget.h"

namespace {

TEST_F(BrowserTest, APageReachesTheNativeSideThroughCallBridge)
{
    const QString page = TestEnvironment::writeFile(
        TestEnvironment::currentHome() + QStringLiteral("/bridge.html"),
        "<html><head><script src=\"qrc:///qtwebchannel/qwebchannel.js\"></script></head><body><script>"
        "new QWebChannel(qt.webChannelTransport, function(c){"
        "c.objects.CallBridge.invokeMethod('Other', [7, 'seven', true]);});</script></body></html>");
    QtCefTestWidget widget;
    QSignalSpy calls(widget.bridge(), &CallBridge::sigInvokeMethod);
    widget.createCefViewWidget(QUrl::fromLocalFile(page).toString());
    widget.show();
    ASSERT_TRUE(calls.wait(20000));
    EXPECT_EQ(calls.first().at(0).toString(), QStringLiteral("Other"));
    EXPECT_EQ(calls.first().at(1).toList().size(), 3);

    const QString text = QtCefTestWidget::invokeMethodText(5, QStringLiteral("TestMethod"), {7, QStringLiteral("x")});
    EXPECT_TRUE(text.startsWith(QStringLiteral("================== Current Thread: QT_UI ==================\r\nFrame: 5\r\n"
                                               "Method: TestMethod\r\nArguments:\r\n0 Type:int, Value:7\r\n"
                                               "1 Type:QString, Value:x\r\n\r\nArguments List in JSON format:\r\n[")))
        << text.toStdString();
}

} // namespace
