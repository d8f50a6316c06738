#include "kxlibrary/protocol/deviceprotocol.h"
#include "keys/keyimagecomposer.h"
#include "keys/keyactionrunner.h"
#include "keys/keymodel.h"
#include "keys/keydeviceoutput.h"
#include "keys/keyactionsettings.h"
#include "executiontestsupport.h"
#include "devicecontrollertestsupport.h"

#include "actions/knobcoalescer.h"
#include "keys/hardwareeventkey.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"
#include "kxlibrary/imagestruct.h"

#include <QSignalSpy>

using namespace KeyTest;

namespace {

std::string joined(const QStringList &lines)
{
    return lines.join(QStringLiteral(" | ")).toStdString();
}

// One knob event of a sequence, at a time of the manual clock.
struct At
{
    int ms;
    KnobActionType type;
    bool pressed = false;
};

class KnobEvents : public ExecutionFixture
{
protected:
    void useKnob(const QString &uuid, const QJsonObject &settings = {}, const QJsonArray &items = {})
    {
        use(uuid, settings);
        if (!items.isEmpty()) {
            ActionData action = key->getActionData();
            action.Actions = items;
            key->setActionData(action);
        }
        key->setController(QStringLiteral("Knob"));
        plugins.clear();
        desktop.calls.clear();
        signals_->lines.clear();
    }

    // Plays the events at their times, then lets every window close.
    void play(const QList<At> &events)
    {
        int now = 0;
        for (const At &event : events) {
            ActionClock::advance(event.ms - now);
            now = event.ms;
            key->performActionKnob(event.type, event.pressed);
        }
        ActionClock::advance(500);
    }

    // The dial events the plug-in got: "rotate <ticks> <pressed>", "down", "up".
    QStringList dialEvents() const
    {
        QStringList lines;
        for (const RecordingPluginEventSender::Event &event : plugins.events()) {
            if (event.name == QLatin1String("dialRotate"))
                lines << QStringLiteral("rotate %1 %2").arg(event.fields.value("ticks").toInt()).arg(event.fields.value("pressed").toBool());
            else if (event.name.startsWith(QLatin1String("dial")))
                lines << event.name.mid(4).toLower();
        }
        return lines;
    }

    static QJsonObject knobHotkeys()
    {
        // Left, right and press.
        return QJsonObject{{"Coalesce", true},
                           {"Hotkeys", QJsonArray{QJsonObject{{"VKeyCode", 0}, {"VKeyCode_Mac", 0}}, QJsonObject{{"VKeyCode", 1}, {"VKeyCode_Mac", 1}},
                                                 QJsonObject{{"VKeyCode", 2}, {"VKeyCode_Mac", 2}}}}};
    }
};

constexpr KnobActionType R = KnobRotateRight;
constexpr KnobActionType L = KnobRotateLeft;
constexpr KnobActionType P = KnobPress;

} // namespace

TEST_F(KnobEvents, DetentsBecomeTurnsWithStepCounts)
{
    struct Case
    {
        const char *name;
        QList<At> events;
        QStringList expected;
    };
    const Case cases[] = {
        {"three right and one left within the window: one turn of two", {{0, R}, {10, R}, {20, R}, {30, L}}, {"rotate 2 0"}},
        {"detents that cancel out give no event", {{0, R}, {20, L}}, {}},
        {"three left", {{0, L}, {5, L}, {9, L}}, {"rotate -3 0"}},
        {"the window is not extended by later detents", {{0, R}, {60, R}, {70, R}}, {"rotate 2 0", "rotate 1 0"}},
        // A press is never gathered: it runs at once, and the turn gathered before it goes out
        // when its window closes (its detents were made before the press: not pressed).
        {"right two, left one, then a press", {{0, R}, {5, R}, {8, L}, {10, P}}, {"down", "up", "rotate 1 0"}},
        {"a turn before a press and one after it", {{0, R}, {10, P}, {20, R}}, {"down", "up", "rotate 2 0"}},
        {"a press that reports its lift, inside a window", {{0, R}, {10, P, true}}, {"down", "rotate 1 0"}},
        {"a press that reports its own release sends no dial-up", {{0, P, true}}, {"down"}},
        {"the last detent's pressed flag wins", {{0, R, false}, {10, R, true}}, {"rotate 2 1"}},
    };
    useKnob(QStringLiteral("com.example.dial.action"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        plugins.clear();
        play(c.events);
        EXPECT_EQ(joined(dialEvents()), joined(c.expected));
    }
}

TEST_F(KnobEvents, TurnsWhileTheKnobIsHeldArePressedTurns)
{
    // A press whose lift the device reports holds the knob down until the lift (dialUp).
    struct Step
    {
        int ms;
        const char *what; // "down" (press, lift follows), "tap" (press, no lift), "R", "up"
    };
    struct Case
    {
        const char *name;
        QList<Step> steps;
        QStringList expected;
    };
    const Case cases[] = {
        {"a turn while held", {{0, "down"}, {100, "R"}, {300, "up"}}, {"down", "rotate 1 1", "up"}},
        // The press goes first; the detent made before it is not a pressed one.
        {"a turn begun before the hold", {{0, "R"}, {10, "down"}, {300, "up"}}, {"down", "rotate 1 0", "up"}},
        {"a window that the hold began inside", {{0, "R"}, {10, "down"}, {20, "R"}, {300, "up"}},
         {"down", "rotate 2 1", "up"}},
        {"held over several windows", {{0, "down"}, {10, "R"}, {20, "R"}, {200, "R"}, {400, "up"}},
         {"down", "rotate 2 1", "rotate 1 1", "up"}},
        {"a lift inside the window tells the turn first", {{0, "down"}, {10, "R"}, {30, "up"}},
         {"down", "rotate 1 1", "up"}},
        {"after the lift a turn is plain again", {{0, "down"}, {10, "up"}, {100, "R"}}, {"down", "up", "rotate 1 0"}},
        {"a press without a lift of its own holds nothing", {{0, "tap"}, {100, "R"}}, {"down", "up", "rotate 1 0"}},
    };
    useKnob(QStringLiteral("com.example.dial.action"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        plugins.clear();
        int now = 0;
        for (const Step &step : c.steps) {
            ActionClock::advance(step.ms - now);
            now = step.ms;
            const QLatin1String what(step.what);
            if (what == QLatin1String("up"))
                static_cast<HardwareEventKey &>(*key).dialUp();
            else if (what == QLatin1String("R"))
                key->performActionKnob(R);
            else
                key->performActionKnob(P, what == QLatin1String("down"));
        }
        ActionClock::advance(500);
        EXPECT_EQ(joined(dialEvents()), joined(c.expected));
    }
}

TEST_F(KnobEvents, CoalescerTimesItsWindow)
{
    QObject owner;
    QStringList flushed;
    KnobCoalescer coalescer(&owner, [&](bool clockwise, bool pressed, const QString &uuid) {
        flushed << QStringLiteral("%1 %2 %3").arg(clockwise ? "cw" : "ccw").arg(pressed).arg(uuid);
    });
    coalescer.addDetent(1, false, QString());
    EXPECT_EQ(ActionClock::pendingDelays(), QList<int>{});
    EXPECT_TRUE(coalescer.windowOpen());
    ActionClock::advance(64);
    coalescer.addDetent(-1, false, QString());
    coalescer.addDetent(-1, true, QStringLiteral("x"));
    EXPECT_TRUE(flushed.isEmpty());
    ActionClock::advance(1);
    EXPECT_EQ(flushed, QStringList{"ccw 1 x"});
    EXPECT_FALSE(coalescer.windowOpen());
    EXPECT_EQ(coalescer.pendingSteps(), 0);
}

TEST_F(KnobEvents, BrightnessStepsWithTheCountAndTheHalvuBounds)
{
    struct Case
    {
        const char *model;
        int start;
        QList<At> events;
        int expected;
    };
    const Case cases[] = {
        {"Orvo-Lorva", 20, {{0, R}, {5, R}, {10, R}}, 35},
        {"Orvo-Lorva", 50, {{0, L}, {5, L}}, 40},
        {"Halvu", 70, {{0, R}}, 70},
        {"Halvu", 65, {{0, R}, {5, R}, {10, R}}, 80}, // the bound is tested once for the turn
        {"Halvu", 15, {{0, L}}, 15},
        {"Halvu", 16, {{0, L}}, 11},
        {"Orvo-Lorva", 40, {{0, P}}, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.start));
        useModel(QLatin1String(c.model));
        useKnob(QStringLiteral("com.quenby.trevix.device.brightness"));
        device->setBrightness(c.start, false);
        QSignalSpy display(key.get(), &KXActionCanvasLabel::sigUpdateDeviceBrightnessDisplay);
        play(c.events);
        EXPECT_EQ(device->currentBrightness(), c.expected);
        // The displays are told also when a bound blocked the step.
        EXPECT_EQ(display.size(), 1);
        EXPECT_EQ(signals_->lines, QStringList{"progress"});
    }
}

TEST_F(KnobEvents, VolumeAndMediaCodes)
{
    useModel(QStringLiteral("Grelp"));
    useKnob(QStringLiteral("com.quenby.trevix.system.volume"));
    desktop.volume = 50;
    play({{0, R}, {5, R}, {10, R}, {15, R}});
    // One detent rides on the device code, the three others move the volume by 4 each.
    EXPECT_EQ(joined(desktop.calls), "volume 62");
    EXPECT_EQ(packets(), (QStringList{hex(DeviceProtocol::consumerCode(233)), hex(DeviceProtocol::consumerCode(0))}));

    drainDevice();
    desktop.calls.clear();
    play({{0, L}});
    EXPECT_TRUE(desktop.calls.isEmpty());
    EXPECT_EQ(packets(), (QStringList{hex(DeviceProtocol::consumerCode(234)), hex(DeviceProtocol::consumerCode(0))}));

    drainDevice();
    useKnob(QStringLiteral("com.quenby.trevix.system.multimedia"), {{"actionIdx", 22}});
    play({{0, P}});
    EXPECT_EQ(packets(), (QStringList{hex(DeviceProtocol::consumerCode(205)), hex(DeviceProtocol::consumerCode(0))}));

    useModel(QStringLiteral("Orvo-Lorva"));
    useKnob(QStringLiteral("com.quenby.trevix.system.volume"));
    play({{0, R}, {5, R}, {100, P}});
    EXPECT_EQ(joined(desktop.calls), "system volumeUp | system mute");
    useKnob(QStringLiteral("com.quenby.trevix.system.multimedia"), {{"actionIdx", 22}});
    play({{0, L}, {100, P}});
    EXPECT_EQ(joined(desktop.calls), "key 177 0 | key 179 0");
    useKnob(QStringLiteral("com.quenby.trevix.quickcontrol.microphone"));
    play({{0, L}, {100, P}});
    EXPECT_EQ(joined(desktop.calls), "microphone -2 | microphone mute");
    EXPECT_EQ(signals_->lines, (QStringList{"progress", "knobPressed", "progress", "knobPressed"}));
}

TEST_F(KnobEvents, HotkeysAndTheQuickHotkeyAcceleration)
{
    // A gathered turn presses the combination once, whatever its number of detents; a press
    // once. The knob hotkey ids and an item of a knob group alike.
    struct Case
    {
        const char *uuid;
        QList<At> events;
        QStringList expected;
    };
    const Case cases[] = {
        {"com.quenby.trevix.system.hotkey", {{0, R}, {5, R}, {10, R}}, {"keyUp 1"}},
        {"com.belmora.trevix.knob.hotkey", {{0, L}, {5, L}}, {"keyUp 0"}},
        {"com.quenby.trevix.system.hotkey", {{0, R}, {5, R}, {10, L}}, {"keyUp 1"}},
        {"com.quenby.trevix.system.hotkey", {{0, R}, {100, R}}, {"keyUp 1", "keyUp 1"}},
        {"com.quenby.trevix.system.hotkey", {{0, P}}, {"keyUp 2"}},
        // The press inside the window goes first.
        {"com.quenby.trevix.system.hotkey", {{0, R}, {5, R}, {10, P}}, {"keyUp 2", "keyUp 1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uuid);
        useKnob(QLatin1String(c.uuid), knobHotkeys());
        play(c.events);
        EXPECT_EQ(joined(desktop.calls.filter(QStringLiteral("keyUp"))), joined(c.expected));
    }
    useKnob(QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup"), QJsonObject{{"Index", 0}},
            QJsonArray{QJsonObject{{"UUID", "com.quenby.trevix.system.hotkey"}, {"Settings", knobHotkeys()}}});
    play({{0, R}, {5, R}, {10, R}});
    EXPECT_EQ(desktop.calls.count(QStringLiteral("keyUp 1")), 1);

    useKnob(QStringLiteral("com.belmora.trevix.knob.quick.hotkey"), knobHotkeys());
    // Where the pace stands at the start of this process is another test's (a fresh process
    // of the desktop tests): one turn and a pause make it idle.
    key->performActionKnob(R);
    ActionClock::advance(1000);
    QList<int> counts;
    // Turn events 70 ms apart, one detent each: they accelerate; after a pause one goes once.
    for (int ms : {0, 70, 140, 210, 280, 350, 700, 770}) {
        desktop.calls.clear();
        ActionClock::advance(ms == 0 ? 1000 : 70 - KnobCoalescer::kWindowMs + (ms == 700 ? 280 : 0));
        key->performActionKnob(R);
        ActionClock::advance(KnobCoalescer::kWindowMs);
        counts << int(std::count_if(desktop.calls.cbegin(), desktop.calls.cend(),
                                    [](const QString &call) { return call.startsWith(QLatin1String("keyDown")); }));
    }
    EXPECT_EQ(counts, (QList<int>{1, 10, 10, 20, 20, 30, 1, 10}));
}

TEST_F(KnobEvents, DeviceHotkeyReportsAndTheBusyFlag)
{
    useKnob(QStringLiteral("com.quenby.trevix.system.super.hotkey"), knobHotkeys());
    key->performActionKnob(P);
    EXPECT_TRUE(key->model().output().isKeyboardCommandBusy());
    key->performActionKnob(P); // dropped while the first pair goes out
    ActionClock::advance(0);
    EXPECT_EQ(packets().size(), 1);
    ActionClock::advance(20);
    EXPECT_EQ(packets().size(), 2);
    EXPECT_TRUE(key->model().output().isKeyboardCommandBusy());
    ActionClock::advance(10);
    EXPECT_FALSE(key->model().output().isKeyboardCommandBusy());
}

TEST_F(KnobEvents, DeviceHotkeyReportOrderAndTiming)
{
    // Cmd+Shift+A on a knob of a keyboard: the modifier sum grows in the order pressed, the
    // release follows 20 ms later, and the knob takes the next turn 10 ms after that.
    HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
    const int cmd = table->getValue_Show(QStringLiteral("⌘"));
    const int shift = table->getValue_Show(QStringLiteral("⇧"));
    const QJsonObject combination{{"KeyCmd", true}, {"KeyShift", true}, {"VKeyCode", 0}};
    useKnob(QStringLiteral("com.quenby.trevix.system.super.hotkey"),
            QJsonObject{{"Coalesce", true}, {"Hotkeys", QJsonArray{combination, combination, combination}}});
    const quint8 cmdBit = table->mapToHardwareModifiersKey(cmd);
    const quint8 shiftBit = table->mapToHardwareModifiersKey(shift);
    const DeviceProtocol::KeyPairs down{{cmdBit, true}, {quint8(cmdBit | shiftBit), true}, {table->mapToHardwareKey(0), false}};

    key->performActionKnob(R);
    ActionClock::advance(KnobCoalescer::kWindowMs);
    EXPECT_EQ(packets(), QStringList{hex(DeviceProtocol::keyReport(down))});
    // A press while the pair is still going out is skipped.
    ActionClock::advance(5);
    key->performActionKnob(P);
    ActionClock::advance(14);
    EXPECT_EQ(packets().size(), 1);
    ActionClock::advance(1);
    EXPECT_EQ(packets(), (QStringList{hex(DeviceProtocol::keyReport(down)), hex(DeviceProtocol::keyReleaseAll())}));
    ActionClock::advance(9);
    key->performActionKnob(P);
    ActionClock::advance(30);
    EXPECT_EQ(packets().size(), 2) << "still busy 29 ms after the turn";
    ActionClock::advance(1);
    key->performActionKnob(P);
    ActionClock::advance(30);
    EXPECT_EQ(packets().size(), 4) << "free 30 ms after the turn";
}

TEST_F(KnobEvents, PagesAndScenesAreDebounced)
{
    useKnob(QStringLiteral("com.quenby.trevix.page.change"));
    play({{0, P}, {60, P}, {160, P}});
    EXPECT_EQ(signals_->lines, (QStringList{"gotoPage 1", "gotoPage 1"}));
    signals_->lines.clear();
    play({{0, L}, {200, R}});
    EXPECT_EQ(signals_->lines, (QStringList{"previousPage", "nextPage"}));

    useKnob(QStringLiteral("com.quenby.trevix.profile.rotate"));
    QSignalSpy next(key.get(), &KXActionCanvasLabel::sigSwitchToNextProfile);
    QSignalSpy home(key.get(), &KXActionCanvasLabel::sigSwitchToDefaultProfile);
    play({{0, R}, {300, P}});
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(next.at(0).at(0).toString(), key->getCurrentDeviceUUID());
    EXPECT_EQ(home.size(), 1);
}

TEST_F(KnobEvents, OperatingGroupRunsItsCurrentItem)
{
    const QJsonArray items{QJsonObject{{"UUID", "com.quenby.trevix.device.brightness"}},
                           QJsonObject{{"UUID", "com.example.dial.action"}, {"ActionID", "aa-bb"}, {"Settings", QJsonObject{{"gain", 3}}}},
                           QJsonObject{{"UUID", ""}}};
    const QString group = QStringLiteral("com.quenby.trevix.system.KnobOperatingGroup");

    // A press moves to the next item, wrapping round; it runs nothing.
    useKnob(group, {{"Index", 2}}, items);
    QSignalSpy refresh(key.get(), &KXActionCanvasLabel::sigUpdateMultiActionThisSendImage);
    play({{0, P}});
    EXPECT_EQ(key->getKnobOperatingGroupActionIndex(), 0);
    EXPECT_EQ(storedAction("1,1").value("Settings").toObject().value("Index").toInt(-1), 0);
    EXPECT_EQ(refresh.size(), 1);
    EXPECT_TRUE(dialEvents().isEmpty());

    // A turn of three detents on the brightness item keeps its step count.
    device->setBrightness(20, false);
    play({{0, R}, {5, R}, {10, R}});
    EXPECT_EQ(device->currentBrightness(), 35);

    // A plug-in item gets the dial event for itself, with its own settings.
    useKnob(group, {{"Index", 1}}, items);
    play({{0, L}, {5, L}});
    ASSERT_EQ(plugins.events().size(), 1);
    const RecordingPluginEventSender::Event rotate = plugins.events().first();
    EXPECT_EQ(rotate.uuid, "com.example.dial.action");
    EXPECT_EQ(rotate.context, "aabb");
    EXPECT_EQ(rotate.fields.value("ticks").toInt(), -2);
    EXPECT_EQ(rotate.fields.value("settings").toObject().value("gain").toInt(), 3);
    EXPECT_EQ(key->model().settings().selectedItem(), -1);

    // An item without a type id runs nothing; an Index past the items does nothing at all.
    for (int index : {2, 5}) {
        useKnob(group, {{"Index", index}}, items);
        play({{0, R}, {100, P}});
        EXPECT_TRUE(plugins.events().isEmpty());
        EXPECT_EQ(key->getKnobOperatingGroupActionIndex(), index == 2 ? 0 : 5);
    }
}

TEST_F(KnobEvents, TriggerAndMouseAndOtherControllers)
{
    auto text = [](const char *value) {
        return QJsonObject{{"UUID", "com.quenby.trevix.system.text"}, {"Settings", QJsonObject{{"pastedText", value}, {"useCopyAndPaste", false}}}};
    };
    useKnob(QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger"), {}, {text("press"), text("left"), text("right")});
    play({{0, P}, {100, R}, {200, L}});
    EXPECT_EQ(joined(desktop.calls), "type press | type right | type left");
    // The second half of each pair is the item's key-up for the plug-in side.
    EXPECT_EQ(plugins.eventNames().count(QStringLiteral("keyUp")), 3);
    EXPECT_EQ(key->model().settings().selectedItem(), -1);

    useKnob(QStringLiteral("com.quenby.trevix.mouse.event"), {{"mouseEventIndexKnob", 1}, {"xCoordinateKnob", 10}, {"yCoordinateKnob", 0}});
    play({{0, R}, {5, R}, {10, R}});
    EXPECT_EQ(joined(desktop.calls), "move 20,20"); // one offset per event
    useKnob(QStringLiteral("com.quenby.trevix.mouse.event"),
            {{"mouseEventIndexKnob", 0}, {"mouseButtonIndexKnob", 1}, {"amountOfWheelMovementknob", 3}, {"openModifier", 1}, {"Shift", true}});
    play({{0, L}, {5, L}});
    EXPECT_EQ(joined(desktop.calls), "keyDown 56 | wheel 3 -6 | keyUp 56");

    useKnob(QStringLiteral("com.example.dial.action"));
    key->setController(QStringLiteral("Keypad"));
    play({{0, R}, {100, P}});
    EXPECT_TRUE(plugins.events().isEmpty());
    key->setController(QStringLiteral("Knob"));
    key->setKnobLabelisMask(true);
    play({{0, R}, {100, P}});
    EXPECT_TRUE(plugins.events().isEmpty());
}

TEST_F(KnobEvents, EachKnobRestoresItsOwnOverlay)
{
    useKnob(QStringLiteral("com.quenby.trevix.system.hotkey"));
    key->setSendImageState(KXActionCanvasLabel::SendImage);
    KXActionCanvasLabel other(ControllerTest::controllerOf(device.get()));
    other.setLocation(6);
    other.setController(QStringLiteral("Knob"));
    // A key without an action sends no image, so the second knob holds one too.
    ActionData otherAction;
    otherAction.UUID = QStringLiteral("com.quenby.trevix.system.hotkey");
    other.setThisActionData(otherAction);
    other.setSendImageState(KXActionCanvasLabel::SendImage);
    auto sentTo = [this](int location) {
        settle();
        int count = 0;
        for (const KXSimulatedRequest &request : simulated->requests())
            if (request.record.command == ImageStructCommand::KeyImage && request.record.keyIndex == location)
                ++count;
        return count;
    };
    key->sendRotationImage(KnobRotateRight);
    EXPECT_EQ(sentTo(5), 1);
    EXPECT_TRUE(key->model().runner().isRotationRestorePending());
    ActionClock::advance(200);
    other.sendRotationImage(KnobPress);
    EXPECT_EQ(sentTo(6), 1);
    ActionClock::advance(200);
    // 400 ms after its overlay the first knob shows its plain image again, though another
    // knob sent an overlay since.
    EXPECT_EQ(sentTo(5), 2);
    EXPECT_FALSE(key->model().runner().isRotationRestorePending());
    ActionClock::advance(200);
    EXPECT_EQ(sentTo(6), 2);

    // A key whose image is never sent gets no overlay.
    drainDevice();
    key->setSendImageState(KXActionCanvasLabel::DoNotSendImage);
    key->sendRotationImage(KnobRotateLeft);
    EXPECT_EQ(sentTo(5), 0);
}

TEST_F(KnobEvents, WheelSlidesToTheNextItem)
{
    const QJsonArray items{QJsonObject{{"UUID", "a"}}, QJsonObject{{"UUID", "b"}}, QJsonObject{{"UUID", "c"}}, QJsonObject{{"UUID", "d"}}};
    useKnob(QStringLiteral("com.quenby.trevix.multiactions.ActionWheel"), {{"Index", 0}}, items);
    // Three turn events in a row: three slides, queued while one plays.
    for (int turn = 0; turn < 3; ++turn) {
        key->performActionKnob(R);
        ActionClock::advance(KnobCoalescer::kWindowMs);
    }
    // The slides run on the manual clock.
    auto slideUntilIdle = [&] {
        for (int step = 0; step < 40 && !key->model().runner().isSlideIdle(); ++step)
            ActionClock::advance(50);
    };
    EXPECT_FALSE(key->model().runner().isSlideIdle());
    slideUntilIdle();
    EXPECT_TRUE(key->model().runner().isSlideIdle());
    EXPECT_EQ(key->getKnobOperatingGroupActionIndex(), 3);
    play({{0, L}});
    slideUntilIdle();
    EXPECT_TRUE(key->model().runner().isSlideIdle());
    EXPECT_EQ(key->getKnobOperatingGroupActionIndex(), 2);
}

TEST_F(KnobEvents, PascolSecondaryScreenOverlayGoesToItsArea)
{
    useModel(QStringLiteral("Pascol"));
    useKnob(QStringLiteral("com.quenby.trevix.system.hotkey"));
    key->setController(QStringLiteral("SecondaryScreen"));
    key->setSendImageState(KXActionCanvasLabel::SendImage);
    key->model().image().changeTemporaryDisplay(
        [](KeyImageComposer::TemporaryDisplay &shown) { shown.backgroundRect = QRect(200, 0, 100, 100); });
    key->sendRotationImage(KnobRotateLeft);
    settle();
    QList<ImageStruct> records;
    for (const KXSimulatedRequest &request : simulated->requests())
        records << request.record;
    ASSERT_EQ(records.size(), 1); // no follow-up record on a secondary screen
    EXPECT_EQ(records.first().command, ImageStructCommand::SecondaryScreenImage);
    EXPECT_EQ(records.first().targetRect, QRect(200, 0, 100, 100));
    EXPECT_FALSE(records.first().payload.isEmpty());
}
