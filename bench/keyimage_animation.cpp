// CPU for one second of animation: 10 animated keys of a device view on a simulated device,
// stepped by the view's shared 10 ms timer (100 ticks), with 30 fps GIFs made by ffmpeg. The first cycle
// decodes and encodes each frame once; the measured seconds send frames from the cache, as
// a running device does. Target: under 10 % of one core (100 ms of CPU per second).
#include "deviceview/simulateddevicestartup.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "kxlibrary/kxdevice.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "support/benchmain.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>


namespace {

const QString kModel = QStringLiteral("Trevix[VelkorSV3]");
constexpr int kKeys = 10;
constexpr int kTicksPerSecond = 100;

// One tick of the view's shared frame timer, as its timeout reaches every linked key.
void tick(QTimer *timer)
{
    QMetaObject::invokeMethod(timer, "timeout");
}

void BM_TenAnimatedKeysOneSecond(benchmark::State &state)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/trevix-bench-animation-%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(folder + QStringLiteral("/Images"));
    for (int i = 0; i < kKeys; ++i) {
        QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                          {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                           QStringLiteral("testsrc=size=96x96:rate=30:decimals=%1").arg(i % 3), "-frames:v", "30",
                           folder + QStringLiteral("/Images/a%1.gif").arg(i)});
    }
    const std::optional<KXSimulatedDeviceModel> description = SimulatedDeviceStartup::descriptionForModel(kModel);
    auto simulated = KXSimulatedDeviceHub::instance().attach(*description);
    simulated->setKeepRecords(false);
    KXDeviceDisplayWidget view(kModel, description->serialNumber);
    view.initWidget(kModel, 2);
    if (!view.openDevice(description->vendorId, description->productId, description->serialNumber,
                         description->usagePage, description->usage, 0)
        || view.getActionCanvasLabelListRef().size() < kKeys) {
        state.SkipWithError("the simulated device did not open");
        return;
    }
    // The benchmark gives the ticks itself.
    QTimer *shared = view.sharedFrameTimer();
    shared->stop();
    const QList<KXActionCanvasLabel *> keys = view.getActionCanvasLabelListRef().mid(0, kKeys);
    for (int i = 0; i < kKeys; ++i) {
        KXActionCanvasLabel *key = keys.at(i);
        key->setCurrentProfilePath(folder);
        ActionData action;
        action.UUID = QStringLiteral("com.quenby.trevix.system.hotkey");
        action.States = QJsonArray{QJsonObject{{"Image", QStringLiteral("a%1.gif").arg(i)}, {"ShowTitle", false}}};
        key->setActionData(action);
        key->tryToStartMotionGraphMovie();
        if (!key->isMotionGraph()) {
            state.SkipWithError("a key does not animate");
            return;
        }
    }
    // The first cycle fills every key's frame cache.
    for (int i = 0; i < 2 * kTicksPerSecond; ++i)
        tick(shared);
    const qint64 before = simulated->requestCount();
    qint64 seconds = 0;
    for (auto _ : state) {
        for (int i = 0; i < kTicksPerSecond; ++i)
            tick(shared);
        QCoreApplication::processEvents();
        ++seconds;
    }
    simulated->waitForRequests(before + 1, 5000);
    // Requests the device received per simulated second (key records and their follow-ups).
    state.counters["device_requests_per_second"] =
        benchmark::Counter(double(simulated->requestCount() - before) / double(qMax<qint64>(1, seconds)));
    view.closeDevice();
    KXSimulatedDeviceHub::instance().detachAll();
    QDir(folder).removeRecursively();
}

} // namespace

// Process CPU time: the device's writer thread counts too.
BENCHMARK(BM_TenAnimatedKeysOneSecond)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

int main(int argc, char **argv)
{
    BenchSupport::useOffscreenPlatformUnlessChosen();
    const BenchSupport::PrivateHome home;
    QApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
