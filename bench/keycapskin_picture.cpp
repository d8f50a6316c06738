// One key-cap skin picture as the skin transfer prepares it: read from disk, turned by 90
// degrees and encoded as JPEG. Each picture is followed by a 400 ms pause on the device, so
// the preparation should stay far below it (goal: under 40 ms).
#include "keycapskins/varnokskintransfer.h"
#include "support/benchmain.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_SkinPictureTurnedAndEncoded(benchmark::State &state)
{
    const int side = int(state.range(0));
    QTemporaryDir folder;
    QImage picture(side, side, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, side, side);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(picture.rect(), gradient);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Esc"));
    painter.end();
    const QString path = folder.filePath(QStringLiteral("key.jpg"));
    picture.save(path, "JPG");
    for (auto _ : state) {
        const QByteArray jpeg = VarnokSkinTransfer::encodePicture(path);
        benchmark::DoNotOptimize(jpeg.size());
    }
}
BENCHMARK(BM_SkinPictureTurnedAndEncoded)->Arg(128)->Arg(480)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    BenchSupport::useOffscreenPlatformUnlessChosen();
    const BenchSupport::PrivateHome home;
    QGuiApplication application(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
