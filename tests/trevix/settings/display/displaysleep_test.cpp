// The display sleep time the settings window reads from the X server's DPMS timeouts.
#include "os/displaysleep.h"
#include "settings/kxsetting.h"

#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) would rename gtest's names.
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

#include <cstdlib>
#include <string>

namespace {

// The server's DPMS state, put back after each test.
class DisplaySleepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display = XOpenDisplay(nullptr);
        if (!display)
            GTEST_SKIP() << "no X server";
        int event = 0, error = 0;
        if (!DPMSQueryExtension(display, &event, &error) || !DPMSCapable(display))
            GTEST_SKIP() << "the X server offers no DPMS";
        // The timeouts and the on/off state belong to the whole X server, so they are read before
        // any test changes them.
        DPMSGetTimeouts(display, &standby, &suspend, &off);
        CARD16 level = 0;
        DPMSInfo(display, &level, &enabled);
    }
    void TearDown() override
    {
        // TearDown also runs after a skip in SetUp, and then there may be no connection to restore
        // or close.
        if (!display)
            return;
        DPMSSetTimeouts(display, standby, suspend, off);
        enabled ? DPMSEnable(display) : DPMSDisable(display);
        XSync(display, False);
        XCloseDisplay(display);
    }
    void set(CARD16 newStandby, CARD16 newSuspend, CARD16 newOff, bool on)
    {
        DPMSSetTimeouts(display, newStandby, newSuspend, newOff);
        on ? DPMSEnable(display) : DPMSDisable(display);
        // Xlib buffers requests. XSync waits until the server has handled them, so a reader on
        // another connection sees the new values.
        XSync(display, False);
    }

    Display *display = nullptr;
    CARD16 standby = 0, suspend = 0, off = 0;
    BOOL enabled = False;
};

} // namespace

TEST_F(DisplaySleepTest, TheShortestTimeoutCountsWhileDpmsIsOn)
{
    set(600, 900, 1200, true);
    // The timeouts are in seconds and the result in milliseconds: the smallest of 600, 900 and
    // 1200 gives 600000. A zero means that stage is disabled, so 0, 0, 300 gives 300000, not 0.
    EXPECT_EQ(DisplaySleep::timeoutMs(), 600000);
    set(0, 0, 300, true);
    EXPECT_EQ(DisplaySleep::timeoutMs(), 300000);
    set(0, 0, 0, true);
    EXPECT_EQ(DisplaySleep::timeoutMs(), DisplaySleep::kNoSleep);
    set(600, 900, 1200, false);
    // With DPMS switched off the timeouts do not count, even though they are still set.
    EXPECT_EQ(DisplaySleep::timeoutMs(), -60000);
    set(120, 0, 0, true);
    EXPECT_EQ(GetACSleepTimeout(), 120000); // the settings window's name for it
}

TEST(DisplaySleepWithoutServer, IsMinusOne)
{
    const char *was = std::getenv("DISPLAY");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards that
    // pointer only tells whether the variable was set, so an unset one is removed again and not
    // left empty.
    const std::string saved = was ? was : "";
    setenv("DISPLAY", ":4711", 1);
    EXPECT_EQ(DisplaySleep::timeoutMs(), -1);
    if (was)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
}
