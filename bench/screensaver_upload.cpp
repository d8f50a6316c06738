// The conversion the four-position screensaver window runs on the GUI thread before a GIF
// goes to an Obrech-family keyboard: fifty 320 x 480 pictures to an MJPEG MOV turned by 180
// degrees (the goal is under one second), and the window's own MOV writer on fifty pictures.
#include "screenmedia/engine/mediaconversion.h"
#include "screenmedia/kxobrechscreensaverupdatewindow.h"
#include "support/benchmain.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir &workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString fiftyFrameGif()
{
    const QString path = workDir().filePath(QStringLiteral("fifty.gif"));
    if (QFile::exists(path))
        return path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=320x480:rate=25",
                                             "-frames:v", "50", path});
    if (!ffmpeg.waitForFinished(300000) || ffmpeg.exitCode() != 0)
        return QString();
    return path;
}

void BM_ObrechGifToMov50Frames(benchmark::State &state)
{
    const QString gif = fiftyFrameGif();
    if (gif.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the GIF");
        return;
    }
    for (auto _ : state) {
        const QByteArray mov = MediaConversion::gifToMov(gif, 320, 480, 180);
        if (mov.isEmpty()) {
            state.SkipWithError("no video");
            return;
        }
        benchmark::DoNotOptimize(mov.data());
    }
}

void BM_ImagesToMov50Pictures(benchmark::State &state)
{
    QList<QImage> images;
    for (int i = 0; i < 50; ++i) {
        QImage image(320, 480, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 7, 200, 220));
        images.append(image);
    }
    const QString path = workDir().filePath(QStringLiteral("pictures.mov"));
    for (auto _ : state)
        benchmark::DoNotOptimize(KXObrechScreensaverUpdateWindow::imagesToMov(images, path, 25));
}

} // namespace

BENCHMARK(BM_ObrechGifToMov50Frames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImagesToMov50Pictures)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    BenchSupport::useOffscreenPlatformUnlessChosen();
    BenchSupport::PrivateHome home;
    QApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
