// The touch gesture recogniser: thresholds and their refusals, the gesture sequences of raw
// touches, the long-press and input time-out timers (on a clock the test moves).
#include "devicemodels/drivers/touchgesturerecognizer.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Recognizer = TouchGestureRecognizer;
using Input = TouchGestureRecognizer::InputEvent;
using Kind = TouchGestureRecognizer::InputEventType;
using Gesture = TouchGestureEvent;

// Gives an event as short text, so that a test can compare a whole sequence as a list of strings.
// A swipe to the right becomes "swipe right"; an event without a direction adds the empty first
// entry, leaving just "tap" or "released".
QString describe(const Gesture &event)
{
    // The enum's integer value is the index, so both tables must keep the order of their enum, and
    // a new gesture type or direction needs an entry here.
    static const char *types[] = {"pressed", "moved", "tap", "long", "swipe", "released", "canceled"};
    static const char *directions[] = {"", " up", " down", " left", " right"};
    return QString::fromLatin1(types[int(event.type)]) + QString::fromLatin1(directions[int(event.direction)]);
}

// The touch number defaults to 1, so calls that leave it out all speak of the same contact.
Input input(Kind kind, double x, double y, qint64 time, int touch = 1)
{
    return Input{kind, QPointF(x, y), time, touch};
}

// The time and the recogniser's steps; a step runs when the clock is moved past it.
class ManualClock
{
public:
    // Both functions hold a pointer to this object, so the clock must outlive the recogniser and
    // must not be moved. A step's due time is fixed when it is scheduled: 650 ms asked for at
    // 100000 gives 100650.
    Recognizer::Clock clock()
    {
        return {[this] { return now; }, [this](int ms, std::function<void()> step) { steps.push_back({now + ms, std::move(step)}); }};
    }
    void advance(int ms)
    {
        // The end is fixed before any step runs, because the loop moves the time itself. A step
        // that schedules another one due by then gets that one run too.
        const qint64 until = now + ms;
        for (;;) {
            auto due = steps.end();
            for (auto it = steps.begin(); it != steps.end(); ++it) {
                // Picks the earliest due step; the strict comparison lets the one scheduled first
                // win a tie.
                if (it->at <= until && (due == steps.end() || it->at < due->at))
                    due = it;
            }
            if (due == steps.end())
                break;
            // Set before the step runs, so that a timer callback reads the moment it was due and
            // not the end of the advance.
            now = due->at;
            // Taken out and erased before the call, since the step may schedule another one, and
            // growing the vector would invalidate the iterator.
            const std::function<void()> step = std::move(due->run);
            steps.erase(due);
            step();
        }
        now = until;
    }

    struct Step
    {
        qint64 at;
        std::function<void()> run;
    };
    // Starts far from zero, so an event time such as 650 cannot be a plain reading of this clock.
    qint64 now = 100000;
    // Nothing withdraws a step. One left from a finished or changed gesture still runs when its
    // time comes, and the recogniser has to ignore it.
    std::vector<Step> steps;
};

class GestureRecognizer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QObject::connect(&recognizer, &Recognizer::gestureEventReady, [this](const Gesture &event) {
            events << event;
            seen << describe(event);
        });
    }

    // Declared before the recogniser, whose initialiser takes functions that point into this
    // object; members are also destroyed in reverse order, so the clock goes last.
    ManualClock time;
    Recognizer recognizer{time.clock()};
    // Filled together with the texts in seen, so equal indexes mean the same event until a test
    // clears seen alone. After that only last() is a fair match.
    QList<Gesture> events;
    QStringList seen;
};

} // namespace

TEST_F(GestureRecognizer, DefaultsAndSetterRefusals)
{
    EXPECT_EQ(recognizer.tapMoveTolerance(), 12.0);
    EXPECT_EQ(recognizer.swipeMinimumDistance(), 45.0);
    EXPECT_EQ(recognizer.inputTimeoutMilliseconds(), 2000);
    EXPECT_TRUE(recognizer.singleTouchMode());

    // The tolerance must stay strictly below the swipe distance, or no travel would be left
    // between a tap and a swipe.
    EXPECT_FALSE(recognizer.setTapMoveTolerance(45.0)) << "equal to the swipe distance";
    EXPECT_FALSE(recognizer.setTapMoveTolerance(-1));
    // NaN makes every ordered comparison false, so a simple range check could let it through; both
    // setters are tried with it.
    EXPECT_FALSE(recognizer.setTapMoveTolerance(std::nan("")));
    EXPECT_FALSE(recognizer.setSwipeMinimumDistance(12.0)) << "equal to the tolerance";
    EXPECT_FALSE(recognizer.setSwipeMinimumDistance(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(recognizer.tapMoveTolerance(), 12.0) << "a refusal keeps the value";
    EXPECT_EQ(recognizer.swipeMinimumDistance(), 45.0);

    // What the device view sets, in its order.
    EXPECT_TRUE(recognizer.setTapMoveTolerance(20.0));
    // 20 is below the current 45 and 80 is above the new 20, so the pair stays strictly ordered
    // after each step.
    EXPECT_TRUE(recognizer.setSwipeMinimumDistance(80.0));

    // The time-out has to be longer than the 650 ms of a long press, so 651 is the smallest one
    // accepted. Zero is the exception and turns it off.
    EXPECT_FALSE(recognizer.setInputTimeoutMilliseconds(650));
    EXPECT_FALSE(recognizer.setInputTimeoutMilliseconds(-1));
    EXPECT_EQ(recognizer.inputTimeoutMilliseconds(), 2000);
    EXPECT_TRUE(recognizer.setInputTimeoutMilliseconds(651));
    EXPECT_TRUE(recognizer.setInputTimeoutMilliseconds(0));
}

// The manual clock stands still in this test, so no timer fires and every result follows from the
// positions and times in the touches alone.
TEST_F(GestureRecognizer, TouchesBecomeGestures)
{
    struct Step
    {
        Kind kind;
        double x;
        double y;
        qint64 time;
    };
    struct Case
    {
        const char *name;
        QList<Step> steps;
        QStringList gestures;
    };
    // With the defaults 12 and 45, the swipe case reports no move at x 110 (10 from the start),
    // one at 160 (60 away), and a swipe on release. The short one travels 30: enough for a move,
    // too little for a swipe and too much for a tap. In the tie, 40 left and 40 down make about
    // 57, a swipe, and the horizontal axis wins.
    const Case cases[] = {
        {"tap", {{Kind::Pressed, 100, 10, 0}, {Kind::Released, 105, 12, 200}}, {"pressed", "tap", "released"}},
        {"long press by the release time", {{Kind::Pressed, 100, 10, 0}, {Kind::Released, 105, 12, 700}},
         {"pressed", "long", "released"}},
        {"swipe", {{Kind::Pressed, 100, 10, 0}, {Kind::Moved, 110, 10, 20}, {Kind::Moved, 160, 12, 40}, {Kind::Released, 160, 12, 60}},
         {"pressed", "moved right", "swipe right", "released"}},
        {"too short for a swipe", {{Kind::Pressed, 100, 10, 0}, {Kind::Moved, 130, 10, 20}, {Kind::Released, 130, 10, 40}},
         {"pressed", "moved right", "released"}},
        {"moves back near the start are still reported",
         {{Kind::Pressed, 100, 10, 0}, {Kind::Moved, 80, 10, 20}, {Kind::Moved, 101, 10, 40}, {Kind::Released, 101, 10, 60}},
         {"pressed", "moved left", "moved right", "released"}},
        {"a tie goes sideways", {{Kind::Pressed, 100, 100, 0}, {Kind::Released, 60, 140, 50}}, {"pressed", "swipe left", "released"}},
        {"up", {{Kind::Pressed, 100, 100, 0}, {Kind::Released, 100, 40, 50}}, {"pressed", "swipe up", "released"}},
        {"cancel", {{Kind::Pressed, 100, 10, 0}, {Kind::Canceled, 100, 10, 300}}, {"pressed", "canceled"}},
        {"nothing without a press", {{Kind::Moved, 100, 60, 10}, {Kind::Released, 100, 60, 20}, {Kind::Canceled, 0, 0, 0}}, {}},
    };
    for (const Case &c : cases) {
        // One recogniser serves all cases, so each starts from idle; the texts are cleared
        // afterwards to drop anything the reset might report.
        recognizer.resetState();
        seen.clear();
        for (const Step &step : c.steps)
            recognizer.processInputEvent(input(step.kind, step.x, step.y, step.time));
        EXPECT_EQ(seen, c.gestures) << c.name;
        EXPECT_FALSE(recognizer.isActive()) << c.name;
    }
}

TEST_F(GestureRecognizer, EventsCarryPositionsDeltasAndDistance)
{
    recognizer.processInputEvent(input(Kind::Pressed, 100, 10, 0));
    recognizer.processInputEvent(input(Kind::Moved, 110, 10, 20));
    recognizer.processInputEvent(input(Kind::Moved, 160, 12, 40));
    recognizer.processInputEvent(input(Kind::Released, 163, 14, 60));
    ASSERT_EQ(seen, (QStringList{"pressed", "moved right", "swipe right", "released"}));
    const Gesture &moved = events[1];
    EXPECT_EQ(moved.start, QPointF(100, 10));
    // The move to 110 stayed inside the tolerance and raised no event, yet it counts as the
    // previous position. The delta is therefore 160 - 110 = 50, while the total is measured from
    // the press: 160 - 100 = 60.
    EXPECT_EQ(moved.previous, QPointF(110, 10));
    EXPECT_EQ(moved.current, QPointF(160, 12));
    EXPECT_EQ(moved.delta, QPointF(50, 2));
    EXPECT_EQ(moved.totalDelta, QPointF(60, 2));
    EXPECT_DOUBLE_EQ(moved.distance, std::hypot(60, 2));
    EXPECT_EQ(moved.time, 40);
    const Gesture &swipe = events[2];
    // The swipe is raised by the release, so it carries the release's position and time and not
    // those of the last move.
    EXPECT_EQ(swipe.current, QPointF(163, 14));
    EXPECT_EQ(swipe.previous, QPointF(110, 10)) << "the release keeps the previous position";
    EXPECT_EQ(swipe.time, 60);
    EXPECT_EQ(events[3].direction, Gesture::SwipeDirection::None);
    EXPECT_EQ(events[0].distance, 0);
}

TEST_F(GestureRecognizer, LongPressTimerFiresAt650AndOnce)
{
    recognizer.processInputEvent(input(Kind::Pressed, 100, 10, 0));
    time.advance(649);
    EXPECT_EQ(seen, QStringList{"pressed"});
    time.advance(1);
    ASSERT_EQ(seen, (QStringList{"pressed", "long"}));
    // Counted from the press, which was reported at time 0, although the manual clock stands at
    // 100650.
    EXPECT_EQ(events[1].time, 650);
    // A release at 900 is late enough to be a long press by its own time, but the timer has
    // already reported one, so only the release follows.
    recognizer.processInputEvent(input(Kind::Released, 104, 12, 900));
    EXPECT_EQ(seen, (QStringList{"pressed", "long", "released"}));

    // A touch that left the tolerance never becomes a long press.
    seen.clear();
    recognizer.processInputEvent(input(Kind::Pressed, 100, 10, 0));
    recognizer.processInputEvent(input(Kind::Moved, 130, 10, 100));
    // Passes the 650 ms of the long press but stays below the 2000 ms time-out, so neither event
    // may appear.
    time.advance(1000);
    EXPECT_EQ(seen, (QStringList{"pressed", "moved right"}));
}

TEST_F(GestureRecognizer, InputTimeoutCancelsAStalledGesture)
{
    recognizer.processInputEvent(input(Kind::Pressed, 100, 10, 0));
    recognizer.processInputEvent(input(Kind::Moved, 140, 10, 300));
    time.advance(1000);
    recognizer.processInputEvent(input(Kind::Moved, 150, 10, 1000)); // restarts the time-out
    // The last move came at 1000 on the clock, so the time-out is due at 3000. This stops at 2999,
    // well past the 2000 at which the press alone would have run out.
    time.advance(1999);
    EXPECT_FALSE(seen.contains("canceled"));
    time.advance(1);
    ASSERT_EQ(seen.last(), "canceled");
    EXPECT_GE(events.last().time, 2000);
    EXPECT_EQ(events.last().current, QPointF(150, 10));
    EXPECT_FALSE(recognizer.isActive());

    // Turning the time-out off stops a running one.
    seen.clear();
    recognizer.processInputEvent(input(Kind::Pressed, 100, 10, 0));
    time.advance(700); // long press
    // The step scheduled for the old time-out is still in the manual clock and runs during the
    // next advance; it must not cancel the gesture.
    EXPECT_TRUE(recognizer.setInputTimeoutMilliseconds(0));
    time.advance(5000);
    EXPECT_EQ(seen, (QStringList{"pressed", "long"}));
    EXPECT_TRUE(recognizer.isActive());
}

TEST_F(GestureRecognizer, CancelWithoutPositionKeepsTheLastOne)
{
    recognizer.processInputEvent(input(Kind::Pressed, 100, 10, 0));
    recognizer.processInputEvent(input(Kind::Moved, 140, 20, 50));
    time.advance(120);
    // Zero position and zero time stand for a report without them, so the event falls back on the
    // last known position and the time elapsed since the press.
    recognizer.processInputEvent(input(Kind::Canceled, 0, 0, 0));
    ASSERT_EQ(seen.last(), "canceled");
    EXPECT_EQ(events.last().current, QPointF(140, 20));
    EXPECT_EQ(events.last().time, 120) << "the press clock's time when the report has none";

    // The press clock's time, even when a move reported a later one.
    recognizer.processInputEvent(input(Kind::Pressed, 100, 10, 0));
    recognizer.processInputEvent(input(Kind::Moved, 140, 20, 900));
    time.advance(300);
    recognizer.processInputEvent(input(Kind::Canceled, 0, 0, 0));
    ASSERT_EQ(seen.last(), "canceled");
    // The move's 900 does not hold the result up: the cancel is reported at 300, earlier than the
    // move before it.
    EXPECT_EQ(events.last().time, 300);
}

TEST_F(GestureRecognizer, SingleTouchModeAndSecondContacts)
{
    recognizer.processInputEvent(input(Kind::Pressed, 100, 10, 0, 1));
    EXPECT_FALSE(recognizer.setSingleTouchMode(false)) << "refused during a gesture";
    EXPECT_TRUE(recognizer.setSingleTouchMode(true)) << "no change is accepted";
    // The same contact pressing again neither restarts the gesture nor moves its start, which is
    // why the release at 100 below is still a tap.
    recognizer.processInputEvent(input(Kind::Pressed, 300, 10, 0, 1));
    recognizer.processInputEvent(input(Kind::Moved, 300, 10, 20, 2));
    recognizer.processInputEvent(input(Kind::Released, 300, 10, 30, 2));
    EXPECT_EQ(seen, QStringList{"pressed"}) << "second press and other contacts are ignored";
    recognizer.processInputEvent(input(Kind::Released, 100, 10, 40, 1));
    EXPECT_EQ(seen, (QStringList{"pressed", "tap", "released"}));

    seen.clear();
    EXPECT_TRUE(recognizer.setSingleTouchMode(false));
    recognizer.processInputEvent(input(Kind::Pressed, 100, 10, 0, 1));
    // With the mode off, a press by another contact cancels the running gesture first and then
    // starts its own from its own position.
    recognizer.processInputEvent(input(Kind::Pressed, 300, 10, 0, 2));
    EXPECT_EQ(seen, (QStringList{"pressed", "canceled", "pressed"}));
    EXPECT_EQ(events.last().start, QPointF(300, 10));
}

TEST_F(GestureRecognizer, RecordsCrossQueuedConnections)
{
    QList<Gesture> received;
    QObject receiver;
    QObject::connect(&recognizer, &Recognizer::gestureEventReady, &receiver,
                     [&](const Gesture &event) { received << event; }, Qt::QueuedConnection);
    // A queued call finds the method by name and copies its argument, so the method must be
    // invokable and the input type known to the meta-object system. The queued signal above asks
    // the same of the gesture type.
    ASSERT_TRUE(QMetaObject::invokeMethod(&recognizer, "processInputEvent", Qt::QueuedConnection,
                                          Q_ARG(TouchGestureRecognizer::InputEvent, input(Kind::Pressed, 5, 6, 0))));
    // The first round runs the queued press, which in turn posts the signal; the second delivers
    // that signal if the first has not done so.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].type, Gesture::GestureType::Pressed);
    EXPECT_EQ(received[0].current, QPointF(5, 6));
}
