#include "multiactiontestsupport.h"
#include "keys/keymodel.h"
#include "keys/keyactionrunner.h"

#include "actions/multiactionpluginmessages.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "pluginserver/kxpluginserver.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QWebSocketServer>

#include <thread>

using namespace KeyTest;

namespace {

const QString kUp = QStringLiteral("com.example.counter.up");
const QString kDown = QStringLiteral("com.example.counter.down");

// A plug-in connected over a real loopback WebSocket: the key's plug-in lookup hands the
// server side of the connection to the runs, the client side records the frames it gets.
class MultiActionPluginItems : public MultiActionFixture
{
protected:
    void SetUp() override
    {
        MultiActionFixture::SetUp();
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &QWebSocketServer::newConnection, [this] { serverSide = server.nextPendingConnection(); });
        QObject::connect(&plugin, &QWebSocket::textMessageReceived,
                         [this](const QString &text) { frames << QJsonDocument::fromJson(text.toUtf8()).object(); });
        plugin.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort())));
        ASSERT_TRUE(SceneTest::processEventsUntil([this] { return serverSide && plugin.state() == QAbstractSocket::ConnectedState; }));
        lookup.paths.insert(kUp, QStringLiteral("/plugins/counter"));
        lookup.paths.insert(kDown, QStringLiteral("/plugins/counter"));
        lookup.sockets.insert(QStringLiteral("/plugins/counter"), serverSide);
        lookup.entries.insert(kDown, QJsonObject{{"UUID", kDown}, {"SupportedInMultiActions", false}});
    }

    void TearDown() override
    {
        plugin.close();
        delete serverSide.data(); // the server hands its connection over to us
        MultiActionFixture::TearDown();
    }

    QStringList frameEvents() const
    {
        QStringList events;
        for (const QJsonObject &frame : frames)
            events << frame.value("action").toString().section('.', -1) + QLatin1Char(' ') + frame.value("event").toString();
        return events;
    }

    bool receivedFrames(int count)
    {
        return SceneTest::processEventsUntil([this, count] { return frames.size() >= count; });
    }

    static QJsonObject pluginItem(const QString &uuid, const QString &actionId, int delay1, const QJsonObject &extra = {})
    {
        QJsonObject item{{"UUID", uuid}, {"MultiActionDelays", QJsonObject{{"Delay1", delay1}}}};
        if (!actionId.isEmpty())
            item.insert("ActionID", actionId);
        for (auto it = extra.begin(); it != extra.end(); ++it)
            item.insert(it.key(), it.value());
        return item;
    }

    QWebSocketServer server{QStringLiteral("plugins"), QWebSocketServer::NonSecureMode};
    QPointer<QWebSocket> serverSide;
    QWebSocket plugin;
    QList<QJsonObject> frames;
};

} // namespace

TEST_F(MultiActionPluginItems, KeyDownAndKeyUpOfEachItemArriveInOrder)
{
    useMultiAction("routine", {pluginItem(kUp, "11-22-33", 200, {{"Settings", QJsonObject{{"step", 2}}}}),
                               pluginItem(kDown, QString(), 5, {{"State", 1}, {"Width", 200}}), item("C")});
    key->startPerformMultiAction(-1);
    finishRuns();
    ASSERT_TRUE(receivedFrames(4));
    EXPECT_EQ(frameEvents(), (QStringList{"up keyDown", "up keyUp", "down keyDown", "down keyUp"}));
    // The gap is the time between a plug-in item's key-down and key-up; no further gap.
    EXPECT_EQ(desktop.calls, (QStringList{"wait 200", "wait 5", "type C", "wait 1"}));

    const QString model = key->getCurrentDeviceUUID();
    const QPoint coordinates = Utilities::getCoordinatesByLocation(model, 5);
    const QJsonObject up = frames.at(0);
    EXPECT_EQ(up.value("context").toString(), "112233");
    EXPECT_EQ(up.value("device").toString(), KXPluginServer::deviceMember(model, key->getSerialNumber()));
    const QJsonObject payload = up.value("payload").toObject();
    EXPECT_EQ(payload.value("settings").toObject(), (QJsonObject{{"step", 2}}));
    EXPECT_EQ(payload.value("coordinates").toObject(), (QJsonObject{{"column", coordinates.x()}, {"row", coordinates.y()}}));
    EXPECT_EQ(payload.value("state").toInt(), 0);
    EXPECT_EQ(payload.value("userDesiredState").toInt(), 0);
    EXPECT_EQ(payload.value("isInMultiAction").toBool(), true);
    // Both frames of an item carry the same fields but the event.
    QJsonObject upRelease = frames.at(1);
    upRelease.insert("event", "keyDown");
    EXPECT_EQ(upRelease, up);

    const QJsonObject down = frames.at(2).value("payload").toObject();
    EXPECT_EQ(down.value("userDesiredState").toInt(), 1);
    EXPECT_EQ(down.value("state").toInt(), 1);
    EXPECT_EQ(down.value("settings").toObject().value("touchbarWidth").toInt(), 200);

    // The item without an id got one, stored at its place; the next run speaks with it.
    const QString given = frames.at(2).value("context").toString();
    EXPECT_FALSE(given.isEmpty());
    ASSERT_TRUE(SceneTest::processEventsUntil([&] { return !key->getMultiActionItemData(1).value("ActionID").toString().isEmpty(); }));
    EXPECT_EQ(key->getMultiActionItemData(1).value("ActionID").toString().remove('-'), given);
    EXPECT_EQ(storedAction("1,1").value("Actions").toArray().at(1).toObject().value("ActionID"), key->getMultiActionItemData(1).value("ActionID"));
    frames.clear();
    key->startPerformMultiAction(1);
    finishRuns();
    ASSERT_TRUE(receivedFrames(2));
    EXPECT_EQ(frames.at(0).value("context").toString(), given);
}

TEST_F(MultiActionPluginItems, EveryItemWithoutAnIdKeepsTheIdItsFirstRunGaveIt)
{
    // The same plug-in action twice in one routine, both from a scene that stored no ids.
    useMultiAction("routine", {pluginItem(kUp, QString(), 0), pluginItem(kUp, QString(), 777)});
    waiter->heldMs = 777;
    key->startPerformMultiAction(-1);
    // Both items have had their ids before the key stores the first of them.
    QDeadlineTimer deadline(kWaitMs);
    while (waiter->held.load() < 1 && !deadline.hasExpired())
        std::this_thread::yield();
    ASSERT_EQ(waiter->held.load(), 1);
    EXPECT_TRUE(key->stopMultiThreadControlList());
    finishRuns();
    ASSERT_TRUE(receivedFrames(4));
    const QString first = frames.at(0).value("context").toString();
    const QString second = frames.at(2).value("context").toString();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);

    const QJsonArray stored = storedAction("1,1").value("Actions").toArray();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.at(0).toObject().value("ActionID").toString().remove('-'), first);
    EXPECT_EQ(stored.at(1).toObject().value("ActionID").toString().remove('-'), second);

    frames.clear();
    waiter->heldMs = -1;
    key->startPerformMultiAction(-1);
    finishRuns();
    ASSERT_TRUE(receivedFrames(4));
    EXPECT_EQ(frames.at(0).value("context").toString(), first);
    EXPECT_EQ(frames.at(2).value("context").toString(), second);
}

TEST_F(MultiActionPluginItems, SdkVersion3GetsTheSizeBesideTheSettings)
{
    lookup.sdkVersions.insert(kUp, 3);
    useMultiAction("routine", {pluginItem(kUp, "a-b", 0, {{"Width", 200}, {"Height", 100}})});
    key->startPerformMultiAction(-1);
    finishRuns();
    ASSERT_TRUE(receivedFrames(2));
    const QJsonObject payload = frames.at(0).value("payload").toObject();
    EXPECT_EQ(payload.value("width").toInt(), 200);
    EXPECT_EQ(payload.value("height").toInt(), 100);
    EXPECT_FALSE(payload.value("settings").toObject().contains("touchbarWidth"));
}

TEST_F(MultiActionPluginItems, AStopInTheGapStillSendsTheKeyUp)
{
    useMultiAction("routine", {pluginItem(kUp, "a-b", 777), pluginItem(kDown, "c-d", 0)});
    waiter->heldMs = 777;
    key->startPerformMultiAction(-1);
    waitUntilHeld();
    EXPECT_TRUE(key->stopMultiThreadControlList());
    finishRuns();
    ASSERT_TRUE(receivedFrames(2));
    QCoreApplication::processEvents();
    EXPECT_EQ(frameEvents(), (QStringList{"up keyDown", "up keyUp"}));
}

TEST_F(MultiActionPluginItems, DestroyingTheKeySendsWhatItsRunsPosted)
{
    useMultiAction("routine", {pluginItem(kUp, "a-b", 777), pluginItem(kDown, "c-d", 0)});
    waiter->heldMs = 777;
    key->startPerformMultiAction(-1);
    waitUntilHeld();
    key.reset(); // cancels the wait, joins the worker, flushes the queue
    ASSERT_TRUE(receivedFrames(2));
    EXPECT_EQ(frameEvents(), (QStringList{"up keyDown", "up keyUp"}));
}

TEST_F(MultiActionPluginItems, AnItemWithoutARunningPluginOnlyWaitsItsGap)
{
    useMultiAction("routine", {pluginItem(QStringLiteral("com.example.gone.action"), "a-b", 9), item("B", 0),
                               QJsonObject{{"UUID", "com.quenby.trevix.system.multimedia"}}});
    key->startPerformMultiAction(-1);
    finishRuns();
    EXPECT_EQ(desktop.calls, (QStringList{"wait 9", "type B", "wait 1"}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(frames.isEmpty());
}

TEST_F(MultiActionPluginItems, AClosedSocketDropsTheRestSilently)
{
    useMultiAction("routine", {pluginItem(kUp, "a-b", 777)});
    waiter->heldMs = 777;
    key->startPerformMultiAction(-1);
    waitUntilHeld();
    ASSERT_TRUE(receivedFrames(1));
    delete serverSide.data(); // the plug-in went away during the gap
    key->stopMultiThreadControlList();
    finishRuns();
    QCoreApplication::processEvents();
    EXPECT_EQ(frameEvents(), QStringList{"up keyDown"});
    EXPECT_EQ(key->model().runner().pluginMessages()->pendingCount(), 0);
}
