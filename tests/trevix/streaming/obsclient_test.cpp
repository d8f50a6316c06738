// The OBS client against a loopback recorder of what it sends: identification, every request
// method, the answers and events it turns into signals, refusals and reconnection.
#include "obsrecorder.h"
#include "obsrequesttable.h"

#include "common/languageutilities.h"
#include "streaming/obs/obswebsocketclient.h"
#include "testenvironment.h"

#include <QJsonArray>
#include <QMetaMethod>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

// The space and the non-ASCII letter are deliberate test data: the authentication hash matches
// only when client and recorder turn the text into the same bytes. A plain ASCII password would
// not show a difference in encoding.
const QString kPassword = QStringLiteral("s3cret pässword");

// Text that does not parse, or whose top level is not an object, comes back as an empty object
// without an error. A typo in a table's JSON therefore turns the expectation into `{}` instead of
// stopping the test.
QJsonObject parse(const QString &text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }
QJsonObject parse(const char *text) { return parse(QString::fromUtf8(text)); }

// Google Test builds a new fixture for each test, so the frames, the connection count and the
// client's settings start fresh. A test that needs other recorder arguments, as the one without a
// challenge does, has to set up its own pair.
class OBSClientTest : public ::testing::Test
{
protected:
    // This starts the connection and returns; nothing is exchanged until the caller processes
    // events. A port of 0 stands for the recorder's own current port. The test that closes the
    // recorder first passes the number it saved, because the server is no longer listening at that
    // point.
    void connectClient(OBSRecorder &server, const QString &password = kPassword, quint16 port = 0)
    {
        client.setWebSocketServerHost(QStringLiteral("127.0.0.1"));
        client.setWebSocketServerPort(port ? port : server.port());
        client.setWebSocketServerPassword(password);
        client.connectToOBSStudioWebSocketServer();
    }
    // The spy exists before the connection starts, so the signal cannot be missed. It is local to
    // this call: a test that wants to count later identifications must create its own spy. The
    // caller wraps the call in ASSERT_TRUE, since the frames read afterwards depend on it.
    bool identify(OBSRecorder &server)
    {
        QSignalSpy hello(&client, &OBSWebSocketClient::sigHelloFinished);
        connectClient(server);
        return TestEnvironment::processEventsUntil([&] { return hello.count() == 1; }, 10000);
    }
    // Sends a RequestResponse from the recorder and waits until the client has read it.
    void answer(OBSRecorder &server, const QJsonObject &d)
    {
        // WebSocket frames arrive in the order they were sent, so the ExitStarted event behind `d`
        // works as a marker. Once its signal is seen, `d` and whatever a test sent before it have
        // been read too. That makes a count of 0 meaningful, and it is why several tests call this
        // with an empty object.
        server.send(7, d);
        server.send(5, QJsonObject{{QStringLiteral("eventType"), QStringLiteral("ExitStarted")}});
        // Creating the spy after the sends is early enough: the client lives in this thread and
        // reads its socket while events are processed, which first happens in the next line. An
        // ExitStarted sent earlier by a test would be counted as well and spoil the count of 1.
        QSignalSpy marker(&client, &OBSWebSocketClient::sigExitStarted);
        // ASSERT_TRUE returns from this helper alone, and needs its void return type. On a timeout
        // the failure is recorded, but the calling test goes on to its own checks.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return marker.count() == 1; }, 10000));
    }

    // Declared before the client, the recorder is destroyed after it, so the server still exists
    // while the client is taken down.
    OBSRecorder recorder{kPassword};
    OBSWebSocketClient client;
};

// Identify is op 1 of the obs-websocket protocol. Exactly one may arrive, and its authentication
// string has to equal the one the recorder works out for itself from the same password.
TEST_F(OBSClientTest, IdentifiesWithThePasswordAuthenticationAndNoSubscriptions)
{
    ASSERT_TRUE(identify(recorder));
    const auto identifies = recorder.framesWithOp(1);
    ASSERT_EQ(identifies.size(), 1);
    const QJsonObject d = identifies.first().value(QStringLiteral("d")).toObject();
    EXPECT_EQ(d.value(QStringLiteral("rpcVersion")).toInt(), 1);
    EXPECT_EQ(d.value(QStringLiteral("authentication")).toString(), recorder.expectedAuthentication());
    // The key must be absent, not zero: in the protocol an Identify without it keeps the server's
    // default event subscriptions, while 0 would subscribe to no events.
    EXPECT_FALSE(d.contains(QStringLiteral("eventSubscriptions")));
    EXPECT_TRUE(client.isConnected());
}

// The `false` makes the recorder's Hello come without a challenge. The client is expected to
// answer with an authentication string all the same, instead of leaving the field out.
TEST(OBSClientIdentify, WithoutChallengeStillSendsAnAuthenticationFromThePassword)
{
    OBSRecorder open(QStringLiteral("pw"), false);
    OBSWebSocketClient client;
    QSignalSpy hello(&client, &OBSWebSocketClient::sigHelloFinished);
    client.setWebSocketServerHost(QStringLiteral("127.0.0.1"));
    client.setWebSocketServerPort(open.port());
    client.setWebSocketServerPassword(QStringLiteral("pw"));
    client.connectToOBSStudioWebSocketServer();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return hello.count() == 1; }, 10000));
    // The usual rule is base64(SHA-256(password + salt)) for the secret and base64(SHA-256(secret
    // + challenge)) for the answer. With neither salt nor challenge, both additions fall away,
    // leaving two plain hashes with base64 after each. The second one runs over the base64 text,
    // not the raw digest.
    const QByteArray secret = QCryptographicHash::hash("pw", QCryptographicHash::Sha256).toBase64();
    const QString expected = QString::fromLatin1(QCryptographicHash::hash(secret, QCryptographicHash::Sha256).toBase64());
    EXPECT_EQ(open.framesWithOp(1).first().value(QStringLiteral("d")).toObject().value(QStringLiteral("authentication")).toString(),
              expected);
}

// The table drives this test: a row holds the method's name, a callable, the request type and the
// expected data as JSON. One connection serves all rows, so the recorded frames pile up and the
// checks rely on their number and on the last one.
TEST_F(OBSClientTest, EveryRequestMethodSendsItsTypeIdAndExactData)
{
    const auto &table = obsRequestTable();
    std::set<std::string> methods;
    for (const auto &row : table)
        methods.insert(row.method);
    // The set drops repeated names, so 138 in both checks proves that no method is listed twice.
    // Whoever adds a row has to raise both numbers.
    EXPECT_EQ(methods.size(), 138u);
    EXPECT_EQ(table.size(), 138u);

    ASSERT_TRUE(identify(recorder));
    int index = 0;
    for (const auto &row : table) {
        SCOPED_TRACE(row.method);
        const QString id = QStringLiteral("request-%1").arg(index);
        EXPECT_EQ(row.call(client, id), id);
        // Ids count from 0 and frames from 1. The first row sends `request-0` and, after this
        // increment, waits for one op 6 frame; the second sends `request-1` and waits for two.
        // Waiting row by row is what makes the last frame the one this row caused.
        ++index;
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return recorder.framesWithOp(6).size() == index; }, 10000));
        const QJsonObject message = recorder.framesWithOp(6).last();
        const QJsonObject d = message.value(QStringLiteral("d")).toObject();
        // QJsonObject returns its keys sorted, so the expected list is alphabetical whatever the
        // order on the wire. Comparing the whole list also rules out extra keys and demands
        // `requestData` from requests that have no fields to send.
        EXPECT_EQ(d.keys(), (QStringList{QStringLiteral("requestData"), QStringLiteral("requestId"), QStringLiteral("requestType")}));
        EXPECT_EQ(d.value(QStringLiteral("requestType")).toString(), QString::fromLatin1(row.requestType));
        EXPECT_EQ(d.value(QStringLiteral("requestId")).toString(), id);
        // The comparison below cannot tell a missing or null `requestData` from an empty object,
        // because toObject() yields `{}` for all three. This check does.
        EXPECT_TRUE(d.value(QStringLiteral("requestData")).isObject());
        EXPECT_EQ(d.value(QStringLiteral("requestData")).toObject(), parse(row.requestData));
    }
    // The request id goes out unchanged, also when empty.
    EXPECT_EQ(client.toggleRecord(QString()), QString());
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return recorder.framesWithOp(6).size() == index + 1; }, 10000));
    // Comparing the QJsonValue itself separates an empty string from a missing key. With
    // toString() both would read as empty text.
    EXPECT_EQ(recorder.framesWithOp(6).last().value(QStringLiteral("d")).toObject().value(QStringLiteral("requestId")),
              QJsonValue(QString()));
}

// An empty return value is how a request method tells its caller that nothing was sent. The client
// here has not been connected at all when the rows are called.
TEST_F(OBSClientTest, EveryRequestMethodSendsNothingWhileDisconnected)
{
    for (const auto &row : obsRequestTable()) {
        SCOPED_TRACE(row.method);
        EXPECT_TRUE(row.call(client, QStringLiteral("id")).isEmpty());
    }
    // Nothing was queued: connecting afterwards sends only the Identify.
    ASSERT_TRUE(identify(recorder));
    // This request is the probe for a queue. Frames keep their order, so a request held back from
    // the loop would reach the recorder ahead of it, and the first op 6 frame would carry `id`
    // instead of `after`.
    EXPECT_TRUE(client.getVersion(QStringLiteral("after")) == QStringLiteral("after"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return recorder.framesWithOp(6).size() == 1; }, 10000));
    EXPECT_EQ(recorder.framesWithOp(6).first().value(QStringLiteral("d")).toObject().value(QStringLiteral("requestId")).toString(),
              QStringLiteral("after"));
}

// These cases pin down which arguments become fields and which are left out, something the method
// signatures do not tell. The comparison is between whole objects, so a surplus field fails just
// as a missing one does.
TEST_F(OBSClientTest, FieldRulesOfTheSpecialRequests)
{
    ASSERT_TRUE(identify(recorder));
    struct Case
    {
        std::function<QString()> call;
        const char *data;
    };
    const QJsonObject settings{{QStringLiteral("color"), 1}};
    // Negative sizes and qualities mean "not given" and drop the field, whereas 0 is a real value.
    // The screenshot with 0, -1, -5 therefore sends `imageWidth` 0 and neither height nor quality,
    // and a transition duration of 0 is sent too. setVideoSettings is different again: its object
    // becomes the entire request data, with no key around it.
    const std::vector<Case> cases{
        {[&] { return client.getInputList(QStringLiteral("ffmpeg_source"), QStringLiteral("x")); }, R"({"inputKind":"ffmpeg_source"})"},
        {[&] { return client.getInputKindList(true, QStringLiteral("x")); }, R"({"unversioned":true})"},
        {[&] { return client.getSourceScreenshot(QStringLiteral("s"), QStringLiteral("png"), 0, -1, -5, QStringLiteral("x")); },
         R"({"sourceName":"s","imageFormat":"png","imageWidth":0})"},
        {[&] { return client.saveSourceScreenshot(QStringLiteral("s"), QStringLiteral("png"), QStringLiteral("/f"), -1, -1, -1, QStringLiteral("x")); },
         R"({"sourceName":"s","imageFormat":"png","imageFilePath":"/f"})"},
        {[&] { return client.setSceneSceneTransitionOverride(QStringLiteral("A"), QStringLiteral("Cut"), 0, QStringLiteral("x")); },
         R"({"sceneName":"A","transitionName":"Cut","transitionDuration":0})"},
        {[&] { return client.createInput(QStringLiteral("A"), QStringLiteral("i"), QStringLiteral("k"), settings, true, QStringLiteral("x")); },
         R"({"sceneName":"A","inputName":"i","inputKind":"k","inputSettings":{"color":1},"sceneItemEnabled":true})"},
        {[&] { return client.setInputVolume(QStringLiteral("i"), 0.5f, false, QStringLiteral("x")); }, R"({"inputName":"i","inputVolumeMul":0.5})"},
        {[&] { return client.setVideoSettings(settings, QStringLiteral("x")); }, R"({"color":1})"},
        {[&] { return client.setTBarPosition(0.0, true, QStringLiteral("x")); }, R"({"position":0,"release":true})"},
        {[&] { return client.setTBarPosition(1.0, false, QStringLiteral("x")); }, R"({"position":1,"release":false})"},
    };
    int sent = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(c.call(), QStringLiteral("x"));
        ++sent;
        // The cases share the id `x`, so the frame count is what ties a frame to its case. `sent`
        // keeps its final value for the checks after the loop.
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return recorder.framesWithOp(6).size() == sent; }, 10000));
        EXPECT_EQ(recorder.framesWithOp(6).last().value(QStringLiteral("d")).toObject().value(QStringLiteral("requestData")).toObject(),
                  parse(c.data));
    }

    // A float goes out widened to double, digit for digit.
    client.setInputVolume(QStringLiteral("i"), 0.1f, false, QStringLiteral("float"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return recorder.framesWithOp(6).size() == sent + 1; }, 10000));
    // The raw text of the frame is searched because the digits themselves matter here. 0.1f is not
    // exactly 0.1, and widening it to double exposes the difference as 0.10000000149011612. The
    // 0.5 used above is exact in both types and would not show this. The search text has no space
    // after the colon, so it also relies on compact JSON.
    EXPECT_TRUE(recorder.frames.last().contains(QStringLiteral("\"inputVolumeMul\":0.10000000149011612"))) << recorder.frames.last().toStdString();

    // Positions outside 0..1, NaN among them, are refused without a message.
    for (double position : {-0.000001, 1.000001, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_TRUE(client.setTBarPosition(position, false, QStringLiteral("x")).isEmpty());
    // The refused positions leave no frame to wait for, so a GetVersion follows as a marker. The
    // expected total is `sent` plus the float request plus this one. Had a position slipped
    // through, it would have come before the marker, and the last frame at that count would not be
    // a GetVersion. NaN belongs in the list because a plain `< 0 || > 1` test is false for it.
    client.getVersion(QStringLiteral("marker"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return recorder.framesWithOp(6).size() == sent + 2; }, 10000));
    EXPECT_EQ(recorder.framesWithOp(6).last().value(QStringLiteral("d")).toObject().value(QStringLiteral("requestType")).toString(),
              QStringLiteral("GetVersion"));
}

// Nothing in this test may make the client identify again, report a state change or drop the
// connection. The spy is created after the identification, so its count starts from a settled
// connection.
TEST_F(OBSClientTest, FramesThatAreNoMessageAndRepeatedHellosAreDropped)
{
    ASSERT_TRUE(identify(recorder));
    QSignalSpy state(&client, &OBSWebSocketClient::sigConnectStateChanged);
    recorder.send(QStringLiteral("this is not JSON"));
    // A message without `op` is a trap: Qt reads a missing number as 0, and 0 is the op of Hello.
    // Taken that way, this frame would set off a second Identify, which the frame count further
    // down would show.
    recorder.send(QStringLiteral("{\"d\":{\"rpcVersion\":1}}"));
    recorder.send(QStringLiteral("[0]"));
    // This one is a well-formed Hello, the same kind that started the session. What makes it
    // unwanted is its timing alone, as the client has already identified.
    recorder.send(recorder.hello());
    answer(recorder, QJsonObject{});
    EXPECT_EQ(recorder.framesWithOp(1).size(), 1);
    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(state.count(), 0);
}

// The answers are all sent first and read in one go, with their spies already in place. As a
// result the order of the checks does not matter, and a count of 1 also shows that no other answer
// was mistaken for this type.
TEST_F(OBSClientTest, AnswersBecomeTheirSignals)
{
    ASSERT_TRUE(identify(recorder));
    // Builds the `d` part of a successful answer; 100 is the protocol's success code. A null
    // `data` leaves `responseData` out altogether, which is not the same as passing `{}`.
    auto response = [](const char *type, const char *id, const char *data) {
        QJsonObject d{{QStringLiteral("requestType"), QString::fromLatin1(type)},
                      {QStringLiteral("requestId"), QString::fromLatin1(id)},
                      {QStringLiteral("requestStatus"), QJsonObject{{QStringLiteral("result"), true}, {QStringLiteral("code"), 100}}}};
        if (data)
            d.insert(QStringLiteral("responseData"), parse(data));
        return d;
    };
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

    // The 7 among the names is there on purpose. A list entry of the wrong type is not skipped but
    // becomes an empty string, so the entries after it keep their positions. The scene collections
    // and transition kinds below get the same treatment.
    recorder.send(7, response("GetVersion", "1", R"({"obsVersion":"29.0.2","obsWebSocketVersion":"5.1.0","rpcVersion":1,"availableRequests":["GetVersion",7]})"));
    recorder.send(7, response("GetRecordDirectory", "2", R"({"recordDirectory":"/rec"})"));
    // Both numbers lie beyond 32 bits. 4294967297 is 2^32 + 1 and would shrink to 1 if cut to 32
    // bits. In the record status, 2147483648 is 2^31, one more than a signed 32-bit integer can
    // hold.
    recorder.send(7, response("GetStreamStatus", "3", R"({"outputActive":true,"outputBytes":5000000000,"outputDuration":4294967297})"));
    recorder.send(7, response("GetRecordStatus", "4", R"({"outputActive":false,"outputPaused":true,"outputBytes":2147483648})"));
    recorder.send(7, response("GetReplayBufferStatus", "5", R"({"outputActive":true})"));
    recorder.send(7, response("GetVirtualCamStatus", "6", R"({"outputActive":true})"));
    recorder.send(7, response("GetStudioModeEnabled", "7", R"({"studioModeEnabled":true})"));
    recorder.send(7, response("GetSceneCollectionList", "8", R"({"currentSceneCollectionName":"Main","sceneCollections":["Main",1,"Other"]})"));
    recorder.send(7, response("GetSceneList", "9", R"({"currentProgramSceneName":"A","currentPreviewSceneName":"B","scenes":[{"sceneName":"A"}]})"));
    // The bare 3 is no scene item. It still takes up a place in the list, as an item with id 0, so
    // the result has two entries.
    recorder.send(7, response("GetSceneItemList", "10", R"({"sceneItems":[{"sceneItemId":4,"sourceName":"Clip"},3]})"));
    recorder.send(7, response("GetGroupSceneItemList", "11", R"({"sceneItems":[{"sceneItemId":5,"sourceName":"Inner"}]})"));
    recorder.send(7, response("GetInputList", "12", R"({"inputs":[{"inputName":"Mic","inputKind":"pulse_input_capture"}]})"));
    recorder.send(7, response("GetInputMute", "13", R"({"inputMuted":true})"));
    recorder.send(7, response("GetGroupList", "14", R"({"groups":["G"]})"));
    recorder.send(7, response("GetInputKindList", "15", R"({"inputKinds":["color_source_v3"]})"));
    recorder.send(7, response("GetTransitionKindList", "16", R"({"transitionKinds":["fade_transition",2]})"));
    recorder.send(7, response("GetSceneTransitionList", "17", R"({"currentSceneTransitionName":"Fade","transitions":[{"transitionName":"Cut","transitionFixed":true}]})"));
    recorder.send(7, response("GetCurrentSceneTransition", "18", R"({"transitionName":"Fade","transitionDuration":300})"));
    // Answered types without a signal, a batch answer and an answer without a type: nothing.
    recorder.send(7, response("GetStats", "19", R"({"activeFps":30})"));
    recorder.send(9, QJsonObject{{QStringLiteral("requestId"), QStringLiteral("20")}, {QStringLiteral("results"), QJsonArray()}});
    recorder.send(7, QJsonObject{{QStringLiteral("requestId"), QStringLiteral("21")}});
    // The marker behind the batch of answers: after it the counts below are final. Its own empty
    // object is one more answer without a type, and must be passed over quietly.
    answer(recorder, QJsonObject{});

    // Argument 0 of these signals is the request id and the content starts at 1. The count is
    // asserted before first() is called, because first() on an empty list is not allowed.
    ASSERT_EQ(version.count(), 1);
    const auto obsVersion = version.first().at(1).value<OBSVersion>();
    EXPECT_EQ(version.first().at(0).toString(), QStringLiteral("1"));
    EXPECT_EQ(obsVersion.obsVersion(), QStringLiteral("29.0.2"));
    EXPECT_EQ(obsVersion.pluginVersion(), QStringLiteral("5.1.0"));
    EXPECT_EQ(obsVersion.availableRequests(), (QStringList{QStringLiteral("GetVersion"), QString()}));
    ASSERT_EQ(directory.count(), 1);
    EXPECT_EQ(directory.first().at(1).toString(), QStringLiteral("/rec"));
    ASSERT_EQ(stream.count(), 1);
    // Past 32 bits the byte count and the duration still read right.
    EXPECT_EQ(stream.first().at(1).value<OBSOutputStatus>().outputBytes(), Q_INT64_C(5000000000));
    EXPECT_EQ(stream.first().at(1).value<OBSOutputStatus>().outputDuration(), Q_INT64_C(4294967297));
    ASSERT_EQ(record.count(), 1);
    EXPECT_TRUE(record.first().at(1).value<OBSOutputStatus>().outputPaused());
    EXPECT_EQ(record.first().at(1).value<OBSOutputStatus>().outputBytes(), Q_INT64_C(2147483648));
    ASSERT_EQ(replay.count(), 1);
    EXPECT_TRUE(replay.first().at(1).toBool());
    ASSERT_EQ(virtualCam.count(), 1);
    EXPECT_TRUE(virtualCam.first().at(1).toBool());
    ASSERT_EQ(studio.count(), 1);
    EXPECT_TRUE(studio.first().at(1).toBool());
    ASSERT_EQ(collections.count(), 1);
    EXPECT_EQ(collections.first().at(1).toString(), QStringLiteral("Main"));
    EXPECT_EQ(collections.first().at(2).toStringList(), (QStringList{QStringLiteral("Main"), QString(), QStringLiteral("Other")}));
    ASSERT_EQ(scenes.count(), 1);
    EXPECT_EQ(scenes.first().at(1).value<OBSScenes>().currentPreviewSceneName(), QStringLiteral("B"));
    EXPECT_EQ(scenes.first().at(1).value<OBSScenes>().scenes().size(), 1);
    ASSERT_EQ(items.count(), 1);
    const auto itemList = items.first().at(1).value<QList<OBSSceneItem>>();
    ASSERT_EQ(itemList.size(), 2);
    EXPECT_EQ(itemList.at(0).sceneItemId(), 4);
    EXPECT_EQ(itemList.at(1).sceneItemId(), 0);
    ASSERT_EQ(groupItems.count(), 1);
    EXPECT_EQ(groupItems.first().at(1).value<QList<OBSSceneItem>>().first().sourceName(), QStringLiteral("Inner"));
    ASSERT_EQ(inputs.count(), 1);
    EXPECT_EQ(inputs.first().at(1).value<QList<OBSInput>>().first().inputKind(), QStringLiteral("pulse_input_capture"));
    ASSERT_EQ(mute.count(), 1);
    EXPECT_TRUE(mute.first().at(1).toBool());
    ASSERT_EQ(groups.count(), 1);
    EXPECT_EQ(groups.first().at(1).toStringList(), QStringList{QStringLiteral("G")});
    ASSERT_EQ(kinds.count(), 1);
    EXPECT_EQ(kinds.first().at(1).toStringList(), QStringList{QStringLiteral("color_source_v3")});
    ASSERT_EQ(transitionKinds.count(), 1);
    EXPECT_EQ(transitionKinds.first().at(1).toStringList(), (QStringList{QStringLiteral("fade_transition"), QString()}));
    ASSERT_EQ(transitions.count(), 1);
    EXPECT_EQ(transitions.first().at(1).value<OBSTransition>().transitions().first().transitionName(), QStringLiteral("Cut"));
    EXPECT_TRUE(transitions.first().at(1).value<OBSTransition>().transitions().first().transitionFixed());
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.first().at(1).value<OBSTransitionSettings>().transitionDuration(), 300);
}

// A refusal carries no `responseData`. Read like an ordinary answer, the missing `inputMuted`
// would come out as false, and the user would be told that an input that does not exist is not
// muted. Hence the mute signal must stay silent and the failure signal take its place.
TEST_F(OBSClientTest, ARefusedRequestIsReportedAsAFailureNotAsAnEmptyAnswer)
{
    ASSERT_TRUE(identify(recorder));
    QSignalSpy mute(&client, &OBSWebSocketClient::sigGetInputMute);
    QSignalSpy failed(&client, &OBSWebSocketClient::sigRequestFailed);
    recorder.send(7, QJsonObject{{QStringLiteral("requestType"), QStringLiteral("GetInputMute")},
                                 {QStringLiteral("requestId"), QStringLiteral("m1")},
                                 {QStringLiteral("requestStatus"),
                                  QJsonObject{{QStringLiteral("result"), false},
                                              {QStringLiteral("code"), 600},
                                              {QStringLiteral("comment"), QStringLiteral("No source was found by the name of `Nope`.")}}}});
    answer(recorder, QJsonObject{});
    EXPECT_EQ(mute.count(), 0);
    ASSERT_EQ(failed.count(), 1);
    // The failure signal carries the request id, the request type, the status code and OBS's
    // comment, in that order. Id and type let the receiver match the failure to what it asked for.
    EXPECT_EQ(failed.first().at(0).toString(), QStringLiteral("m1"));
    EXPECT_EQ(failed.first().at(1).toString(), QStringLiteral("GetInputMute"));
    EXPECT_EQ(failed.first().at(2).toInt(), 600);
    EXPECT_EQ(failed.first().at(3).toString(), QStringLiteral("No source was found by the name of `Nope`."));
}

struct EventCase
{
    const char *eventType;
    const char *eventData; // nullptr: no eventData at all
    // The name is looked up in the client's meta-object at run time, so a misspelling compiles and
    // fails only when the case runs. It has to match the declared name letter by letter, odd
    // spellings included.
    const char *signal;
    // The expected values in the order of the signal's parameters, which need not be the order of
    // the JSON keys. String literals become QString inside the QVariant.
    QVariantList arguments;
};

TEST_F(OBSClientTest, EventsBecomeTheirSignalsWithTheFieldsInSignatureOrder)
{
    ASSERT_TRUE(identify(recorder));
    // Parameter order differs between similar signals: a scene's renaming gives old then new, an
    // input's gives new then old. Swapping two strings would compile unnoticed, which is what
    // these rows guard against. SceneCreated has no data at all and yields the defaults false and
    // empty text. RECONNECTED counts as streaming, and PAUSED and RESUMED go to the pause signal,
    // not the record signal.
    const std::vector<EventCase> cases{
        {"ExitStarted", nullptr, "sigExitStarted", {}},
        {"CurrentSceneCollectionChanging", R"({"sceneCollectionName":"A"})", "sigCurrentSceneCollectionChanging", {"A"}},
        {"CurrentSceneCollectionChanged", R"({"sceneCollectionName":"B"})", "sigCurrentSceneCollectionChanged", {"B"}},
        {"SceneCollectionListChanged", R"({"sceneCollections":["A",3,"B"]})", "sigSceneCollectionListChanged",
         {QStringList{"A", "", "B"}}},
        {"SceneCreated", nullptr, "sigSceneCreated", {false, ""}},
        {"SceneRemoved", R"({"isGroup":true,"sceneName":"G"})", "sigSceneRemoved", {true, "G"}},
        {"SceneNameChanged", R"({"oldSceneName":"A","sceneName":"B"})", "sigSceneNameChanged", {"A", "B"}},
        {"CurrentProgramSceneChanged", R"({"sceneName":"B"})", "sigCurrentProgramSceneChanged", {"B"}},
        {"CurrentPreviewSceneChanged", R"({"sceneName":"C"})", "sigCurrenePreviewSceneChanged", {"C"}},
        {"InputRemoved", R"({"inputName":"Mic"})", "sigInputRemoved", {"Mic"}},
        {"InputNameChanged", R"({"inputName":"New","oldInputName":"Old"})", "sigInputNameChanged", {"New", "Old"}},
        {"InputMuteStateChanged", R"({"inputMuted":true,"inputName":"Mic"})", "sigInputMuteStateChanged", {true, "Mic"}},
        {"InputVolumeChanged", R"({"inputName":"Mic","inputVolumeDb":-6.5,"inputVolumeMul":0.47})", "sigInputVolumeChanged",
         {"Mic", -6.5, 0.47}},
        {"InputAudioSyncOffsetChanged", R"({"inputAudioSyncOffset":-120,"inputName":"Mic"})", "sigInputAudioSyncOffsetChanged",
         {-120, "Mic"}},
        {"InputAudioMonitorTypeChanged", R"({"inputName":"Mic","monitorType":"OBS_MONITORING_TYPE_MONITOR_ONLY"})",
         "sigInputAudioMonitorTypeChanged", {"Mic", "OBS_MONITORING_TYPE_MONITOR_ONLY"}},
        {"StreamStateChanged", R"({"outputState":"OBS_WEBSOCKET_OUTPUT_RECONNECTED"})", "sigOBSStreamStateChanged", {true}},
        {"StreamStateChanged", R"({"outputState":"OBS_WEBSOCKET_OUTPUT_STOPPED"})", "sigOBSStreamStateChanged", {false}},
        {"RecordStateChanged", R"({"outputState":"OBS_WEBSOCKET_OUTPUT_STARTED"})", "sigOBSRecordStateChanged", {true}},
        {"RecordStateChanged", R"({"outputState":"OBS_WEBSOCKET_OUTPUT_PAUSED"})", "sigOBSPauseStateChanged", {true}},
        {"RecordStateChanged", R"({"outputState":"OBS_WEBSOCKET_OUTPUT_RESUMED"})", "sigOBSPauseStateChanged", {false}},
        {"ReplayBufferStateChanged", R"({"outputState":"OBS_WEBSOCKET_OUTPUT_STARTED"})", "sigOBSReplayBufferStateChanged", {true}},
        {"VirtualcamStateChanged", R"({"outputState":"OBS_WEBSOCKET_OUTPUT_STOPPED"})", "sigOBSVirtualcamStateChanged", {false}},
        {"SceneItemCreated", R"({"sceneItemId":7,"sceneItemIndex":2,"sceneName":"A","sourceName":"Clip"})", "sigSceneItemCreated",
         {7, 2, "A", "Clip"}},
        {"SceneItemRemoved", R"({"sceneItemId":7,"sceneName":"A","sourceName":"Clip"})", "sigSceneItemRemoved", {7, "A", "Clip"}},
        {"SceneItemEnableStateChanged", R"({"sceneItemEnabled":true,"sceneItemId":7,"sceneName":"A"})",
         "sigSceneItemEnableStateChanged", {true, 7, "A"}},
        {"SceneItemLockStateChanged", R"({"sceneItemId":7,"sceneItemLocked":true,"sceneName":"A"})",
         "sigSceneItemLockStateChanged", {7, true, "A"}},
        {"SceneItemSelected", R"({"sceneItemId":7,"sceneName":"A"})", "sigSceneItemSelected", {7, "A"}},
        {"MediaInputPlaybackStarted", R"({"inputName":"Clip"})", "sigMediaInputPlaybackStarted", {"Clip"}},
        {"MediaInputPlaybackEnded", R"({"inputName":"Clip"})", "sigMediaInputPlaybackEnded", {"Clip"}},
        {"MediaInputActionTriggered", R"({"inputName":"Clip","mediaAction":"OBS_WEBSOCKET_MEDIA_INPUT_ACTION_STOP"})",
         "sigMediaInputActionTriggered", {"Clip", "OBS_WEBSOCKET_MEDIA_INPUT_ACTION_STOP"}},
        {"StudioModeStateChanged", R"({"studioModeEnabled":true})", "sigOBSStudioModeStateChanged", {true}},
        {"ScreenshotSaved", R"({"savedScreenshotPath":"/tmp/s.png"})", "sigScreenshotSaved", {"/tmp/s.png"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.eventType) + " " + (c.eventData ? c.eventData : ""));
        const QMetaObject *meta = client.metaObject();
        int index = -1;
        // The loop does not stop at a match, so if a name occurs more than once, the last entry is
        // taken. An index still at -1 afterwards means that no method has this name.
        for (int i = 0; i < meta->methodCount(); ++i)
            if (meta->method(i).name() == c.signal)
                index = i;
        ASSERT_GE(index, 0);
        // The string form of QSignalSpy wants what the SIGNAL() macro produces: the signature with
        // a `2` in front. Without that digit, Qt does not accept the text as a signal.
        QSignalSpy spy(&client, (QByteArray("2") + meta->method(index).methodSignature()).constData());
        QJsonObject d{{QStringLiteral("eventType"), QString::fromLatin1(c.eventType)}, {QStringLiteral("eventIntent"), 1}};
        if (c.eventData)
            d.insert(QStringLiteral("eventData"), parse(c.eventData));
        recorder.send(5, d);
        ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return spy.count() >= 1; }, 10000));
        ASSERT_EQ(spy.count(), 1);
        ASSERT_EQ(spy.first().size(), c.arguments.size());
        for (int i = 0; i < c.arguments.size(); ++i) {
            QVariant expected = c.arguments.at(i);
            // The values may be held in different types, such as two integer widths, so equal text
            // is accepted where the variants themselves do not compare equal.
            EXPECT_TRUE(spy.first().at(i) == expected || spy.first().at(i).toString() == expected.toString())
                << i << " " << spy.first().at(i).toString().toStdString();
        }
    }
}

// This covers events that give no signal, events that give two, and signals whose arguments are
// objects or lists and do not fit the table above. The helper only sends; the marker at the end
// waits for all of them together.
TEST_F(OBSClientTest, OutputAndRecordEventsFollowTheirStates)
{
    ASSERT_TRUE(identify(recorder));
    QSignalSpy stream(&client, &OBSWebSocketClient::sigOBSStreamStateChanged);
    QSignalSpy record(&client, &OBSWebSocketClient::sigOBSRecordStateChanged);
    QSignalSpy paused(&client, &OBSWebSocketClient::sigOBSPauseStateChanged);
    QSignalSpy created(&client, &OBSWebSocketClient::sigInputCreated);
    QSignalSpy reindexed(&client, &OBSWebSocketClient::sigSceneItemListReindexed);
    QSignalSpy tracks(&client, &OBSWebSocketClient::sigInputAudioTracksChanged);
    QSignalSpy sceneList(&client, &OBSWebSocketClient::sigSceneListChanged);
    auto event = [&](const char *type, const char *data) {
        recorder.send(5, QJsonObject{{QStringLiteral("eventType"), QString::fromLatin1(type)}, {QStringLiteral("eventData"), parse(data)}});
    };
    // STARTING and STOPPING are passing states and must not be reported as on or off. The third
    // event has a final state but a type in lower case, so a stream count of 0 also proves that
    // event types are matched with their exact case.
    event("StreamStateChanged", R"({"outputState":"OBS_WEBSOCKET_OUTPUT_STARTING"})");
    event("StreamStateChanged", R"({"outputState":"OBS_WEBSOCKET_OUTPUT_STOPPING"})");
    event("streamstatechanged", R"({"outputState":"OBS_WEBSOCKET_OUTPUT_STARTED"})");
    // One STOPPED event is expected to raise two signals, recording false and paused false. The
    // second matters when a paused recording is stopped: no RESUMED comes, and a listener would go
    // on showing it as paused.
    event("RecordStateChanged", R"({"outputState":"OBS_WEBSOCKET_OUTPUT_STOPPED","outputActive":false})");
    event("InputCreated", R"({"inputName":"Mic","inputKind":"pulse_input_capture","inputSettings":{"device_id":"default"}})");
    event("SceneItemListReindexed", R"({"sceneName":"A","sceneItems":[{"sceneItemId":2,"sceneItemIndex":0},{"sceneItemId":1,"sceneItemIndex":1}]})");
    event("InputAudioTracksChanged", R"({"inputName":"Mic","inputAudioTracks":{"1":true,"2":false}})");
    event("SceneListChanged", R"({"scenes":[{"sceneName":"A","sceneIndex":0}]})");
    event("InputShowStateChanged", R"({"inputName":"Mic"})");
    answer(recorder, QJsonObject{});
    EXPECT_EQ(stream.count(), 0);
    ASSERT_EQ(record.count(), 1);
    EXPECT_FALSE(record.first().at(0).toBool());
    ASSERT_EQ(paused.count(), 1);
    EXPECT_FALSE(paused.first().at(0).toBool());
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(created.first().at(0).value<OBSInput>().inputSettings().value(QStringLiteral("device_id")).toString(),
              QStringLiteral("default"));
    ASSERT_EQ(reindexed.count(), 1);
    // Scene item 2 sits at index 0, so id and position cannot be confused. The signal gives the
    // list first and the scene name second, although the event names the scene first.
    EXPECT_EQ(reindexed.first().at(0).value<QList<OBSSceneItem>>().first().sceneItemId(), 2);
    EXPECT_EQ(reindexed.first().at(1).toString(), QStringLiteral("A"));
    ASSERT_EQ(tracks.count(), 1);
    EXPECT_TRUE(tracks.first().at(0).toJsonObject().value(QStringLiteral("1")).toBool());
    ASSERT_EQ(sceneList.count(), 1);
    EXPECT_EQ(sceneList.first().at(0).toJsonArray().size(), 1);
}

// The short interval is set before connecting and keeps the test quick. The recorder closes the
// connection from its side, and a second sigHelloFinished proves that the client not only
// reconnected but went through the whole identification again.
TEST_F(OBSClientTest, ReconnectsAfterTheInjectedIntervalAndIdentifiesAgain)
{
    client.setReconnectIntervalMs(50);
    client.enableReconnect(true);
    QSignalSpy hello(&client, &OBSWebSocketClient::sigHelloFinished);
    QSignalSpy state(&client, &OBSWebSocketClient::sigConnectStateChanged);
    QSignalSpy error(&client, &OBSWebSocketClient::sigError);
    connectClient(recorder);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return hello.count() == 1; }, 10000));
    recorder.closeClient(QWebSocketProtocol::CloseCodeGoingAway);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return hello.count() == 2; }, 10000));
    EXPECT_EQ(recorder.connections, 2);
    // Three changes: connected, lost, connected again. More would mean that a state was reported
    // twice.
    EXPECT_EQ(state.count(), 3);
    // Once identified, a lost connection is no error for the user.
    EXPECT_EQ(error.count(), 0);

    // An explicit disconnect with the flag set reconnects too.
    client.disconnectFromOBSStudioWebSocketServer();
    // A caller that wants to stay disconnected must therefore clear the reconnect flag as well;
    // calling the disconnect method is not enough.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return hello.count() == 3; }, 10000));
}

// Losing the connection starts the wait whether or not the flag is set; the decision falls when
// the interval ends. Both directions are tried here, the flag being set during the wait and being
// cleared.
TEST_F(OBSClientTest, TheReconnectFlagIsReadWhenTheTimerFires)
{
    client.setReconnectIntervalMs(100);
    QSignalSpy hello(&client, &OBSWebSocketClient::sigHelloFinished);
    ASSERT_TRUE(identify(recorder));
    QSignalSpy state(&client, &OBSWebSocketClient::sigConnectStateChanged);
    // Lost with the flag clear; set within the interval, the pending attempt still runs.
    recorder.closeClient(QWebSocketProtocol::CloseCodeGoingAway);
    // Waiting for the state change makes sure the loss has been noticed, and with it the 100 ms
    // wait begun, before the flag is set in the next line.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return state.count() == 1; }, 10000));
    client.enableReconnect(true);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return recorder.connections == 2; }, 10000));

    // Cleared again before the timer fires: no attempt.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return recorder.framesWithOp(1).size() == 2; }, 10000));
    client.enableReconnect(false);
    client.disconnectFromOBSStudioWebSocketServer();
    // A check that something does not happen has to sit out its full time. 500 ms is five
    // reconnect intervals, long enough for a pending attempt to show up as a third connection.
    EXPECT_FALSE(TestEnvironment::processEventsUntil([&] { return recorder.connections > 2; }, 500));
}

TEST_F(OBSClientTest, AServerThatIsNotThereReportsAnErrorAndIsTriedAgainUntilItAnswers)
{
    // The port is noted while the recorder still listens. The client keeps trying this number, so
    // the recorder has to come back on the same one.
    const quint16 port = recorder.port();
    recorder.close();
    client.setReconnectIntervalMs(50);
    client.enableReconnect(true);
    QSignalSpy hello(&client, &OBSWebSocketClient::sigHelloFinished);
    QSignalSpy error(&client, &OBSWebSocketClient::sigError);
    connectClient(recorder, kPassword, port);
    // Two errors show that the attempt was repeated and that a failure before the first
    // identification is reported, unlike the later loss in the reconnect test. The condition is
    // `>=` because at 50 ms apart several failures may arrive between two looks.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return error.count() >= 2; }, 10000));
    EXPECT_FALSE(error.first().at(0).toString().isEmpty());
    ASSERT_TRUE(recorder.listenAgain(port));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return hello.count() == 1; }, 10000));
}

// Retrying a wrong password cannot succeed, so a refusal stops the reconnection although the flag
// is set. The test then checks that this stop ends with the next explicit connect and does not
// colour a later, ordinary loss.
TEST_F(OBSClientTest, ARefusedPasswordIsReportedAndNotRetriedUntilTheNextConnectNorTakenForALaterLoss)
{
    client.setReconnectIntervalMs(20);
    client.enableReconnect(true);
    QSignalSpy error(&client, &OBSWebSocketClient::sigError);
    QSignalSpy hello(&client, &OBSWebSocketClient::sigHelloFinished);
    connectClient(recorder, QStringLiteral("wrong"));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return error.count() == 1; }, 10000));
    // The message names the refused password, not only a failed connection.
    const QString refusedText = LanguageUtilities::instance()->getTranslation(
        QStringLiteral("OBSPasswordRefused"), QStringLiteral("OBS Studio 拒绝了密码：请输入 OBS Studio 的 WebSocket 服务器设置中的密码"));
    // The expected text comes from the same translation lookup, so the test does not depend on the
    // language in use. Key and fallback text must stay the same as those in the client.
    EXPECT_EQ(error.first().at(0).toString(), refusedText);
    EXPECT_NE(refusedText, LanguageUtilities::instance()->getTranslation(QStringLiteral("FaildToConnectOBS"),
                                                                         QStringLiteral("无法连接到 OBS Studio，请输入正确的服务器信息")));
    // Many reconnect intervals pass without another attempt.
    EXPECT_FALSE(TestEnvironment::processEventsUntil([&] { return recorder.connections > 1; }, 500));

    // After an identification too (OBS's password changed meanwhile): told, not retried.
    client.setWebSocketServerPassword(kPassword);
    // Connecting by hand ends the refused state. This is the recorder's second connection, and the
    // client has to identify on it with the corrected password.
    client.connectToOBSStudioWebSocketServer();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return hello.count() == 1; }, 10000));

    // Lost without a close frame from OBS (the user's disconnection, OBS killed): no refusal
    // is told and the connection comes back by itself.
    client.disconnectFromOBSStudioWebSocketServer();
    // The third connection comes from the reconnect timer. If the earlier refusal were still
    // remembered, this loss would be taken for another one: no second Hello, and an error count of
    // 2 instead of 1.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return hello.count() == 2; }, 10000));
    EXPECT_EQ(error.count(), 1);

    // 4009 is the obs-websocket close code for failed authentication. Qt's enum has no such
    // member, hence the cast. After the refused, the corrected and the automatic connection, the
    // count must stay at 3.
    recorder.closeClient(static_cast<QWebSocketProtocol::CloseCode>(4009));
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return error.count() == 2; }, 10000));
    EXPECT_FALSE(TestEnvironment::processEventsUntil([&] { return recorder.connections > 3; }, 500));
}

// The two refused calls come first, so the test also shows that they leave the client able to
// connect once host and port are valid. The last call repeats a connect that is still under way;
// without the refusal there would be a second connection or another state change.
TEST_F(OBSClientTest, ConnectRefusesARepeatAnEmptyHostAndPortZero)
{
    QSignalSpy state(&client, &OBSWebSocketClient::sigConnectStateChanged);
    client.setWebSocketServerPassword(kPassword);
    client.setWebSocketServerHost(QString());
    client.setWebSocketServerPort(recorder.port());
    client.connectToOBSStudioWebSocketServer();
    client.setWebSocketServerHost(QStringLiteral("127.0.0.1"));
    client.setWebSocketServerPort(0);
    client.connectToOBSStudioWebSocketServer();
    client.setWebSocketServerPort(recorder.port());
    client.connectToOBSStudioWebSocketServer();
    client.connectToOBSStudioWebSocketServer();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return recorder.framesWithOp(1).size() == 1; }, 10000));
    EXPECT_EQ(recorder.connections, 1);
    EXPECT_EQ(state.count(), 1);
}

TEST(OBSClientIds, MessageIdsAreThirtySixCharactersInFiveGroups)
{
    // 8 + 4 + 4 + 4 + 12 characters and 4 hyphens make 36. The groups take any ASCII letter or
    // digit, not just hexadecimal ones, so an id need not parse as a UUID.
    const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9]{8}-[A-Za-z0-9]{4}-[A-Za-z0-9]{4}-[A-Za-z0-9]{4}-[A-Za-z0-9]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString id = OBSWebSocketClient::createMessageUUID();
        EXPECT_TRUE(shape.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    // The set merges equal ids, so a size below 200 would mean that one was handed out twice.
    // Answers are matched to requests by id, which is why repeats matter.
    EXPECT_EQ(seen.size(), 200);
}

} // namespace
