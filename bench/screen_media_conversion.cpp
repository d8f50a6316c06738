// Conversions the boot-logo and screensaver uploads run on the GUI thread: a full-screen
// picture to raw device pixels (854 x 480 turned a quarter, as BGR888; 320 x 240 as RGB565),
// fifty GIF frames to one device binary, and decoding a GIF of those frames.
#include "kxlibrary/dataformatconversion.h"
#include "kxlibrary/kxgiftool.h"
#include "support/benchmain.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The fixed seed makes the ellipses repeat: in one build, two calls with the same size give
// identical pixels, so runs can be compared. Callers draw their pictures before the timed loop.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(5);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(20, 40, 80));
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromRgb(random.generate() | 0xff000000));
        // Only the centre is bound to the picture; with radii of 40 and 30 an ellipse near an edge
        // is clipped there.
        painter.drawEllipse(QPoint(random.bounded(width), random.bounded(height)), 40, 30);
    }
    return image;
}

void BM_ImageToBinBgr888QuarterTurn(benchmark::State &state)
{
    // 854 x 480 pixels at three bytes each are 1,229,760 bytes of BGR888 pixels per pass.
    const QImage image = picture(854, 480);
    for (auto _ : state)
        benchmark::DoNotOptimize(DataFormatConversion::imageToBin(image, QImage::Format_BGR888, true, 270, false, false));
}

void BM_ImageToBinRgb565(benchmark::State &state)
{
    const QImage image = picture(320, 240);
    for (auto _ : state)
        benchmark::DoNotOptimize(DataFormatConversion::imageToBin(image, QImage::Format_RGB16, true, 90, false, false));
}

void BM_GifToBinFiftyFrames(benchmark::State &state)
{
    // These frames are upright, 480 x 854, so the call turns them by 180 degrees rather than a
    // quarter. All fifty show the same picture, and as RGB32 they take about 82 MB.
    QList<QImage> frames;
    for (int i = 0; i < 50; ++i)
        frames << picture(480, 854);
    for (auto _ : state) {
        // Set again in every pass, so whatever the call does to the variable cannot carry over to
        // the next one.
        int count = 50;
        benchmark::DoNotOptimize(DataFormatConversion::gifToBin(frames, count, QImage::Format_BGR888, false, true, 180, false, false));
    }
}

void BM_DecodeGif(benchmark::State &state)
{
    // Has to outlive the loop, because its destructor deletes the folder with the GIF in it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.gif"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                            QStringLiteral("-i"), QStringLiteral("testsrc=size=320x240:rate=25"),
                                            QStringLiteral("-frames:v"), QStringLiteral("50"), QStringLiteral("-y"), path});
    // waitForFinished is also false when the program could not be started, so a machine without
    // ffmpeg skips this benchmark and still runs the others.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0) {
        state.SkipWithError("ffmpeg could not make the GIF");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(KXGIFTool::decodeGifInRealTime(path, false));
}

} // namespace

BENCHMARK(BM_ImageToBinBgr888QuarterTurn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageToBinRgb565)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifToBinFiftyFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeGif)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Qt reads the platform variable while the application object is constructed, so this has to
    // come first.
    BenchSupport::useOffscreenPlatformUnlessChosen();
    QGuiApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
