// CPU for one second of animation: 10 animated keys on a simulated device stepped by their
// view's shared 10 ms timer (100 ticks), with 30 fps GIFs made by ffmpeg. The first cycle
// decodes and encodes each frame once; the measured seconds send frames from the cache, as
// a running device does. Target: under 10 % of one core (100 ms of CPU per second).
#include "deviceview/simulateddevicestartup.h"
#include "keyimages/keyanimationhost.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "support/benchmain.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace {

const QString kModel = QStringLiteral("Trevix[VelkorSV3]");
constexpr int kKeys = 10;
constexpr int kTicksPerSecond = 100;

class BenchView : public QObject, public KeyAnimationHost
{
public:
    QTimer *sharedFrameTimer() override { return &timer; }
    bool playsFullScreenVideo() const override { return false; }
    int animatedKeyCount() const override { return 0; }
    bool isAmongFirstAnimatedKeys(const KXActionCanvasLabel *) const override { return true; }
    QTimer timer;
};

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
    BenchView view;
    view.timer.setInterval(10);
    auto *device = new KXDevice(nullptr, &view);
    device->setCurrentDeviceUUID(kModel);
    device->setOpenFlag(false);
    if (!device->openHidDevice(description->vendorId, description->productId, description->serialNumber,
                               description->usagePage, description->usage, 0)) {
        state.SkipWithError("the simulated device did not open");
        return;
    }
    std::vector<std::unique_ptr<KXActionCanvasLabel>> keys;
    for (int i = 0; i < kKeys; ++i) {
        auto key = std::make_unique<KXActionCanvasLabel>(device);
        key->setLocation(i + 1);
        key->setCurrentProfilePath(folder);
        ActionData action;
        action.UUID = QStringLiteral("com.quenby.trevix.system.hotkey");
        action.States = QJsonArray{QJsonObject{{"Image", QStringLiteral("a%1.gif").arg(i)}, {"ShowTitle", false}}};
        key->setActionData(action);
        key->tryToStartMotionGraphMovie();
        keys.push_back(std::move(key));
    }
    // The first cycle fills every key's frame cache.
    for (int tick = 0; tick < 2 * kTicksPerSecond; ++tick)
        for (auto &key : keys)
            key->onViewFrameTick();
    const qint64 before = simulated->requestCount();
    qint64 seconds = 0;
    for (auto _ : state) {
        for (int tick = 0; tick < kTicksPerSecond; ++tick)
            for (auto &key : keys)
                key->onViewFrameTick();
        QCoreApplication::processEvents();
        ++seconds;
    }
    simulated->waitForRequests(before + 1, 5000);
    // Requests the device received per simulated second (key records and their follow-ups).
    state.counters["device_requests_per_second"] =
        benchmark::Counter(double(simulated->requestCount() - before) / double(qMax<qint64>(1, seconds)));
    keys.clear();
    delete device;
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
