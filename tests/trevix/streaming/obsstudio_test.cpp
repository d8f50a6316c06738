// The OBS client against Debian's real OBS Studio 29 with obs-websocket 5.1, started headless
// on a scene collection written first. Answers and events arrive in any order, so every
// check waits for the signal it means.
#include "headlessobs.h"

#include "streaming/obs/obswebsocketclient.h"
#include "testenvironment.h"

#include <QDirIterator>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Used on both sides: obsPassword() supplies it for OBS, and configure() gives it to the client
// unless a test passes another.
const QString kPassword = QStringLiteral("trevix-obs-password");

// Hands itself to the base as a template argument, so the base can reach obsPassword() without a
// virtual call. GoogleTest builds a new fixture object for each test, so client starts out
// unconnected each time and a test has to call identify(), or configure and connect by itself,
// before it sends a request.
class OBSStudioTest : public HeadlessOBSSuite<OBSStudioTest>
{
public:
    static QString obsPassword() { return kPassword; }

protected:
    // Call this before connecting. The port comes from the running OBS.
    void configure(OBSWebSocketClient &c, const QString &password = kPassword)
    {
        c.setWebSocketServerHost(QStringLiteral("127.0.0.1"));
        c.setWebSocketServerPort(obs()->port());
        c.setWebSocketServerPassword(password);
    }
    // Connects and waits up to 30 seconds for the handshake to finish. Tests wrap it in
    // ASSERT_TRUE, since requests make no sense without it.
    bool identify()
    {
        // The spy must exist before the connection starts, as it records just what is emitted
        // during its lifetime. It ends with this method, so a test that counts handshakes needs
        // its own.
        QSignalSpy hello(&client, &OBSWebSocketClient::sigHelloFinished);
        configure(client);
        client.connectToOBSStudioWebSocketServer();
        return TestEnvironment::processEventsUntil([&] { return hello.count() == 1; }, 30000);
    }
    // Waits for a signal whose first argument is the id; returns its arguments.
    static QList<QVariant> awaitAnswer(QSignalSpy &spy, const QString &id)
    {
        // Stays empty if the 30 seconds run out. Callers can still use value(n) on it, which gives
        // an invalid QVariant for an index that does not exist.
        QList<QVariant> found;
        TestEnvironment::processEventsUntil(
            [&] {
                // Searches from the first recorded signal each time, so an answer that came in
                // while the test waited for a different one is still found.
                for (const auto &arguments : spy)
                    if (arguments.value(0).toString() == id) {
                        found = arguments;
                        return true;
                    }
                return false;
            },
            30000);
        return found;
    }
    // Waits for a signal whose arguments satisfy the check.
    template <typename Check>
    static bool awaitSignal(QSignalSpy &spy, Check check)
    {
        // Signals recorded before this call count as well. When one spy serves several steps, each
        // check has to describe something that the earlier steps did not emit, such as Scene A
        // after Scene B.
        return TestEnvironment::processEventsUntil(
            [&] {
                for (const auto &arguments : spy)
                    if (check(arguments))
                        return true;
                return false;
            },
            30000);
    }

    // Declared in the fixture, so it outlives the spies that tests create on it.
    OBSWebSocketClient client;
};

TEST_F(OBSStudioTest, AWrongPasswordIsRefusedAndReported)
{
    OBSWebSocketClient wrong;
    // A short interval makes a wrongly repeated attempt visible: the 1000 ms wait at the end
    // leaves room for about twenty tries at 50 ms.
    wrong.setReconnectIntervalMs(50);
    wrong.enableReconnect(true);
    // This client is separate from the fixture's, so its spies are set up here, before it
    // connects.
    QSignalSpy error(&wrong, &OBSWebSocketClient::sigError);
    QSignalSpy hello(&wrong, &OBSWebSocketClient::sigHelloFinished);
    QSignalSpy state(&wrong, &OBSWebSocketClient::sigConnectStateChanged);
    configure(wrong, QStringLiteral("not the password"));
    wrong.connectToOBSStudioWebSocketServer();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return error.count() == 1; }, 30000));
    // Checked after the error has arrived, when the handshake has already been refused.
    EXPECT_EQ(hello.count(), 0);
    EXPECT_FALSE(wrong.isConnected());
    // Not tried again with the same password: one connection, one disconnection.
    EXPECT_FALSE(TestEnvironment::processEventsUntil([&] { return state.count() > 2; }, 1000));
}

TEST_F(OBSStudioTest, EveryAnswerTypeCarriesOBSsValues)
{
    ASSERT_TRUE(identify());
    // The spies are all created before the first request, so no answer can slip past while another
    // is awaited.
    QSignalSpy version(&client, &OBSWebSocketClient::sigGetVersion);
    QSignalSpy directory(&client, &OBSWebSocketClient::sigGetRecordDirectory);
    QSignalSpy stream(&client, &OBSWebSocketClient::sigGetStreamStatus);
    QSignalSpy record(&client, &OBSWebSocketClient::sigGetRecordStatus);
    QSignalSpy replay(&client, &OBSWebSocketClient::sigGetReplayBufferStatus);
    QSignalSpy virtualCam(&client, &OBSWebSocketClient::sigGetVirtualCamStatus);
    QSignalSpy studio(&client, &OBSWebSocketClient::sigGetStudioModeEnabled);
    QSignalSpy collections(&client, &OBSWebSocketClient::sigGetSceneCollectionList);
    QSignalSpy scenes(&client, &OBSWebSocketClient::sigGetSceneList);
    QSignalSpy items(&client, &OBSWebSocketClient::sigGetSceneItemList);
    QSignalSpy groupItems(&client, &OBSWebSocketClient::sigGetGroupSceneItemList);
    QSignalSpy inputs(&client, &OBSWebSocketClient::sigGetInputList);
    QSignalSpy mute(&client, &OBSWebSocketClient::sigGetInputMute);
    QSignalSpy groups(&client, &OBSWebSocketClient::sigGetGroupList);
    QSignalSpy kinds(&client, &OBSWebSocketClient::sigGetInputKindList);
    QSignalSpy transitionKinds(&client, &OBSWebSocketClient::sigGetTransitionKindList);
    QSignalSpy transitions(&client, &OBSWebSocketClient::sigGetSceneTransitionList);
    QSignalSpy current(&client, &OBSWebSocketClient::sigGetCurrentSceneTransition);
    QSignalSpy failed(&client, &OBSWebSocketClient::sigRequestFailed);

    // Each request gets an id of its own, which is what pairs it with its answer later.
    auto id = [] { return OBSWebSocketClient::createMessageUUID(); };
    // Eighteen requests go out before the first wait, so the client must keep many open at once.
    // The calls return the id, and awaitAnswer() looks for it in the spy of the matching signal.
    const QString v = client.getVersion(id()), d = client.getRecordDirectory(id()), s = client.getStreamStatus(id()),
                  r = client.getRecordStatus(id()), rb = client.getReplayBufferStatus(id()),
                  vc = client.getVirtualCamStatus(id()), sm = client.getStudioModeEnabled(id()),
                  c = client.getCurrentSceneCollection(id()), sl = client.getSceneList(id()),
                  il = client.getSceneItemList(QStringLiteral("Scene A"), id()),
                  gl = client.getGroupSceneItemList(QStringLiteral("Group"), id()), in = client.getInputList(QString(), id()),
                  mu = client.getInputMute(QStringLiteral("Clip"), id()), gr = client.getGroupList(id()),
                  ik = client.getInputKindList(false, id()), tk = client.getTransitionKindList(id()),
                  tl = client.getSceneTransitionList(id()), ct = client.getCurrentSceneTransition(id());

    // Argument 0 of an answer signal is the request id and argument 1 holds the value, here a
    // record stored in a QVariant.
    const auto obsVersion = awaitAnswer(version, v).value(1).value<OBSVersion>();
    EXPECT_TRUE(obsVersion.pluginVersion().startsWith(QStringLiteral("5."))) << obsVersion.pluginVersion().toStdString();
    EXPECT_TRUE(obsVersion.obsVersion().startsWith(QStringLiteral("29."))) << obsVersion.obsVersion().toStdString();
    EXPECT_TRUE(obsVersion.availableRequests().contains(QStringLiteral("SetTBarPosition")));
    EXPECT_EQ(awaitAnswer(directory, d).value(1).toString(), obs()->recordingFolder());
    EXPECT_FALSE(awaitAnswer(stream, s).value(1).value<OBSOutputStatus>().outputActive());
    EXPECT_FALSE(awaitAnswer(record, r).value(1).value<OBSOutputStatus>().outputActive());
    EXPECT_FALSE(awaitAnswer(studio, sm).value(1).toBool());
    // This answer has two values: the current collection at 1 and the list of names at 2.
    const auto collection = awaitAnswer(collections, c);
    EXPECT_EQ(collection.value(1).toString(), QStringLiteral("Untitled"));
    EXPECT_TRUE(collection.value(2).toStringList().contains(QStringLiteral("Untitled")));
    const auto sceneList = awaitAnswer(scenes, sl).value(1).value<OBSScenes>();
    EXPECT_EQ(sceneList.currentProgramSceneName(), QStringLiteral("Scene A"));
    EXPECT_EQ(sceneList.scenes().size(), 2);
    QStringList names;
    for (const auto &item : awaitAnswer(items, il).value(1).value<QList<OBSSceneItem>>())
        names << item.sourceName();
    // Sorted because the check is about which items exist and not about their order in the scene.
    names.sort();
    // The scene's list shows the group as one item. Its members, Inner One and Inner Two, come
    // from the group request below.
    EXPECT_EQ(names, (QStringList{"Clip", "Colour", "Group"}));
    names.clear();
    for (const auto &item : awaitAnswer(groupItems, gl).value(1).value<QList<OBSSceneItem>>())
        names << item.sourceName();
    names.sort();
    EXPECT_EQ(names, (QStringList{"Inner One", "Inner Two"}));
    // Other inputs may be listed, so the flag is gathered over the whole list. Name and kind must
    // match on the same input.
    bool clipFound = false;
    for (const auto &input : awaitAnswer(inputs, in).value(1).value<QList<OBSInput>>())
        clipFound |= input.inputName() == QLatin1String("Clip") && input.inputKind() == QLatin1String("ffmpeg_source");
    EXPECT_TRUE(clipFound);
    // Just the arrival of an answer is checked here, not whether the input is muted.
    EXPECT_FALSE(awaitAnswer(mute, mu).isEmpty());
    EXPECT_EQ(awaitAnswer(groups, gr).value(1).toStringList(), QStringList{QStringLiteral("Group")});
    // With false as the argument the kinds keep their version suffix, as in color_source_v3.
    EXPECT_TRUE(awaitAnswer(kinds, ik).value(1).toStringList().contains(QStringLiteral("color_source_v3")));
    EXPECT_TRUE(awaitAnswer(transitionKinds, tk).value(1).toStringList().contains(QStringLiteral("fade_transition")));
    EXPECT_FALSE(awaitAnswer(transitions, tl).value(1).value<OBSTransition>().transitions().isEmpty());
    EXPECT_FALSE(awaitAnswer(current, ct).value(1).value<OBSTransitionSettings>().transitionName().isEmpty());
    // Without a replay buffer in the profile or a virtual camera device on the machine OBS
    // may refuse these: a refusal then, never an empty answer.
    auto answeredOrRefused = [&](QSignalSpy &answers, const QString &requestId) {
        // Looks for the id in the answers first and then in the failures, so either one ends the
        // wait. If neither comes within 30 seconds the result is false.
        return TestEnvironment::processEventsUntil(
            [&] {
                for (const auto &a : answers)
                    if (a.value(0).toString() == requestId)
                        return true;
                for (const auto &a : failed)
                    if (a.value(0).toString() == requestId)
                        return true;
                return false;
            },
            30000);
    };
    EXPECT_TRUE(answeredOrRefused(replay, rb));
    EXPECT_TRUE(answeredOrRefused(virtualCam, vc));
}

TEST_F(OBSStudioTest, ARefusedRequestReachesTheCallerAsAFailure)
{
    ASSERT_TRUE(identify());
    // Watched to show that a refused request does not also emit the normal answer signal.
    QSignalSpy mute(&client, &OBSWebSocketClient::sigGetInputMute);
    QSignalSpy failed(&client, &OBSWebSocketClient::sigRequestFailed);
    const QString id = client.getInputMute(QStringLiteral("No such input"), OBSWebSocketClient::createMessageUUID());
    // A failure carries the id, the request type, OBS's status code and its comment, in that
    // order. For an input name that OBS does not have, the code is 600.
    const auto failure = awaitAnswer(failed, id);
    // Stops here if no failure came, since the checks below would then be reading an empty list.
    ASSERT_FALSE(failure.isEmpty());
    EXPECT_EQ(failure.value(1).toString(), QStringLiteral("GetInputMute"));
    EXPECT_EQ(failure.value(2).toInt(), 600);
    EXPECT_FALSE(failure.value(3).toString().isEmpty());
    // Has meaning just because the failure is already in: the request is settled by now.
    EXPECT_EQ(mute.count(), 0);
}

TEST_F(OBSStudioTest, ScenesStudioModeItemsMuteAndRenamesAreHeard)
{
    ASSERT_TRUE(identify());
    // These spies watch events, which OBS sends because something changed, and which carry no
    // request id. That is why the steps below use awaitSignal() with a check on the values.
    QSignalSpy program(&client, &OBSWebSocketClient::sigCurrentProgramSceneChanged);
    QSignalSpy preview(&client, &OBSWebSocketClient::sigCurrenePreviewSceneChanged);
    QSignalSpy studio(&client, &OBSWebSocketClient::sigOBSStudioModeStateChanged);
    QSignalSpy enabled(&client, &OBSWebSocketClient::sigSceneItemEnableStateChanged);
    QSignalSpy locked(&client, &OBSWebSocketClient::sigSceneItemLockStateChanged);
    QSignalSpy muted(&client, &OBSWebSocketClient::sigInputMuteStateChanged);
    QSignalSpy inputRenamed(&client, &OBSWebSocketClient::sigInputNameChanged);
    QSignalSpy sceneRenamed(&client, &OBSWebSocketClient::sigSceneNameChanged);
    QSignalSpy created(&client, &OBSWebSocketClient::sigSceneCreated);
    QSignalSpy removed(&client, &OBSWebSocketClient::sigSceneRemoved);
    QSignalSpy items(&client, &OBSWebSocketClient::sigGetSceneItemList);

    // The id is left empty here and in the later changes, since the test waits for the event and
    // not for an answer. Scene B comes first because the collection opens on Scene A, and
    // selecting the current scene again would change nothing.
    client.setCurrentProgramScene(QStringLiteral("Scene B"), QString());
    EXPECT_TRUE(awaitSignal(program, [](const QList<QVariant> &a) { return a.value(0).toString() == QLatin1String("Scene B"); }));
    client.setCurrentProgramScene(QStringLiteral("Scene A"), QString());
    EXPECT_TRUE(awaitSignal(program, [](const QList<QVariant> &a) { return a.value(0).toString() == QLatin1String("Scene A"); }));

    // Studio mode has to be on before the next step, as OBS has a preview scene just in that mode.
    client.setStudioModeEnabled(true, QString());
    EXPECT_TRUE(awaitSignal(studio, [](const QList<QVariant> &a) { return a.value(0).toBool(); }));
    client.setCurrentPreviewScene(QStringLiteral("Scene B"), QString());
    EXPECT_TRUE(awaitSignal(preview, [](const QList<QVariant> &a) { return a.value(0).toString() == QLatin1String("Scene B"); }));
    client.setStudioModeEnabled(false, QString());
    // The spy still holds the earlier signal with true, which this check does not accept, so it
    // waits for the one with false.
    EXPECT_TRUE(awaitSignal(studio, [](const QList<QVariant> &a) { return !a.value(0).toBool(); }));

    const QString list = client.getSceneItemList(QStringLiteral("Scene A"), OBSWebSocketClient::createMessageUUID());
    // Item ids are given out by OBS, so the test looks up the one for Colour. Zero means not
    // found, and the assertion below stops the test before it sends requests with that id.
    int colourId = 0;
    for (const auto &item : awaitAnswer(items, list).value(1).value<QList<OBSSceneItem>>())
        if (item.sourceName() == QLatin1String("Colour"))
            colourId = item.sceneItemId();
    ASSERT_GT(colourId, 0);
    client.setSceneItemEnabled(QStringLiteral("Scene A"), colourId, false, QString());
    // The arguments are the enabled state, the item id and the scene. The lock signal below has
    // another order, with the id first and the state second.
    EXPECT_TRUE(awaitSignal(enabled, [&](const QList<QVariant> &a) {
        return !a.value(0).toBool() && a.value(1).toInt() == colourId && a.value(2).toString() == QLatin1String("Scene A");
    }));
    client.setSceneItemLocked(QStringLiteral("Scene A"), colourId, true, QString());
    EXPECT_TRUE(awaitSignal(locked, [&](const QList<QVariant> &a) { return a.value(0).toInt() == colourId && a.value(1).toBool(); }));

    // A toggle depends on the state before it, so the check looks at the input's name and leaves
    // the new state open.
    client.toggleInputMute(QStringLiteral("Clip"), QString());
    EXPECT_TRUE(awaitSignal(muted, [](const QList<QVariant> &a) { return a.value(1).toString() == QLatin1String("Clip"); }));

    client.setInputName(QStringLiteral("Clip"), QStringLiteral("Clip renamed"), QString());
    // For inputs the new name is argument 0 and the old one argument 1.
    EXPECT_TRUE(awaitSignal(inputRenamed, [](const QList<QVariant> &a) {
        return a.value(0).toString() == QLatin1String("Clip renamed") && a.value(1).toString() == QLatin1String("Clip");
    }));
    // Puts the old name back, since other tests ask for Clip by that name.
    client.setInputName(QStringLiteral("Clip renamed"), QStringLiteral("Clip"), QString());
    client.setSceneName(QStringLiteral("Scene B"), QStringLiteral("Scene Bee"), QString());
    // For scenes the order is the reverse of the input signal: the old name is argument 0 and the
    // new one argument 1.
    EXPECT_TRUE(awaitSignal(sceneRenamed, [](const QList<QVariant> &a) {
        return a.value(0).toString() == QLatin1String("Scene B") && a.value(1).toString() == QLatin1String("Scene Bee");
    }));
    // Restores the name that other tests use when they switch to Scene B.
    client.setSceneName(QStringLiteral("Scene Bee"), QStringLiteral("Scene B"), QString());

    client.createScene(QStringLiteral("Scene C"), QString());
    EXPECT_TRUE(awaitSignal(created, [](const QList<QVariant> &a) { return a.value(1).toString() == QLatin1String("Scene C"); }));
    // Sent after the creation was heard, so the scene surely exists when OBS handles the removal.
    // Both signals carry the scene's name as argument 1.
    client.removeScene(QStringLiteral("Scene C"), QString());
    EXPECT_TRUE(awaitSignal(removed, [](const QList<QVariant> &a) { return a.value(1).toString() == QLatin1String("Scene C"); }));
}

TEST_F(OBSStudioTest, RecordingStartsStopsAndLeavesAFile)
{
    ASSERT_TRUE(identify());
    QSignalSpy recording(&client, &OBSWebSocketClient::sigOBSRecordStateChanged);
    QSignalSpy status(&client, &OBSWebSocketClient::sigGetRecordStatus);
    // Serves the failure message below: argument 3 of the first refusal is OBS's own comment,
    // printed together with the OBS log.
    QSignalSpy failed(&client, &OBSWebSocketClient::sigRequestFailed);
    client.toggleRecord(QStringLiteral("start"));
    // An assertion and not an expectation, because without a started recording the status, the
    // stop and the file check mean nothing.
    ASSERT_TRUE(awaitSignal(recording, [](const QList<QVariant> &a) { return a.value(0).toBool(); }))
        << (failed.isEmpty() ? std::string() : failed.first().value(3).toString().toStdString()) << obs()->log().toStdString();
    // Asked after the start event and before the stop, so the status must report an active output.
    const QString id = client.getRecordStatus(OBSWebSocketClient::createMessageUUID());
    EXPECT_TRUE(awaitAnswer(status, id).value(1).value<OBSOutputStatus>().outputActive());
    client.toggleRecord(QStringLiteral("stop"));
    // The folder is read after this event, when OBS has reported that recording is off.
    ASSERT_TRUE(awaitSignal(recording, [](const QList<QVariant> &a) { return !a.value(0).toBool(); }));
    QStringList files;
    // Looks at files directly in the folder, without entering subfolders.
    QDirIterator it(obs()->recordingFolder(), QDir::Files);
    while (it.hasNext()) {
        // The iterator starts in front of the first entry, so next() has to come before
        // fileInfo().
        it.next();
        // An empty file does not count as a recording.
        if (it.fileInfo().size() > 0)
            files << it.fileName();
    }
    // Exactly one start and stop must leave exactly one file with content. On failure the names
    // found are printed.
    EXPECT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
}

// Last: it ends OBS and starts it again.
TEST_F(OBSStudioTest, ReconnectsAfterOBSIsKilledAndStartedAgain)
{
    // identify() is not used here: this spy has to live through both connections, and reconnecting
    // has to be enabled before the first one.
    QSignalSpy hello(&client, &OBSWebSocketClient::sigHelloFinished);
    QSignalSpy state(&client, &OBSWebSocketClient::sigConnectStateChanged);
    client.setReconnectIntervalMs(200);
    client.enableReconnect(true);
    // Done once for both connections. The client is not told a new port later, so OBS has to come
    // back on the same one.
    configure(client);
    client.connectToOBSStudioWebSocketServer();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return hello.count() == 1; }, 30000));
    obs()->kill();
    // Waits until the client has noticed the loss before OBS is started again, so the second
    // handshake can come just from its own reconnecting.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !client.isConnected(); }, 30000));
    ASSERT_TRUE(obs()->start()) << obs()->log().toStdString();
    // The count includes the first handshake, so 2 means one more after the restart. The limit is
    // twice the usual one.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return hello.count() == 2; }, 60000));
    // A request and its event after the reconnect show that the new connection works in both
    // directions, beyond the handshake itself.
    QSignalSpy program(&client, &OBSWebSocketClient::sigCurrentProgramSceneChanged);
    client.setCurrentProgramScene(QStringLiteral("Scene B"), QString());
    EXPECT_TRUE(awaitSignal(program, [](const QList<QVariant> &a) { return a.value(0).toString() == QLatin1String("Scene B"); }));
}

} // namespace
