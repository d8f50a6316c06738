// A call into a library loaded on first use (FFmpeg's libavutil, through its stub) once the
// library is loaded, against the same function called through the address the loader gives
// for it: what the stub's one indirect jump adds to each call.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/mathematics.h>
#include <libavutil/version.h>
}

#include <dlfcn.h>

#include <string>

namespace {

using Gcd = int64_t (*)(int64_t, int64_t);

void BM_LibavutilCallThroughItsStub(benchmark::State &state)
{
    benchmark::DoNotOptimize(av_gcd(12, 18)); // the first call loads the library
    int64_t a = 1 << 20;
    for (auto _ : state) {
        benchmark::DoNotOptimize(av_gcd(a, 48));
        ++a;
    }
}
BENCHMARK(BM_LibavutilCallThroughItsStub);

void BM_LibavutilCallThroughTheLoadersAddress(benchmark::State &state)
{
    benchmark::DoNotOptimize(av_gcd(12, 18));
    const std::string soname = "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR);
    void *library = dlopen(soname.c_str(), RTLD_NOW | RTLD_NOLOAD);
    const auto gcd = library ? reinterpret_cast<Gcd>(dlsym(library, "av_gcd")) : nullptr;
    if (!gcd) {
        state.SkipWithError("libavutil is not loaded");
        return;
    }
    benchmark::DoNotOptimize(gcd);
    int64_t a = 1 << 20;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gcd(a, 48));
        ++a;
    }
}
BENCHMARK(BM_LibavutilCallThroughTheLoadersAddress);

} // namespace

BENCHMARK_MAIN();
