// The re-apply of a device's recorded background on a scene switch, as the GUI thread spends
// it: BM_UpdateBackgroundThreeAreas on a Tazmer scene with whole-screen, upper and lower still
// pictures (three BGPIC pairs, each payload behind a gap in the device's send queue).
// Target: under 40 ms of GUI-thread time per re-apply.
#include "../tests/support/devicecontrollertestsupport.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "kxlibrary/kxdevice.h"
#include "scenes/kxprofilemanager.h"
#include "support/keybenchmain.h"
#include "support/simulatedviewdevice.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Writes the scene to disk, loads it into the store and records it as the Tazmer's current scene.
// The three steps depend on each other in this order.
QString makeScene()
{
    const QString name = QStringLiteral("AAAA0001-BBBB-CCCC-DDDD-EEEEEEEEEEEE.riDuzoziv");
    const QString folder = QDir::fromNativeSeparators(Utilities::getTrevixProfilePath()) + QLatin1Char('/') + name;
    QDir().mkpath(folder + QStringLiteral("/Images"));
    QDir().mkpath(folder + QStringLiteral("/profiles"));
    QJsonObject manifest{{"Actions", QJsonObject()}, {"DeviceUUID", "Tazmer"}, {"DeviceSerialNumber", "BENCHBG"},
                         {"Name", "Backgrounds"}, {"Version", "1.0"}};
    // Device size, preview size and vertical offset of each area. Top covers rows 0 to 399 and
    // Bottom starts at 400 with 200 rows, so together they fill the same 1024 × 600 as Full.
    const struct
    {
        const char *area;
        QSize device, preview;
        int y;
    } areas[] = {{"Full", {1024, 600}, {740, 400}, 0}, {"Top", {1024, 400}, {740, 266}, 0}, {"Bottom", {1024, 200}, {740, 133}, 400}};
    for (const auto &area : areas) {
        QImage device(area.device, QImage::Format_RGB32), preview(area.preview, QImage::Format_RGB32);
        // A pattern with detail all over, so the JPEG is not a trivial flat picture. Pixel x =
        // 300, y = 5 gets red 44, green 5 and blue 41.
        for (int y = 0; y < device.height(); ++y)
            for (int x = 0; x < device.width(); ++x)
                device.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
        // scaled() ignores the aspect ratio by default, so the result has exactly the preview
        // size; it replaces the blank image made above.
        preview = device.scaled(area.preview);
        const QString a = QLatin1String(area.area);
        device.save(folder + "/Images/" + a + "_dev.jpg", "JPG", 90);
        preview.save(folder + "/Images/" + a + "_ui.jpg", "JPG", 90);
        // The manifest holds bare file names, not paths: TopPixMap_DEV is Top_dev.jpg, which lies
        // in the Images folder.
        manifest.insert(a + "PixMap_DEV", a + "_dev.jpg");
        manifest.insert(a + "PixMap_UI", a + "_ui.jpg");
        manifest.insert("constructImageData_x_" + a, 0);
        manifest.insert("constructImageData_y_" + a, area.y);
    }
    QFile file(folder + QStringLiteral("/manifest.json"));
    file.open(QIODevice::WriteOnly);
    file.write(QJsonDocument(manifest).toJson());
    // Closed explicitly so the buffered manifest is on disk before loadProfile asks for the scene.
    file.close();
    KXProfileManager::instance()->loadProfile(name);
    // The serial number must be the same here, in the manifest and in the simulated device below,
    // since it links the scene to that device.
    Utilities::saveDeviceConfig(QStringLiteral("Tazmer"), name, QDir::toNativeSeparators(folder),
                                QStringLiteral("BENCHBG"), QString());
    return name;
}

void BM_UpdateBackgroundThreeAreas(benchmark::State &state)
{
    // Comes before the view is created, so the device's configuration already names the scene when
    // the view opens the device.
    makeScene();
    BenchSupport::SimulatedViewDevice simulated(QStringLiteral("Tazmer"), QStringLiteral("BENCHBG"));
    const KXSimulatedDeviceModel &model = simulated.model;
    KXDeviceDisplayWidget view(QStringLiteral("Tazmer"), model.serialNumber);
    view.initWidget(QStringLiteral("Tazmer"), 3);
    view.initPageWidget();
    // The identifiers come from the simulated model, so the view opens that device and no real
    // hardware.
    view.openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
    for (auto _ : state) {
        view.UpdateBackground();
        // The state is passed along so that emptying the device's queue can stay out of the
        // measured time; what one update queued is not left for the next.
        BenchSupport::SimulatedViewDevice::drainUntimed(state, ControllerTest::deviceOf(view.currentController()));
    }
}
// Without UseRealTime the CPU time of the benchmark's thread is the main measure, which suits a
// target set in GUI-thread time.
BENCHMARK(BM_UpdateBackgroundThreeAreas)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runKeyBenchmarks(argc, argv);
}
