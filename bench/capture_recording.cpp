// The screen-region recorder as the recording toolbars run it: 10 s of a 400 x 144 region
// (a device's key area) and of the whole screen, at 24 frames a second, over a moving
// test pattern. Counters: pictures written, frames dropped (a picture not taken in its
// frame's time), the file's length and how far that is from the time the recording ran
// until it was told to stop. Target: 240 pictures and no frame dropped for both, and the file
// within 300 ms of the recorded time; on a busy machine no fewer than half the pictures.
// Meant for an X server (DISPLAY and QT_QPA_PLATFORM=xcb); offscreen, where the platform
// gives no screen pictures, the pattern is drawn as the grab instead.
#include "screenmedia/editor/grabprogram.h"
#include "screenmedia/engine/kxvideodecoder.h"
#include "support/keybenchmain.h"
#include "../tests/support/animatedwindow.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

namespace {

void paintPattern(QPainter &painter, const QRect &area, int step)
{
    QLinearGradient gradient(0, 0, area.width(), area.height());
    gradient.setColorAt(0, QColor::fromHsv((step * 7) % 360, 200, 120));
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(area, gradient);
    for (int i = 0; i < 300; ++i)
        painter.fillRect((i * 97 + step * 5) % area.width(), (i * 61) % area.height(), 80, 40,
                         QColor::fromHsv((i * 13 + step) % 360, 200, 220));
}

bool platformGrabs()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen && !screen->grabWindow(0, 0, 0, 16, 16).toImage().isNull()
           && QGuiApplication::platformName() != QLatin1String("offscreen");
}

void record(benchmark::State &state, bool fullScreen)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        state.SkipWithError("no screen");
        return;
    }
    const QRect rect = fullScreen ? screen->geometry() : QRect(100, 100, 400, 144);
    // A full-screen window that moves its pattern every 30 ms.
    AnimatedWindow pattern(paintPattern);
    pattern.setGeometry(screen->geometry());
    pattern.show();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("CAP.mov"));
    qint64 written = 0;
    qint64 dropped = 0;
    double fileMs = 0;
    double recordedMs = 0;
    for (auto _ : state) {
        grabProgram recorder(rect, path, false);
        if (!platformGrabs()) {
            recorder.setGrabber([step = 0](const QRect &r) mutable {
                QImage image(r.size(), QImage::Format_RGB32);
                QPainter painter(&image);
                paintPattern(painter, image.rect(), ++step);
                return image;
            });
        }
        QEventLoop loop;
        QObject::connect(&recorder, &QThread::finished, &loop, &QEventLoop::quit);
        // Ten seconds of the recording's timeline: 240 frames, written or dropped.
        QTimer watch;
        QElapsedTimer wall;
        bool told = false;
        QObject::connect(&watch, &QTimer::timeout, &loop, [&recorder, &wall, &recordedMs, &told] {
            if (!told && recorder.framesWritten() + recorder.framesDropped() >= 240) {
                told = true;
                recordedMs = double(wall.elapsed());
                recorder.setDone(true);
            }
        });
        watch.start(5);
        wall.start();
        recorder.start(QThread::InheritPriority);
        loop.exec(); // serves the grabs until the file is closed
        if (!recorder.succeeded()) {
            state.SkipWithError("the recording failed");
            return;
        }
        written = recorder.framesWritten();
        dropped = recorder.framesDropped();
        KxVideoInfo info;
        if (KxVideoDecoder::probeInfo(path.toStdString(), std::string(), &info))
            fileMs = double(info.durationMs);
    }
    state.counters["pictures"] = double(written);
    state.counters["dropped"] = double(dropped);
    state.counters["file_ms"] = fileMs;
    state.counters["file_minus_recorded_ms"] = fileMs - recordedMs;
    state.counters["written_share"] = written + dropped > 0 ? double(written) / double(written + dropped) : 0;
    state.counters["width"] = rect.width();
    state.counters["height"] = rect.height();
}

void BM_Record400x144For10s(benchmark::State &state)
{
    record(state, false);
}
BENCHMARK(BM_Record400x144For10s)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RecordFullScreenFor10s(benchmark::State &state)
{
    record(state, true);
}
BENCHMARK(BM_RecordFullScreenFor10s)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runKeyBenchmarks(argc, argv);
}
