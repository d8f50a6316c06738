// The boot-logo conversion the settings window runs on the GUI thread while its upload dialog
// waits: a 1024 x 600 picture file (the Tazmer's size) to the JPEG it takes, turned by 180
// degrees at quality 100 (goal: under 30 ms), and a 480 x 854 picture through the Lorva pads'
// quality ladder.
#include "devicemodels/bootlogoencoding.h"
#include "devicemodels/bootlogomodels.h"
#include "support/benchmain.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A photo-like picture: soft gradients and shapes, so the JPEG is of a realistic size.
QString pictureFile(const QTemporaryDir &dir, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(20, 40, 90));
    gradient.setColorAt(1, QColor(220, 150, 60));
    painter.fillRect(image.rect(), gradient);
    QRandomGenerator random(7);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromRgb(random.generate() | 0xff000000));
        painter.drawEllipse(QPoint(random.bounded(width), random.bounded(height)), 50, 35);
    }
    painter.end();
    const QString path = dir.filePath(QStringLiteral("logo-%1x%2.png").arg(width).arg(height));
    image.save(path, "PNG");
    return path;
}

void BM_TazmerStillFromPngFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = pictureFile(dir, 1024, 600);
    const BootLogoConversion conversion = BootLogoModels::uploadConversion(QStringLiteral("Tazmer")).value();
    const BootLogoEncoder encoder = BootLogoEncoder::standard();
    for (auto _ : state) {
        const QByteArray payload = BootLogoEncoding::convertStill(conversion, path, encoder);
        if (payload.isEmpty())
            state.SkipWithError("no payload");
        benchmark::DoNotOptimize(payload);
    }
}

void BM_LorvaStillThroughTheLadder(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = pictureFile(dir, 480, 854);
    const BootLogoConversion conversion = BootLogoModels::uploadConversion(QStringLiteral("Orvo-Lorva")).value();
    const BootLogoEncoder encoder = BootLogoEncoder::standard();
    for (auto _ : state)
        benchmark::DoNotOptimize(BootLogoEncoding::convertStill(conversion, path, encoder));
}

} // namespace

BENCHMARK(BM_TazmerStillFromPngFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LorvaStillThroughTheLadder)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    BenchSupport::useOffscreenPlatformUnlessChosen();
    QGuiApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
