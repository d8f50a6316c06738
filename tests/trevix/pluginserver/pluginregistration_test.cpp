// What a plug-in or inspector page receives when it registers while devices and keys exist.
#include "fakecanvas.h"
#include "pluginserver/kxpluginregistrationhandler.h"
#include "pluginservertestsupport.h"

namespace {
const QString kMine = QStringLiteral("com.example.mine.key");
const QString kTheirs = QStringLiteral("com.example.theirs.key");
} // namespace

class RegistrationTest : public PluginServerTest
{
protected:
    void SetUp() override
    {
        PluginServerTest::SetUp();
        folder = installPlugin("com.example.mine.doVideva", manifestWithActions({kMine}));
        installPlugin("com.example.theirs.doVideva", manifestWithActions({kTheirs}));
        handler = std::make_unique<KXPluginRegistrationHandler>(server, &canvas);
        handler->connectToServer();
    }

    QStringList events(const TestClient &client) const
    {
        QStringList names;
        for (int i = 0; i < client.frames.size(); ++i)
            names << client.frameAt(i).value("event").toString();
        return names;
    }

    QString folder;
    FakeCanvas canvas;
    std::unique_ptr<KXPluginRegistrationHandler> handler;
};

TEST_F(RegistrationTest, PluginLearnsOpenDevicesThenItsKeys)
{
    FakeView open("Grelp", "S1");
    FakeView closed("ElbrinE", "S2");
    closed.open = false;
    FakeKey mine(kMine, "c1", "Grelp", "S1", 0, 0);
    FakeKey theirs(kTheirs, "c2", "Grelp", "S1", 1, 0);
    FakeKey removed("com.example.gone.key", "c3", "Grelp", "S1", 2, 0);
    FakeKey onClosed(kMine, "c4", "ElbrinE", "S2", 0, 0);
    open.keys = {&mine, &theirs, &removed};
    closed.keys = {&onClosed};
    canvas.views = {&open, nullptr, &closed};
    canvas.lamps = {{0x1111, 0x2222, "L1", true}, {0x3333, 0x4444, "L2", false}};

    auto client = registeredClient(recordRunningPlugin(folder));
    ASSERT_TRUE(client->waitForFrames(6));
    EXPECT_EQ(events(*client), QStringList({"deviceDidConnect", "deviceDidConnect", "willAppear",
                                            "titleParametersDidChange", "willAppear", "titleParametersDidChange"}));
    EXPECT_EQ(client->frameAt(0).value("device"), KXPluginServer::deviceMember("Grelp", "S1"));
    EXPECT_TRUE(client->frameAt(1).value("deviceInfo").toObject().contains("hardwareInfo"));
    EXPECT_EQ(client->frameAt(2).value("context"), "c1");
    EXPECT_EQ(client->frameAt(4).value("context"), "c4"); // keys of every view, open or not
    EXPECT_EQ(theirs.calls, QStringList({"announced", "items " + kMine, "titles " + kMine}));
    EXPECT_TRUE(removed.calls.isEmpty());
}

TEST_F(RegistrationTest, NoViewsOrNoActionsMeansNoEvents)
{
    const QString emptyFolder = installPlugin("com.example.empty.doVideva", manifestWithActions({}));
    FakeKey key(kMine, "c1", "Grelp", "S1", 0, 0);
    auto lonely = registeredClient(recordRunningPlugin(folder));
    FakeView view("Grelp", "S1");
    view.keys = {&key};
    canvas.views = {&view};
    auto empty = registeredClient(recordRunningPlugin(emptyFolder));
    ASSERT_TRUE(empty->waitForFrames(1));
    server->keyDown(EventKey(kMine, "marker").on("Grelp", "S1").withController("Keypad"));
    ASSERT_TRUE(lonely->waitForFrames(1));
    EXPECT_EQ(events(*lonely), QStringList({"keyDown"}));
    EXPECT_EQ(events(*empty), QStringList({"deviceDidConnect"}));
    EXPECT_TRUE(key.calls.isEmpty());
}

TEST_F(RegistrationTest, InspectorGetsTheSettingsOfItsKeyOnTheShownViewOnly)
{
    const QString inspectorId = manager->getPluginUUID();
    FakeView shown("Grelp", "S1");
    FakeView other("ElbrinE", "S2");
    FakeKey elsewhere(kMine, "b1", "ElbrinE", "S2", 0, 0);
    elsewhere.inspectorContext = inspectorId;
    FakeKey first(kMine, "a1", "Grelp", "S1", 3, 1);
    first.inspectorContext = inspectorId;
    first.settings = {{"value", 7}};
    first.state = 1;
    FakeKey second(kMine, "a2", "Grelp", "S1", 4, 1);
    second.inspectorContext = inspectorId;
    shown.keys = {&first, &second};
    other.keys = {&elsewhere};
    canvas.views = {&other, &shown};
    canvas.current = &shown;

    auto inspector = registeredClient(inspectorId, true);
    ASSERT_TRUE(inspector->waitForFrames(1));
    const QJsonObject frame = inspector->frameAt(0);
    EXPECT_EQ(frame.value("event"), "didReceiveSettings");
    EXPECT_EQ(frame.value("context"), "a1");
    EXPECT_EQ(frame.value("payload").toObject().value("settings").toObject(), (QJsonObject{{"value", 7}}));
    EXPECT_EQ(frame.value("payload").toObject().value("state"), 1);
    EXPECT_EQ(first.calls, QStringList({"inspectorAppeared"}));
    EXPECT_TRUE(second.calls.isEmpty());
    EXPECT_TRUE(elsewhere.calls.isEmpty());

    emit server->sigPropertyInspectorDidDisappear(inspectorId);
    EXPECT_EQ(first.calls, QStringList({"inspectorAppeared", "inspectorDisappeared"}));
}
