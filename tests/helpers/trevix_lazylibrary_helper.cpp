// Calls a function of a library linked through stubs whose soname no file has: the first call
// must end the program with the message, which the failure report also receives. With
// "check", lists what the check finds instead, and calls nothing. With "exit", a failure exit
// ends the program (code 3) in place of the abort.
#include "../platform/lazylibrary/library/lazytestlibrary.h"
#include "lazylibrary/lazylibrary.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "check") == 0) {
        for (const LazyLibrary::Checked &library : LazyLibrary::check())
            std::printf("%s %s: %s\n", library.library.soname.c_str(), library.library.package.c_str(),
                        library.reason.empty() ? library.file.c_str() : library.reason.c_str());
        return 0;
    }
    LazyLibrary::setFailureReport([](const char *message) {
        std::printf("report: %s\n", message);
        std::fflush(stdout);
    });
    if (argc == 2 && std::strcmp(argv[1], "exit") == 0) {
        LazyLibrary::setFailureExit([](const char *message) {
            std::printf("exit after: %s\n", message);
            std::fflush(stdout);
            std::_Exit(3);
        });
    }
    const long sum = lazytest_weighted_sum(1, 2, 3, 4, 5, 6, 7, 8);
    std::printf("returned %ld\n", sum);
    return 0;
}
