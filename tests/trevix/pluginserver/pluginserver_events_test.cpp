// Events to plug-ins, read by a real WebSocket client registered as the plug-in.
#include <QThread>

#include "pluginservertestsupport.h"
#include "devicemodels/utilities_devicemodels.h"

namespace {
const QString kAction = QStringLiteral("com.example.echo.action");
// Its manifest entry sets SupportedInMultiActions to false, which affects the userDesiredState
// that key events report.
const QString kOtherAction = QStringLiteral("com.example.echo.other");
const QString kModel = QStringLiteral("Grelp");
const QString kSerial = QStringLiteral("SN-1");

// Computed from model and serial with the same helper the expected device information comes from,
// so the tests do not depend on how an id looks.
QString deviceId() { return Utilities::getDeviceInfo(kModel, kSerial).value(QStringLiteral("id")).toString(); }

// Text that is no JSON, or JSON that is no object, gives an empty object. A broken frame therefore
// fails a comparison instead of stopping the test.
QJsonObject parse(const QString &text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }

// A key pad key of the test device with the action.
EventKey keyOf(const QString &action, const QString &context)
{
    return EventKey(action, context).on(kModel, kSerial).withController(QStringLiteral("Keypad"));
}
} // namespace

// One plug-in with two actions is connected before each test. Its frame list starts empty, so
// tests may read index 0 for the first event they cause.
class PluginEventsTest : public PluginServerTest
{
protected:
    void SetUp() override
    {
        PluginServerTest::SetUp();
        QJsonArray actions{QJsonObject{{QStringLiteral("UUID"), kAction}},
                           QJsonObject{{QStringLiteral("UUID"), kOtherAction},
                                       {QStringLiteral("SupportedInMultiActions"), false}}};
        folder = installPlugin(QStringLiteral("com.example.echo.doVideva"),
                               {{QStringLiteral("Actions"), actions}, {QStringLiteral("CodePath"), "plugin.js"}});
        id = recordRunningPlugin(folder);
        client = registeredClient(id);
    }

    // The next frame the plug-in receives, after the call that should send it.
    QJsonObject nextFrame(const std::function<void()> &send)
    {
        // The frame to return is the first one after those already received. A call that should
        // have stayed silent but sent something is thereby noticed in the next nextFrame, which
        // would return the stray frame.
        const int before = client->frames.size();
        send();
        // ASSERT macros need a function that returns nothing, so a timeout is recorded here and
        // the line below answers with an empty object.
        EXPECT_TRUE(client->waitForFrames(before + 1));
        return client->frames.size() > before ? parse(client->frames.at(before)) : QJsonObject();
    }

    QString folder;
    QString id;
    std::unique_ptr<TestClient> client;
};

TEST_F(PluginEventsTest, KeyDownIsOneCompactFrameWithSortedKeys)
{
    const QJsonObject settings{{QStringLiteral("zeta"), 1}, {QStringLiteral("alpha"), QStringLiteral("a")}};
    // zeta is put in before alpha, yet the frame lists alpha first, because QJsonObject keeps its
    // keys sorted.
    server->keyDown(keyOf(kAction, QStringLiteral("ctx1")).at(2, 1).withSettings(settings));
    ASSERT_TRUE(client->waitForFrames(1));
    const QString expected =
        QStringLiteral("{\"action\":\"com.example.echo.action\",\"context\":\"ctx1\",\"device\":\"%1\","
                       "\"event\":\"keyDown\",\"payload\":{\"controller\":\"Keypad\",\"coordinates\":"
                       "{\"column\":2,\"row\":1},\"isInMultiAction\":false,\"settings\":{\"alpha\":\"a\","
                       "\"zeta\":1},\"state\":0,\"userDesiredState\":0}}")
            .arg(deviceId());
    // Compares the raw text, since parsing it would hide the order of the keys and any added
    // spaces.
    EXPECT_EQ(client->frames.at(0), expected);
}

TEST_F(PluginEventsTest, KeyFamilyMembers)
{
    QJsonObject up = nextFrame([&] { server->keyUp(keyOf(kOtherAction, "c").withState(1).inMultiAction()); });
    EXPECT_EQ(up.value("event"), "keyUp");
    EXPECT_EQ(up.value("payload").toObject().value("userDesiredState"), 1); // SupportedInMultiActions false
    EXPECT_EQ(up.value("payload").toObject().value("isInMultiAction"), true);
    EXPECT_EQ(up.value("payload").toObject().value("state"), 1);

    // For key events the mouse data sits beside the payload under "mouse". deviceCoordinates below
    // does the reverse and puts point and left into the payload.
    QJsonObject mouse = nextFrame([&] { server->keyDown(keyOf(kAction, "c"), QPoint(5, 7), true); });
    EXPECT_EQ(mouse.value("mouse").toObject(), (QJsonObject{{"point", QJsonArray{5, 7}}, {"left", true}}));
    EXPECT_FALSE(mouse.value("payload").toObject().contains("point"));

    QJsonObject coordinates =
        nextFrame([&] { server->sendDeviceCoordinates(keyOf(kAction, "c"), QPoint(9, 3), false); });
    EXPECT_EQ(coordinates.value("event"), "deviceCoordinates");
    EXPECT_FALSE(coordinates.contains("mouse"));
    EXPECT_EQ(coordinates.value("payload").toObject().value("point"), (QJsonArray{9, 3}));
    EXPECT_EQ(coordinates.value("payload").toObject().value("left"), false);
}

TEST_F(PluginEventsTest, KnobTouchAndAreaPayloads)
{
    const QJsonObject sized{{"touchbarWidth", 200}, {"touchbarHeight", 100}, {"own", "x"}};
    // withController replaces the Keypad set by keyOf. The first number of at() is the column and
    // the second the row, so this is column 1, row 0.
    const EventKey knob = keyOf(kAction, "k").withController("Knob").at(1, 0);
    QJsonObject down = nextFrame([&] { server->dialDown(knob); });
    // The whole payload is compared, which also shows that knob events carry no state,
    // userDesiredState or isInMultiAction.
    EXPECT_EQ(down.value("payload").toObject(),
              (QJsonObject{{"controller", "Knob"}, {"settings", QJsonObject()},
                           {"coordinates", QJsonObject{{"column", 1}, {"row", 0}}}}));

    QJsonObject rotate = nextFrame([&] { server->dialRotate(knob, -3, true); });
    EXPECT_EQ(rotate.value("event"), "dialRotate");
    EXPECT_EQ(rotate.value("payload").toObject(),
              (QJsonObject{{"controller", "Knob"}, {"settings", QJsonObject()},
                           {"coordinates", QJsonObject{{"column", 1}, {"row", 0}}}, {"ticks", -3}, {"pressed", true}}));

    QJsonObject tap = nextFrame(
        [&] { server->TouchTap(keyOf(kAction, "t").withController("Touch").at(3, 0), QPoint(11, 12), true, {}); });
    EXPECT_EQ(tap.value("payload").toObject(),
              (QJsonObject{{"controller", "Touch"}, {"settings", QJsonObject()}, {"resources", QJsonObject()},
                           {"hold", true}, {"coordinates", QJsonObject{{"column", 3}, {"row", 0}}},
                           {"tapPos", QJsonArray{11, 12}}}));

    // The event's own sizes, 0 and 50, are sent as width and height although the settings say 200
    // and 100. Both touchbar entries are removed from the settings and "own" stays. This happens
    // even though the manifest names no SDKVersion.
    QJsonObject touch = nextFrame([&] {
        server->TouchEvent(keyOf(kAction, "t").withController("Card").withSettings(sized).sized(0, 50), "move", 1,
                           QPoint(4, 5), QPoint(1, 2), QPoint(3, 3));
    });
    EXPECT_EQ(touch.value("payload").toObject(),
              (QJsonObject{{"controller", "Card"}, {"settings", QJsonObject{{"own", "x"}}}, {"phase", "move"},
                           {"touchId", 1}, {"position", QJsonArray{4, 5}}, {"startPosition", QJsonArray{1, 2}},
                           {"delta", QJsonArray{3, 3}}, {"width", 0}, {"height", 50}}));

    // A Card key still gets the state fields here, unlike the touch event above. State 1 of the
    // action without multi-action support comes back as userDesiredState 1.
    QJsonObject area = nextFrame(
        [&] { server->KeyboardAreaEvent(keyOf(kOtherAction, "a").withController("Card").at(0, 2).withState(1), 2); });
    EXPECT_EQ(area.value("event"), "keyboardArea");
    EXPECT_EQ(area.value("payload").toObject(),
              (QJsonObject{{"area", 2}, {"controller", "Card"}, {"settings", QJsonObject()},
                           {"coordinates", QJsonObject{{"column", 0}, {"row", 2}}}, {"state", 1},
                           {"userDesiredState", 1}, {"isInMultiAction", false}}));
}

TEST_F(PluginEventsTest, AppearanceEvents)
{
    QJsonObject appear = nextFrame([&] { server->willAppear(keyOf(kAction, "w").at(1, 2).withSettings({{"a", 1}})); });
    // Comparing the complete frame also pins down what is absent: willAppear has no
    // userDesiredState, which keyDown does have.
    EXPECT_EQ(appear, (QJsonObject{{"action", kAction}, {"context", "w"}, {"device", deviceId()},
                                   {"event", "willAppear"},
                                   {"payload", QJsonObject{{"settings", QJsonObject{{"a", 1}}},
                                                           {"coordinates", QJsonObject{{"column", 1}, {"row", 2}}},
                                                           {"controller", "Keypad"}, {"state", 0},
                                                           {"isInMultiAction", false}}}}));

    const EventKey shown = keyOf(kAction, "w").at(1, 2).inMultiAction();
    QJsonObject disappear = nextFrame([&] { server->willDisappear(shown); });
    QJsonObject deleted = nextFrame([&] { server->deleteAction(shown); });
    EXPECT_EQ(disappear.value("event"), "willDisappear");
    // With the event name made equal, the two frames must match in full, so deleting an action
    // tells the plug-in the same details as hiding it.
    deleted.insert("event", "willDisappear");
    EXPECT_EQ(deleted, disappear);

    struct StyleCase { bool italic; bool bold; const char *style; };
    // The two flags are joined into one text, with bold named first when both are set and
    // "Regular" when neither is.
    for (const StyleCase &style : {StyleCase{false, false, "Regular"}, StyleCase{true, false, "Italic"},
                                   StyleCase{false, true, "Bold"}, StyleCase{true, true, "Bold Italic"}}) {
        PluginTitleParameters parameters;
        parameters.title = "Hi";
        parameters.fontFamily = "DejaVu Sans";
        parameters.fontSize = 12;
        parameters.italic = style.italic;
        parameters.bold = style.bold;
        parameters.underline = true;
        parameters.showTitle = false;
        parameters.alignment = "bottom";
        parameters.color = "#ffffff";
        QJsonObject title =
            nextFrame([&] { server->titleParametersDidChange(keyOf(kAction, "w").withState(1), parameters); });
        const QJsonObject payload = title.value("payload").toObject();
        EXPECT_FALSE(payload.contains("isInMultiAction"));
        // The title itself is not among these parameters but stands beside them in the payload,
        // and several fields change their name on the way: alignment becomes titleAlignment, color
        // becomes titleColor.
        EXPECT_EQ(payload.value("titleParameters").toObject(),
                  (QJsonObject{{"fontFamily", "DejaVu Sans"}, {"fontSize", 12}, {"fontStyle", style.style},
                               {"fontUnderline", true}, {"showTitle", false}, {"titleAlignment", "bottom"},
                               {"titleColor", "#ffffff"}}));
        EXPECT_EQ(payload.value("title"), "Hi");
    }
}

TEST_F(PluginEventsTest, SettingsAndGlobalSettingsReachTheChosenConnection)
{
    const QString inspectorId = manager->getPluginUUID();
    auto inspector = registeredClient(inspectorId, true);

    // The first argument picks the connection. With the inspector's id the frame goes to the
    // inspector, although the action belongs to the plug-in.
    server->didReceiveSettings(inspectorId,
                               keyOf(kAction, "s").at(0, 1).withSettings({{"v", 2}}).withState(1).inMultiAction());
    ASSERT_TRUE(inspector->waitForFrames(1));
    EXPECT_EQ(parse(inspector->frames.at(0)).value("payload").toObject(),
              (QJsonObject{{"settings", QJsonObject{{"v", 2}}}, {"coordinates", QJsonObject{{"column", 0}, {"row", 1}}},
                           {"state", 1}, {"isInMultiAction", true}, {"controller", "Keypad"}}));

    // An empty receiver sends the settings to the plug-in that owns the action.
    QJsonObject toPlugin =
        nextFrame([&] { server->didReceiveSettings(QString(), keyOf(kAction, "s").at(0, 1).withState(1)); });
    EXPECT_EQ(toPlugin.value("event"), "didReceiveSettings");

    server->didReceiveGlobalSettings(QString(), {{"g", 1}}); // no receiver: nothing anywhere
    QJsonObject global = nextFrame([&] { server->didReceiveGlobalSettings(id, {{"g", 1}}); });
    EXPECT_EQ(global, (QJsonObject{{"event", "didReceiveGlobalSettings"},
                                   {"payload", QJsonObject{{"settings", QJsonObject{{"g", 1}}}}}}));
    // The inspector still has just its first frame, so neither the plug-in's settings nor the
    // global settings addressed to the plug-in reached it as well.
    EXPECT_EQ(inspector->frames.size(), 1);
}

TEST_F(PluginEventsTest, BroadcastsChooseTheirReceivers)
{
    const QString inspectorId = manager->getPluginUUID();
    auto inspector = registeredClient(inspectorId, true);

    server->sendGlobalEvent("systemDidWakeUp", "", "");
    ASSERT_TRUE(client->waitForFrames(1));
    ASSERT_TRUE(inspector->waitForFrames(1));
    // Empty device and data arguments leave their fields out of the frame instead of sending empty
    // texts.
    EXPECT_EQ(client->frames.at(0), "{\"event\":\"systemDidWakeUp\"}");
    EXPECT_EQ(inspector->frames.at(0), "{\"event\":\"systemDidWakeUp\"}");

    QJsonObject connect = nextFrame([&] { server->sendGlobalEvent("deviceDidConnect", "dev", "{\"a\":1}"); });
    // This general call passes the device information on as a text. deviceDidConnect below sends a
    // real object under the same field.
    EXPECT_EQ(connect.value("deviceInfo"), "{\"a\":1}");
    // An unknown event name must send nothing. If it did, the next nextFrame would return that
    // frame and the comparison of the device event would fail.
    server->sendGlobalEvent("somethingElse", "dev", "");

    // Device events go to plug-ins only, never to inspector pages.
    QJsonObject device = nextFrame([&] { server->deviceDidConnect(kModel, "Grelp display name", kSerial); });
    // The id is sent once, as "device", and is taken out of the information object.
    QJsonObject expectedInfo = Utilities::getDeviceInfo(kModel, kSerial);
    expectedInfo.remove("id");
    EXPECT_EQ(device, (QJsonObject{{"event", "deviceDidConnect"}, {"device", deviceId()}, {"deviceInfo", expectedInfo}}));
    QJsonObject gone = nextFrame([&] { server->deviceDidDisconnect(kModel, kSerial); });
    EXPECT_EQ(gone, (QJsonObject{{"event", "deviceDidDisconnect"}, {"device", deviceId()}}));

    // The overload with two numbers is for devices known by vendor and product id. They travel as
    // plain numbers under hardwareInfo, here 4660 and 43981, next to the serial number.
    QJsonObject lamp = nextFrame([&] { server->deviceDidConnect(0x1234, 0xabcd, "L1"); });
    EXPECT_FALSE(lamp.value("deviceInfo").toObject().contains("id"));
    EXPECT_EQ(lamp.value("deviceInfo").toObject().value("hardwareInfo").toObject(),
              (QJsonObject{{"vid", 0x1234}, {"pid", 0xabcd}, {"serialNumber", "L1"}}));
    QJsonObject lampGone = nextFrame([&] { server->deviceDidDisconnect(0x1234, 0xabcd, "L1"); });
    // Both events must yield the same device value, or a plug-in could not tell which device has
    // gone.
    EXPECT_EQ(lampGone.value("device"), lamp.value("device"));

    QJsonObject launched = nextFrame([&] { server->applicationDidLaunch(QStringLiteral("gedit")); });
    EXPECT_EQ(launched, (QJsonObject{{"event", "applicationDidLaunch"},
                                     {"payload", QJsonObject{{"application", "gedit"}}}}));
    EXPECT_EQ(inspector->frames.size(), 2); // only the two wake-up and connect broadcasts
}

TEST_F(PluginEventsTest, RelaysReplaceTheContextAndKeepTheRest)
{
    struct RelayCase { QString text; QJsonObject expected; };
    // The sender's own context "other" is overwritten with that of the key. Text that is no JSON
    // object counts as an empty one, so a frame with just the context still goes out.
    const QList<RelayCase> cases{
        {"{\"event\":\"sendToPlugin\",\"context\":\"other\",\"payload\":{\"x\":1}}",
         {{"event", "sendToPlugin"}, {"context", "mine"}, {"payload", QJsonObject{{"x", 1}}}}},
        {"not json at all", {{"context", "mine"}}},
        {"[1,2,3]", {{"context", "mine"}}}};
    for (const RelayCase &relay : cases) {
        QJsonObject frame = nextFrame([&] { server->sendToPlugin(keyOf(kAction, "mine"), relay.text); });
        EXPECT_EQ(frame, relay.expected) << relay.text.toStdString();
    }
    QJsonObject appear = nextFrame([&] { server->propertyInspectorDidAppear(keyOf(kAction, "mine")); });
    EXPECT_EQ(appear, (QJsonObject{{"action", kAction}, {"context", "mine"}, {"device", deviceId()},
                                   {"event", "propertyInspectorDidAppear"}}));
    // Neither this call, which has no action, nor the next one, whose receiver is not registered,
    // may reach the plug-in. The wake-up being the very next frame confirms it.
    server->propertyInspectorDidAppear(keyOf(QString(), "mine"));
    server->sendToPropertyInspector(QStringLiteral("NOT-REGISTERED"), keyOf(kAction, "mine"), "{}");
    QJsonObject wake = nextFrame([&] { server->systemDidWakeUp(id); });
    EXPECT_EQ(wake, (QJsonObject{{"event", "systemDidWakeUp"}}));
}

TEST_F(PluginEventsTest, NothingIsSentForUnknownActionsOrClosedSockets)
{
    server->keyDown(keyOf("com.nobody.action", "c"));
    QJsonObject first = nextFrame([&] { server->keyDown(keyOf(kAction, "c")); });
    EXPECT_EQ(first.value("action"), kAction); // the unknown action's press went nowhere

    // Once its socket has reported a disconnect, nothing more is written to it.
    client->socket.close();
    // The server hears of the closing through the event loop, so the record does not vanish at
    // once. Asking for an id without a record gives an empty one, which is what the wait looks
    // for.
    ASSERT_TRUE(waitUntil([&] { return manager->getPluginCode(id).pluginUUID.isEmpty(); }));
    EXPECT_FALSE(server->getPluginActionUUIDIsConnected(kAction));
}

TEST_F(PluginEventsTest, CordEventsGoToTheLiveOwnerOfTheDevicesBackground)
{
    // The first listener's socket is destroyed before the press; the walk drops it.
    const QString goneId = recordRunningPlugin(installPlugin("com.example.gone.doVideva",
                                                             manifestWithActions({"com.example.gone.a"})));
    auto gone = registeredClient(goneId);
    // Watches the server's end of the connection. The QPointer turns null when that socket is
    // deleted, which is later than the client's own end.
    const QPointer<QWebSocket> goneSocket = manager->getPluginCode(goneId).webSocket;
    server->appendLockScreenListener(goneSocket);
    gone.reset();
    // Without this wait the press could come while the old socket still exists, and the test would
    // not cover a listener that is already gone.
    ASSERT_TRUE(waitUntil([&] { return goneSocket.isNull(); }));

    server->appendLockScreenListener(manager->getPluginCode(id).webSocket);
    server->appendLockScreenListener(manager->getPluginCode(id).webSocket); // listed once
    // Ties the background of this device to the plug-in that owns the action. Being on the
    // listener list and owning the background are set up separately.
    ASSERT_TRUE(server->appendBackgroundDeviceSocket(kAction, kModel, kSerial));
    // The key has no action and no context, and the frame shows neither. Position and size are
    // given as x, y, width and height rather than as columns and rows.
    server->keyDownCord(EventKey(QString(), QString()).on(kModel, kSerial), QPoint(300, 200), QSize(854, 480));
    ASSERT_TRUE(client->waitForFrames(1));
    EXPECT_EQ(client->frames.at(0),
              QStringLiteral("{\"device\":\"%1\",\"event\":\"keyDownCord\",\"payload\":{\"coordinates\":{\"x\":300,"
                             "\"y\":200},\"size\":{\"height\":480,\"width\":854}}}")
                  .arg(deviceId()));
    QJsonObject up = nextFrame(
        [&] { server->keyUpCord(EventKey(QString(), QString()).on(kModel, kSerial), QPoint(1, 2), QSize(854, 480)); });
    EXPECT_EQ(up.value("event"), "keyUpCord");
    // One frame for the press and one for the release: adding the same listener twice did not
    // double them.
    EXPECT_EQ(client->frames.size(), 2);
}

// Settings block: which plug-ins read item sizes beside their settings.
struct SdkCase
{
    // Becomes part of the test's name, where googletest accepts letters, digits and underscores,
    // hence "threePointZero" and not "3.0".
    const char *name;
    QJsonValue version;
    int expected;
};

class SettingsBlockTest : public PluginServerTest, public ::testing::WithParamInterface<SdkCase>
{
};

TEST_P(SettingsBlockTest, SdkVersionDecidesWhereSizesGo)
{
    const SdkCase &sdk = GetParam();
    QJsonObject extra;
    if (!sdk.version.isUndefined())
        extra.insert("SDKVersion", sdk.version);
    // Installing the plug-in is enough, as the version is read from its manifest. The plug-in is
    // neither recorded as running nor connected.
    installPlugin("com.example.sdk.doVideva", manifestWithActions({"com.example.sdk.a"}, extra));
    EXPECT_EQ(KXPluginServer::actionSDKVersion("com.example.sdk.a"), sdk.expected);

    QJsonObject payload;
    const QJsonObject settings{{"mine", 1}, {"touchbarWidth", 200}, {"touchbarHeight", 100}};
    // Sizes of 0 and 0 count as not given, so the touchbar entries of the settings are used: 200
    // and 100.
    KXPluginServer::insertActionPayloadSettings(payload, "com.example.sdk.a", settings, 0, 0);
    // Version 3 alone moves the sizes out of the settings. The case with version 4 is read as 4
    // and still leaves them where they were, like version 2.
    if (sdk.expected == 3) {
        EXPECT_EQ(payload, (QJsonObject{{"settings", QJsonObject{{"mine", 1}}}, {"width", 200}, {"height", 100}}));
    } else {
        EXPECT_EQ(payload, (QJsonObject{{"settings", settings}}));
    }
}

// JSON has one number type, so 3 and 3.0 are the same value. A text, a fraction such as 3.5 and a
// missing entry all fall back to 2.
INSTANTIATE_TEST_SUITE_P(Versions, SettingsBlockTest,
                         ::testing::Values(SdkCase{"three", QJsonValue(3), 3}, SdkCase{"threePointZero", QJsonValue(3.0), 3},
                                           SdkCase{"string", QJsonValue("3"), 2}, SdkCase{"four", QJsonValue(4), 4},
                                           SdkCase{"fraction", QJsonValue(3.5), 2},
                                           SdkCase{"none", QJsonValue(QJsonValue::Undefined), 2}),
                         [](const ::testing::TestParamInfo<SdkCase> &info) { return info.param.name; });

TEST_F(PluginServerTest, GivenSizesWinAndNegativeOnesAreTakenFromTheSettings)
{
    installPlugin("com.example.two.doVideva", manifestWithActions({"com.example.two.a"}));
    QJsonObject payload;
    // With no SDKVersion in the manifest a given size is written into the settings: 120 replaces
    // the stored 80. The height of 0 adds no entry.
    KXPluginServer::insertActionPayloadSettings(payload, "com.example.two.a", {{"touchbarWidth", 80}}, 120, 0);
    EXPECT_EQ(payload, (QJsonObject{{"settings", QJsonObject{{"touchbarWidth", 120}}}}));
    // Negative sizes do not overwrite anything, so the stored height of 30 stays. The payload
    // object is reused, and the width of 120 is gone because the settings are replaced as a whole
    // and not merged.
    KXPluginServer::insertActionPayloadSettings(payload, "com.example.two.a", {{"touchbarHeight", 30}}, -5, -1);
    EXPECT_EQ(payload, (QJsonObject{{"settings", QJsonObject{{"touchbarHeight", 30}}}}));
    // An action that no manifest lists is no error: its settings are copied as they are.
    KXPluginServer::insertActionPayloadSettings(payload, "com.nobody.a", {{"x", 1}}, 0, 0);
    EXPECT_EQ(payload, (QJsonObject{{"settings", QJsonObject{{"x", 1}}}}));
}

TEST_F(PluginEventsTest, SendersOnWorkerThreadsHandTheFrameToTheSocketsThread)
{
    QThread worker;
    QObject *onWorker = new QObject;
    // The object has to belong to the worker thread, because invokeMethod runs the function in the
    // thread of the object it is given. Without this line keyDown would be called from the test's
    // own thread.
    onWorker->moveToThread(&worker);
    worker.start();
    QMetaObject::invokeMethod(onWorker, [this] {
        server->keyDown(keyOf(kAction, "from-worker"));
    });
    ASSERT_TRUE(client->waitForFrames(1));
    EXPECT_EQ(parse(client->frames.at(0)).value("context"), "from-worker");
    // Posted before quit, so the object is deleted in the thread it belongs to. The wait that
    // follows is needed because a QThread must not be destroyed while it is still running.
    onWorker->deleteLater();
    worker.quit();
    worker.wait();
}
