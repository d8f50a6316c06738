// Report lines: the padded place prefix, the returned count and the missing hook.
#include "logcapture.h"

#include <log/aicupglog.h>

#include <gtest/gtest.h>

using namespace burnlet;

// Registers a hook through LogCapture, sends lines through aicupg_log_msg and compares what
// arrives with the returned count. The captured lines start with the numeric level and a bar,
// which the capture adds for these checks.
TEST(AicupgLogTest, PlacePrefixIsPaddedToFortyColumns)
{
    LogCapture log;
    // The return value counts the message without its prefix: 23 characters and the line break
    // give 24. "Burnlet()12:" takes 12 columns, so 28 spaces follow to reach 40.
    EXPECT_EQ(aicupg_log_msg(LOG_ERR, "Burnlet", 12, "Open upg device failed.%s", "\n"), 24);
    // A null place with LOG_PLAIN gives a line without any prefix.
    EXPECT_EQ(aicupg_log_msg(LOG_PLAIN, nullptr, 0, "Progress: %%%.2f", 12.5), 16);
    // A prefix already wider than 40 columns is neither cut nor padded, but one space still
    // separates it from the text.
    const std::string longPlace(45, 'p');
    aicupg_log_msg(LOG_DEBUG, longPlace.c_str(), 7, "x");
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "3|Burnlet()12:" + std::string(28, ' ') + "Open upg device failed.\n");
    EXPECT_EQ(lines[1], "-1|Progress: %12.50");
    EXPECT_EQ(lines[2], "7|" + longPlace + "()7: x");
}

// Without a hook the call returns 0 and not 4, the length of "text".
TEST(AicupgLogTest, WithoutAHookNothingIsFormatted)
{
    aicupg_log_hook_register(nullptr);
    EXPECT_EQ(aicupg_log_msg(LOG_ERR, "place", 1, "%s", "text"), 0);
}

// The result is the full length of the text, as with snprintf, so it can exceed what was
// delivered. The delivered line has 1023 characters, the last byte being the terminator: 40 for
// the prefix and 983 of the 2000 letters.
TEST(AicupgLogTest, ALineIsCutAt1024Bytes)
{
    LogCapture log;
    const std::string text(2000, 'a');
    EXPECT_EQ(aicupg_log_msg(LOG_INFO, "p", 1, "%s", text.c_str()), 2000);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].size(), std::string("6|").size() + 1023);
}
