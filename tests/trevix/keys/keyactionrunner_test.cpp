// The key's runner and device output as plain objects, without a key widget: the steps they
// carry (slide queue, carousel items, toggle writes, rate limits, the knob's holds, the
// keyboard command in flight) on the manual clock.
#include "keys/keyactionrunner.h"
#include "keys/keydeviceoutput.h"

#include "actions/knobcoalescer.h"

#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Manual time makes each wait exact. owner is the QObject handed to the calls that start timers;
// it is declared before runner and so is destroyed after it.
class KeyRunnerAlone : public ::testing::Test
{
protected:
    void SetUp() override { ActionClock::setManual(true); }
    void TearDown() override { ActionClock::setManual(false); }
    QObject owner;
    KeyActionRunner runner;
};

} // namespace

TEST_F(KeyRunnerAlone, SlidesRunOneAtATimeInTheOrderTheTurnsCame)
{
    EXPECT_FALSE(runner.takeNextSlide()) << "nothing queued";
    runner.queueSlide(KnobRotateRight);
    runner.queueSlide(KnobRotateLeft);
    runner.queueSlide(KnobRotateLeft);
    // Taking a slide marks it as running but leaves it in the queue, which is why three are still
    // pending below. finishSlide() is the call that removes it and lets the next one be taken.
    EXPECT_EQ(runner.takeNextSlide(), std::optional<int>(KnobRotateRight));
    EXPECT_FALSE(runner.isSlideIdle());
    EXPECT_FALSE(runner.takeNextSlide()) << "one slide at a time";
    EXPECT_EQ(runner.pendingSlides(), 3);

    // Stands in for the pictures of a running slide, to show that finishSlide() drops them.
    runner.setSlideItems({QImage(8, 8, QImage::Format_ARGB32)});
    runner.finishSlide();
    EXPECT_TRUE(runner.isSlideIdle());
    EXPECT_TRUE(runner.wheelView().items.isEmpty()) << "the slide's item images go with it";
    EXPECT_EQ(runner.pendingSlides(), 2);
    EXPECT_EQ(runner.takeNextSlide(), std::optional<int>(KnobRotateLeft));
    runner.finishSlide();
    EXPECT_EQ(runner.takeNextSlide(), std::optional<int>(KnobRotateLeft));
    runner.finishSlide();
    EXPECT_FALSE(runner.takeNextSlide());
}

TEST_F(KeyRunnerAlone, TheEndOfASlideMovesTheCentreOneItemAndWraps)
{
    struct Case
    {
        int index;
        double slide;
        bool settles;
        int centre;
    };
    const QList<QImage> items(5, QImage(8, 8, QImage::Format_ARGB32));
    // With five items, 1.0 moves the centre back, (0 - 1 + 5) % 5 = 4, and -1.0 moves it on, (4 +
    // 1) % 5 = 0. At 0.5 the slide is not over, so settleSlide() reports false and the centre
    // stays at 2.
    for (const Case &c : {Case{0, 1.0, true, 4}, Case{4, -1.0, true, 0}, Case{2, -1.0, true, 3}, Case{2, 0.5, false, 2}}) {
        runner.setSlideFrame(items, c.slide, 1.0);
        // The begin call takes the index the key holds and is refused until endWheelPaint() has
        // been called, so each round here must close its own painting.
        ASSERT_TRUE(runner.beginWheelPaint(c.index));
        EXPECT_FALSE(runner.beginWheelPaint(c.index)) << "no painting inside a painting";
        EXPECT_EQ(runner.settleSlide(), c.settles) << c.index << " " << c.slide;
        EXPECT_EQ(runner.wheelView().index, c.centre) << c.index << " " << c.slide;
        if (c.settles)
            EXPECT_EQ(runner.wheelView().slide, 0.0);
        runner.endWheelPaint();
    }
    // The slide is at its end here too, so the missing items are what keeps it from settling.
    runner.setSlideFrame({}, 1.0, 1.0);
    ASSERT_TRUE(runner.beginWheelPaint(3));
    EXPECT_FALSE(runner.settleSlide()) << "no items: nothing moves";
    runner.endWheelPaint();
}

TEST_F(KeyRunnerAlone, TheCarouselShowsTheItemBeforeItsPositionAndAPressRunsIt)
{
    struct Case
    {
        int position;
        int count;
        int shown;
        int run;
    };
    // The item shown is (position - 1) % count: position 4 of 3 gives 3 % 3 = 0. At position 0, or
    // without items, nothing is shown and the answer is -1, while the item to run falls back to 0.
    for (const Case &c : {Case{0, 3, -1, 0}, Case{1, 3, 0, 0}, Case{3, 3, 2, 2}, Case{4, 3, 0, 0}, Case{5, 0, -1, 0}}) {
        runner.setCarouselPosition(c.position);
        EXPECT_EQ(runner.carouselShownItem(c.count), c.shown) << c.position << "/" << c.count;
        EXPECT_EQ(runner.carouselItemToRun(c.count), c.run) << c.position << "/" << c.count;
    }
    runner.setCarouselPosition(999);
    runner.advanceCarousel();
    EXPECT_EQ(runner.carouselPosition(), 0) << "the position stays small";

    int steps = 0;
    // The timer is made but not started; resumeCarousel() starts it, and pausing keeps it for a
    // later resume. After dropCarousel() the pointer is null, so a caller must not hold on to it.
    runner.prepareCarousel(&owner, 100, [&] { ++steps; });
    ASSERT_NE(runner.carouselTimer(), nullptr);
    EXPECT_FALSE(runner.carouselTimer()->isActive()) << "made stopped";
    runner.resumeCarousel();
    EXPECT_TRUE(runner.carouselTimer()->isActive());
    EXPECT_EQ(runner.carouselTimer()->interval(), 100);
    runner.pauseCarousel();
    EXPECT_FALSE(runner.carouselTimer()->isActive());
    runner.dropCarousel();
    EXPECT_EQ(runner.carouselTimer(), nullptr);
    runner.resumeCarousel(); // without a carousel: nothing
}

TEST_F(KeyRunnerAlone, AToggleRunGoesOnFromTheIndexWrittenLastUntilTheWriteLands)
{
    // The calls that read or post an index take the held lock as an argument, so they cannot be
    // written without one.
    std::unique_lock<std::mutex> runLock = runner.lockRun();
    EXPECT_EQ(runner.toggleIndexToRunFrom(runLock, 2), 2) << "no write posted: the stored index";
    runner.noteToggleWritePosted(runLock, 3);
    EXPECT_EQ(runner.toggleIndexToRunFrom(runLock, 2), 3) << "the stored index is old";
    // Two writes are now under way, 3 and then 0. When the first lands the stored index becomes 3,
    // but the run must go on from 0, the value written last.
    runner.noteToggleWritePosted(runLock, 0);
    // Called while this thread holds the run lock, so it has to work without taking that lock
    // itself.
    runner.noteToggleWriteLanded();
    EXPECT_EQ(runner.toggleIndexToRunFrom(runLock, 3), 0) << "one write still on its way";
    runner.noteToggleWriteLanded();
    EXPECT_EQ(runner.toggleIndexToRunFrom(runLock, 0), 0);
    EXPECT_EQ(runner.toggleIndexToRunFrom(runLock, 1), 1) << "every write landed: the stored index";
}

TEST_F(KeyRunnerAlone, SwitchesAndKnobHoldsWaitTheirIntervals)
{
    // The first call is let through and starts the 100 ms interval.
    EXPECT_FALSE(runner.switchRateLimited());
    ActionClock::advance(99);
    // A refused call does not start the interval again: 1 ms later, at 100 ms, the next call
    // passes.
    EXPECT_TRUE(runner.switchRateLimited());
    ActionClock::advance(1);
    EXPECT_FALSE(runner.switchRateLimited());
    EXPECT_FALSE(runner.knobSwitchDebounced()) << "the knob's debounce has its own interval";
    // No time has passed since the call above, which was let through and began the debounce.
    EXPECT_TRUE(runner.knobSwitchDebounced());

    runner.holdKnobBusy(&owner, 100);
    EXPECT_TRUE(runner.isKnobBusy());
    ActionClock::advance(100);
    EXPECT_FALSE(runner.isKnobBusy());

    int restored = 0;
    runner.restartRotationRestore(&owner, [&] { ++restored; }, 400);
    ActionClock::advance(300);
    // The second start at 300 ms moves the end of the wait from 400 to 700 ms. Nothing has run at
    // 600, and the callback runs once at 700.
    runner.restartRotationRestore(&owner, [&] { ++restored; }, 400);
    ActionClock::advance(300);
    EXPECT_EQ(restored, 0) << "each turn starts the wait again";
    EXPECT_TRUE(runner.isRotationRestorePending());
    ActionClock::advance(100);
    EXPECT_EQ(restored, 1);
    EXPECT_FALSE(runner.isRotationRestorePending());
}

TEST_F(KeyRunnerAlone, KnobDetentsGatherUntilTheirTurnRuns)
{
    QList<int> turns;
    // Runs when the window closes. It notes how many detents the turn carries, which are seen as
    // in flight for as long as it runs.
    const auto flush = [&](bool clockwise, bool, const QString &) {
        turns << runner.knobStepsInFlight();
        // A detent while the gathered turn runs is not gathered: it runs with it.
        EXPECT_FALSE(runner.gatherKnobDetent(&owner, {}, clockwise ? 1 : -1, false, QString()));
    };
    EXPECT_EQ(runner.knobStepsInFlight(), 0);
    EXPECT_TRUE(runner.gatherKnobDetent(&owner, flush, 1, false, QString()));
    EXPECT_TRUE(runner.gatherKnobDetent(&owner, flush, 1, false, QString()));
    EXPECT_TRUE(runner.gatherKnobDetent(&owner, flush, 1, false, QString()));
    // Three detents inside one window make a single turn of 3 steps; afterwards the count in
    // flight is back at 0.
    ActionClock::advance(KnobCoalescer::kWindowMs);
    EXPECT_EQ(turns, QList<int>{3});
    EXPECT_EQ(runner.knobStepsInFlight(), 0);
}

TEST_F(KeyRunnerAlone, HoldRepeatStepsUntilStoppedAndAHeldHotkeyRepeatsEvery40Ms)
{
    int holdSteps = 0;
    int hotkeySteps = 0;
    // The hold step has to ask for the next one itself through continueHoldRepeat(); the hotkey
    // step does not.
    runner.makeRepeaters(&owner, [&] { ++holdSteps; runner.continueHoldRepeat(50); }, [&] { ++hotkeySteps; });
    runner.startHoldRepeat(KXActionCanvasLabel::HoldVolumeUp);
    EXPECT_EQ(runner.holdRepeatKind(), KXActionCanvasLabel::HoldVolumeUp);
    // The first step comes after 250 ms and the following ones 50 ms apart: 250, 300 and 350 ms
    // make three.
    ActionClock::advance(250 + 2 * 50);
    EXPECT_EQ(holdSteps, 3);
    runner.stopHoldRepeat();
    EXPECT_EQ(runner.holdRepeatKind(), KXActionCanvasLabel::NoHoldRepeat);
    ActionClock::advance(100);
    EXPECT_EQ(holdSteps, 3) << "a stopped repeat arms no further step";

    runner.startHoldRepeat(KXActionCanvasLabel::HoldVolumeUp);
    runner.startHotkeyRepeat(40);
    // Hotkey steps fall at 40, 80 and 120 ms. The hold started alongside is still in its first 250
    // ms, so holdSteps stays at 3.
    ActionClock::advance(120);
    EXPECT_EQ(hotkeySteps, 3);
    EXPECT_EQ(runner.hotkeyRepeatInterval(), 40);

    // The call flips the latch and returns its new state. A second true after stopAllRepeats() can
    // only mean that the latch was released in between.
    EXPECT_TRUE(runner.toggleHotkeyLatch());
    runner.stopAllRepeats();
    EXPECT_FALSE(runner.isHoldRepeatActive());
    EXPECT_FALSE(runner.isHotkeyRepeatActive());
    EXPECT_TRUE(runner.toggleHotkeyLatch()) << "stopping every repeat lets the latch go";
    // Longer than either repeat's wait, so a timer left running would show in the counts.
    ActionClock::advance(500);
    EXPECT_EQ(holdSteps, 3);
    EXPECT_EQ(hotkeySteps, 3);
}

TEST(KeyDeviceOutputAlone, WithoutADeviceNothingGoesOutAndTheMarksStillWork)
{
    KeyDeviceOutput output;
    QObject owner;
    EXPECT_EQ(output.controller(), nullptr);
    EXPECT_FALSE(output.hasOpenDevice());
    // The result tells the caller whether the pair was accepted. A dropped pair must not set the
    // busy mark, as no answer would come to clear it.
    EXPECT_FALSE(output.sendKeyReportPair(&owner, {{4, false}})) << "no device: dropped";
    EXPECT_FALSE(output.isKeyboardCommandBusy()) << "a dropped pair leaves nothing in flight";
    output.sendBytes({1, 2, 3}); // no device: nowhere to go, and no crash

    // Reading the mark also clears it, so the second call gives false until markImageDirty() sets
    // it again.
    EXPECT_TRUE(output.takeImageDirty()) << "a new key's picture is to be sent";
    EXPECT_FALSE(output.takeImageDirty());
    output.markImageDirty();
    EXPECT_TRUE(output.takeImageDirty());

    EXPECT_TRUE(output.sendsImages());
    // A new output sends images by default; this state turns that off, and no device is needed for
    // it.
    output.setSendImageState(KXActionCanvasLabel::DoNotSendImage);
    EXPECT_FALSE(output.sendsImages());
}
