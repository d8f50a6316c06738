// A daily card of a simulated Jorsk streams its touch to its plug-in: the touch reports go
// through the device view and the screen widget, and a real WebSocket client registered as
// the card's plug-in reads the "touchEvent" frames from the plug-in server.
#include "devicecontrollertestsupport.h"
#include "jorskscreen_fixture.h"

#include "pluginservertestsupport.h"

#include <QSignalSpy>

namespace {

// Follows a touch from a simulated Jorsk report to the "touchEvent" frames that a plug-in client
// reads from a WebSocket. SetUp() starts a plug-in manager and server, and registerCardPlugin()
// connects a client as the owner of this action. A test then writes a scene with one card of the
// action, shows the screen, injects reports one at a time and waits for the frames to arrive. The
// two tests differ in how the reports are made: jorskTouch() builds them in the first, the
// simulated device's injectTouch() in the second.
const QString kCardAction = QStringLiteral("com.example.jorskcards.clock");

// Adds the plug-in side to the screen fixture. The manager and the server are shared instances, so
// they are made anew for each test and released in TearDown().
class JorskCardTouch : public JorskScreenTest
{
protected:
    void SetUp() override
    {
        JorskScreenTest::SetUp();
        KXPluginManager::allowNewInstance();
        manager = KXPluginManager::instance();
        // Port 0 lets the system pick a free port, so the client has to ask getServerPort() for
        // the real one. It is set before instance() is first called.
        KXPluginServer::setInstancePort(0);
        server = KXPluginServer::instance();
        ASSERT_TRUE(server->isListening());
        // The server is given the address of a member of this fixture, so it must be released
        // before the fixture is destroyed.
        server->setContextLookup(&contexts);
    }

    void TearDown() override
    {
        // Taken down from the outside in: the client leaves while the server still exists, then
        // the screen and its view go, then the server, and the manager last.
        client.reset();
        JorskScreenTest::TearDown();
        KXPluginServer::release();
        KXPluginManager::release();
        KXPluginManager::allowNewInstance(); // the next test gets a manager of its own
        QCoreApplication::processEvents();
    }

    // The card's plug-in: installed, "running" (a stand-in process) and registered.
    void registerCardPlugin()
    {
        // The manifest lists kCardAction as its action, which ties the card's touches to this
        // plug-in.
        const QJsonObject manifest{{"Actions", QJsonArray{QJsonObject{{"UUID", kCardAction}, {"Name", "Clock"}}}},
                                   {"CodePath", "plugin.js"},
                                   {"Name", "Cards"}};
        const QString folder = Utilities::getTrevixPluginsPath() + QStringLiteral("/com.example.jorskcards.doVideva");
        TestEnvironment::writeFile(folder + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson());
        TestEnvironment::writeFile(folder + QStringLiteral("/plugin.js"), "// the test speaks for it\n");
        manager->registerManifest(folder, manifest);
        PluginCode record;
        record.process = new QProcess;
        // A process that merely stays alive, so that the record describes a running plug-in; the
        // test's client does the talking in its place.
        record.process->start(QStringLiteral("sleep"), {QStringLiteral("600")});
        record.process->waitForStarted();
        record.pluginUUID = manager->getPluginUUID();
        record.pluginName = QDir(folder).dirName();
        record.pluginPath = QDir(folder).absolutePath();
        record.codePath = folder + QStringLiteral("/plugin.js");
        // The record must be in place before the client registers, because the registration names
        // it by this UUID.
        manager->setPluginCode(record.pluginUUID, record);
        client = std::make_unique<TestClient>();
        ASSERT_TRUE(client->connectTo(server->getServerPort()));
        client->send({{"event", "registerPlugin"}, {"uuid", record.pluginUUID}});
        // Registration travels over the socket, so the test waits until the record has its socket;
        // before that, a touch would have no connection to go out on.
        ASSERT_TRUE(waitUntil([&] { return manager->getPluginCode(record.pluginUUID).webSocket != nullptr; }));
    }

    void touch(int kind, const QPoint &point)
    {
        // The spy is set up before the report is injected so that its signal cannot be missed.
        // Waiting for the read keeps successive touches apart and in order.
        QSignalSpy read(ControllerTest::deviceOf(view->currentController()), &KXDevice::sigReadData);
        simulated->injectReport(jorskTouch(kind, point));
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return read.count() >= 1; }, 10000));
    }

    QList<QJsonObject> touchEvents() const
    {
        QList<QJsonObject> out;
        // Goes through all frames since the client connected and skips other events. Nothing is
        // cleared, so an index keeps meaning the same touch event for the whole test.
        for (int i = 0; i < client->frames.size(); ++i) {
            const QJsonObject frame = client->frameAt(i);
            if (frame.value("event") == QLatin1String("touchEvent"))
                out.append(frame);
        }
        return out;
    }

    KXPluginManager *manager = nullptr;
    KXPluginServer *server = nullptr;
    FakeContextLookup contexts;
    std::unique_ptr<TestClient> client;
};

} // namespace

TEST_F(JorskCardTouch, ADailyCardStreamsDownMoveUpToItsPlugin)
{
    registerCardPlugin();
    JorskShowWidget *screen = openScreen();
    ASSERT_NE(screen, nullptr);
    QJsonObject card = actionRecord(kCardAction, "Card");
    card.insert("Settings", QJsonObject{{"face", "analog"}});
    writeScene({{"jorskV2CardList", listRecord("jorskV2CardList", {card}, {{"layoutVersion", 2}, {"cardLayout", 2}})}});
    show(screen);
    const QRect area = screen->deviceRectOf(screen->cards().at(0));
    // The reports use screen coordinates, while the plug-in gets positions relative to the card:
    // this point must arrive as 40, 30.
    const QPoint start = area.topLeft() + QPoint(40, 30);
    // In these reports 2 is a press, 3 a move and 1 a release, as the expected phases show.
    touch(2, start);
    touch(3, start + QPoint(10, 5));
    touch(3, start + QPoint(25, 5));
    touch(1, start + QPoint(25, 5));
    // The frames cross a real socket and arrive some time after the reports have been read.
    ASSERT_TRUE(waitUntil([&] { return touchEvents().size() >= 4; }));
    const QList<QJsonObject> events = touchEvents();
    struct Expect
    {
        const char *phase;
        QJsonArray position, delta;
    };
    // Each delta counts from the previous event, not from the press: the second move goes from 50,
    // 35 to 65, 35 and so gives 15, 0. The release is at the same point as the last move and gives
    // 0, 0.
    const Expect expected[] = {{"down", {40, 30}, {0, 0}}, {"move", {50, 35}, {10, 5}}, {"move", {65, 35}, {15, 0}},
                               {"up", {65, 35}, {0, 0}}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject payload = events.at(i).value("payload").toObject();
        EXPECT_EQ(events.at(i).value("action").toString(), kCardAction);
        EXPECT_EQ(payload.value("phase").toString(), QLatin1String(expected[i].phase));
        EXPECT_EQ(payload.value("position").toArray(), expected[i].position);
        EXPECT_EQ(payload.value("startPosition").toArray(), (QJsonArray{40, 30}));
        EXPECT_EQ(payload.value("delta").toArray(), expected[i].delta);
        EXPECT_EQ(payload.value("controller").toString(), QStringLiteral("Card"));
        EXPECT_EQ(payload.value("width").toInt(), 618);
        EXPECT_EQ(payload.value("height").toInt(), 174);
        EXPECT_EQ(payload.value("settings").toObject().value("face").toString(), QStringLiteral("analog"));
    }
    EXPECT_EQ(plugins.eventsNamed("touchTap").size(), 1) << "the release on the card is a tap too";

    // A new press on the card cancels the stream in progress first.
    touch(2, start);
    // A second press with no release between. After the four events above, the press before this
    // one is event 4, the cancel it causes is event 5 and its own "down" is event 6, hence the
    // wait for seven.
    touch(2, start + QPoint(5, 5));
    ASSERT_TRUE(waitUntil([&] { return touchEvents().size() >= 7; }));
    EXPECT_EQ(touchEvents().at(5).value("payload").toObject().value("phase").toString(), QStringLiteral("cancel"));
}

// The simulated Jorsk reports touches as the screen does ("ACK\0\0touch" reports, the height
// counted from the bottom), so what it is given reaches the screen's parser and the card's
// plug-in gets every member of "touchEvent".
TEST_F(JorskCardTouch, TheSimulatedScreensOwnTouchReportsReachTheCardsPlugin)
{
    registerCardPlugin();
    JorskShowWidget *screen = openScreen();
    ASSERT_NE(screen, nullptr);
    // The test relies on this model reporting in the screen's own form, with the height counted
    // from the bottom.
    ASSERT_EQ(simulated->model().touchReports, KXSimulatedDeviceModel::TouchReports::Screen);
    QJsonObject card = actionRecord(kCardAction, "Card");
    // The two size members are put into the settings on purpose, so that their absence from the
    // payload further down proves they were taken out.
    card.insert("Settings", QJsonObject{{"face", "digital"}, {"touchbarWidth", 618}, {"touchbarHeight", 174}});
    writeScene({{"jorskV2CardList", listRecord("jorskV2CardList", {card}, {{"layoutVersion", 2}, {"cardLayout", 2}})}});
    show(screen);
    const QRect area = screen->deviceRectOf(screen->cards().at(0));
    const QPoint start = area.topLeft() + QPoint(20, 10);
    const int bottom = 461; // the screen's last row, where its vertical count starts
    // Hides the fixture's touch() and numbers the kinds differently: 0, 1 and 2 here are press,
    // move and release. The height is turned round, so a point in row 10 is reported as 461 - 10 =
    // 451.
    const auto touch = [&](int kind, const QPoint &point) {
        QSignalSpy read(ControllerTest::deviceOf(view->currentController()), &KXDevice::sigReadData);
        simulated->injectTouch(kind, point.x(), bottom - point.y(), 0, 0);
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return read.count() >= 1; }, 10000));
    };
    touch(0, start);                  // pressed
    touch(1, start + QPoint(30, 12)); // moved
    touch(2, start + QPoint(30, 12)); // released
    ASSERT_TRUE(waitUntil([&] { return touchEvents().size() >= 3; }));
    const QList<QJsonObject> events = touchEvents();
    const char *phases[] = {"down", "move", "up"};
    const QJsonArray positions[] = {{20, 10}, {50, 22}, {50, 22}};
    // The move from 20, 10 to 50, 22 gives 30, 12; the release does not move any further.
    const QJsonArray deltas[] = {{0, 0}, {30, 12}, {0, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject frame = events.at(i);
        const QJsonObject payload = frame.value("payload").toObject();
        EXPECT_EQ(frame.value("action").toString(), kCardAction);
        // The test does not fix the values of context and device, only that both are filled in.
        EXPECT_FALSE(frame.value("context").toString().isEmpty());
        EXPECT_FALSE(frame.value("device").toString().isEmpty());
        EXPECT_EQ(payload.value("phase").toString(), QLatin1String(phases[i]));
        EXPECT_EQ(payload.value("touchId").toInt(), 1);
        EXPECT_EQ(payload.value("position").toArray(), positions[i]);
        EXPECT_EQ(payload.value("startPosition").toArray(), (QJsonArray{20, 10}));
        EXPECT_EQ(payload.value("delta").toArray(), deltas[i]);
        EXPECT_EQ(payload.value("controller").toString(), QStringLiteral("Card"));
        EXPECT_EQ(payload.value("width").toInt(), 618);
        EXPECT_EQ(payload.value("height").toInt(), 174);
        // The card's size travels beside the settings, never inside them.
        const QJsonObject settings = payload.value("settings").toObject();
        // The card's own setting must survive the removal of the size members.
        EXPECT_EQ(settings.value("face").toString(), QStringLiteral("digital"));
        EXPECT_FALSE(settings.contains("touchbarWidth"));
        EXPECT_FALSE(settings.contains("touchbarHeight"));
    }
}
