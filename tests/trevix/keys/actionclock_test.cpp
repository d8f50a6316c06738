/*
 * Checks the clock that runs delayed action steps, first in manual mode, where the test moves time
 * with advance, then on Qt's event loop. The mode is shared by the whole process, so the manual
 * test switches it off at its end and the second test asserts that before it starts.
 */
#include "actions/actionclock.h"

#include "scenetestsupport.h"

#include <QObject>

#include <gtest/gtest.h>
#include <memory>

TEST(ActionClockManual, StepsAndRepeatsRunInTimeOrder)
{
    ActionClock::setManual(true);
    QObject context;
    QStringList order;
    ActionClock::Repeater repeater(&context, [&] { order << QStringLiteral("repeat %1").arg(ActionClock::now()); });
    ActionClock::after(&context, 30, [&] { order << QStringLiteral("step %1").arg(ActionClock::now()); });
    ActionClock::after(&context, 10, [&] { order << QStringLiteral("step %1").arg(ActionClock::now()); });
    repeater.start(20);
    EXPECT_EQ(ActionClock::pendingDelays(), (QList<int>{10, 30}));
    // 25 ms reach the step due at 10 and the repeat due at 20, not the step due at 30. Each
    // callback reads its own due time from now().
    ActionClock::advance(25);
    EXPECT_EQ(order, (QStringList{"step 10", "repeat 20"}));
    EXPECT_FALSE(repeater.isActive());
    ActionClock::advance(10);
    EXPECT_EQ(order.last(), QStringLiteral("step 30"));
    EXPECT_EQ(ActionClock::now(), 35);

    // A step whose context is gone is dropped.
    auto gone = std::make_unique<QObject>();
    ActionClock::after(gone.get(), 5, [&] { order << QStringLiteral("late"); });
    gone.reset();
    ActionClock::advance(10);
    EXPECT_NE(order.last(), QStringLiteral("late"));
    ActionClock::setManual(false);
}

TEST(ActionClockReal, RunsOnQtTimers)
{
    ASSERT_FALSE(ActionClock::isManual());
    QObject context;
    int steps = 0;
    int repeats = 0;
    // One start gives one run, so the callback starts the repeater again after runs 1 and 2.
    ActionClock::Repeater repeater(&context, [&] {
        if (++repeats < 3)
            repeater.start(0);
    });
    ActionClock::after(&context, 0, [&] { ++steps; });
    repeater.start(0);
    EXPECT_TRUE(repeater.isActive());
    EXPECT_TRUE(SceneTest::processEventsUntil([&] { return steps == 1 && repeats == 3; }));
    EXPECT_FALSE(repeater.isActive());
}
