/*
 * Triggers keys through their press, release and one-shot entry points and compares what reaches
 * the device, the desktop and the host's stored lighting. A test picks a keyboard model and an
 * action, triggers the key, then checks the recorded packets against ones built by DeviceProtocol.
 * Delayed steps wait in ActionClock until the test advances it, so a check made before the advance
 * proves the step was deferred. Draining the device between phases keeps earlier packets out of
 * the next comparison.
 */
#include "executiontestsupport.h"
#include "keys/keymodel.h"
#include "keys/keyactionrunner.h"
#include "keys/keydeviceoutput.h"
#include "fakelayoutsetting.h"

#include "actions/devicehotkeys.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "devicemodels/devicedatasheet.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"

using namespace KeyTest;

namespace {

using KeyCommands = ExecutionFixture;

} // namespace

// Both "no digits" and "too large for an int" come back as -1, so a caller cannot tell them apart:
// 99999999999 is beyond 2147483647. Only the last run of digits counts, which is why "V1.0.21"
// gives 21 and not 1021.
TEST(CommandPacketBytes, LastNumberInString)
{
    EXPECT_EQ(lastNumberInString(QStringLiteral("V1.0.21")), 21);
    EXPECT_EQ(lastNumberInString(QStringLiteral("abc3def")), 3);
    EXPECT_EQ(lastNumberInString(QStringLiteral("none")), -1);
    EXPECT_EQ(lastNumberInString(QStringLiteral("x99999999999")), -1);
    EXPECT_EQ(lastNumberInString(QString::fromUtf8("v\u0661\u0662")), 12); // Arabic-Indic digits
}

TEST_F(KeyCommands, LightingStepsStopAtTheirLimits)
{
    // Each press of a lighting key, without draining the device in between.
    auto press = [&](const char *suffix) {
        // The action is set directly on the key, so the packets of all six presses below add up in
        // one list.
        ActionData action;
        action.UUID = QStringLiteral("com.quenby.trevix.device.") + QLatin1String(suffix);
        action.ActionID = QStringLiteral("ab-cd");
        action.States = QJsonArray{QJsonObject{}, QJsonObject{}};
        key->setActionData(action);
        key->performActionKeyDown();
    };
    press("varnokproLED-");
    press("varnokproLEDSPEED+");
    // Brightness 5 is the upper limit, so the next LED+ press changes nothing and sends nothing.
    // The mode, by contrast, wraps from its last value to 0 and does send a packet.
    host.led = {5, 9, 7};
    press("varnokproLED+");
    press("varnokproLEDSPEED+");
    press("varnokproLEDMODECHANGE");
    // Speed 1 is the lowest value the minus key accepts: the press leaves it at 1 without a
    // packet.
    host.led.speed = 1;
    press("varnokproLEDSPEED-");
    // Six presses, two packets: the first speed step and the mode wrap. The other four met a
    // limit, and a press that changes nothing must stay silent.
    EXPECT_EQ(packets(), (QStringList{hex(DeviceProtocol::ledSpeed(1)), hex(DeviceProtocol::ledMode(0))}));
    EXPECT_EQ(host.led.mode, 0);
    EXPECT_EQ(host.led.brightness, 5);
    EXPECT_EQ(host.led.speed, 1);
}

TEST_F(KeyCommands, KeyboardLightingAndLayoutThroughTheirTypeIds)
{
    FakeLayoutSetting layout(QStringLiteral("Mac"));
    // Two brightness steps take the stored value from 0 to 2, and the single LED- below brings it
    // to 1. The last entry flips the layout once, from Mac to Windows.
    for (const char *suffix : {"varnokproLED+", "varnokproLED+", "varnokproLEDSPEED+", "varnokproLEDMODECHANGE", "varnokproWinqMac"}) {
        use(QStringLiteral("com.quenby.trevix.device.") + QLatin1String(suffix));
        key->performActionKeyDown();
    }
    EXPECT_EQ(host.led.brightness, 2);
    EXPECT_EQ(host.led.speed, 1);
    EXPECT_EQ(host.led.mode, 1);
    use(QStringLiteral("com.quenby.trevix.device.varnokproLED-"));
    key->performAction(true, true, 50, QString(), -1);
    EXPECT_EQ(packets(), QStringList{hex(DeviceProtocol::ledBrightness(1))});
    EXPECT_EQ(host.led.brightness, 1);
    EXPECT_EQ(layout.text, QStringLiteral("Windows"));
    use(QStringLiteral("com.quenby.trevix.device.varnokproWinqMac"));
    // A second press flips the layout back, and the key's state index ends at 1 along with it.
    key->performActionKeyDown();
    EXPECT_EQ(layout.text, QStringLiteral("Mac"));
    EXPECT_EQ(key->getState(), 1);
}

TEST_F(KeyCommands, DeviceHotkeyReportsAndReleaseOrder)
{
    HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
    const int cmd = table->getValue_Show(QStringLiteral("⌘"));
    const int shift = table->getValue_Show(QStringLiteral("⇧"));
    use(QStringLiteral("com.quenby.trevix.system.super.hotkey"),
        QJsonObject{{"Coalesce", true}, {"Hotkeys", QJsonArray{QJsonObject{{"KeyCmd", true}, {"KeyShift", true}, {"VKeyCode", 0}}}}});
    const quint8 cmdBit = table->mapToHardwareModifiersKey(cmd);
    const quint8 shiftBit = table->mapToHardwareModifiersKey(shift);
    const quint8 a = table->mapToHardwareKey(0);
    // Key code 0 is a real key here, not "no key", so it has to map to a non-zero hardware code.
    // Otherwise the expected report below would prove nothing.
    ASSERT_NE(a, 0);
    key->performActionKeyDown();
    key->performActionKeyUp();
    // Modifiers accumulate from pair to pair: the second entry carries command and shift together,
    // not shift alone. The flag is true for modifiers and false for the ordinary key that comes
    // last.
    const DeviceProtocol::KeyPairs down{{cmdBit, true}, {quint8(cmdBit | shiftBit), true}, {a, false}};
    EXPECT_EQ(packets(), (QStringList{hex(DeviceProtocol::keyReport(down)), hex(DeviceProtocol::keyReleaseAll())}));
    // Byte 10 of the report has to hold both modifier bits at once.
    EXPECT_EQ(DeviceProtocol::keyReport(down).at(10), char(cmdBit | shiftBit));

    drainDevice();
    key->performAction(true, true, 50, QString(), -1);
    EXPECT_EQ(packets().size(), 1);
    // The one-shot call sends the key report at once and leaves the release on the clock. For a
    // hotkey the wait is 65 ms although 50 was passed in.
    EXPECT_EQ(ActionClock::pendingDelays(), QList<int>{65});
    ActionClock::advance(65);
    EXPECT_EQ(packets().size(), 2);

    // With the device closed nothing is sent.
    device->closeHidDevice();
    drainDevice();
    key->performActionKeyDown();
    EXPECT_TRUE(packets().isEmpty());
}

TEST_F(KeyCommands, MediaKeysGoToTheDeviceOnKeyboardsThatProduceThem)
{
    useModel(QStringLiteral("Tolvane"));
    ASSERT_EQ(DeviceDatasheet::getOriginType(QStringLiteral("Tolvane")), DeviceOriginType::OriginTolvane);
    use(QStringLiteral("com.quenby.trevix.system.multimedia"), QJsonObject{{"actionIdx", 5}});
    key->performActionKeyDown();
    key->performActionKeyUp();
    // The release is code 0, which lifts whichever media key was down. The desktop must stay out
    // of it, or the volume would change twice.
    EXPECT_EQ(packets(), (QStringList{hex(DeviceProtocol::consumerCode(0xE9)), hex(DeviceProtocol::consumerCode(0))}));
    EXPECT_TRUE(desktop.calls.isEmpty());
    EXPECT_FALSE(key->model().runner().isHoldRepeatActive());
    EXPECT_EQ(signals_->lines, (QStringList{"progress", "knobPressed"}));

    drainDevice();
    key->performAction(true, true, 50, QString(), -1);
    EXPECT_EQ(packets().size(), 1);
    // Media keys release after exactly the 50 ms passed in, unlike the hotkey's 65.
    ActionClock::advance(50);
    EXPECT_EQ(packets().last(), hex(DeviceProtocol::consumerCode(0)));
}

TEST_F(KeyCommands, GrelpMediaKeysUseTheHostRouteInOneShot)
{
    useModel(QStringLiteral("Grelp"));
    use(QStringLiteral("com.quenby.trevix.system.multimedia"), QJsonObject{{"actionIdx", 2}});
    key->performAction(true, true, 50, QString(), -1);
    // On this model the route depends on the entry point: the one-shot call goes through the
    // desktop, a plain press goes to the device. The single packet below therefore belongs to the
    // press alone.
    EXPECT_EQ(desktop.calls, QStringList{QStringLiteral("key 176 0")});
    key->performActionKeyDown();
    EXPECT_EQ(packets(), QStringList{hex(DeviceProtocol::consumerCode(0xB5))});
}

TEST_F(KeyCommands, StopIsTheHostsStopKeyOnEveryModelAndDispatcher)
{
    // The keyboards that play media keys themselves take 0xB2 as "Record": stop never goes
    // there, and its release lifts no device key.
    for (const char *model : {"Tolvane", "Grelp", "PirrelPro", "Orvo-Lorva"}) {
        SCOPED_TRACE(model);
        useModel(QLatin1String(model));
        use(QStringLiteral("com.quenby.trevix.system.multimedia"), QJsonObject{{"actionIdx", 3}});
        key->performActionKeyDown();
        key->performActionKeyUp();
        key->performAction(true, true, 50, QString(), -1);
        // Runs well past the 50 ms release, so a late device packet would still show up in the
        // check below.
        ActionClock::advance(100);
        // One call comes from the press and release pair, one from the one-shot. The list is
        // compared for each model, so calls of the previous pass must be gone by then.
        EXPECT_EQ(desktop.calls, (QStringList{QStringLiteral("key 178 0"), QStringLiteral("key 178 0")}));
        EXPECT_TRUE(packets().isEmpty());
    }
}

TEST_F(KeyCommands, DeviceSleepPacketOnKeyboardsEnterSleepElsewhere)
{
    useModel(QStringLiteral("Tolvane"));
    use(QStringLiteral("com.quenby.trevix.device.devsleep"));
    key->performActionKeyUp();
    // Even a delay of 0 ms goes through the clock, so nothing is sent inside the release itself.
    EXPECT_TRUE(packets().isEmpty());
    ActionClock::advance(0);
    EXPECT_EQ(packets(), QStringList{hex(DeviceProtocol::deviceSleepAction())});

    useModel(QStringLiteral("Orvo-Lorva"));
    use(QStringLiteral("com.quenby.trevix.device.devsleep"));
    key->performAction(true, true, 50, QString(), -1);
    EXPECT_FALSE(device->isScreenOff());
    ActionClock::advance(1);
    EXPECT_TRUE(device->isScreenOff());
}

TEST_F(KeyCommands, LightStripAndRawCommandsNeedAnOpenDevice)
{
    key->addLampControlCommand_SETLB({9, 8, 7});
    // A list of 200 values is dropped whole rather than cut short: only the first packet is
    // recorded.
    key->addLampControlCommand_SETLB(QList<quint8>(200, 1));
    EXPECT_EQ(packets(), QStringList{hex(DeviceProtocol::lightStrip({9, 8, 7}))});
    device->closeHidDevice();
    drainDevice();
    key->addLampControlCommand_SETLB({1});
    key->model().output().sendConsumerCode(0xE2);
    EXPECT_TRUE(packets().isEmpty());
}

TEST_F(KeyCommands, SleepStepsOfAnUnpluggedDeviceDoNothing)
{
    // The keyboard's sleep packet goes out 0 ms after the release, if the device is still there.
    useModel(QStringLiteral("Tolvane"));
    use(QStringLiteral("com.quenby.trevix.device.devsleep"));
    key->performActionKeyUp();
    EXPECT_EQ(ActionClock::pendingDelays(), QList<int>{0});
    // The device goes away between scheduling and running, so the pending step has to notice this
    // by itself when the clock reaches it.
    device.reset();
    ActionClock::advance(0);
    EXPECT_TRUE(simulated->requests().isEmpty());

    // Other families ask the device object itself 1 ms later; gone, the step goes with it.
    useModel(QStringLiteral("Orvo-Lorva"));
    use(QStringLiteral("com.quenby.trevix.device.devsleep"));
    key->performActionKeyUp();
    EXPECT_EQ(ActionClock::pendingDelays(), QList<int>{1});
    device.reset();
    ActionClock::advance(1);
    EXPECT_TRUE(ActionClock::pendingDelays().isEmpty());
}
