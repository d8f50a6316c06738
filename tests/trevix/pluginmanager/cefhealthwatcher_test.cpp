#include "pluginmanager/cefhealthwatcher.h"
#include "testenvironment.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

namespace {

// A DevTools endpoint on loopback: "/json/version" and "/json/list" over HTTP and one
// WebSocket session per page on the same port, as the browser serves them.
class FakeDevTools : public QObject
{
public:
    enum class Answer { Complete, Loading, Hang };
    struct Page
    {
        QString id;
        QString url;
        QString type = QStringLiteral("page");
        QString wsOverride; // a session address other than our own
        Answer answer = Answer::Complete;
        QJsonArray watchLog;
        QPointer<QWebSocket> socket;
        QList<QJsonObject> received;
    };

    FakeDevTools()
    {
        m_ws.setParent(this);
        m_tcp.listen(QHostAddress::LocalHost, 0);
        connect(&m_tcp, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_tcp.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRequest(socket); });
        });
        connect(&m_ws, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket *socket = m_ws.nextPendingConnection()) {
                Page *page = pageByPath(socket->requestUrl().path());
                if (!page) {
                    socket->close();
                    continue;
                }
                page->socket = socket;
                connect(socket, &QWebSocket::textMessageReceived, this,
                        [this, page](const QString &text) { onFrame(page, text); });
            }
        });
    }

    quint16 port() const { return m_tcp.serverPort(); }
    QString browser = QStringLiteral("Trevix/3.10 QtWebEngine/6.4");
    QList<Page *> pages;

    Page *addPage(const QString &id, const QString &url)
    {
        auto *page = new Page;
        page->id = id;
        page->url = url;
        pages.append(page);
        return page;
    }
    ~FakeDevTools() override { qDeleteAll(pages); }

    static int count(const Page *page, const QString &method)
    {
        int n = 0;
        for (const QJsonObject &m : page->received)
            n += m.value(QStringLiteral("method")).toString() == method ? 1 : 0;
        return n;
    }

private:
    Page *pageByPath(const QString &path)
    {
        for (Page *page : pages)
            if (path == QStringLiteral("/devtools/page/") + page->id)
                return page;
        return nullptr;
    }

    void onRequest(QTcpSocket *socket)
    {
        const QByteArray head = socket->peek(8192);
        if (!head.contains("\r\n\r\n"))
            return;
        socket->disconnect(this);
        if (head.contains("Upgrade: websocket") || head.contains("upgrade: websocket")) {
            m_ws.handleConnection(socket);
            return;
        }
        socket->readAll();
        QByteArray body;
        if (head.startsWith("GET /json/version")) {
            body = QJsonDocument(QJsonObject{{QStringLiteral("Browser"), browser}}).toJson();
        } else {
            QJsonArray list;
            for (const Page *page : pages)
                list.append(QJsonObject{
                    {QStringLiteral("id"), page->id},
                    {QStringLiteral("type"), page->type},
                    {QStringLiteral("url"), page->url},
                    {QStringLiteral("webSocketDebuggerUrl"),
                     page->wsOverride.isEmpty()
                         ? QStringLiteral("ws://127.0.0.1:%1/devtools/page/%2").arg(port()).arg(page->id)
                         : page->wsOverride}});
            body = QJsonDocument(list).toJson();
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    void onFrame(Page *page, const QString &text)
    {
        const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
        page->received.append(message);
        const QString expression =
            message.value(QStringLiteral("params")).toObject().value(QStringLiteral("expression")).toString();
        QJsonObject inner;
        if (expression == QLatin1String("document.readyState")) {
            if (page->answer == Answer::Hang)
                return;
            inner = {{QStringLiteral("type"), QStringLiteral("string")},
                     {QStringLiteral("value"), page->answer == Answer::Complete ? QStringLiteral("complete")
                                                                                 : QStringLiteral("loading")}};
        } else if (expression.contains(QLatin1String("__cefWatchLog||[]"))) {
            inner = {{QStringLiteral("type"), QStringLiteral("string")},
                     {QStringLiteral("value"), QString::fromUtf8(QJsonDocument(page->watchLog).toJson(QJsonDocument::Compact))}};
        } else {
            return;
        }
        // An event first, which the watcher must ignore.
        page->socket->sendTextMessage(QStringLiteral("{\"method\":\"Runtime.consoleAPICalled\",\"params\":{}}"));
        page->socket->sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("id"), message.value(QStringLiteral("id"))},
                                      {QStringLiteral("result"), QJsonObject{{QStringLiteral("result"), inner}}}})
                .toJson(QJsonDocument::Compact)));
    }

    QTcpServer m_tcp;
    QWebSocketServer m_ws{QStringLiteral("fake"), QWebSocketServer::NonSecureMode};
};

class CefHealthWatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CefHealthWatcher::Options options;
        options.port = devtools.port();
        options.clock = [this] { return now; };
        options.startTimers = false;
        options.browserProductPrefix = QStringLiteral("Trevix");
        watcher = std::make_unique<CefHealthWatcher>(options, nullptr);
    }
    void TearDown() override
    {
        if (QDialog *dialog = CefHealthWatcher::frozenPageDialog())
            delete dialog;
    }

    // Polls and waits until every listed page has a connected session that got its set-up.
    void attachAll(int expected)
    {
        watcher->pollTargets();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            int ready = 0;
            for (CefHealthWatcher::Session *s : watcher->sessions())
                ready += s->socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
            return ready == expected;
        }, 5000));
        for (FakeDevTools::Page *page : devtools.pages) {
            if (watcher->session(page->id)) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return page->received.size() >= 3; }, 5000));
            }
        }
    }
    void tickAt(qint64 ms)
    {
        now = ms;
        watcher->tick();
    }
    // Advances to a probe answered "complete" for every page.
    void probeReady(qint64 at)
    {
        tickAt(at);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (CefHealthWatcher::Session *s : watcher->sessions())
                if (s->probeInFlight)
                    return false;
            return true;
        }, 5000));
    }
    int terminations(FakeDevTools::Page *page)
    {
        QCoreApplication::processEvents();
        QTest::qWait(50);
        return FakeDevTools::count(page, QStringLiteral("Runtime.terminateExecution"));
    }

    FakeDevTools devtools;
    qint64 now = 1'000'000;
    std::unique_ptr<CefHealthWatcher> watcher;
};

TEST_F(CefHealthWatcherTest, AttachesOnlyOwnPagesWithOwnSessionAddresses)
{
    devtools.addPage(QStringLiteral("a"), QStringLiteral("file:///p/a.html"));
    devtools.addPage(QStringLiteral("w"), QStringLiteral("file:///w.js"))->type = QStringLiteral("service_worker");
    devtools.addPage(QStringLiteral("f"), QStringLiteral("file:///f.html"))->wsOverride =
        QStringLiteral("ws://192.0.2.1:9222/devtools/page/f");
    devtools.addPage(QString(), QStringLiteral("file:///noid.html"));
    attachAll(1);
    EXPECT_NE(watcher->session(QStringLiteral("a")), nullptr);
    EXPECT_EQ(watcher->sessions().size(), 1);
    // Set-up frames: script registration, page events, script run, with ids 1..3.
    const auto &received = devtools.pages.first()->received;
    EXPECT_EQ(received.at(0).value("method").toString(), QStringLiteral("Page.addScriptToEvaluateOnNewDocument"));
    EXPECT_EQ(received.at(1).value("method").toString(), QStringLiteral("Page.enable"));
    EXPECT_EQ(received.at(2).value("id").toInt(), 3);
    // A second poll does not attach the same page again.
    watcher->pollTargets();
    QTest::qWait(100);
    EXPECT_EQ(watcher->sessions().size(), 1);
}

TEST_F(CefHealthWatcherTest, AForeignBrowserOnThePortIsLeftAlone)
{
    devtools.browser = QStringLiteral("Chrome/120.0");
    devtools.addPage(QStringLiteral("a"), QStringLiteral("https://example.com/"));
    watcher->pollTargets();
    QTest::qWait(300);
    EXPECT_TRUE(watcher->sessions().isEmpty());
    EXPECT_FALSE(watcher->isEndpointTrusted());
}

TEST_F(CefHealthWatcherTest, AReadyPageHangingPastEightSecondsIsTerminatedOnce)
{
    FakeDevTools::Page *page = devtools.addPage(QStringLiteral("a"), QStringLiteral("file:///p/a.html"));
    attachAll(1);
    probeReady(now + 5000);
    ASSERT_TRUE(watcher->session(QStringLiteral("a"))->documentReady);

    page->answer = FakeDevTools::Answer::Hang;
    const qint64 sent = now + 5000;
    tickAt(sent);
    QTest::qWait(50);
    tickAt(sent + 8000);
    EXPECT_EQ(terminations(page), 0);
    tickAt(sent + 8001);
    EXPECT_EQ(terminations(page), 1);
    EXPECT_TRUE(watcher->isRecoveryActive());
    // Probing resumes 5000 ms after the termination, not before.
    const int probesBefore = FakeDevTools::count(page, QStringLiteral("Runtime.evaluate"));
    tickAt(sent + 8001 + 4999);
    QTest::qWait(50);
    const int afterWait = FakeDevTools::count(page, QStringLiteral("Runtime.evaluate"));
    EXPECT_EQ(afterWait, probesBefore + 1); // only the watch-log query
}

TEST_F(CefHealthWatcherTest, APageStillLoadingIsNeverTerminated)
{
    FakeDevTools::Page *page = devtools.addPage(QStringLiteral("a"), QStringLiteral("file:///p/a.html"));
    page->answer = FakeDevTools::Answer::Loading;
    attachAll(1);
    probeReady(now + 5000);
    EXPECT_FALSE(watcher->session(QStringLiteral("a"))->documentReady);
    page->answer = FakeDevTools::Answer::Hang;
    tickAt(now + 5000);
    QTest::qWait(50);
    for (int i = 0; i < 5; ++i)
        tickAt(now + 9000);
    EXPECT_EQ(terminations(page), 0);
    EXPECT_FALSE(watcher->isRecoveryActive());
}

TEST_F(CefHealthWatcherTest, ThreeTerminationsPerAttachThenTheLoopGuard)
{
    FakeDevTools::Page *page = devtools.addPage(QStringLiteral("a"), QStringLiteral("file:///p/a.html"));
    attachAll(1);
    probeReady(now + 5000);
    page->answer = FakeDevTools::Answer::Hang;
    for (int round = 1; round <= 4; ++round) {
        tickAt(now + 5000);     // probe
        QTest::qWait(30);
        tickAt(now + 8001);     // stall (or the guard)
        tickAt(now + 1000);     // watch logs asked: the page answers nothing running
        QTest::qWait(50);
        tickAt(now + 6000);     // recovery gives up
        EXPECT_EQ(terminations(page), std::min(round, 3)) << "round " << round;
    }
    EXPECT_EQ(watcher->recoveryCount(), 3);
    // A newly attached page re-arms recovery.
    devtools.addPage(QStringLiteral("b"), QStringLiteral("file:///p/b.html"));
    attachAll(2);
    EXPECT_EQ(watcher->recoveryCount(), 0);
}

TEST_F(CefHealthWatcherTest, TheNewestStuckCallbackInTheWindowNamesTheCulprit)
{
    const QString pluginFolder = TestEnvironment::currentHome() + QStringLiteral("/plugins/com.x.clock.doVideva");
    TestEnvironment::writeFile(pluginFolder + QStringLiteral("/manifest.json"), R"({"Name":"Clock"})");
    const QString culprit = QUrl::fromLocalFile(pluginFolder + QStringLiteral("/index.html")).toString();

    FakeDevTools::Page *page = devtools.addPage(QStringLiteral("a"), culprit);
    attachAll(1);
    probeReady(now + 5000);
    page->answer = FakeDevTools::Answer::Hang;
    tickAt(now + 5000);
    QTest::qWait(30);
    const qint64 terminatedAt = now + 8001;
    tickAt(terminatedAt);
    ASSERT_EQ(terminations(page), 1);
    page->watchLog = QJsonArray{
        QJsonObject{{"kind", "setTimeout"}, {"href", "file:///old.html"}, {"t", double(terminatedAt - 60001)}, {"running", true}},
        QJsonObject{{"kind", "setTimeout"}, {"href", culprit}, {"t", double(terminatedAt - 10)}, {"running", true}},
        QJsonObject{{"kind", "setInterval"}, {"href", "file:///same-time.html"}, {"t", double(terminatedAt - 10)}, {"running", true}},
        QJsonObject{{"kind", "setTimeout"}, {"href", "file:///done.html"}, {"t", double(terminatedAt)}, {"running", false}},
    };
    tickAt(terminatedAt + 1000);
    ASSERT_TRUE(QTest::qWaitFor([] { return CefHealthWatcher::frozenPageDialog() != nullptr; }, 5000));
    EXPECT_FALSE(watcher->isRecoveryActive());
    const QLabel *text = CefHealthWatcher::frozenPageDialog()->findChild<QLabel *>(QStringLiteral("frozenPageText"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().contains(QStringLiteral("Clock"))) << text->text().toStdString();
    EXPECT_TRUE(text->text().contains(culprit));
}

TEST(CefHealthWatcherNames, DisplayNamesOfPages)
{
    const QString home = TestEnvironment::currentHome();
    TestEnvironment::writeFile(home + QStringLiteral("/plugins/com.a.doVideva/ui/manifest.json"), R"({"Name":"Inner"})");
    struct Case { QString url; QString name; };
    const QList<Case> cases = {
        {QStringLiteral("file:///opt/keyboardWeb/index.html"), QStringLiteral("Keyboard Page")},
        {QStringLiteral("file:///var/pages/store.html"), QStringLiteral("/var/pages/store.html")},
        {QUrl::fromLocalFile(home + QStringLiteral("/plugins/com.b.doVideva/index.html")).toString(), QStringLiteral("com.b.doVideva")},
        {QUrl::fromLocalFile(home + QStringLiteral("/plugins/com.a.doVideva/ui/index.html")).toString(), QStringLiteral("Inner")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CefHealthWatcher::pageDisplayName(c.url), c.name) << c.url.toStdString();
}

TEST(CefHealthWatcherDialog, TheSamePageRaisesTheDialogAnotherReplacesIt)
{
    CefHealthWatcher::showFrozenPageDialog(QStringLiteral("A"), QStringLiteral("file:///a.html"), false);
    QPointer<QDialog> first = CefHealthWatcher::frozenPageDialog();
    ASSERT_TRUE(first);
    CefHealthWatcher::showFrozenPageDialog(QStringLiteral("A"), QStringLiteral("file:///a.html"), true);
    EXPECT_EQ(CefHealthWatcher::frozenPageDialog(), first.data());
    CefHealthWatcher::showFrozenPageDialog(QStringLiteral("B"), QStringLiteral("file:///b.html"), false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(CefHealthWatcher::frozenPageDialog(), nullptr);
    EXPECT_FALSE(first);
    EXPECT_EQ(CefHealthWatcher::frozenPageDialog()->size(), QSize(520, 160));
    delete CefHealthWatcher::frozenPageDialog();
}

} // namespace
