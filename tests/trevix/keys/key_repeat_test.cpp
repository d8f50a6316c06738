/*
 * Checks what happens while a key is held: a press acts at once, then a timer repeats the action
 * at a long first delay and a shorter interval until something stops it. Time moves through
 * `ActionClock::advance`, so the tests can stand one millisecond before a repeat. Results are read
 * from the device's brightness or from the calls recorded by `desktop`, and the runner tells
 * whether a repeat is active. Brightness and volume use the hold repeat, hotkeys use a separate
 * one with its own intervals.
 */
#include "executiontestsupport.h"

#include "keys/keyactionrunner.h"
#include "keys/keymodel.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"

using namespace KeyTest;

namespace {

class KeyRepeat : public ExecutionFixture
{
protected:
    // Returns the brightness after one press held for `heldMs`. A hold of 0 leaves just the
    // immediate step: from 10 with actionIdx 1 the result is 5. The start value is set on every
    // call, so the calls in a test do not build on each other.
    int brightnessAfter(int startPercent, const char *settings, int heldMs)
    {
        device->setBrightness(startPercent, false);
        use(QStringLiteral("com.quenby.trevix.device.brightness"), QJsonDocument::fromJson(settings).object());
        key->performActionKeyDown();
        ActionClock::advance(heldMs);
        key->performActionKeyUp();
        return device->currentBrightness();
    }
};

} // namespace

TEST_F(KeyRepeat, HeldBrightnessRepeatsAfter250ThenEvery50Ms)
{
    device->setBrightness(20, false);
    use(QStringLiteral("com.quenby.trevix.device.brightness"), QJsonObject{{"actionIdx", 0}});
    key->performActionKeyDown();
    EXPECT_EQ(device->currentBrightness(), 25);
    EXPECT_TRUE(key->model().runner().isHoldRepeatActive());
    EXPECT_EQ(key->model().runner().holdRepeatInterval(), 250);
    // One millisecond short of the first delay nothing may have changed; the next millisecond
    // brings the first repeat, from 25 to 30, and the interval drops to 50.
    ActionClock::advance(249);
    EXPECT_EQ(device->currentBrightness(), 25);
    ActionClock::advance(1);
    EXPECT_EQ(device->currentBrightness(), 30);
    EXPECT_EQ(key->model().runner().holdRepeatInterval(), 50);
    // 100 ms at 50 ms per step are two repeats: 30, 35, 40.
    ActionClock::advance(100);
    EXPECT_EQ(device->currentBrightness(), 40);
    // A second press while held changes nothing.
    key->performActionKeyDown();
    EXPECT_EQ(device->currentBrightness(), 40);
    key->performActionKeyUp();
    EXPECT_FALSE(key->model().runner().isHoldRepeatActive());
    ActionClock::advance(500);
    EXPECT_EQ(device->currentBrightness(), 40);

    // A page change ends a held repeat as well.
    key->performActionKeyDown();
    ASSERT_TRUE(key->model().runner().isHoldRepeatActive());
    static_cast<DeviceViewSceneKey &>(*key).stopHotkeyTimer();
    EXPECT_FALSE(key->model().runner().isHoldRepeatActive());
}

TEST_F(KeyRepeat, BrightnessLimitsPerModel)
{
    // The press goes from 95 to 100, and the repeats due at 250 and 300 ms must not push it
    // further.
    EXPECT_EQ(brightnessAfter(95, R"({"actionIdx": 0})", 300), 100);
    EXPECT_EQ(brightnessAfter(10, R"({"actionIdx": 1})", 0), 5);
    // No brightness value is given with actionIdx 2, and the level stays at 50, even over a hold
    // long enough for repeats.
    EXPECT_EQ(brightnessAfter(50, R"({"actionIdx": 2})", 300), 50);

    useModel(QStringLiteral("Halvu"));
    // The limit is tested before the step and the result is not cut to it. At 70 nothing happens,
    // but 69 still takes a full step to 74; downwards, 15 stays while 16 goes to 11.
    EXPECT_EQ(brightnessAfter(70, R"({"actionIdx": 0})", 0), 70);
    EXPECT_EQ(brightnessAfter(69, R"({"actionIdx": 0})", 0), 74);
    EXPECT_EQ(brightnessAfter(15, R"({"actionIdx": 1})", 0), 15);
    EXPECT_EQ(brightnessAfter(16, R"({"actionIdx": 1})", 0), 11);

    useModel(QStringLiteral("FendolV3"));
    EXPECT_EQ(brightnessAfter(60, R"({"actionIdx": 0})", 0), 60);
    // One step ignores the model maximum.
    device->setBrightness(60, false);
    use(QStringLiteral("com.quenby.trevix.device.brightness"), QJsonObject{{"actionIdx", 0}});
    // performAction takes one step without a release to follow, so it must not leave a repeat
    // running. It goes to 65 from the level at which a held press does nothing.
    key->performAction(true, true, 50, QString(), -1);
    EXPECT_EQ(device->currentBrightness(), 65);
    EXPECT_FALSE(key->model().runner().isHoldRepeatActive());
}

TEST_F(KeyRepeat, HeldVolumeRepeatsEvery10MsAndStopsWithTheDevice)
{
    use(QStringLiteral("com.quenby.trevix.system.multimedia"), QJsonObject{{"actionIdx", 6}});
    key->performActionKeyDown();
    EXPECT_EQ(desktop.calls, QStringList{QStringLiteral("key 174 0")});
    // Repeats fall at 250, 260, 270 and 280 ms, four on top of the call made by the press itself.
    ActionClock::advance(250 + 30);
    EXPECT_EQ(desktop.calls.size(), 1 + 4);
    EXPECT_EQ(key->model().runner().holdRepeatInterval(), 10);

    device->closeHidDevice();
    settle();
    EXPECT_FALSE(key->model().runner().isHoldRepeatActive());
    // 100 ms would hold ten more repeats at this interval, so an unchanged count shows that
    // closing the device really ended them.
    ActionClock::advance(100);
    EXPECT_EQ(desktop.calls.size(), 5);
}

TEST_F(KeyRepeat, RepeatsStopWhenTheDeviceObjectGoesAwayOrTheKeyIsHidden)
{
    use(QStringLiteral("com.quenby.trevix.system.multimedia"), QJsonObject{{"actionIdx", 5}});
    key->show();
    key->performActionKeyDown();
    // The key is hidden with no release before it, so hiding alone has to end the repeat.
    key->hide();
    EXPECT_FALSE(key->model().runner().isHoldRepeatActive());

    key->performActionKeyDown();
    ASSERT_TRUE(key->model().runner().isHoldRepeatActive());
    device.reset();
    EXPECT_FALSE(key->model().runner().isHoldRepeatActive());
    ActionClock::advance(1000);
    // One call for each of the two presses; the 1000 ms after the device went away add none.
    EXPECT_EQ(desktop.calls.size(), 2);
}

TEST_F(KeyRepeat, HeldHotkeyRepeatsItsLastKeyAfter400ThenEvery40Ms)
{
    // The code for ⌘ is looked up and not written as a number, so the expected calls follow the
    // handler's table.
    const int cmd = HotkeyKeyValueHandler::instance()->getValue_Show(QStringLiteral("⌘"));
    use(QStringLiteral("com.quenby.trevix.system.hotkey"),
        QJsonObject{{"Coalesce", true}, {"hotkeyRadioButtonIndex", 1},
                    {"Hotkeys", QJsonArray{QJsonObject{{"KeyCmd", true}, {"VKeyCode", 4}}}}});
    key->performActionKeyDown();
    EXPECT_EQ(desktop.calls, (QStringList{QStringLiteral("keyDown %1").arg(cmd), "keyDown 4"}));
    EXPECT_EQ(key->model().runner().hotkeyRepeatInterval(), 400);
    // Repeats come at 400, 440 and 480 ms. Just the last key, 4, is sent again; ⌘ went down once
    // and stays down.
    ActionClock::advance(400 + 80);
    EXPECT_EQ(desktop.calls.mid(2), (QStringList{"keyDown 4", "keyDown 4", "keyDown 4"}));
    EXPECT_EQ(key->model().runner().hotkeyRepeatInterval(), 40);
    key->performActionKeyUp();
    EXPECT_FALSE(key->model().runner().isHotkeyRepeatActive());
    // The keys are released in reverse order, so the modifier outlasts the key it applies to.
    EXPECT_EQ(desktop.calls.mid(5), (QStringList{"keyUp 4", QStringLiteral("keyUp %1").arg(cmd)}));

    // A second press while the repeat runs only stops it.
    desktop.calls.clear();
    key->performActionKeyDown();
    key->performActionKeyDown();
    EXPECT_FALSE(key->model().runner().isHotkeyRepeatActive());
    // Both calls belong to the first press, ⌘ and 4 going down. The second press sends no key.
    EXPECT_EQ(desktop.calls.size(), 2);

    // The page changing (the view calls stopHotkeyTimer) ends it as well.
    key->performActionKeyDown();
    // The return value says whether a repeat was stopped: true while one runs, false on the call
    // right after.
    EXPECT_TRUE(static_cast<DeviceViewSceneKey &>(*key).stopHotkeyTimer());
    EXPECT_FALSE(static_cast<DeviceViewSceneKey &>(*key).stopHotkeyTimer());
}

TEST_F(KeyRepeat, OneShotHotkeyLatchTogglesInModeOne)
{
    const int cmd = HotkeyKeyValueHandler::instance()->getValue_Show(QStringLiteral("⌘"));
    use(QStringLiteral("com.quenby.trevix.system.hotkey"),
        QJsonObject{{"Coalesce", true}, {"hotkeyRadioButtonIndex", 1},
                    {"Hotkeys", QJsonArray{QJsonObject{{"KeyCmd", true}, {"VKeyCode", 4}}}}});
    key->performAction(true, true, 50, QString(), -1);
    ActionClock::advance(80);
    // Two keys go down, and 80 ms add two more calls. The 400 ms first delay of a held key
    // therefore does not apply to a one-shot run.
    EXPECT_EQ(desktop.calls.size(), 4);
    // The second run finds the keys latched down and releases them, last key first. The 200 ms
    // that follow add nothing, so the repeat has ended too.
    key->performAction(true, true, 50, QString(), -1);
    EXPECT_EQ(desktop.calls.mid(4), (QStringList{"keyUp 4", QStringLiteral("keyUp %1").arg(cmd)}));
    ActionClock::advance(200);
    EXPECT_EQ(desktop.calls.size(), 6);

    use(QStringLiteral("com.quenby.trevix.system.hotkey"),
        QJsonObject{{"Coalesce", true}, {"hotkeyRadioButtonIndex", 0}, {"executionTimes", 3},
                    {"Hotkeys", QJsonArray{QJsonObject{{"VKeyCode", 4}}}}});
    key->performAction(true, true, 50, QString(), -1);
    // Mode 0 sends whole combinations, as many as executionTimes says, and all three are there
    // without moving the clock. The full list is compared, so the six calls from before must be
    // gone once `use` has run.
    EXPECT_EQ(desktop.calls, (QStringList{"combination 4", "combination 4", "combination 4"}));
}
