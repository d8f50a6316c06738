// The two MCP tools against a main window with a simulated device and scenes on disk,
// called by a real client over the event stream; and the flattening of a page's actions.
#include "mainwindowfixture.h"
#include "mcptestclient.h"
#include "mcpsdkclient.h"
#include "streamcapture.h"

#include "kxlibrary/protocol/deviceprotocol.h"
#include "canvas/kxactioncanvaswidget.h"
#include "sceneeditor/kxpages.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "actions/pluginactionlookup.h"
#include "mcp/mcpserver.h"
#include "mcp/trevixmcptools.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTcpServer>

#include <future>
#include <thread>

using nlohmann::json;

namespace {

// Drives the main window's MCP server end to end: scene manifests go into the profile folder, a
// simulated device may be attached, the window is shown, and a client calls the tools over HTTP
// while the test's thread turns the event loop. Results are judged by the answer's text and by the
// requests the simulated device recorded. The window has to be started before a client is made,
// because the port comes from the window's server. The two flattening tests need no window and
// call the helper functions directly.
const QString kScene = QStringLiteral("AAAA0000-0000-0000-0000-000000000001.riDuzoziv");
const QString kPage = QStringLiteral("AAAA0000-0000-0000-0000-000000000002.riDuzoziv");
const QString kOtherScene = QStringLiteral("AAAA0000-0000-0000-0000-000000000003.riDuzoziv");
const QString kPagelessScene = QStringLiteral("AAAA0000-0000-0000-0000-000000000004.riDuzoziv");

// "States" is written only when there is a title. Entry 0 carries the title itself and later
// entries add their index, so the title "Bright" with state 3 and 2 states gives "Bright" and
// "Bright1" with a State that lies outside the list.
QJsonObject action(const QString &id, const QString &title = QString(), int state = 0, int states = 1)
{
    QJsonObject object{{"ActionID", id},
                       {"UUID", "com.quenby.trevix.device.brightness"},
                       {"Name", "Brightness"},
                       {"Settings", QJsonObject{{"actionIdx", 1}}},
                       {"State", state}};
    if (!title.isEmpty()) {
        QJsonArray list;
        for (int i = 0; i < states; ++i)
            list.append(QJsonObject{{"Title", i == 0 ? title : title + QString::number(i)}});
        object.insert(QStringLiteral("States"), list);
    }
    return object;
}

// A scene; with no pages it is written without a "Pages" member, as Trevix writes new scenes.
void writeScene(const QString &folder, const QString &serial, const QJsonArray &pages, const QJsonObject &actions)
{
    QJsonObject manifest{{"Name", "Scene"},
                         {"DeviceUUID", "Tazmer"},
                         {"DeviceSerialNumber", serial},
                         {"Version", "1.0"},
                         {"Actions", actions}};
    if (!pages.isEmpty())
        manifest.insert(QStringLiteral("Pages"), QJsonObject{{"Current", folder}, {"Pages", pages}});
    ASSERT_TRUE(KXProfileManager::saveJsonSafely(Utilities::getTrevixProfilePath() + "/" + folder + "/manifest.json",
                                                 manifest));
}

// The built-in actions' plug-in folder does not ship, so the manager would count them removed.
class BuiltinActionsPresent : public PluginActionLookup
{
public:
    bool isPluginRemoved(const QString &, const QString &) const override { return false; }
    QString findPluginPathByUUID(const QString &) const override { return QString(); }
    QJsonObject findActionDataFromPluginByUUID(const QString &) const override { return QJsonObject(); }
};

// Prepares the process-wide settings the tools read, and offers the steps the tests share: writing
// scenes, showing the window with or without a device, and running a client beside the GUI thread.
// TearDown puts the settings back, since they would otherwise carry over into the next test.
class McpToolsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Port 0 lets the system pick a free port, so tests ask the window's server for the real
        // one instead of relying on kPort.
        mcpServer::setInstancePort(0);
        TrevixMcpTools::setRunDelay(0);
        // The lookup is installed as a pointer to a member of this fixture, so the previous one is
        // kept and must be back in place before the fixture is destroyed.
        m_previousLookup = PluginActionLookup::instance();
        PluginActionLookup::setInstance(&m_builtins);
    }
    void TearDown() override
    {
        PluginActionLookup::setInstance(m_previousLookup);
        MainWindowTest::TearDown();
        mcpServer::setInstancePort(mcpServer::kPort);
        TrevixMcpTools::setRunDelay(50);
        // Only one test shortens this wait; resetting it here also covers that test leaving early
        // on a failed assertion.
        TrevixMcpTools::setGuiWait(std::chrono::milliseconds(5000));
    }

    // The scenes of the device: its own scene with a page under "profiles", and a scene of
    // another device of the same model.
    void writeScenes()
    {
        // Each entry stands for one case of the flattening: a key whose State 3 exceeds its two
        // titles, an action inside a card, a strip with a number among its actions, a key name
        // with "-1" that must stay hidden, and a member that is no object at all.
        QJsonObject actions{
            {"0,0", action("1-2-3-4-5", "Bright", 3, 2)},
            {"cardList", QJsonObject{{"Actions", QJsonArray{QJsonObject{{"Actions", QJsonArray{action("7-7-7-7-7", "Card")}}}}}}},
            {"touchbar_0", QJsonObject{{"Actions", QJsonArray{action("8-8-8-8-8", "Strip"), 5}}}},
            {"0,1-1", action("9-9-9-9-9", "Hidden")},
            {"1,1", 17},
        };
        writeScene(kScene, "SER-M", QJsonArray{kScene, kPage}, actions);
        // The second page lives below its scene's own folder. Its action has no title, which gives
        // the list an entry with an empty description.
        ASSERT_TRUE(KXProfileManager::saveJsonSafely(
            Utilities::getTrevixProfilePath() + "/" + kScene + "/profiles/" + kPage + "/manifest.json",
            QJsonObject{{"Name", "Page"}, {"DeviceUUID", "Tazmer"}, {"Actions", QJsonObject{{"0,0", action("2-2-2-2-2")}}}}));
        // Same model but another serial number: the action 66666 must be neither listed nor run
        // for SER-M.
        writeScene(kOtherScene, "SER-OTHER", QJsonArray{kOtherScene}, QJsonObject{{"0,0", action("6-6-6-6-6", "Other")}});
    }

    // The server waits for the window: none before it is shown, one soon after.
    void showUntilTheServerIsMade()
    {
        ASSERT_EQ(window->mcpServerInstance(), nullptr);
        window->show();
        ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return window->mcpServerInstance() != nullptr; }, kWaitMs));
    }

    // The window shown with the scenes on disk; with connect, the device is plugged in and the
    // window opens it once shown, else the current device is not there.
    void startWithDevice(bool connect = true, bool scenes = true)
    {
        // A test that writes its own kScene passes false here, since writeScenes would overwrite
        // that manifest.
        if (scenes)
            writeScenes();
        if (connect)
            simulated = attach(QStringLiteral("Tazmer"), QStringLiteral("SER-M"));
        // The current device is saved before the window is made, and also when nothing is
        // attached; that is how a test gets a remembered device that is not there.
        Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
        Utilities::saveCurrentSerialNumber(QStringLiteral("SER-M"));
        makeWindow();
        // Counted writes start after the device's first full refresh.
        QObject::connect(window->canvas(), &KXActionCanvasWidget::sigDeviceReady, window.get(), [this] { deviceReady = true; });
        // A fatal assertion inside a helper leaves only that helper. The wrapper makes this
        // function stop too, before the next line dereferences a server that was never made.
        ASSERT_NO_FATAL_FAILURE(showUntilTheServerIsMade());
        ASSERT_GT(window->mcpServerInstance()->port(), 0);
        if (!connect)
            return;
        // Both conditions count: the signal marks the end of the first refresh, and later steps
        // use currentDeviceWidget() without checking it for null.
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] { return deviceReady && window->canvas()->currentDeviceWidget() != nullptr; }, kWaitMs));
    }

    // Runs the client's work on a thread of its own while the GUI thread turns.
    template <typename F>
    auto asClient(F work) -> decltype(work(std::declval<McpTestClient &>()))
    {
        using Result = decltype(work(std::declval<McpTestClient &>()));
        // The client lives inside the task, so its destructor, which may post a last ping and
        // joins the reader thread, has finished before the result becomes ready and while the
        // event loop still turns.
        std::packaged_task<Result()> task([&] {
            McpTestClient client(window->mcpServerInstance()->port());
            return work(client);
        });
        std::future<Result> result = task.get_future();
        std::thread thread(std::move(task));
        // A zero wait only polls the future. Blocking on it would stop the GUI thread, which the
        // tools need for their work, and the call would give up.
        EXPECT_TRUE(TestEnvironment::processEventsUntil(
            [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000));
        // The task refers to the caller's work by reference, so the thread has to end before this
        // function returns. An exception thrown by the work comes out of get() on the test's
        // thread.
        thread.join();
        return result.get();
    }

    bool deviceGotBrightness()
    {
        // The prefix is built with its length of 8 because it holds two zero bytes; as a plain C
        // string it would end after "CRT". Requests stay recorded until clearRequests(), so a test
        // clears them before the step it wants to observe.
        for (const KXSimulatedRequest &request : simulated->requests())
            if (request.record.command == ImageStructCommand::CommandPacket
                && request.record.payload.startsWith(QByteArray("CRT\0\0LIG", 8)))
                return true;
        return false;
    }

    // Null when the test started without a device, so deviceGotBrightness() is only for tests that
    // attached one.
    std::shared_ptr<KXSimulatedDevice> simulated;
    bool deviceReady = false;
    BuiltinActionsPresent m_builtins;
    PluginActionLookup *m_previousLookup = nullptr;
};

} // namespace

TEST(McpToolsFlattening, CardsStripsAndHiddenMembers)
{
    // The members "b" and "a" are given out of order on purpose. The string in the card list and
    // the numbers 3 and 4 are not objects and must be passed over without ending the walk.
    const QJsonObject actions{
        {"b", QJsonObject{{"ActionID", "b"}}},
        {"a", QJsonObject{{"ActionID", "a"}}},
        {"cardList", QJsonObject{{"Actions", QJsonArray{QJsonObject{{"Actions", QJsonArray{QJsonObject{{"ActionID", "c1"}},
                                                                                              QJsonObject{{"ActionID", "c2"}}}}},
                                                         QJsonObject{{"Actions", QJsonArray{QJsonObject{{"ActionID", "c3"}}}}},
                                                         "not a card"}}}},
        {"touchbarLeft", QJsonObject{{"Actions", QJsonArray{QJsonObject{{"ActionID", "t1"}}, 3}}}},
        {"x-1", QJsonObject{{"ActionID", "hidden"}}},
        {"1,2-10", QJsonObject{{"ActionID", "hidden too"}}},
        {"n", 4},
    };
    QStringList ids;
    for (const QJsonObject &object : TrevixMcpTools::flattenPageActions(actions))
        ids.append(object.value("ActionID").toString());
    // QJsonObject keeps its members sorted by key, hence "a" before "b"; cards and strips keep the
    // order of their arrays. "x-1" and "1,2-10" are both missing, so "-1" hides a member even when
    // more digits follow it.
    EXPECT_EQ(ids, QStringList({"a", "b", "c1", "c2", "c3", "t1"}));
}

TEST(McpToolsFlattening, DescribeAndContext)
{
    struct Case
    {
        QJsonObject action;
        QString describe;
    };
    const QJsonArray two{QJsonObject{{"Title", "zero"}}, QJsonObject{{"Title", "one"}}};
    // State picks the title by index. With two titles, 1 gives "one", while 3, -1 and a missing
    // State fall back to the first; an empty or missing list gives an empty text.
    const std::vector<Case> cases = {
        {{{"States", two}, {"State", 1}}, "one"},
        {{{"States", two}, {"State", 3}}, "zero"},
        {{{"States", two}, {"State", -1}}, "zero"},
        {{{"States", two}}, "zero"},
        {{{"States", QJsonArray()}}, ""},
        {{}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TrevixMcpTools::describeOf(c.action), c.describe) << QJsonDocument(c.action).toJson().toStdString();
    // A context is the action's id without its hyphens. An id of hyphens alone leaves nothing,
    // which is why "----" counts as no context when a run is asked for.
    EXPECT_EQ(TrevixMcpTools::contextOf("1-22-333"), "122333");
    EXPECT_EQ(TrevixMcpTools::contextOf("---"), "");
}

TEST_F(McpToolsTest, AClientListsTheToolsAndTheServerInformation)
{
    ASSERT_NO_FATAL_FAILURE(startWithDevice(false));
    const auto [initialize, list] = asClient([](McpTestClient &client) {
        return std::make_pair(client.request("initialize", {{"protocolVersion", "2024-11-05"}}), client.request("tools/list"));
    });
    ASSERT_TRUE(initialize && list);
    EXPECT_EQ(initialize->at("result").at("serverInfo"), json({{"name", "ExampleServer"}, {"version", "1.0.0"}}));
    // The whole object is compared, so a further capability announced by the server would fail
    // here.
    EXPECT_EQ(initialize->at("result").at("capabilities"), json({{"tools", json::object()}}));
    const json tools = list->at("result").at("tools");
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools.at(0).at("name"), "use_trevix_tool");
    EXPECT_EQ(tools.at(0).at("description"), "use_trevix_tool");
    // The trailing space in "btn context " belongs to the expected text.
    EXPECT_EQ(tools.at(0).at("inputSchema").at("properties"),
              json({{"context", {{"type", "string"}, {"description", "btn context "}}}}));
    EXPECT_EQ(tools.at(0).at("inputSchema").at("required"), json({"context"}));
    EXPECT_EQ(tools.at(1).at("name"), "get_trevix_tool");
    EXPECT_EQ(tools.at(1).at("description"), "get_trevix_tool");
    // A tool without parameters still sends "required", as an empty array.
    EXPECT_EQ(tools.at(1).at("inputSchema").at("required"), json::array());
}

TEST_F(McpToolsTest, WithoutAnOpenDeviceTheListIsEmptyAndARunFails)
{
    ASSERT_NO_FATAL_FAILURE(startWithDevice(false));
    const auto texts = asClient([](McpTestClient &client) {
        // The two calls are arguments of one function, and C++ leaves their order open, so neither
        // may depend on the other having run first. The same holds for the other paired calls.
        return std::make_pair(client.callTool("get_trevix_tool", json::object()),
                              client.callTool("use_trevix_tool", {{"context", "12345"}}));
    });
    // The scenes are on disk, yet the answer is an empty text rather than "[]", because no device
    // is open.
    EXPECT_EQ(texts.first, "");
    // callTool returns nullopt for an answer marked as an error, so this comparison also shows
    // that a failed run arrives as ordinary text with isError false.
    EXPECT_EQ(texts.second, "Execution failed1");
}

TEST_F(McpToolsTest, TheListHoldsEveryPageCardsAndStripsButNoHiddenMembers)
{
    ASSERT_NO_FATAL_FAILURE(startWithDevice());
    const auto text = asClient([](McpTestClient &client) { return client.callTool("get_trevix_tool", json::object()); });
    ASSERT_TRUE(text);
    // The scene's own page comes first (it is first in "Pages"); state 3 of two is state 0.
    EXPECT_EQ(*text, R"([{"context":"12345","describe":"Bright"},{"context":"77777","describe":"Card"},)"
                     R"({"context":"88888","describe":"Strip"},{"context":"22222","describe":""}])");
}

TEST_F(McpToolsTest, UseAnswersWithTheTextsOfEachCase)
{
    ASSERT_NO_FATAL_FAILURE(startWithDevice());
    struct Case
    {
        json arguments;
        std::string text;
    };
    // Arguments without a usable context string give "failed1"; a usable context that matches no
    // action gives "!!end". The last case shows that a context may also be sent with its hyphens.
    const std::vector<Case> cases = {
        {json::object(), "Execution failed1"},
        {{{"context", 12345}}, "Execution failed1"},
        {json::array({"12345"}), "Execution failed1"},
        {{{"context", "----"}}, "Execution failed1"},
        {{{"context", "66666"}}, "Execution failed!!end"}, // another device's action
        {{{"context", "99999"}}, "Execution failed!!end"}, // stored under a "-1" key
        {{{"context", "7-7-7-7-7"}}, "Successfully executed"},
    };
    const auto texts = asClient([&cases](McpTestClient &client) {
        std::vector<std::optional<std::string>> answers;
        for (const Case &c : cases)
            answers.push_back(client.callTool("use_trevix_tool", c.arguments));
        return answers;
    });
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(texts.at(i), std::optional<std::string>(cases.at(i).text)) << cases.at(i).arguments.dump();
}

TEST_F(McpToolsTest, AClientListsTheBrightnessKeyAndRunsItOnTheDevice)
{
    ASSERT_NO_FATAL_FAILURE(startWithDevice());
    simulated->clearRequests();
    for (const std::string context : {"12345", "1-2-3-4-5"}) {
        // Cleared in every round, or the command of the first would satisfy the check of the
        // second.
        simulated->clearRequests();
        const auto text =
            asClient([&context](McpTestClient &client) { return client.callTool("use_trevix_tool", {{"context", context}}); });
        EXPECT_EQ(text, "Successfully executed") << context;
        // The client's answer does not prove that the device has already received the command, so
        // the record is polled.
        EXPECT_TRUE(TestEnvironment::processEventsUntil([this] { return deviceGotBrightness(); }, kWaitMs)) << context;
    }
    // The action ran on the view's hidden transfer key, not on a key of the grid.
    auto *transfer = dynamic_cast<KXActionCanvasLabel *>(window->canvas()->currentDeviceWidget()->getTransferActionLabel());
    ASSERT_NE(transfer, nullptr);
    EXPECT_FALSE(transfer->isVisible());
    EXPECT_EQ(transfer->getLocation(), KXActionCanvasLabel::kNoLocation);
}

// One run of the brightness key, pressed on the device or called by an AI tool (the reference
// MCP client from the npm registry), sends the device one brightness command and dims it by
// one step, also while the settings window shows the device's brightness row.
TEST_F(McpToolsTest, OneRunOfTheBrightnessKeySendsTheDeviceOneCommand)
{
    if (const QString why = McpSdkClient::unavailableReason(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_NO_FATAL_FAILURE(startWithDevice());
    ASSERT_TRUE(window->settingWindow()) << "its Device page shows the brightness";
    DeviceController *device = window->canvas()->currentDeviceWidget()->currentController();
    ASSERT_TRUE(device);
    // The device's code of the key at 0,0 (the brightness key of the scene).
    int code = -1;
    // Tries the device's key codes 1 to 32, maps each to its place in the software's grid and
    // keeps the first that lands on 0,0. The loop stops as soon as code is no longer negative.
    for (int candidate = 1; candidate <= 32 && code < 0; ++candidate) {
        if (Utilities::getCoordinatesByLocation("Tazmer", Utilities::mapToSoftwareLocation("Tazmer", candidate)) == QPoint(0, 0))
            code = candidate;
    }
    ASSERT_GT(code, 0);
    // Counts the commands instead of looking for one, so that a repeated command shows.
    const auto brightnessCommands = [this] {
        int count = 0;
        for (const KXSimulatedRequest &request : simulated->requests())
            count += request.record.command == ImageStructCommand::CommandPacket
                             && request.record.payload.startsWith(QByteArray("CRT\0\0LIG", 8))
                         ? 1
                         : 0;
        return count;
    };
    const QString address = QStringLiteral("http://127.0.0.1:%1/sse").arg(window->mcpServerInstance()->port());
    struct Run
    {
        const char *name;
        std::function<void()> run;
    };
    const QList<Run> runs = {
        {"a press on the device", [&] {
             // The two events, 1 and then 0, form one press, and a single command is expected for
             // the pair.
             simulated->injectKeyEvent(code, 1);
             simulated->injectKeyEvent(code, 0);
         }},
        {"a call of the AI tool", [&] {
             QString errors;
             // run() turns the event loop itself while Node.js works, so it is called on the GUI
             // thread without asClient.
             const json seen = McpSdkClient::run("sse", address, "use_trevix_tool", {{"context", "12345"}}, &errors);
             ASSERT_TRUE(seen.is_object()) << errors.toStdString();
             EXPECT_EQ(seen.at("echo"), json({"Successfully executed"}));
         }},
    };
    for (const Run &each : runs) {
        SCOPED_TRACE(each.name);
        // Both runs use the same device. It must be idle before the record is cleared and the
        // brightness read, or a late write of the first run would count for the second.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !device->isBusy(); }, kWaitMs));
        simulated->clearRequests();
        const int before = device->currentBrightness();
        each.run();
        // Waits for the first command, then for the device to fall idle, then turns the loop once
        // more, so that a second command has had its chance before the exact count.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return brightnessCommands() >= 1; }, kWaitMs));
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !device->isBusy(); }, kWaitMs));
        QCoreApplication::processEvents();
        EXPECT_EQ(brightnessCommands(), 1) << "the brightness command went more than once";
        // Measured from this run's own start: a start at 50 must end at 45, and the next run then
        // begins at 45.
        EXPECT_EQ(device->currentBrightness(), before - 5);
    }
}

TEST_F(McpToolsTest, ASceneWithoutAPageListIsItsOwnPage)
{
    // The empty array makes writeScene leave out "Pages". The device then has two scenes, this one
    // and kScene from writeScenes.
    writeScene(kPagelessScene, "SER-M", QJsonArray(), QJsonObject{{"0,2", action("4-4-4-4-4", "Own")}});
    ASSERT_NO_FATAL_FAILURE(startWithDevice());
    simulated->clearRequests();
    const auto [list, run] = asClient([](McpTestClient &client) {
        return std::make_pair(client.callTool("get_trevix_tool", json::object()),
                              client.callTool("use_trevix_tool", {{"context", "44444"}}));
    });
    ASSERT_TRUE(list);
    // Each entry is searched for on its own, so the test does not depend on which scene is listed
    // first.
    EXPECT_NE(list->find(R"({"context":"44444","describe":"Own"})"), std::string::npos) << *list;
    EXPECT_NE(list->find(R"({"context":"12345","describe":"Bright"})"), std::string::npos) << *list;
    EXPECT_EQ(run, "Successfully executed");
    EXPECT_TRUE(TestEnvironment::processEventsUntil([this] { return deviceGotBrightness(); }, kWaitMs));
}

TEST_F(McpToolsTest, ABlockedWindowMakesARunFailInsteadOfRunningLate)
{
    ASSERT_NO_FATAL_FAILURE(startWithDevice());
    // Has to stay well below the 20 seconds the client waits for its answer; otherwise the client
    // would give up first and text would be empty instead of holding the failure.
    TrevixMcpTools::setGuiWait(std::chrono::milliseconds(200));
    simulated->clearRequests();
    // The GUI thread does not turn while the client asks: the call gives up and the step
    // it queued never runs afterwards.
    std::optional<std::string> text;
    // A bare thread instead of asClient, which would turn the event loop and let the run succeed.
    std::thread client([&] {
        McpTestClient mcp(window->mcpServerInstance()->port());
        text = mcp.callTool("use_trevix_tool", {{"context", "12345"}});
    });
    client.join();
    EXPECT_EQ(text, "Execution failed1");
    // Turning the loop now gives a step left in the queue its chance to run, so the check on the
    // transfer key means something.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Nothing was installed on the view's transfer key afterwards.
    auto *transfer = dynamic_cast<KXActionCanvasLabel *>(window->canvas()->currentDeviceWidget()->getTransferActionLabel());
    ASSERT_NE(transfer, nullptr);
    EXPECT_FALSE(transfer->haveAction());
}

// A page key run by a client turns the page the view and the device show, as its key
// pressed on the device does.
TEST_F(McpToolsTest, ANextPageKeyRunByAClientTurnsThePage)
{
    QJsonObject next{{"ActionID", "5-5-5-5-5"}, {"UUID", "com.quenby.trevix.page.next"}, {"Name", "Next page"},
                     {"States", QJsonArray{QJsonObject{{"Title", "Next"}}}}, {"State", 0}};
    writeScene(kScene, "SER-M", QJsonArray{kScene, kPage}, QJsonObject{{"0,1", next}});
    ASSERT_TRUE(KXProfileManager::saveJsonSafely(
        Utilities::getTrevixProfilePath() + "/" + kScene + "/profiles/" + kPage + "/manifest.json",
        QJsonObject{{"Name", "Page"}, {"DeviceUUID", "Tazmer"}, {"Actions", QJsonObject{{"0,2", action("3-3-3-3-3", "Two")}}}}));
    ASSERT_NO_FATAL_FAILURE(startWithDevice(true, false));
    KXDeviceDisplayWidget *view = window->canvas()->currentDeviceWidget();
    // Page 1 must be showing before the call, so that the change to page 2 can be put down to the
    // tool. The page bar may not exist yet, hence the null check.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return view->pageBar() && view->pageBar()->currentPage() == 1; }, kWaitMs));
    // Cleared once the first page is up, so that the key images found later come from turning the
    // page.
    simulated->clearRequests();

    const auto text = asClient([](McpTestClient &client) { return client.callTool("use_trevix_tool", {{"context", "55555"}}); });
    EXPECT_EQ(text, "Successfully executed");
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return view->pageBar()->currentPage() == 2; }, kWaitMs));
    // The keys show the second page, and the device got their images.
    EXPECT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            // Only the second page holds a brightness key; the first has just the next-page key.
            for (KXActionCanvasLabel *key : window->canvas()->getCurrentDisplayActionCanvasLabel())
                if (key->getActionUUID() == QLatin1String("com.quenby.trevix.device.brightness"))
                    return true;
            return false;
        },
        kWaitMs));
    EXPECT_TRUE(TestEnvironment::processEventsUntil(
        [&] {
            for (const KXSimulatedRequest &request : simulated->requests())
                if (request.record.command == ImageStructCommand::KeyImage)
                    return true;
            return false;
        },
        kWaitMs));
}

// An action whose plug-in is gone does not run, and the client is told so.
TEST_F(McpToolsTest, AnActionOfARemovedPluginIsAFailure)
{
    class Removed : public BuiltinActionsPresent
    {
    public:
        bool isPluginRemoved(const QString &, const QString &uuid) const override
        {
            // Only the brightness action counts as removed; the plug-in argument plays no part.
            return uuid == QLatin1String("com.quenby.trevix.device.brightness");
        }
    } removed;
    ASSERT_NO_FATAL_FAILURE(startWithDevice());
    // After the window: its plug-in manager installs its own answers as it is made.
    PluginActionLookup::setInstance(&removed);
    // The lookup points at a local object. The guard is declared after it and therefore runs
    // before it is destroyed, also when an assertion leaves the test early.
    const auto restore = qScopeGuard([this] { PluginActionLookup::setInstance(&m_builtins); });
    simulated->clearRequests();
    const auto text = asClient([](McpTestClient &client) { return client.callTool("use_trevix_tool", {{"context", "12345"}}); });
    // "failed2" tells this case from a missing context and from an unknown action: the action was
    // found but may not run.
    EXPECT_EQ(text, "Execution failed2");
    QCoreApplication::processEvents();
    EXPECT_FALSE(deviceGotBrightness());
}

TEST_F(McpToolsTest, ConcurrentListsAndRunsFromSeveralClients)
{
    ASSERT_NO_FATAL_FAILURE(startWithDevice());
    constexpr int kClients = 4;
    std::vector<std::thread> threads;
    std::atomic<int> lists{0};
    std::atomic<int> runs{0};
    std::atomic<int> finished{0};
    for (int c = 0; c < kClients; ++c) {
        threads.emplace_back([&] {
            McpTestClient client(window->mcpServerInstance()->port());
            for (int i = 0; i < 5; ++i) {
                // A missing answer becomes an empty text and simply is not counted. The threads
                // only count, and the expectations are checked on the test's thread.
                if (client.callTool("get_trevix_tool", json::object()).value_or("").find("12345") != std::string::npos)
                    ++lists;
                if (client.callTool("use_trevix_tool", {{"context", "88888"}}) == "Successfully executed")
                    ++runs;
            }
            ++finished;
        });
    }
    // The loop has to turn until all four clients are through, because joining them earlier would
    // block the GUI thread they wait for.
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&] { return finished.load() == kClients; }, 60000));
    for (std::thread &thread : threads)
        thread.join();
    // Four clients with five rounds each make 20 lists and 20 runs, so a single lost answer shows.
    EXPECT_EQ(lists.load(), kClients * 5);
    EXPECT_EQ(runs.load(), kClients * 5);
}

TEST_F(McpToolsTest, ATakenPortLeavesTheWindowWorkingWithoutTools)
{
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    // Set before the window is made, while the holder keeps the port occupied for the whole test.
    mcpServer::setInstancePort(holder.serverPort());
    makeWindow();
    ASSERT_NO_FATAL_FAILURE(showUntilTheServerIsMade());
    // The server object exists all the same; port 0 is the sign that it does not listen.
    EXPECT_EQ(window->mcpServerInstance()->port(), 0);
    EXPECT_NE(window->canvas(), nullptr);
}

// The server starts without a word on the terminal: stopping it is not the user's business
// (it goes with the program), and where it listens goes to the log.
TEST_F(McpToolsTest, TheServerStartsWithoutALineOnTheTerminal)
{
    // Declared outside the captured call, so the server survives it and can be asked for its port;
    // its destruction falls outside the capture.
    std::unique_ptr<mcpServer> server;
    const QByteArray printed = streamOutputOf(STDOUT_FILENO, [&server] { server = std::make_unique<mcpServer>(); });
    // Shows that the server really started, so the silence is not that of a failed start.
    ASSERT_GT(server->port(), 0);
    EXPECT_TRUE(printed.isEmpty()) << printed.toStdString();
}
