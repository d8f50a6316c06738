#pragma once

#include <gtest/gtest.h>

#include <cstdio>

namespace TestOutcome {

// The line ctest's SKIP_REGULAR_EXPRESSION looks for (cmake/TrevixHelpers.cmake): a program
// that skipped tests shows as skipped, with GoogleTest's list of them and their reasons
// above it. Printed only when nothing failed, so a skip never hides a failure.
inline int reportSkips(int result)
{
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    if (result == 0 && unit.skipped_test_count() > 0)
        std::printf("Skipped %d of %d tests, none failed.\n", unit.skipped_test_count(), unit.test_to_run_count());
    std::fflush(stdout);
    return result;
}

} // namespace TestOutcome
