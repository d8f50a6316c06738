// CPU time of the Pirrel Pro strip picture: 20 items composed into the 800 x 130 picture
// (scaled, rounded, one pressed) as after a scroll or a touch, the first composition of a
// strip (every item scaled anew), and the cached picture when nothing changed.
#include "deviceview/kxactiontouchbarwidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "support/benchmain.h"

#include "devicecontrol/devicecontroller.h"
#include "kxlibrary/kxdevice.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace {

// The strip is given the address of the caller's controller, so callers declare the controller
// first and the strip is destroyed before it.
std::unique_ptr<KXActionTouchBarWidget> stripWithItems(DeviceController &device, int count)
{
    auto strip = std::make_unique<KXActionTouchBarWidget>(&device);
    KXDeviceDisplayWidget::configurePirrelProTouchStrip(strip.get());
    // The widths repeat every five items, which add up to 589; twenty items come to 2356, well
    // beyond the 800 of the picture.
    const int widths[] = {66, 85, 116, 142, 180};
    for (int n = 0; n < count; ++n) {
        ActionData record;
        record.UUID = QStringLiteral("com.example.plugin.action");
        record.ActionID = QStringLiteral("item-%1").arg(n);
        record.Width = widths[n % 5];
        record.States = QJsonArray{QJsonObject{{"Title", QString::number(n)}}};
        strip->appendItem(record);
    }
    // Pressed only after the items are appended, so that there is an item to press.
    strip->touchPressedItem(1);
    return strip;
}

void BM_ComposeStrip20(benchmark::State &state)
{
    // This device is never opened; it only gets its model key, and that before the strip is built
    // on it.
    DeviceController device(QSharedPointer<KXDevice>(new KXDevice));
    device.device()->setCurrentDeviceUUID(QStringLiteral("PirrelPro"));
    auto strip = stripWithItems(device, 20);
    // One strip serves all iterations, so anything it keeps from the first composition helps the
    // later ones. BM_ComposeStrip20FirstTime measures the case without that help.
    for (auto _ : state)
        benchmark::DoNotOptimize(strip->getSendDeviceImage());
}

void BM_ComposeStrip20FirstTime(benchmark::State &state)
{
    DeviceController device(QSharedPointer<KXDevice>(new KXDevice));
    device.device()->setCurrentDeviceUUID(QStringLiteral("PirrelPro"));
    for (auto _ : state) {
        // Building the strip is set-up and stays outside the timing; a new one per iteration means
        // that nothing is left from an earlier composition.
        state.PauseTiming();
        auto strip = stripWithItems(device, 20);
        state.ResumeTiming();
        benchmark::DoNotOptimize(strip->getSendDeviceImage());
        state.PauseTiming();
        // Destroyed by hand while the timing is paused. Left to the end of the loop body, the
        // destructor would run after ResumeTiming and be counted.
        strip.reset();
        state.ResumeTiming();
    }
}

// The items' own pictures alone, the part of the composition the keys' image code owns.
void BM_ItemPictures20(benchmark::State &state)
{
    DeviceController device(QSharedPointer<KXDevice>(new KXDevice));
    device.device()->setCurrentDeviceUUID(QStringLiteral("PirrelPro"));
    auto strip = stripWithItems(device, 20);
    for (auto _ : state) {
        // One iteration covers every label of the strip, so the figure is for twenty pictures, not
        // for one.
        for (KXActionCanvasLabel *label : strip->getListLable())
            benchmark::DoNotOptimize(label->getThisImage(false));
    }
}

void BM_CachedStrip20(benchmark::State &state)
{
    DeviceController device(QSharedPointer<KXDevice>(new KXDevice));
    device.device()->setCurrentDeviceUUID(QStringLiteral("PirrelPro"));
    auto strip = stripWithItems(device, 20);
    // This first call builds the picture before the loop, which keeps that cost out of the
    // figures.
    strip->getTouchBarImage();
    for (auto _ : state)
        benchmark::DoNotOptimize(strip->getTouchBarImage());
}

} // namespace

BENCHMARK(BM_ComposeStrip20)->Unit(benchmark::kMillisecond);
// The count is fixed because the library otherwise picks it from the timed part alone, and the
// untimed building of a strip in each iteration could make the run very long.
BENCHMARK(BM_ComposeStrip20FirstTime)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_ItemPictures20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedStrip20)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // As the platform is read when QApplication is constructed, this call has to come before it.
    BenchSupport::useOffscreenPlatformUnlessChosen();
    const BenchSupport::PrivateHome home;
    QApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
