// Calls a function of a library linked through stubs whose soname no file has: the first call
// must end the program with the message, which the failure report also receives.
#include "../platform/lazylibrary/library/lazytestlibrary.h"
#include "lazylibrary/lazylibrary.h"

#include <cstdio>

int main()
{
    LazyLibrary::setFailureReport([](const char *message) {
        std::printf("report: %s\n", message);
        std::fflush(stdout);
    });
    const long sum = lazytest_weighted_sum(1, 2, 3, 4, 5, 6, 7, 8);
    std::printf("returned %ld\n", sum);
    return 0;
}
