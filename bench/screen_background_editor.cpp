// The background editors' hot paths. BM_RecorderPass480: one pass of the screen-region
// recorder at 480 x 480 with the circle mask (grab, prepare, encode; the grab falls back to
// a synthetic picture where the platform gives none); target: under 41 ms, one pass's
// budget. BM_LoadPhoto4000x3000 and BM_ApplyPhoto4000x3000: loading a 4000 x 3000 photo
// into the editor of a simulated Tazmer and applying it (crop of the full-resolution
// source, scale to 1024 x 600, JPEG, previews, the BGPIC sent).
#include "../tests/support/devicecontrollertestsupport.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "kxlibrary/kxdevice.h"
#include "screenmedia/editor/grabprogram.h"
#include "screenmedia/editor/kxtolbrinbackgroundstyle.h"
#include "screenmedia/editor/mp4recorder.h"
#include "support/keybenchmain.h"
#include "support/simulatedviewdevice.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>

namespace {

QImage photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 200; ++i)
        painter.fillRect((i * 97) % width, (i * 61) % height, 80, 40, QColor::fromHsv((i * 13) % 360, 200, 220));
    return image;
}

void BM_RecorderPass480(benchmark::State &state)
{
    QTemporaryDir folder;
    MP4Recorder recorder;
    if (!recorder.initialize(folder.filePath("CAP.mov"), 480, 480, 24)) {
        state.SkipWithError("recorder did not open");
        return;
    }
    const QImage fallback = photo(480, 480);
    qint64 stamp = 0;
    for (auto _ : state) {
        QImage grabbed;
        if (QScreen *screen = QGuiApplication::primaryScreen())
            grabbed = screen->grabWindow(0, 0, 0, 480, 480).toImage();
        if (grabbed.isNull())
            grabbed = fallback;
        const QImage picture = grabProgram::preparePicture(grabbed, 480, 480, true);
        if (!recorder.addFrame(picture, stamp += 42))
            state.SkipWithError("frame failed");
    }
    recorder.finalize();
}
BENCHMARK(BM_RecorderPass480)->Iterations(60)->Unit(benchmark::kMillisecond);

struct TazmerEditor
{
    TazmerEditor()
        : simulated(QStringLiteral("Tazmer"), QStringLiteral("BENCHED"))
        , view(QStringLiteral("Tazmer"), simulated.model.serialNumber)
    {
        const KXSimulatedDeviceModel &model = simulated.model;
        view.initWidget(QStringLiteral("Tazmer"), 3);
        view.openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
        path = folder.filePath(QStringLiteral("photo.jpg"));
        photo(4000, 3000).save(path, "JPG", 90);
    }
    BenchSupport::SimulatedViewDevice simulated;
    KXDeviceDisplayWidget view;
    QTemporaryDir folder;
    QString path;
};

void BM_LoadPhoto4000x3000(benchmark::State &state)
{
    TazmerEditor fixture;
    KXTolbrinBackGroundStyle editor(fixture.view.currentController());
    editor.setSelectArea(0);
    for (auto _ : state)
        editor.InitImage(fixture.path);
}
BENCHMARK(BM_LoadPhoto4000x3000)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_ApplyPhoto4000x3000(benchmark::State &state)
{
    TazmerEditor fixture;
    KXTolbrinBackGroundStyle editor(fixture.view.currentController());
    editor.setSelectArea(0);
    editor.InitImage(fixture.path);
    for (auto _ : state) {
        editor.onSetFileClicked();
        BenchSupport::SimulatedViewDevice::drainUntimed(state, ControllerTest::deviceOf(fixture.view.currentController()));
    }
}
BENCHMARK(BM_ApplyPhoto4000x3000)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runKeyBenchmarks(argc, argv);
}
