// One block of system audio to its band levels: the work the capture engine does for every
// block it cuts from the loudspeaker's monitor (goal: under 20 us for 512 samples, 64 bands).
#include <benchmark/benchmark.h>

#include <QVector>
#include <cmath>

#include "pluginserver/audio/audiocaptureengine.h"
#include "support/benchmain.h"

static void BM_SpectrumOfOneBlock(benchmark::State &state)
{
    AudioCaptureEngine engine;
    QVector<float> block(512);
    for (int i = 0; i < block.size(); ++i)
        block[i] = float(0.3 * std::sin(2 * M_PI * 1000 * i / 44100.0) + 0.1 * std::sin(2 * M_PI * 7000 * i / 44100.0));
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.computeSpectrumFromAudioData(block.constData(), block.size()));
}
BENCHMARK(BM_SpectrumOfOneBlock)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) { return BenchSupport::runRegisteredBenchmarks(argc, argv); }
