// Opening the video background library decodes the first frame of every clip on the GUI
// thread, with no cache: 30 clips of 1920 x 1080 (target under 40 ms a clip). An icon pack's
// grid decodes its pictures in the background at 60 x 60: a pack of 500 pictures, from
// construction until every icon is set.
#include "appearance/kxbackgroundlibrary.h"
#include "appearance/iconloaderthread.h"
#include "appearance/kxiconlistwidget.h"
#include "common/utilities.h"
#include "support/benchmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

// Encodes one clip and copies it for the others, so ffmpeg runs once however many clips are
// wanted. False means that the first clip could not be made.
bool makeClips(const QString &folder, int count)
{
    QDir().mkpath(folder);
    const QString first = folder + QStringLiteral("/clip00.mp4");
    QProcess ffmpeg;
    // Two seconds at 30 frames a second, 60 frames in all. "-y" lets a repeated call overwrite the
    // clip without a question on the terminal.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=1920x1080:rate=30", "-t",
                  "2", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", first});
    // The wait comes first because the exit code means something only once the process has ended.
    // A program that doesn't start and one that takes over two minutes both count as failure.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        return false;
    // Starts at 1 since clip 00 is the source. Numbers are padded to two digits, so 7 gives
    // "clip07.mp4". QFile::copy doesn't replace an existing file, so copies from an earlier call
    // stay.
    for (int i = 1; i < count; ++i)
        QFile::copy(first, folder + QStringLiteral("/clip%1.mp4").arg(i, 2, 10, QLatin1Char('0')));
    return true;
}

void BM_VideoLibraryOpen30FullHdClips(benchmark::State &state)
{
    // This location is derived from the organisation and application names, which main() must
    // therefore set before the benchmark runs.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/videoBackground";
    if (!makeClips(folder, 30)) {
        state.SkipWithError("ffmpeg could not make the clips");
        return;
    }
    for (auto _ : state) {
        KXBackgroundLibrary library(nullptr, 0);
        if (library.thumbnails().size() != 30)
            state.SkipWithError("not every clip got a thumbnail");
    }
    // The rate is 30 times the iterations over the measured time, then inverted. Three iterations
    // in 3.6 s give 90 / 3.6 = 25 clips a second, reported as 0.04 s a clip.
    state.counters["seconds_per_clip"] =
        benchmark::Counter(30, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

QString makePack(const QString &root, int count)
{
    const QString pack = root + "/bench.diRuduPack";
    QDir().mkpath(pack + "/icons");
    QJsonArray list;
    // A fixed seed gives the same colours, and so the same pictures, on every run.
    QRandomGenerator random(7);
    for (int i = 0; i < count; ++i) {
        QImage image(256, 256, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setBrush(QColor::fromRgb(random.generate() | 0xff000000));
        // Leaves 16 pixels free on each side (16 + 224 + 16 = 256), so the pictures keep
        // transparent corners and need the alpha channel.
        painter.drawEllipse(16, 16, 224, 224);
        // Drawing must be finished before the image is saved.
        painter.end();
        const QString name = QStringLiteral("%1.png").arg(i);
        image.save(pack + "/icons/" + name);
        list.append(QJsonObject{{"path", name}, {"name", name}, {"tags", QJsonArray{"bench"}}});
    }
    QFile file(pack + "/icons.json");
    file.open(QIODevice::WriteOnly);
    file.write(QJsonDocument(list).toJson());
    QFile manifest(pack + "/manifest.json");
    manifest.open(QIODevice::WriteOnly);
    manifest.write(R"({"Name": "Bench", "Version": "1"})");
    return pack;
}

void BM_IconPack500At60(benchmark::State &state)
{
    const QString root = Utilities::getTrevixIconsPath();
    makePack(root, 500);
    for (auto _ : state) {
        KXIconListWidget grid;
        grid.initIconListWidget("bench.diRuduPack", root);
        grid.show();
        int pending = grid.count();
        // Ends when the loader is gone and no item has a null icon. The events must be processed
        // here, because this loop holds the GUI thread on which the icons are set. The recount
        // after each round is part of the measured time.
        while (grid.currentLoader() || pending > 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            pending = 0;
            for (QListWidgetItem *item : grid.getItemsList())
                pending += item->icon().isNull() ? 1 : 0;
        }
    }
    // 500 icons for each iteration over the measured time: three iterations in 1.5 s give 1000 a
    // second.
    state.counters["icons_per_s"] =
        benchmark::Counter(500, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(BM_VideoLibraryOpen30FullHdClips)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_IconPack500At60)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // The order matters: the platform must be chosen before QApplication is constructed, as its
    // constructor loads the platform plug-in.
    BenchSupport::PrivateHome home;
    BenchSupport::useOffscreenPlatformUnlessChosen();
    QApplication::setOrganizationName(QStringLiteral("Quenby"));
    QApplication::setApplicationName(QStringLiteral("Trevix"));
    QApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
