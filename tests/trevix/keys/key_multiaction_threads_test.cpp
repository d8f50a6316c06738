// The whole multi-action engine under real threads and real waits: runs of one key that take
// turns, toggles written while runs read them, plug-in frames over a loopback WebSocket, stops
// from other threads and a key destroyed in the middle of a long delay. The ThreadSanitizer
// build runs these (scripts/test-tsan.sh); the key has no device, so only the engine's own
// threads are involved.
#include "keytestsupport.h"
#include "keys/keymodel.h"
#include "keys/keyactionrunner.h"

#include "actions/desktopactions.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QWebSocketServer>

#include <thread>

using namespace KeyTest;

namespace {

class MultiActionEngine : public KeyFixture
{
protected:
    void SetUp() override
    {
        KeyFixture::SetUp();
        key->setLocation(5);
        key->setFallbackDeviceIdentity(QStringLiteral("Orvo-Lorva"), QStringLiteral("SN1"));
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &QWebSocketServer::newConnection, [this] { serverSide = server.nextPendingConnection(); });
        QObject::connect(&plugin, &QWebSocket::textMessageReceived, [this](const QString &text) {
            const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
            frames << frame.value("context").toString() + QLatin1Char(' ') + frame.value("event").toString();
        });
        plugin.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort())));
        ASSERT_TRUE(SceneTest::processEventsUntil([this] { return serverSide && plugin.state() == QAbstractSocket::ConnectedState; }));
        lookup.paths.insert(QStringLiteral("com.example.counter.up"), QStringLiteral("/plugins/counter"));
        std::lock_guard<std::mutex> lock(lookup.socketsMutex);
        lookup.sockets.insert(QStringLiteral("/plugins/counter"), serverSide);
    }

    void TearDown() override
    {
        if (key)
            key->shutdownMultiActions();
        plugin.close();
        delete serverSide.data(); // the server hands its connection over to us
        KeyFixture::TearDown();
    }

    void useRoutine(const char *kind, const QJsonArray &items, const QJsonObject &settings = {})
    {
        key->setActionData(multiActionRecord(kind, items, settings));
    }

    static QJsonObject text(const char *value, int gap)
    {
        return QJsonObject{{"UUID", "com.quenby.trevix.system.text"},
                           {"Settings", QJsonObject{{"pastedText", value}, {"useCopyAndPaste", false}}},
                           {"MultiActionDelays", QJsonObject{{"Delay1", gap}}}};
    }

    static QJsonObject plugInItem(const char *id, int gap)
    {
        return QJsonObject{{"UUID", "com.example.counter.up"}, {"ActionID", id}, {"MultiActionDelays", QJsonObject{{"Delay1", gap}}}};
    }

    void finishRuns()
    {
        ASSERT_TRUE(SceneTest::processEventsUntil([this] { return key->model().runner().runCount() == 0; }));
        QCoreApplication::processEvents();
    }

    RecordingDesktopActions desktop;
    QWebSocketServer server{QStringLiteral("plugins"), QWebSocketServer::NonSecureMode};
    QPointer<QWebSocket> serverSide;
    QWebSocket plugin;
    QStringList frames;
};

} // namespace

TEST_F(MultiActionEngine, RunsTakeTurnsAndPluginFramesKeepTheirOrder)
{
    useRoutine("routine", {text("A", 3), plugInItem("p-1", 2), text("B", 1), plugInItem("p-2", 0)});
    for (int i = 0; i < 4; ++i)
        key->startPerformMultiAction(-1);
    finishRuns();
    EXPECT_EQ(desktop.calls.count("type A"), 4);
    EXPECT_EQ(desktop.calls.count("type B"), 4);
    ASSERT_TRUE(SceneTest::processEventsUntil([this] { return frames.size() == 16; }));
    // Whatever the interleaving of the runs, every key-down gets its key-up.
    int open = 0;
    for (const QString &frame : frames)
        open += frame.endsWith(QLatin1String("keyDown")) ? 1 : -1;
    EXPECT_EQ(open, 0);
    EXPECT_EQ(frames.count("p1 keyDown"), 4);
    EXPECT_EQ(frames.count("p2 keyUp"), 4);
}

TEST_F(MultiActionEngine, TogglesReadWhatRunsWrote)
{
    useRoutine("toggle", {text("A", 0), text("B", 0), text("C", 0)});
    std::thread presses([this] {
        for (int i = 0; i < 6; ++i)
            key->startPerformMultiAction(-1); // posted to the key's thread
    });
    presses.join();
    ASSERT_TRUE(SceneTest::processEventsUntil([this] { return desktop.calls.size() == 6 && key->model().runner().runCount() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(desktop.calls, (QStringList{"type A", "type B", "type C", "type A", "type B", "type C"}));
    EXPECT_EQ(key->getThisSettings().value("Index").toInt(), 0);
}

TEST_F(MultiActionEngine, StopsFromOtherThreadsEndLongWaitsAtOnce)
{
    useRoutine("routine", {text("A", 10000), text("B", 0)}, {{"enablingCycle", 1}, {"cycleNumber", 100}});
    key->startPerformMultiAction(-1);
    key->startPerformMultiAction(-1);
    ASSERT_TRUE(SceneTest::processEventsUntil([this] { return desktop.calls.count("type A") == 2; }));
    std::thread stopper([this] { key->stopMultiThreadControlList(); });
    stopper.join();
    finishRuns(); // well before the 10 s gap
    EXPECT_FALSE(desktop.calls.contains("type B"));

    // A key destroyed while a run waits a long delay item cancels and joins it.
    useRoutine("routine", {plugInItem("p-3", 10000), text("B", 0)});
    key->startPerformMultiAction(-1);
    ASSERT_TRUE(SceneTest::processEventsUntil([this] { return frames.contains("p3 keyDown"); }));
    key.reset();
    ASSERT_TRUE(SceneTest::processEventsUntil([this] { return frames.contains("p3 keyUp"); }));
    EXPECT_FALSE(desktop.calls.contains("type B"));
}
