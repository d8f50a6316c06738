// Commands in: parsing, the sender check, registration and the commands that reach outside.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include "pluginservertestsupport.h"

namespace {
const QString kActionA = QStringLiteral("com.example.a.action");
const QString kActionB = QStringLiteral("com.example.b.action");
} // namespace

// Two plug-ins are recorded as running, each with one action, and the lookup ties ctxA to the
// first and ctxB to the second. No socket is open after SetUp: a test connects through
// registeredClient or with a bare TestClient. Server signals are flattened into lines of text, so
// a test can compare what a frame caused with a plain string list.
class DispatcherTest : public PluginServerTest
{
protected:
    void SetUp() override
    {
        PluginServerTest::SetUp();
        idA = recordRunningPlugin(installPlugin("com.example.a.doVideva", manifestWithActions({kActionA})));
        idB = recordRunningPlugin(installPlugin("com.example.b.doVideva", manifestWithActions({kActionB})));
        // The sender check rests on this table: a context leads to an action, and the action to
        // the plug-in whose manifest lists it. A context that is absent here, such as ctxZ,
        // belongs to nobody.
        lookup.actions = {{"ctxA", kActionA}, {"ctxB", kActionB}};
        QObject::connect(server, &KXPluginServer::sigPrintLog, [this](const QString &line) { logs << line; });
        QObject::connect(server, &KXPluginServer::sigSetTitle,
                         [this](const QString &context, const QString &title, int target, int state) {
                             // The first arg call fills %1 and %2 together, the next two fill %3
                             // and %4. An empty title leaves two spaces in a row, which the
                             // expected strings have to repeat: "setTitle ctxA  0 -1".
                             emitted << QStringLiteral("setTitle %1 %2 %3 %4").arg(context, title).arg(target).arg(state);
                         });
        QObject::connect(server, &KXPluginServer::sigSetGlobalSettings,
                         [this](const QString &context, const QJsonObject &) { emitted << "setGlobalSettings " + context; });
        QObject::connect(server, &KXPluginServer::sigSetSettings, [this](const QString &context, const QJsonObject &settings) {
            emitted << "setSettings " + context + " " + QJsonDocument(settings).toJson(QJsonDocument::Compact);
        });
        // The two middle strings are dropped, so a test sees just the context, the profile and the
        // page.
        QObject::connect(server, &KXPluginServer::sigSwitchToProfile,
                         [this](const QString &context, const QString &, const QString &, const QString &profile,
                                int page) { emitted << QStringLiteral("switchToProfile %1 %2 %3").arg(context, profile).arg(page); });
        QObject::connect(server, &KXPluginServer::sigSetState,
                         [this](const QString &context, int state) { emitted << QStringLiteral("setState %1 %2").arg(context).arg(state); });
        QObject::connect(server, &KXPluginServer::sigSendToPlugin,
                         [this](const QString &, const QString &message, const QString &, const QJsonObject &) {
                             emitted << "sendToPlugin " + message;
                         });
        QObject::connect(server, &KXPluginServer::sigRegisterPlugin, [this](const QString &id) { emitted << "registerPlugin " + id; });
        QObject::connect(server, &KXPluginServer::sigGetUserInfo,
                         [this](const QPointer<QWebSocket> &) { emitted << QStringLiteral("getUserInfo"); });
        // Kept apart from emitted because the destination is worked out by the server, and the
        // tests compare it together with its URL.
        QObject::connect(server, &KXPluginServer::sigDownloadUrlFile,
                         [this](const QString &url, const QString &path) { downloads << url + " -> " + path; });
    }

    // Sends the frames, then a log line, and waits until the line arrived: every frame sent
    // before it on the same socket has been handled by then.
    void sendAndSettle(TestClient &client, const QList<QJsonObject> &frames)
    {
        for (const QJsonObject &frame : frames)
            client.send(frame);
        // The counter makes each marker new. The logs are not cleared between calls, so a repeated
        // text would match an old line at once and the wait would end too early.
        const QString marker = QStringLiteral("settled %1").arg(++m_markers);
        // logMessage also works from a socket that never registered, which lets the same helper
        // settle anonymous clients.
        client.send({{"event", "logMessage"}, {"payload", QJsonObject{{"message", marker}}}});
        // A fatal assertion leaves just this helper. After a timeout the test is marked as failed,
        // but its body runs on with whatever has arrived.
        ASSERT_TRUE(waitUntil([&] { return logs.contains(marker); }));
    }

    QString idA;
    QString idB;
    QStringList logs;
    // Registering adds a "registerPlugin" line of its own, so tests that compare the whole list
    // clear it after their clients are connected.
    QStringList emitted;
    QStringList downloads;

private:
    int m_markers = 0;
};

// Runs one frame per row and counts the signals it causes. A plug-in may act on contexts of its
// own actions, an inspector on the context it is shown for, and a socket without an id on none.
TEST_F(DispatcherTest, SenderCheckTable)
{
    auto a = registeredClient(idA);
    auto b = registeredClient(idB);
    // Inspector ids have to be issued by the manager before use, since an id it does not know
    // cannot register.
    const QString shownId = manager->getPluginUUID();
    const QString hiddenId = manager->getPluginUUID();
    auto shown = registeredClient(shownId, true);
    auto hidden = registeredClient(hiddenId, true);
    TestClient anonymous;
    ASSERT_TRUE(anonymous.connectTo(server->getServerPort()));
    // Makes one of the two registered inspectors the visible one, for ctxA. The other stays
    // connected and registered, so the rows tell being registered from being shown.
    lookup.shownId = shownId;
    lookup.shownContext = "ctxA";
    emitted.clear();

    struct Case { const char *who; TestClient *client; QString event; QString context; bool acts; };
    // A sender's own id counts as a context for setGlobalSettings and switchToProfile, but not for
    // setTitle, which needs a key. That is why idA is refused in one row and accepted in another.
    const QList<Case> cases{
        {"plug-in, own key", a.get(), "setTitle", "ctxA", true},
        {"plug-in, other plug-in's key", a.get(), "setTitle", "ctxB", false},
        {"other plug-in, its key", b.get(), "setTitle", "ctxB", true},
        {"plug-in, unknown context", a.get(), "setTitle", "ctxZ", false},
        {"plug-in, its own id", a.get(), "setTitle", idA, false},
        {"anonymous socket", &anonymous, "setTitle", "ctxA", false},
        {"shown inspector, shown key", shown.get(), "setTitle", "ctxA", true},
        {"shown inspector, another key", shown.get(), "setTitle", "ctxB", false},
        {"hidden inspector", hidden.get(), "setTitle", "ctxA", false},
        {"global settings under own id", a.get(), "setGlobalSettings", idA, true},
        {"global settings under another id", a.get(), "setGlobalSettings", idB, false},
        {"inspector global settings, own id", shown.get(), "setGlobalSettings", shownId, true},
        {"scene switch under own id", b.get(), "switchToProfile", idB, true},
        {"scene switch for another's key", b.get(), "switchToProfile", "ctxA", false},
    };
    for (const Case &c : cases) {
        emitted.clear();
        // The same payload serves all three events. setTitle reads the title, setGlobalSettings
        // takes the object as the settings, and switchToProfile finds none of its fields and falls
        // back to defaults.
        sendAndSettle(*c.client, {{{"event", c.event}, {"context", c.context}, {"payload", QJsonObject{{"title", "T"}}}}});
        EXPECT_EQ(emitted.size(), c.acts ? 1 : 0) << c.who;
        // The size check above does not stop the test, and first() must not be called on an empty
        // list.
        if (c.acts && !emitted.isEmpty()) {
            EXPECT_TRUE(emitted.first().startsWith(c.event + " " + c.context)) << c.who;
        }
    }

    // User information only for plug-ins and the shown inspector.
    emitted.clear();
    // This request names no context, so the answer depends on the identity of the socket alone.
    sendAndSettle(anonymous, {{{"event", "getUserInfo"}}});
    sendAndSettle(*hidden, {{{"event", "getUserInfo"}}});
    EXPECT_TRUE(emitted.isEmpty());
    sendAndSettle(*a, {{{"event", "getUserInfo"}}});
    sendAndSettle(*shown, {{{"event", "getUserInfo"}}});
    EXPECT_EQ(emitted, QStringList({"getUserInfo", "getUserInfo"}));
}

TEST_F(DispatcherTest, MissingFieldsReadAsTheirDefaults)
{
    auto a = registeredClient(idA);
    emitted.clear();
    // The odd spacing is deliberate. It would be lost if the server parsed the frame and wrote it
    // out again, so finding it in the signal shows that the received text is passed on unchanged.
    const QString exactText = QStringLiteral("{ \"event\": \"sendToPlugin\", \"context\": \"ctxA\", \"payload\": {\"k\" : 1} }");
    a->socket.sendTextMessage(exactText);
    sendAndSettle(*a, {{{"event", "setTitle"}, {"context", "ctxA"}},
                       {{"event", "switchToProfile"}, {"context", "ctxA"}, {"payload", QJsonObject{{"page", -3}, {"profile", "P"}}}},
                       {{"event", "switchToProfile"}, {"context", "ctxA"}},
                       {{"event", "setState"}, {"context", "ctxA"}},
                       {{"event", "setState"}, {"context", "ctxA"}, {"payload", QJsonObject{{"state", "1"}}}}});
    // A missing title reads as empty, with target 0 and state -1. Page -3 is raised to 0. The
    // state "1" is a text, and since QJsonValue does not turn texts into numbers it reads as 0,
    // the same as a missing state.
    EXPECT_EQ(emitted, QStringList({"sendToPlugin " + exactText, "setTitle ctxA  0 -1", "switchToProfile ctxA P 0",
                                    "switchToProfile ctxA  0", "setState ctxA 0", "setState ctxA 0"}));
}

TEST_F(DispatcherTest, SettingsThatAreNoObjectLeaveTheStoredOnes)
{
    auto a = registeredClient(idA);
    struct Case { const char *what; QJsonValue payload; bool acts; };
    // An empty object is a valid value and replaces the stored settings with nothing. The other
    // kinds must cause no signal at all, because treating them as an empty object would wipe what
    // the user has stored.
    const QList<Case> cases{
        {"an object", QJsonObject{{"volume", 3}}, true},
        {"an empty object clears them", QJsonObject(), true},
        {"an array", QJsonArray{1, 2}, false},
        {"a text", "volume=3", false},
        {"a number", 3, false},
        {"null", QJsonValue(), false},
        {"no payload", QJsonValue(QJsonValue::Undefined), false},
    };
    for (const Case &c : cases) {
        for (const QString &event : {QStringLiteral("setSettings"), QStringLiteral("setGlobalSettings")}) {
            // The two events need different contexts to pass the sender check: a key for
            // setSettings, the plug-in's own id for setGlobalSettings. With the wrong one the
            // frame would be refused before its payload mattered.
            QJsonObject frame{{"event", event}, {"context", event == "setSettings" ? "ctxA" : idA}};
            // Undefined marks the row without a payload field, while the null row sends an
            // explicit null. Both have to be ignored.
            if (!c.payload.isUndefined())
                frame.insert("payload", c.payload);
            emitted.clear();
            sendAndSettle(*a, {frame});
            EXPECT_EQ(emitted.size(), c.acts ? 1 : 0) << event.toStdString() << " with " << c.what;
        }
    }
}

TEST_F(DispatcherTest, HostEventsJunkAndUnknownNamesDoNothing)
{
    auto a = registeredClient(idA);
    emitted.clear();
    a->socket.sendTextMessage("not json");
    // Valid JSON, but with an array at the top, so there is no event field to read.
    a->socket.sendTextMessage("[\"setTitle\"]");
    // keyDown and willAppear are events the server itself sends to plug-ins and are not accepted
    // from them. SETTITLE shows that names are compared with their case, and the last frame has no
    // event.
    sendAndSettle(*a, {{{"event", "keyDown"}, {"context", "ctxA"}},
                       {{"event", "willAppear"}, {"context", "ctxA"}},
                       {{"event", "setFeedback"}, {"context", "ctxA"}},
                       {{"event", "SETTITLE"}, {"context", "ctxA"}},
                       {{"context", "ctxA"}}});
    EXPECT_TRUE(emitted.isEmpty());
    EXPECT_TRUE(a->frames.isEmpty());
}

TEST_F(DispatcherTest, BinaryFramesAreHandledAsText)
{
    auto a = registeredClient(idA);
    emitted.clear();
    a->socket.sendBinaryMessage(QJsonDocument(QJsonObject{{"event", "setTitle"}, {"context", "ctxA"},
                                                          {"payload", QJsonObject{{"title", "Bin"}}}})
                                    .toJson(QJsonDocument::Compact));
    // With no frames given this sends just the log marker, which follows the binary frame on the
    // same socket and so proves that it was handled.
    sendAndSettle(*a, {});
    EXPECT_EQ(emitted, QStringList({"setTitle ctxA Bin 0 -1"}));
}

TEST_F(DispatcherTest, OnlyIssuedIdsRegisterAndNoneIsTakenOver)
{
    QSignalSpy registered(server, &KXPluginServer::sigRegisterPlugin);
    TestClient stranger;
    ASSERT_TRUE(stranger.connectTo(server->getServerPort()));
    // Tries an invented id, an empty id and an invented inspector id on one socket. None may
    // produce a signal or leave a record behind.
    sendAndSettle(stranger, {{{"event", "registerPlugin"}, {"uuid", "MADE-UP-ID"}},
                             {{"event", "registerPlugin"}, {"uuid", ""}},
                             {{"event", "registerPropertyInspector"}, {"uuid", "ANOTHER-MADE-UP-ID"}}});
    EXPECT_EQ(registered.count(), 0);
    EXPECT_TRUE(manager->getPluginCode(QStringLiteral("MADE-UP-ID")).pluginUUID.isEmpty());
    EXPECT_FALSE(manager->getAllPluginCode().contains(QString()));

    auto a = registeredClient(idA);
    // Remembers the server's end of the first connection, so the later comparison shows that a
    // second claim on the same id did not replace it.
    const QPointer<QWebSocket> owner = manager->getPluginCode(idA).webSocket;
    sendAndSettle(stranger, {{{"event", "registerPlugin"}, {"uuid", idA}}});
    EXPECT_EQ(manager->getPluginCode(idA).webSocket, owner);
    // A registered socket does not take a second id either.
    sendAndSettle(*a, {{{"event", "registerPlugin"}, {"uuid", idB}}});
    EXPECT_EQ(manager->getPluginCode(idB).webSocket, nullptr);
    // The single signal comes from registeredClient(idA). The five refused attempts, four by the
    // stranger and one by the plug-in itself, added none.
    EXPECT_EQ(registered.count(), 1);
}

TEST_F(DispatcherTest, RegistrationAnnouncesRunningApplicationsFirstAndClearsTheWakeMark)
{
    // The test's own program is certain to be running, which gives a launch event without starting
    // another process.
    const QString self = QCoreApplication::applicationFilePath();
    const QJsonObject monitored{{"ApplicationsToMonitor",
                                 QJsonObject{{"linux", QJsonArray{self, "no-such-program-here"}}, {"mac", QJsonArray{"Finder"}}}}};
    const QString id = recordRunningPlugin(installPlugin("com.example.apps.doVideva",
                                                         manifestWithActions({"com.example.apps.a"}, monitored)));
    // The record is a copy, so the changed mark takes effect only when it is written back with
    // setPluginCode.
    PluginCode record = manager->getPluginCode(id);
    record.isWakeUp = true;
    manager->setPluginCode(id, record);
    // Answers the registration signal at once with global settings. The place of that frame among
    // the others shows when the signal was emitted: after the wake and launch events.
    QObject::connect(server, &KXPluginServer::sigRegisterPlugin,
                     [this](const QString &registered) { server->didReceiveGlobalSettings(registered, {}); });

    auto client = registeredClient(id);
    // Three frames are expected: the wake-up, one launch and the settings. The program that does
    // not run gets no frame; if it did, it would push the settings out of third place.
    ASSERT_TRUE(client->waitForFrames(3));
    EXPECT_EQ(client->frameAt(0), (QJsonObject{{"event", "systemDidWakeUp"}}));
    EXPECT_EQ(client->frameAt(1), (QJsonObject{{"event", "applicationDidLaunch"},
                                               {"payload", QJsonObject{{"application", self}}}}));
    EXPECT_EQ(client->frameAt(2).value("event"), "didReceiveGlobalSettings");
    EXPECT_FALSE(manager->getPluginCode(id).isWakeUp);
    EXPECT_FALSE(manager->getPluginCode(id).isPropertyInspector);

    // With no "linux" list the "mac" list is used. In the manifest above both were present, and
    // Finder was not announced.
    EXPECT_EQ(KXPluginManager::applicationsToMonitor({{"ApplicationsToMonitor", QJsonObject{{"mac", QJsonArray{"Finder"}}}}}),
              QStringList({"Finder"}));
}

TEST_F(DispatcherTest, OpenUrlOnlyForRegisteredSendersAndWebAddresses)
{
    auto a = registeredClient(idA);
    TestClient anonymous;
    ASSERT_TRUE(anonymous.connectTo(server->getServerPort()));
    const auto open = [](const QString &url) {
        return QJsonObject{{"event", "openUrl"}, {"payload", QJsonObject{{"url", url}}}};
    };
    sendAndSettle(anonymous, {open("https://example.org/anonymous")});
    // The first three have schemes other than http and https, and "http:" has no host. The scheme
    // is matched without regard to case, and the address is opened as it was written, so "HTTP"
    // stays in capitals.
    sendAndSettle(*a, {open("file:///etc/passwd"), open("javascript:alert(1)"), open("trevix://run"), open("http:"),
                       open("https://example.org/docs"), open("HTTP://example.org/upper")});
    EXPECT_EQ(openedUrls, QStringList({"https://example.org/docs", "HTTP://example.org/upper"}));
}

TEST_F(DispatcherTest, DownloadsStayInTheDownloadFolderAndNeverOverwrite)
{
    const QString folder = TestEnvironment::currentHome() + "/Downloads";
    server->setDownloadFolder(folder);
    // This file takes the name that the first download asks for, which forces the server to pick
    // another one.
    TestEnvironment::writeFile(folder + "/report.txt", "the user's own file");
    auto a = registeredClient(idA);
    TestClient anonymous;
    ASSERT_TRUE(anonymous.connectTo(server->getServerPort()));
    const auto download = [](const QString &url, const QString &name, bool dialog = false) {
        return QJsonObject{{"event", "downUrlFile"}, {"url", url}, {"name", name}, {"useDialog", dialog}};
    };
    sendAndSettle(anonymous, {download("https://example.org/f", "free.txt")});
    // Folders are cut off first, so "../../etc/report.txt" becomes report.txt and, as that exists,
    // "report (1).txt". The ftp address, the hidden name, the name that is empty after "dir/" and
    // the one with a backslash are dropped without a signal.
    sendAndSettle(*a, {download("https://example.org/r", "../../etc/report.txt"),
                       download("https://example.org/n", "notes.txt"),
                       download("ftp://example.org/f", "ftp.txt"),
                       download("https://example.org/h", ".bashrc"),
                       download("https://example.org/e", "dir/"),
                       download("https://example.org/w", "a\\b.txt")});
    EXPECT_EQ(downloads, QStringList({"https://example.org/r -> " + folder + "/report (1).txt",
                                      "https://example.org/n -> " + folder + "/notes.txt"}));
    EXPECT_EQ(TestEnvironment::readFile(folder + "/report.txt"), "the user's own file");

    downloads.clear();
    QStringList proposals;
    QString answer = folder + "/chosen.bin";
    // Stands in for the file dialog. It reads answer by reference at the time of the call, so
    // changing that variable changes the next reply.
    server->setSavePathChooser([&](const QString &caption, const QString &proposed, const QString &) {
        proposals << caption + " " + proposed;
        return answer;
    });
    sendAndSettle(*a, {download("https://example.org/d", "x/picked.bin", true)});
    // An empty path means the dialog was cancelled: the proposal is still recorded, but no
    // download may follow.
    answer.clear();
    sendAndSettle(*a, {download("https://example.org/c", "cancelled.bin", true)});
    EXPECT_EQ(proposals, QStringList({"download " + folder + "/picked.bin", "download " + folder + "/cancelled.bin"}));
    EXPECT_EQ(downloads, QStringList({"https://example.org/d -> " + folder + "/chosen.bin"}));
}

TEST_F(DispatcherTest, SaveJsonOpensTheDialogOnlyForRegisteredSendersWithAPlainNameInDownloads)
{
    const QString folder = TestEnvironment::currentHome() + "/Downloads";
    server->setDownloadFolder(folder);
    const QString path = TestEnvironment::currentHome() + "/saved.json";
    // The old content is longer than the new one, so a write that did not cut the file first would
    // leave a tail behind and fail the exact comparison.
    TestEnvironment::writeFile(path, "an older and longer content");
    QStringList proposals;
    server->setSavePathChooser([&](const QString &, const QString &proposed, const QString &filter) {
        proposals << proposed;
        // Answers with a path only for the expected filter. Any other filter looks like a
        // cancelled dialog, and the old content would remain. The path lies outside Downloads,
        // since the folder limits the proposal and not the user's choice.
        return filter == "All Files (*)" ? path : QString();
    });
    const auto save = [](const QString &name) {
        return QJsonObject{{"event", "webSaveJson"}, {"jsonString", "{\"ü\":1}"}, {"name", name}};
    };
    // An anonymous socket opens no dialog at all, whatever it proposes.
    TestClient anonymous;
    ASSERT_TRUE(anonymous.connectTo(server->getServerPort()));
    sendAndSettle(anonymous, {save("layout.json")});
    EXPECT_TRUE(proposals.isEmpty());

    auto plugin = registeredClient(recordRunningPlugin(installPlugin("com.example.save.doVideva", manifestWithActions({"com.example.save.key"}))));
    // The first name shrinks to evil.desktop and is refused for its ending, as is run.sh; .profile
    // is refused as hidden. The last one shrinks to layout.json and is the single name to reach
    // the dialog.
    sendAndSettle(*plugin, {save(".config/autostart/evil.desktop"), save("run.sh"), save(".profile"),
                            save("../../layout.json")});
    EXPECT_EQ(proposals, QStringList{folder + "/layout.json"});
    EXPECT_EQ(QString::fromUtf8(TestEnvironment::readFile(path)), QStringLiteral("{\"ü\":1}"));
}

TEST(DownloadNames, OnlyPlainNamesThatNothingRuns)
{
    for (const char *name : {"notes.txt", "layout.json", "firmware.bin", "picture.png", "README"})
        EXPECT_TRUE(KXPluginServer::isSafeDownloadName(QString::fromUtf8(name))) << name;
    // Endings are compared without regard to case. A slash is refused here, whereas the download
    // command cuts the folders off before a name is judged, so a path can still end up as a plain
    // file name there.
    for (const char *name : {"", ".bashrc", "evil.desktop", "EVIL.DESKTOP", "a/b.txt", "a\\b.txt", "x.sh", "setup.exe",
                             "tool.AppImage", "pkg.deb", "unit.service"})
        EXPECT_FALSE(KXPluginServer::isSafeDownloadName(QString::fromUtf8(name))) << name;
}
