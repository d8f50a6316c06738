// The video engine's hot paths: 1080p30 H.264 decoded and drawn onto device canvases by one
// decoding thread (target: 60 frames a second, twice the source's rate, so a 1080p60 source
// still plays in real time), C++ allocations per frame in steady state, the jitter at a
// loop seam, a 10 s 1080p bake to 1024 x 600 at 24 fps (target: twice real time), and a
// 30-frame 320 x 240 GIF into MOV data.
#include "screenmedia/engine/kxvideodecoder.h"
#include "screenmedia/engine/kxvideodecodercore.h"
#include "screenmedia/engine/mediaconversion.h"
#include "support/benchmain.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Raised by the replaced operator new below, on whichever thread allocates, hence atomic. It is
// initialized at compile time, so allocations made by static constructors before main can already
// use it.
std::atomic<int64_t> g_allocations{0};

QTemporaryDir &workDir()
{
    // Made at the first call and kept until the program ends, so that the benchmarks can share
    // clips.
    static QTemporaryDir dir;
    return dir;
}

// A clip made once per run by the ffmpeg program; empty when it fails.
QString clip(const QString &name, const QStringList &arguments)
{
    const QString path = workDir().filePath(name);
    // The name alone decides whether a clip is made again: two different argument lists need two
    // different names, or the second caller gets the first one's clip.
    if (QFile::exists(path))
        return path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + arguments + QStringList{path});
    if (!ffmpeg.waitForFinished(300000) || ffmpeg.exitCode() != 0)
        return QString();
    return path;
}

// Ten seconds at 30 frames a second, so 300 frames. Three benchmarks share this clip, and only the
// first of them to run pays for encoding it, outside its timed loop.
QString source1080p10s()
{
    return clip("src1080.mp4", {"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30", "-t", "10", "-c:v", "libx264",
                                "-preset", "veryfast", "-pix_fmt", "yuv420p"});
}

// One pass decodes one frame onto a canvas whose width and height come from the Args of the
// registration. The target of 60 frames a second leaves about 16.7 ms a pass.
void BM_DecodeOntoCanvas(benchmark::State &state)
{
    const QString path = source1080p10s();
    if (path.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    KxVideoDecoderCore core;
    if (!core.open(path.toStdString(), KxVideoOutputFormat::Rgb24, "")
        || !core.setViewfinder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0, 0, 0)) {
        state.SkipWithError("open failed");
        return;
    }
    // Steady state: the first frames build the scaler and fill the pool.
    for (int i = 0; i < 5; ++i) {
        KxFramePtr frame;
        core.decodeNext(frame);
    }
    int64_t frames = 0;
    // Both baselines are read after the warm-up frames, so what the first frames allocate is not
    // charged to the steady state.
    const int64_t allocationsBefore = g_allocations.load();
    const size_t slotsBefore = core.pool()->liveSlots();
    for (auto _ : state) {
        // Declared inside the loop so that the benchmark lets go of each frame before it asks for
        // the next.
        KxFramePtr frame;
        KxDecodeStatus status = core.decodeNext(frame);
        // Five of the 300 frames went to the warm-up, so the clip first ends on pass 296. The seek
        // back is not timed, but decoding the frame after it is. PauseTiming stops only the clock:
        // allocations made while seeking still count.
        if (status == KxDecodeStatus::EndOfStream) {
            state.PauseTiming();
            core.seekMs(0);
            state.ResumeTiming();
            status = core.decodeNext(frame);
        }
        // Also catches a second end of stream straight after the seek. The loop must be left after
        // SkipWithError, hence the return.
        if (status != KxDecodeStatus::Frame) {
            state.SkipWithError(core.lastError().c_str());
            return;
        }
        benchmark::DoNotOptimize(frame->data());
        ++frames;
    }
    state.SetItemsProcessed(frames);
    // kIsRate divides the count by the measured time: 180 frames in 3 s are reported as 60.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    // 600 allocations over 300 frames would give 2.0. The lower bound of 1 keeps the division
    // defined when no frame was counted.
    state.counters["cxx_allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - allocationsBefore) / std::max<int64_t>(frames, 1);
    state.counters["pool_slots_added"] = static_cast<double>(core.pool()->liveSlots() - slotsBefore);
}

// The same through the player's two threads, pacing off.
void BM_PlayerUnpacedOntoCanvas(benchmark::State &state)
{
    const QString path = source1080p10s();
    if (path.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    for (auto _ : state) {
        KxVideoDecoder decoder;
        decoder.open(path.toStdString(), KxVideoOutputFormat::Rgb24);
        decoder.setViewfinder(1024, 600, 0, 0, 0);
        decoder.setPacingEnabled(false);
        // Counted in the frame handler, which the player calls from its own thread, and read here,
        // hence atomic.
        std::atomic<int64_t> frames{0};
        std::promise<void> ended;
        decoder.setFrameHandler([&](KxFramePtr frame) {
            benchmark::DoNotOptimize(frame->data());
            ++frames;
        });
        // The handler looks at neither argument, so the first event of whatever kind ends the wait
        // below.
        decoder.setEventHandler([&](KxVideoEvent, const std::string &) { ended.set_value(); });
        // Opening the file and setting the canvas are left out of the time; starting the player is
        // part of it.
        const auto start = std::chrono::steady_clock::now();
        decoder.start();
        ended.get_future().wait();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Comes after the clock is read, so stopping is not timed, and before the scope ends:
        // frames and ended are destroyed before decoder, whose handlers refer to them.
        decoder.stop();
        state.SetIterationTime(seconds);
        state.counters["fps"] = static_cast<double>(frames.load()) / seconds;
    }
}

// Real-time playback of a looping one-second range: how far each delivery lands from one
// frame period after the previous one, at the seams and elsewhere.
void BM_LoopSeamJitter(benchmark::State &state)
{
    // With -g 25 key frames are at most 25 frames, one second, apart.
    const QString path = clip("loop25.mp4", {"-f", "lavfi", "-i", "testsrc=size=854x480:rate=25", "-t", "3", "-c:v",
                                             "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "25"});
    if (path.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    for (auto _ : state) {
        KxVideoDecoder decoder;
        decoder.open(path.toStdString(), KxVideoOutputFormat::Rgb24);
        decoder.setViewfinder(800, 450, 0, 0, 0);
        // One round of the range is about 25 frames, so the 101 deliveries awaited below take
        // about four rounds, or four seconds.
        decoder.setPlaybackRange(1000, 2000, KxPlaybackEndMode::Loop);
        std::vector<std::pair<std::chrono::steady_clock::time_point, int64_t>> deliveries;
        std::mutex lock;
        std::promise<void> done;
        decoder.setFrameHandler([&](KxFramePtr frame) {
            std::lock_guard<std::mutex> guard(lock);
            deliveries.emplace_back(std::chrono::steady_clock::now(), frame->ptsMs());
            // Equality rather than "at least": a promise can be fulfilled only once, and frames
            // may go on arriving until stop() has run. 101 deliveries give 100 intervals.
            if (deliveries.size() == 101)
                done.set_value();
        });
        decoder.start();
        done.get_future().wait();
        decoder.stop();
        double seamMax = 0, otherMax = 0;
        for (size_t i = 1; i < deliveries.size(); ++i) {
            const double interval =
                std::chrono::duration<double, std::milli>(deliveries[i].first - deliveries[i - 1].first).count();
            // One frame at 25 frames a second lasts 40 ms. An interval of 46 ms counts as 6 ms of
            // jitter, one of 35 ms as 5 ms.
            const double jitter = std::abs(interval - 40.0);
            // A time stamp lower than the one before, such as 1000 after 1960, means that playback
            // jumped back to the start of the range.
            if (deliveries[i].second < deliveries[i - 1].second)
                seamMax = std::max(seamMax, jitter);
            else
                otherMax = std::max(otherMax, jitter);
        }
        state.counters["seam_jitter_ms"] = seamMax;
        state.counters["other_jitter_ms"] = otherMax;
    }
}

void BM_Bake1080pTo1024x600(benchmark::State &state)
{
    const QString path = source1080p10s();
    if (path.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the clip");
        return;
    }
    KxBakeParams params;
    params.outputWidth = 1024;
    params.outputHeight = 600;
    params.sourceWidth = 1920;
    params.sourceHeight = 1080;
    params.fps = 24;
    params.encryptionKey = "00112233445566778899aabbccddeeff";
    params.encryptionKid = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
    const std::string out = workDir().filePath("bake.mp4").toStdString();
    for (auto _ : state) {
        // Stays false: the bake is meant to run to its end.
        std::atomic<bool> cancel{false};
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        if (KxVideoDecoder::bake(path.toStdString(), out, params, {}, cancel, &error) != 0) {
            state.SkipWithError(error.c_str());
            return;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        // The clip lasts 10 s, so a bake of 5 s gives 2.0, which is the target.
        state.counters["x_real_time"] = 10.0 / seconds;
    }
}

void BM_GifToMov30Frames(benchmark::State &state)
{
    const QString gif = clip("thirty.gif", {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=10", "-frames:v", "30"});
    if (gif.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the GIF");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(MediaConversion::gifToMov(gif, 320, 240, 0));
}

} // namespace

// Counts the program's C++ allocations, to show that steady decoding makes none per frame.
void *operator new(std::size_t size)
{
    // Relaxed order is enough, as no other data depends on the counter. Array new is counted too,
    // since its default form calls this one; direct malloc calls, as C libraries make them, are
    // not.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Replaced together with operator new: that memory comes from malloc and has to go back through
// free. The sized form below does the same for deletes where the compiler passes the size.
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

// At least three seconds per canvas size, so that the averages rest on many frames.
BENCHMARK(BM_DecodeOntoCanvas)->Args({1024, 600})->Args({854, 480})->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_PlayerUnpacedOntoCanvas)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
// The time reported for this one is mostly the length of the playback; the two jitter counters
// carry the result.
BENCHMARK(BM_LoopSeamJitter)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bake1080pTo1024x600)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifToMov30Frames)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    BenchSupport::useOffscreenPlatformUnlessChosen();
    // Set up before the application object and, being declared earlier, removed after it.
    BenchSupport::PrivateHome home;
    QGuiApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
