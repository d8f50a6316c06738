// One frame of the Tolvane keyboard's strip: 12 items (keys of every width and cards) on the
// three visible pages composed into the 1680 x 176 frame, cut into three parts, each turned and
// encoded as JPEG, and the six records queued for the simulated keyboard, as every 40 ms tick
// does (the goal: under 8 ms, a fifth of the tick).
#include "common/utilities.h"
#include "devicecontrol/devicecontroller.h"
#include "kxlibrary/kxdevice.h"
#include "scenes/kxprofilemanager.h"
#include "screendevices/tolvaneshowwidget.h"
#include "support/benchmain.h"
#include "support/simulatedviewdevice.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTimer>

namespace {

const QString kScene = QStringLiteral("AAAA0001-BBBB-CCCC-DDDD-EEEEEEEEEEEE.riDuzoziv");

// Writes the scene manifest to disk and returns its folder, which the benchmark passes on as the
// strip's profile path. The folder is named after kScene, and loadProfile gets the same name, so
// the two must stay equal.
QString writeScene()
{
    QJsonArray items;
    const int widths[] = {108, 231, 354, 477};
    // The widths repeat after four keys: key3 is 477 wide and key4 is 108 again. The ten keys add
    // up to 2679, more than the 1680 of one frame.
    for (int i = 0; i < 10; ++i)
        items.append(QJsonObject{{"UUID", "com.example.bench.key"},
                                 {"ActionID", QStringLiteral("key%1").arg(i)},
                                 {"Controller", "Keypad"},
                                 {"Width", widths[i % 4]},
                                 {"States", QJsonArray{QJsonObject{{"Title", QString::number(i)}}}}});
    // The cards carry their page number in SoftwareSettings, while the keys have none. They bring
    // the items to 12, the number the benchmark checks for and reports by.
    for (int page = 1; page <= 2; ++page)
        items.append(QJsonObject{{"UUID", "com.example.bench.card"},
                                 {"ActionID", QStringLiteral("card%1").arg(page)},
                                 {"Controller", "Card"},
                                 {"SoftwareSettings", QJsonObject{{"page", page}}},
                                 {"States", QJsonArray{QJsonObject{{"Title", "Card"}}}}});
    // The strip's items sit one level deeper than usual keys, in the "Actions" of a single
    // "touchbar" entry.
    const QJsonObject manifest{{"Name", "Bench"},
                               {"DeviceUUID", "Tolvane"},
                               {"Version", "1.0"},
                               {"Actions", QJsonObject{{"touchbar", QJsonObject{{"UUID", "touchbar"}, {"Actions", items}}}}}};
    const QString folder = QDir::fromNativeSeparators(Utilities::getTrevixProfilePath()) + QLatin1Char('/') + kScene;
    QDir().mkpath(folder + QStringLiteral("/Images"));
    QFile file(folder + QStringLiteral("/manifest.json"));
    file.open(QIODevice::WriteOnly);
    file.write(QJsonDocument(manifest).toJson());
    return folder;
}

void BM_TolvaneFrame12Items(benchmark::State &state)
{
    // Attached before the device is opened with the model's ids, and declared first so that it is
    // detached last, after the strip, the controller and the device are gone.
    BenchSupport::SimulatedViewDevice simulated(QStringLiteral("Tolvane"), QStringLiteral("BENCHTOLVANE"));
    const KXSimulatedDeviceModel &model = simulated.model;
    // Lives on the stack, so the shared pointer made for the controller has a deleter that does
    // nothing.
    KXDevice device;
    if (!device.open(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0, 0)) {
        state.SkipWithError("the simulated keyboard did not open");
        return;
    }
    // The manifest has to be on disk before the profile manager is told to load it.
    const QString folder = writeScene();
    KXProfileManager::instance()->loadProfile(kScene);
    // The strip speaks to the device's controller, as the view gives it one.
    DeviceController controller(QSharedPointer<KXDevice>(&device, [](KXDevice *) {}));
    TolvaneShowWidget strip(&controller);
    // drainUntimed runs the event loop, where a running frame timer could add ticks of its own;
    // stopped, it leaves sendFrameTick as the source of frames.
    strip.frameTimer()->stop();
    // Runs each step at once and ignores the number passed with it, so work handed to the
    // scheduler falls inside the timed call instead of a later turn of the event loop.
    strip.setScheduler([](int, std::function<void()> step) { step(); });
    strip.setCurrentMainProfileName(kScene);
    strip.setCurrentMainProfilePath(folder);
    strip.updateData();
    // With fewer items the run would still give a figure, but for less work.
    if (strip.getListLable().size() != 12) {
        state.SkipWithError("the scene's strip did not load");
        return;
    }
    QImage background(1680, 176, QImage::Format_RGB32);
    QPainter painter(&background);
    painter.fillRect(background.rect(), QLinearGradient(0, 0, 1680, 176));
    painter.end();
    strip.setBackgroundImage(background);
    // Draining after each tick lets the next one start with a device that is no longer busy; the
    // wait itself is not timed.
    for (auto _ : state) {
        strip.sendFrameTick();
        BenchSupport::SimulatedViewDevice::drainUntimed(state, &device);
    }
    // 200 ticks count as 2400 items, so the reported rate is per item, not per frame.
    state.SetItemsProcessed(state.iterations() * 12);
}

} // namespace

BENCHMARK(BM_TolvaneFrame12Items)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char **argv)
{
    // The platform has to be settled before QApplication is constructed, which is when Qt loads
    // it. The home is declared before the application and therefore outlives it.
    BenchSupport::useOffscreenPlatformUnlessChosen();
    const BenchSupport::PrivateHome home;
    QApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
