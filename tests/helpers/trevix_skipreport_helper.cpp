// A test program with one case that passes and one that skips, run by
// tests/support/skipreport/runs.cmake to show what the test mains report of skips.
#include <gtest/gtest.h>

TEST(SkipReport, Passes)
{
    EXPECT_EQ(1 + 1, 2);
}

TEST(SkipReport, Skips)
{
    GTEST_SKIP() << "needs what this machine lacks";
}
