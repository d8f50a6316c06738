// Loads a module whose constructor makes a first call through a stub, while another thread
// makes a first call of the same library: the loader's lock and the stubs' loading meet, and
// both calls must return.
#include "../platform/lazylibrary/library/lazytestlibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

std::atomic<bool> g_inConstructor{false};
std::atomic<long> g_constructorResult{0};

} // namespace

// The module's constructor calls this while the dynamic loader holds its lock.
extern "C" __attribute__((visibility("default"))) long trevix_lazy_first_call_in_constructor()
{
    g_inConstructor = true;
    // Meanwhile the other thread's first call is under way and waits for the loader.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    g_constructorResult = lazytest_weighted_sum(1, 1, 1, 1, 1, 1, 1, 1);
    return g_constructorResult;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <module>\n", argv[0]);
        return 2;
    }
    size_t copied = 0;
    std::thread other([&copied] {
        while (!g_inConstructor.load())
            std::this_thread::yield();
        char out[8];
        copied = lazytest_copy_reversed("abc", out, sizeof out);
    });
    void *module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "%s\n", dlerror());
        g_inConstructor = true;
        other.join();
        return 3;
    }
    other.join();
    std::printf("constructor %ld, other thread %zu\n", g_constructorResult.load(), copied);
    return 0;
}
