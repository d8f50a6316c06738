// CPU time of the time-of-day colour gradient on one 854 x 480 background frame (night look:
// temperature, hue and brightness).
#include "capture/imagecoloradjuster.h"
#include "support/benchmain.h"

#include <QApplication>

namespace {

void BM_NightGradient854x480(benchmark::State &state)
{
    QImage frame(854, 480, QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            frame.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageColorAdjuster::adjust(frame, 40, -10, 0, -10));
}

} // namespace

BENCHMARK(BM_NightGradient854x480)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    BenchSupport::useOffscreenPlatformUnlessChosen();
    const BenchSupport::PrivateHome home;
    QApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
