// The progress monitor's thread: passes on wake-ups, one start, and release in every state.
#include "pluginservertestsupport.h"
#include "pluginmanager/monitorpluginprogresstool.h"

#include <QSignalSpy>

// Each test ends with no monitor alive: the singleton is released before the base fixture's own
// teardown, so its thread has ended by then and the next test gets a fresh instance whose pass
// count starts from zero.
class MonitorTest : public PluginServerTest
{
protected:
    void TearDown() override
    {
        MonitorPluginProgressTool::release();
        PluginServerTest::TearDown();
    }
};

TEST_F(MonitorTest, PassesOnceAtStartThenOncePerWakeUpAndStartsOnlyOnce)
{
    recordRunningPlugin(installPlugin("com.ex.mon.doVideva", manifestWithActions({"com.ex.mon.a"})));
    MonitorPluginProgressTool *monitor = MonitorPluginProgressTool::instance();
    EXPECT_EQ(MonitorPluginProgressTool::instance(), monitor);
    EXPECT_TRUE(monitor->isStopped());
    QSignalSpy restarts(monitor, &MonitorPluginProgressTool::sigPluginProgressNeedToRestart);
    monitor->startThread();
    monitor->startThread(); // no second thread, no second timer
    ASSERT_TRUE(waitUntil([&] { return monitor->passCount() == 1; }));
    // Sent only once the starting pass has been counted, so that the second pass can be told from
    // the first.
    monitor->onWakeupThread();
    ASSERT_TRUE(waitUntil([&] { return monitor->passCount() == 2; }));
    EXPECT_TRUE(monitor->isRunning());
    EXPECT_EQ(restarts.count(), 0);
}

TEST_F(MonitorTest, TimerWakesTheWorker)
{
    MonitorPluginProgressTool *monitor = MonitorPluginProgressTool::instance();
    monitor->setWakeupInterval(5);
    monitor->startThread();
    // Nothing here calls onWakeupThread, so the passes after the first come from the timer. The
    // count keeps rising between polls, and an exact 3 could be missed.
    ASSERT_TRUE(waitUntil([&] { return monitor->passCount() >= 3; }));
}

TEST_F(MonitorTest, ReleaseWhileAsleepEndsTheThreadAtOnce)
{
    MonitorPluginProgressTool *monitor = MonitorPluginProgressTool::instance();
    monitor->startThread();
    ASSERT_TRUE(waitUntil([&] { return monitor->passCount() == 1; }));
    // A QPointer turns null when its object is destroyed, so it shows that release deletes the
    // monitor; the raw pointer dangles afterwards.
    QPointer<MonitorPluginProgressTool> guarded(monitor);
    MonitorPluginProgressTool::release();
    EXPECT_TRUE(guarded.isNull());
    EXPECT_NE(MonitorPluginProgressTool::instance(), nullptr); // a new one when asked again
    MonitorPluginProgressTool::release();                     // never started: returns at once
}

TEST_F(MonitorTest, PassAfterTheManagerIsReleasedTouchesNothing)
{
    KXPluginServer::release();
    KXPluginManager::release();
    MonitorPluginProgressTool *monitor = MonitorPluginProgressTool::instance();
    monitor->startThread();
    // Without this wait the null check below could run before the worker's pass and prove nothing.
    ASSERT_TRUE(waitUntil([&] { return monitor->passCount() == 1; }));
    EXPECT_EQ(KXPluginManager::existingInstance(), nullptr); // the worker made no new manager
}
