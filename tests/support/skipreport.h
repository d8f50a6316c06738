#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace TestOutcome {

// The skipped cases of a program, one line each: "<program> <Suite.Case>: <reason>".
inline std::string skippedCases(const char *program)
{
    std::string lines;
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite &suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo &info = *suite.GetTestInfo(t);
            const ::testing::TestResult &result = *info.result();
            if (!info.should_run() || !result.Skipped())
                continue;
            std::string reason;
            for (int p = 0; p < result.total_part_count(); ++p) {
                if (result.GetTestPartResult(p).skipped())
                    reason = result.GetTestPartResult(p).message();
            }
            for (char &c : reason) {
                if (c == '\n')
                    c = ' ';
            }
            lines += std::string(program) + ' ' + suite.name() + '.' + info.name() + ": "
                + (reason.empty() ? std::string("(no reason given)") : reason) + '\n';
        }
    }
    return lines;
}

// A program that ran passes or fails on its cases; skipped cases do not change that. They
// are printed at its end, and appended to <TREVIX_TEST_SKIP_LIST>/<program>.txt when that
// folder is named, so that scripts/test.sh lists every skipped case of a run by name and
// reason after ctest's summary.
inline int reportSkips(int result, const char *argv0)
{
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    if (unit.skipped_test_count() > 0) {
        std::string program = argv0 ? argv0 : "test";
        program = program.substr(program.find_last_of('/') + 1);
        const std::string lines = skippedCases(program.c_str());
        std::printf("Skipped %d of %d tests:\n%s", unit.skipped_test_count(), unit.test_to_run_count(), lines.c_str());
        if (const char *folder = std::getenv("TREVIX_TEST_SKIP_LIST"); folder && *folder) {
            if (std::FILE *list = std::fopen((std::string(folder) + '/' + program + ".txt").c_str(), "a")) {
                std::fputs(lines.c_str(), list);
                std::fclose(list);
            }
        }
    }
    std::fflush(stdout);
    return result;
}

} // namespace TestOutcome
