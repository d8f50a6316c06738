/*
 * Runs keys of the kinds routine, toggle, LunBo and random and compares the calls they leave in
 * desktop.calls with exact scripts of typed texts and waits. useMultiAction loads the items, a
 * press, a release or startPerformMultiAction begins a run, and finishRuns lets the run end before
 * the log is read. Where a test has to act in the middle of a run, the fixture's waiter holds a
 * wait of a chosen length and waitUntilHeld tells when a run has reached it. The later tests use
 * this to stop runs or destroy the key while a worker is still waiting.
 */
#include "kxlibrary/protocol/deviceprotocol.h"
#include "keys/keymodel.h"
#include "keys/keyactionrunner.h"
#include "multiactiontestsupport.h"

#include "kxlibrary/hotkeykeyvaluehandler.h"

#include <QSignalSpy>
#include <QTimer>

#include <thread>

using namespace KeyTest;

namespace {

// One row of the table below. An index of -1 names no item and leaves the choice to the kind: a
// routine or LunBo walks its whole list, a toggle goes by its stored "Index". The expected lines
// are the complete log of the run, so an extra wait fails a row just as a missing one does.
struct RunCase
{
    const char *name;
    const char *kind;
    QJsonArray items;
    QJsonObject settings;
    int index;
    QStringList expected;
};

// Turns a call list into one string, so a single comparison covers content, order and count, and a
// failure prints both scripts in full.
std::string joined(const QStringList &lines)
{
    return lines.join(QStringLiteral(" | ")).toStdString();
}

class MultiActionRun : public MultiActionFixture
{
};

} // namespace

TEST_F(MultiActionRun, OrderOfItemsAndWaits)
{
    const QJsonObject loop3{{"enablingCycle", 1}, {"cycleNumber", 3}, {"cycleDelay", 40}};
    // The waits are log entries here and not time spent, which is why a row may contain an hour.
    // Traced for "gaps": A carries no gap and gets the default "wait 1", B has 0 and leaves no
    // entry, C has 30 and leaves "wait 30" although nothing follows it. With a loop the pass delay
    // comes after the last pass too, so loop3 gives three "wait 40" and not two.
    const RunCase cases[] = {
        {"gaps: missing is 1 ms, 0 is none", "routine", {item("A"), item("B", 0), item("C", 30)}, {}, -1,
         {"type A", "wait 1", "type B", "type C", "wait 30"}},
        {"a delay item is waited before its turn and in it, without a gap after it", "routine",
         {item("A"), QJsonObject{{"UUID", "com.quenby.trevix.multiactions.delay"}, {"Settings", QJsonObject{{"delay", 500}}}}, item("B", 0)},
         {}, -1, {"type A", "wait 1", "wait 500", "wait 500", "type B"}},
        {"pre-delay of a routine item", "routine", {item("A", 0, {{"delay", 250}})}, {}, -1, {"wait 250", "type A"}},
        {"no pre-delay in a toggle", "toggle", {item("A", 0, {{"delay", 250}})}, {}, -1, {"type A"}},
        {"no pre-delay in a carousel walk", "LunBo", {item("A", 0, {{"delay", 250}}), item("B", 0)}, {}, -1, {"type A", "type B"}},
        {"delay item without a delay waits 1000 ms", "routine", {delayItem(QJsonValue::Undefined), item("A", 0)}, {}, -1,
         {"wait 1000", "type A"}},
        {"delay item of 0 waits nothing", "routine", {delayItem(0), item("A", 0)}, {}, -1, {"type A"}},
        {"a loop below 2 passes runs once, then waits the default pass delay", "routine", {item("A", 0)},
         {{"enablingCycle", 1}, {"cycleNumber", 0}}, -1, {"type A", "wait 100"}},
        {"three passes, each followed by the pass delay", "routine", {item("A", 0)}, loop3, -1,
         {"type A", "wait 40", "type A", "wait 40", "type A", "wait 40"}},
        {"a pass delay below 1 is 100 ms", "routine", {item("A", 0)}, {{"enablingCycle", 1}, {"cycleNumber", 1}, {"cycleDelay", -5}}, -1,
         {"type A", "wait 100"}},
        {"no loop unless enablingCycle is 1", "routine", {item("A", 0)}, {{"enablingCycle", 2}, {"cycleNumber", 3}}, -1, {"type A"}},
        {"carousel item by index", "LunBo", {item("A"), item("B", 5), item("C")}, {}, 1, {"type B", "wait 5"}},
        {"carousel item by index, twice in a loop of two", "LunBo", {item("A"), item("B", 5), item("C")},
         {{"enablingCycle", 1}, {"cycleNumber", 2}, {"cycleDelay", 7}}, 1, {"type B", "wait 5", "wait 7", "type B", "wait 5", "wait 7"}},
        {"an index past the end runs the first item once", "routine", {item("A", 3), item("B"), item("C")}, {}, 7, {"type A", "wait 3"}},
        {"an index runs its item after the first item's pre-delay", "routine", {item("A", 0, {{"delay", 20}}), item("B", 0)}, {}, 1,
         {"wait 20", "type B"}},
        {"a negative gap waits nothing, a huge one is held to an hour", "routine", {item("A", -5), item("B", 99999999)}, {}, -1,
         {"type A", "type B", "wait 3600000"}},
        {"a negative delay item waits nothing", "routine", {delayItem(-1), item("A", 0)}, {}, -1, {"type A"}},
        {"an item without a type id only waits its gap", "routine", {QJsonObject{{"MultiActionDelays", QJsonObject{{"Delay1", 9}}}}, item("A", 0)},
         {}, -1, {"wait 9", "type A"}},
        {"a looping key without items still waits between passes", "routine", {}, {{"enablingCycle", 1}, {"cycleNumber", 2}, {"cycleDelay", 30}},
         -1, {"wait 30", "wait 30"}},
    };
    // All rows share one key, and each is compared with the whole log, so a row depends on the log
    // being empty when its run starts.
    for (const RunCase &c : cases) {
        SCOPED_TRACE(c.name);
        useMultiAction(c.kind, c.items, c.settings);
        key->startPerformMultiAction(c.index);
        finishRuns();
        EXPECT_EQ(joined(desktop.calls), joined(c.expected));
    }
}

TEST_F(MultiActionRun, BuiltinItemsRunAsInARun)
{
    // Shared by all the hotkey items; the lambda adds only the mode and the repeat count. Its
    // explicit gap of 0 keeps waits between the hotkeys out of the script.
    const QJsonObject letterA{{"Coalesce", true}, {"Hotkeys", QJsonArray{QJsonObject{{"VKeyCode", 0}}}}};
    auto hotkey = [&](int mode, int times) {
        QJsonObject settings = letterA;
        settings.insert("hotkeyRadioButtonIndex", mode);
        settings.insert("executionTimes", times);
        return QJsonObject{{"UUID", "com.quenby.trevix.system.hotkey"}, {"Settings", settings},
                           {"MultiActionDelays", QJsonObject{{"Delay1", 0}}}};
    };
    const QString a = QStringLiteral("combination 0");
    // The four items of modes 0 and 1 together produce the seven combinations, and the items of
    // modes 2 and 3 add one keyDown and one keyUp. The sleep and sound items carry no gap, so each
    // leaves the default "wait 1". The sound itself leaves no desktop call.
    useMultiAction("routine", {hotkey(0, 3), hotkey(0, 0), hotkey(1, 3), hotkey(1, 0), hotkey(2, 1), hotkey(3, 1),
                               QJsonObject{{"UUID", "com.quenby.trevix.touchbar.sleep"}},
                               QJsonObject{{"UUID", "com.quenby.trevix.soundboard.playaudio"}},
                               QJsonObject{{"UUID", "com.quenby.trevix.system.website"},
                                           {"Settings", QJsonObject{{"path", "example.org"}, {"openInBrowser", false}}},
                                           {"MultiActionDelays", QJsonObject{{"Delay1", 0}}}}});
    // Attached before the start, since the sound shows up only as a signal of the key. The
    // expected 7 is the item's zero-based place: six hotkeys take 0 to 5 and sleep takes 6.
    SignalLog log(key.get());
    key->startPerformMultiAction(-1);
    finishRuns();
    EXPECT_EQ(joined(desktop.calls), joined({a, a, a, a, a, a, a, "keyDown 0", "keyUp 0", "system sleep", "wait 1", "wait 1",
                                             "http 2 https://example.org"}));
    // The sound of the item at its own position.
    EXPECT_EQ(joined(log.lines), "playAudio 7");
}

TEST_F(MultiActionRun, DeviceHotkeyItemSendsItsReleaseAfter50Ms)
{
    HotkeyKeyValueHandler *table = HotkeyKeyValueHandler::instance();
    // "KeyCmd" adds a modifier to the key, so the report has to carry two entries, the modifier
    // first.
    const QJsonObject settings{{"Coalesce", true}, {"Hotkeys", QJsonArray{QJsonObject{{"KeyCmd", true}, {"VKeyCode", 0}}}}};
    useMultiAction("routine", {QJsonObject{{"UUID", "com.quenby.trevix.system.super.hotkey"}, {"Settings", settings}},
                               item("B")});
    key->startPerformMultiAction(-1);
    finishRuns();
    // No gap after the report pair; the next item's gap follows it.
    EXPECT_EQ(joined(desktop.calls), joined({"wait 50", "type B", "wait 1"}));
    // The expected codes come from the same table the application uses, so the check holds without
    // fixed numbers for this keyboard. What it pins is the packet order: one report with both keys
    // down, then one that releases everything.
    const quint8 cmd = table->mapToHardwareModifiersKey(table->getValue_Show(QStringLiteral("⌘")));
    const DeviceProtocol::KeyPairs down{{cmd, true}, {table->mapToHardwareKey(0), false}};
    EXPECT_EQ(packets(), (QStringList{hex(DeviceProtocol::keyReport(down)), hex(DeviceProtocol::keyReleaseAll())}));
}

TEST_F(MultiActionRun, ToggleMovesItsIndex)
{
    struct ToggleCase
    {
        QJsonValue index;
        QString typed;
        int stored;
    };
    // With three items, index 2 runs C and wraps to 0, while 1 runs B and moves to 2. Values
    // outside 0 to 2 and a missing index count as 0: 5 is not reduced modulo 3, which would pick
    // C, but runs A and stores 1.
    const ToggleCase cases[] = {{2, "type C", 0}, {5, "type A", 1}, {-1, "type A", 1}, {QJsonValue::Undefined, "type A", 1}, {1, "type B", 2}};
    for (const ToggleCase &c : cases) {
        // The fallback -99 makes the row without an index recognisable in a failure, since no
        // other row uses that number.
        SCOPED_TRACE(c.index.toInt(-99));
        QJsonObject settings;
        if (!c.index.isUndefined())
            settings.insert("Index", c.index);
        useMultiAction("toggle", {item("A", 0), item("B", 0), item("C", 0)}, settings);
        // The spies are created after the action is loaded, so they count only what the press
        // emits.
        QSignalSpy steps(key.get(), &KXActionCanvasLabel::sigUpdatePropertyInspectorStep);
        QSignalSpy images(key.get(), &KXActionCanvasLabel::sigUpdateMultiActionThisSendImage);
        key->startPerformMultiAction(-1);
        finishRuns();
        EXPECT_EQ(joined(desktop.calls), c.typed.toStdString());
        EXPECT_EQ(key->getThisSettings().value("Index").toInt(), c.stored);
        // Reads the stored profile and not the key's own settings, so both copies must agree. The
        // fallback -1 tells a missing "Index" from a stored 0.
        EXPECT_EQ(storedAction("1,1").value("Settings").toObject().value("Index").toInt(-1),
                  c.stored);
        // Has to end the test on a mismatch, because the next line reads the first recorded
        // signal.
        ASSERT_EQ(steps.size(), 1);
        EXPECT_EQ(steps.at(0).at(0).toInt(), c.stored);
        EXPECT_EQ(images.size(), 1);
    }

    // Presses in quick succession walk the items one by one, even before a write has landed.
    useMultiAction("toggle", {item("A", 0), item("B", 0), item("C", 0)});
    // The four starts follow each other without any event processing between them. They must take
    // the indexes 0, 1, 2 and 0, which leaves 1 for the next press.
    key->startPerformMultiAction(-1);
    key->startPerformMultiAction(-1);
    key->startPerformMultiAction(-1);
    key->startPerformMultiAction(-1);
    finishRuns();
    EXPECT_EQ(joined(desktop.calls), "type A | type B | type C | type A");
    EXPECT_EQ(key->getThisSettings().value("Index").toInt(), 1);

    // A delay item at Index: the index moves, nothing runs, no image refresh.
    useMultiAction("toggle", {delayItem(5000), item("B", 0)});
    QSignalSpy images(key.get(), &KXActionCanvasLabel::sigUpdateMultiActionThisSendImage);
    QSignalSpy steps(key.get(), &KXActionCanvasLabel::sigUpdatePropertyInspectorStep);
    key->startPerformMultiAction(-1);
    finishRuns();
    EXPECT_TRUE(desktop.calls.isEmpty()) << joined(desktop.calls);
    EXPECT_EQ(images.size(), 0);
    EXPECT_EQ(steps.size(), 1);
    EXPECT_EQ(key->getThisSettings().value("Index").toInt(), 1);

    // An empty toggle changes nothing.
    useMultiAction("toggle", {}, {{"Index", 3}});
    QSignalSpy none(key.get(), &KXActionCanvasLabel::sigUpdatePropertyInspectorStep);
    key->startPerformMultiAction(-1);
    finishRuns();
    EXPECT_EQ(none.size(), 0);
    EXPECT_EQ(key->getThisSettings().value("Index").toInt(), 3);
}

TEST_F(MultiActionRun, CarouselReleaseRunsTheShownItem)
{
    useMultiAction("LunBo", {item("A", 0), item("B", 0), item("C", 0)});
    struct Shown
    {
        int position;
        const char *typed;
    };
    // Position 0: nothing stepped yet, item 0 is on the key.
    for (const Shown &shown : {Shown{0, "type A"}, Shown{1, "type A"}, Shown{2, "type B"}, Shown{6, "type C"}}) {
        SCOPED_TRACE(shown.position);
        desktop.calls.clear();
        key->model().runner().setCarouselPosition(shown.position);
        key->performActionKeyUp();
        finishRuns();
        EXPECT_EQ(joined(desktop.calls), shown.typed);
    }
    // The one-shot path runs the same item.
    desktop.calls.clear();
    key->model().runner().setCarouselPosition(3);
    key->performAction(true, true, 50, QString(), -1);
    finishRuns();
    EXPECT_EQ(joined(desktop.calls), "type C");
}

TEST_F(MultiActionRun, CarouselTimer)
{
    useMultiAction("LunBo", {item("A"), item("B")});
    // Sets up the timer without starting it. Without a "StepTime" the interval falls back to 1500
    // ms.
    static_cast<DeviceViewSceneKey &>(*key).PlayPerformMultiActionLunBo();
    QTimer *first = static_cast<DeviceViewSceneKey &>(*key).carouselTimer();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->interval(), 1500);
    EXPECT_FALSE(first->isActive());
    useMultiAction("LunBo", {item("A"), item("B")}, {{"StepTime", 300}});
    // A QPointer turns null as soon as its object is destroyed. No events are processed before the
    // check, so the second call must delete the old timer directly and not by deleteLater.
    QPointer<QTimer> kept(first);
    static_cast<DeviceViewSceneKey &>(*key).PlayPerformMultiActionLunBo();
    EXPECT_TRUE(kept.isNull()); // exactly one timer
    EXPECT_EQ(static_cast<DeviceViewSceneKey &>(*key).carouselTimer()->interval(), 300);
    EXPECT_FALSE(static_cast<DeviceViewSceneKey &>(*key).carouselTimer()->isActive());
    // Started by hand, because otherwise the stop below would find an inactive timer and prove
    // nothing.
    static_cast<DeviceViewSceneKey &>(*key).carouselTimer()->start();
    static_cast<DeviceViewSceneKey &>(*key).tryToStopDisplayLunbo();
    EXPECT_FALSE(static_cast<DeviceViewSceneKey &>(*key).carouselTimer()->isActive());
}

TEST_F(MultiActionRun, RandomRunsOneItem)
{
    useMultiAction("random", {item("A", 0), item("B", 0), item("C", 0)});
    // Replaces the draw with a fixed one: it is told the number of items and answers with a
    // zero-based index, so 2 means C.
    KeyActionRunner::setRandomItemChooser([](int count) {
        EXPECT_EQ(count, 3);
        return 2;
    });
    key->performActionKeyDown();
    finishRuns();
    EXPECT_EQ(joined(desktop.calls), "type C");

    // Drawn evenly: every item comes up, one per press.
    KeyActionRunner::setRandomItemChooser(nullptr);
    QSet<QString> seen;
    // Sixty presses make a chance failure negligible: with an even draw, some item stays unseen
    // with a probability of at most 3 * (2/3)^60, less than one in ten billion.
    for (int press = 0; press < 60; ++press) {
        desktop.calls.clear();
        key->performAction(true, true, 50, QString(), -1);
        finishRuns();
        ASSERT_EQ(desktop.calls.size(), 1) << joined(desktop.calls);
        seen.insert(desktop.calls.first());
    }
    EXPECT_EQ(seen.size(), 3);
}

TEST_F(MultiActionRun, StopMidWaitEndsTheRun)
{
    // A looping routine: a second press while it runs stops it and starts nothing; the next
    // press starts a fresh run.
    useMultiAction("routine", {item("A", 777), item("B", 0)}, {{"enablingCycle", 1}, {"cycleNumber", 5}, {"cycleDelay", 40}});
    // The waiter holds the wait whose length equals this number, which is why A's gap has the
    // otherwise unused value 777.
    waiter->heldMs = 777;
    key->performActionKeyDown();
    // Without this the second press could arrive before the run has typed A and entered its gap,
    // and the expected log would depend on timing.
    waitUntilHeld();
    EXPECT_EQ(key->model().runner().runCount(), 1);
    key->performActionKeyDown();
    finishRuns();
    // B never started and no pass delay followed the stop.
    EXPECT_EQ(joined(desktop.calls), "type A | wait 777");
    EXPECT_FALSE(key->stopMultiThreadControlList()); // nothing left running

    // No wait in this test has the length -1, so the fresh run goes through without being held.
    waiter->heldMs = -1;
    desktop.calls.clear();
    useMultiAction("routine", {item("A", 0)}, {{"enablingCycle", 1}, {"cycleNumber", 1}, {"cycleDelay", 40}});
    key->performActionKeyDown();
    finishRuns();
    EXPECT_EQ(joined(desktop.calls), "type A | wait 40");
}

TEST_F(MultiActionRun, StopRequestsAndReleaseStop)
{
    useMultiAction("routine", {item("A", 777), item("B", 0)}, {{"enablingCycle", 1}, {"cycleMode", 1}, {"cycleNumber", 2}});
    waiter->heldMs = 777;
    key->startPerformMultiAction(-1);
    waitUntilHeld();
    // From another thread the stop is posted and always answers true.
    bool answer = false;
    // Joining only ends the thread that asked. The stop itself takes effect on the key's thread
    // once finishRuns lets events through, and the answer is read after the join, so the two
    // threads never touch it at once.
    std::thread other([&] { answer = key->stopMultiThreadControlList(); });
    other.join();
    EXPECT_TRUE(answer);
    finishRuns();
    EXPECT_EQ(joined(desktop.calls), "type A | wait 777");

    // A release with "cycleMode" 1 stops the loop.
    desktop.calls.clear();
    key->startPerformMultiAction(-1);
    // The 2 counts holds since the start of the test: the stopped run above was the first, this
    // run is the second.
    waitUntilHeld(2);
    key->performActionKeyUp();
    finishRuns();
    EXPECT_EQ(joined(desktop.calls), "type A | wait 777");
}

TEST_F(MultiActionRun, StartFromAnotherThreadAndAfterShutdown)
{
    useMultiAction("routine", {item("A", 0)});
    std::thread other([&] { key->startPerformMultiAction(-1); });
    other.join();
    // The start may still be queued when the thread has ended, with no run yet for finishRuns to
    // wait for, so the loop waits for the first call. The deadline turns a start that never lands
    // into a failed check instead of a hang.
    QDeadlineTimer deadline(kWaitMs);
    while (desktop.calls.isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    finishRuns();
    EXPECT_EQ(joined(desktop.calls), "type A");

    key->shutdownMultiActions();
    desktop.calls.clear();
    key->startPerformMultiAction(-1);
    key->performActionKeyDown();
    // Gives anything the two refused starts might have posted the chance to run before the log is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(key->model().runner().runCount(), 0);
    EXPECT_TRUE(desktop.calls.isEmpty());
    // The key stays usable for everything else.
    use(QStringLiteral("com.quenby.trevix.system.text"), {{"pastedText", "x"}, {"useCopyAndPaste", false}});
    // An ordinary action is performed within the press itself, so its call is checked without
    // finishRuns.
    key->performActionKeyDown();
    EXPECT_EQ(joined(desktop.calls), "type x");
}

TEST_F(MultiActionRun, DestroyingTheKeyCancelsAndJoinsItsRuns)
{
    // Both runs end up held in A's gap, the point where B would be next. The call log belongs to
    // the fixture and outlives the key, so it can still be read after the reset.
    useMultiAction("routine", {item("A", 777), item("B", 0)});
    waiter->heldMs = 777;
    key->startPerformMultiAction(-1);
    key->startPerformMultiAction(-1);
    waitUntilHeld(2); // a waiting run lets the other one in
    key.reset(); // cancels both waits and joins both workers
    QCoreApplication::processEvents();
    EXPECT_FALSE(desktop.calls.contains("type B"));
}

TEST_F(MultiActionRun, TwoRunsTakeTurnsWithRealWaits)
{
    // The real waiter: items of two runs alternate only while the other run waits.
    waiter.reset();
    // Only counts are checked, because with real waits the order in which the two runs interleave
    // is not fixed.
    useMultiAction("routine", {item("A", 20), item("B", 20), item("C", 0)});
    key->startPerformMultiAction(-1);
    key->startPerformMultiAction(-1);
    finishRuns();
    EXPECT_EQ(desktop.calls.count("type A"), 2);
    EXPECT_EQ(desktop.calls.count("type B"), 2);
    EXPECT_EQ(desktop.calls.count("type C"), 2);
}
