// CPU for one second of animation: 10 animated keys of a device view on a simulated device
// with 30 fps GIFs made by ffmpeg. The first cycle decodes and encodes each frame once; the
// measured seconds send frames from the cache, as a running device does. Target: under 10 %
// of one core (100 ms of CPU per second of real time).
#include "deviceview/simulateddevicestartup.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "kxlibrary/kxdevice.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "support/benchmain.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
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

// Ten keys of a device view on a simulated device animating 30 fps GIFs made by ffmpeg.
struct AnimatedView
{
    QString folder = QDir::tempPath() + QStringLiteral("/trevix-bench-animation-%1").arg(QCoreApplication::applicationPid());
    std::optional<KXSimulatedDeviceModel> description = SimulatedDeviceStartup::descriptionForModel(kModel);
    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<KXDeviceDisplayWidget> view;
    QString error;

    AnimatedView()
    {
        QDir().mkpath(folder + QStringLiteral("/Images"));
        for (int i = 0; i < kKeys; ++i) {
            QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("ffmpeg")),
                              {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                               QStringLiteral("testsrc=size=96x96:rate=30:decimals=%1").arg(i % 3), "-frames:v", "30",
                               folder + QStringLiteral("/Images/a%1.gif").arg(i)});
        }
        simulated = KXSimulatedDeviceHub::instance().attach(*description);
        simulated->setKeepRecords(false);
        view = std::make_unique<KXDeviceDisplayWidget>(kModel, description->serialNumber);
        view->initWidget(kModel, 2);
        if (!view->openDevice(description->vendorId, description->productId, description->serialNumber,
                              description->usagePage, description->usage, 0)
            || view->getActionCanvasLabelListRef().size() < kKeys) {
            error = QStringLiteral("the simulated device did not open");
            return;
        }
        const QList<KXActionCanvasLabel *> keys = view->getActionCanvasLabelListRef().mid(0, kKeys);
        for (int i = 0; i < kKeys; ++i) {
            KXActionCanvasLabel *key = keys.at(i);
            key->setCurrentProfilePath(folder);
            ActionData action;
            action.UUID = QStringLiteral("com.quenby.trevix.system.hotkey");
            action.States = QJsonArray{QJsonObject{{"Image", QStringLiteral("a%1.gif").arg(i)}, {"ShowTitle", false}}};
            key->setActionData(action);
            static_cast<DeviceViewSceneKey &>(*key).tryToStartMotionGraphMovie();
            if (!static_cast<const DeviceViewSceneKey &>(*key).isMotionGraph()) {
                error = QStringLiteral("a key does not animate");
                return;
            }
        }
    }
    ~AnimatedView()
    {
        if (view)
            view->closeDevice();
        view.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        QDir(folder).removeRecursively();
    }
};

// The cost of the frames alone: the view's shared 10 ms timer fired 100 times back to back
// (one second's ticks, no time passing), frames sent from the cache as a running device does.
void BM_TenAnimatedKeys_TicksBackToBack(benchmark::State &state)
{
    AnimatedView animated;
    if (!animated.error.isEmpty()) {
        state.SkipWithError(animated.error.toStdString().c_str());
        return;
    }
    QTimer *shared = animated.view->sharedFrameTimer();
    shared->stop();
    // The first cycle fills every key's frame cache.
    for (int i = 0; i < 2 * kTicksPerSecond; ++i)
        tick(shared);
    const qint64 before = animated.simulated->requestCount();
    qint64 seconds = 0;
    for (auto _ : state) {
        for (int i = 0; i < kTicksPerSecond; ++i)
            tick(shared);
        QCoreApplication::processEvents();
        ++seconds;
    }
    animated.simulated->waitForRequests(before + 1, 5000);
    state.counters["device_requests_per_second"] =
        benchmark::Counter(double(animated.simulated->requestCount() - before) / double(qMax<qint64>(1, seconds)));
}

// One real second of the running program: the shared timer runs on its own and the event
// loop turns for a second of wall time. The CPU figure over the wall second is the share of a
// core the animation takes (goal: under 10 %); device_requests_per_second_per_key is what
// the device actually receives per key (frames and their follow-up requests).
void BM_TenAnimatedKeys_RealSecond(benchmark::State &state)
{
    AnimatedView animated;
    if (!animated.error.isEmpty()) {
        state.SkipWithError(animated.error.toStdString().c_str());
        return;
    }
    auto runFor = [](int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    };
    runFor(1500); // the first cycle of every GIF fills the frame caches
    const qint64 before = animated.simulated->requestCount();
    qint64 seconds = 0;
    for (auto _ : state) {
        runFor(1000);
        ++seconds;
    }
    const double requests = double(animated.simulated->requestCount() - before) / double(qMax<qint64>(1, seconds));
    state.counters["device_requests_per_second_per_key"] = requests / kKeys;
}

} // namespace

// Process CPU time: the device's writer thread counts too.
BENCHMARK(BM_TenAnimatedKeys_TicksBackToBack)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_TenAnimatedKeys_RealSecond)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(5);

int main(int argc, char **argv)
{
    BenchSupport::useOffscreenPlatformUnlessChosen();
    const BenchSupport::PrivateHome home;
    QApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
