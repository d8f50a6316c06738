// The Jorsk screen's 1920 x 408 device frame, as the 33 ms tick makes it: one key's picture
// changed (goal under 3 ms), the whole frame recomposed after a new background (12 ms), and
// the JPEG of the turned frame that the sender thread writes (15 ms). Together they keep the
// tick within its 33 ms, so the screen holds 30 frames a second.
#include "screendevices/jorsk/jorskdeviceframesendthread.h"
#include "screendevices/jorsk/jorskshowwidget.h"
#include "devicecontrol/devicecontroller.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "support/benchmain.h"
#include "support/simulatedviewdevice.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace {

QImage gradient(int shift)
{
    QImage background(1920, 408, QImage::Format_RGB32);
    QPainter painter(&background);
    QLinearGradient fill(shift, 0, 1920 - shift, 408);
    fill.setColorAt(0, QColor(20, 60, 90));
    fill.setColorAt(1, QColor(200, 120, 40));
    painter.fillRect(background.rect(), fill);
    return background;
}

// A screen on an open simulated Jorsk, ticked by hand: a tick composes and hands the frame
// to the sender, as the 33 ms timer does.
struct Screen
{
    Screen()
        : simulated(QStringLiteral("Jorsk"), QStringLiteral("BENCHJORSK"))
    {
        const KXSimulatedDeviceModel &model = simulated.model;
        opened = device.open(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0, 0);
        widget = std::make_unique<JorskShowWidget>(&controller, QStringLiteral("Jorsk"));
        widget->refreshTimer()->stop();
        widget->setSoftwareBackgroundFrame(gradient(0));
        widget->refreshDeviceFrame();
    }
    ~Screen() { widget.reset(); }
    BenchSupport::SimulatedViewDevice simulated;
    KXDevice device;
    // The screen speaks to the device's controller, as the view gives it one.
    DeviceController controller{QSharedPointer<KXDevice>(&device, [](KXDevice *) {})};
    bool opened = false;
    std::unique_ptr<JorskShowWidget> widget;
};

void BM_JorskOneDirtyLabel(benchmark::State &state)
{
    Screen screen;
    if (!screen.opened) {
        state.SkipWithError("the simulated Jorsk did not open");
        return;
    }
    KXActionCanvasLabel *key = screen.widget->keys().at(4);
    for (auto _ : state) {
        key->markDeviceImageDirty();
        screen.widget->refreshDeviceFrame();
        BenchSupport::SimulatedViewDevice::drainUntimed(state, &screen.device);
    }
}

void BM_JorskFullRecompose(benchmark::State &state)
{
    Screen screen;
    if (!screen.opened) {
        state.SkipWithError("the simulated Jorsk did not open");
        return;
    }
    const QImage first = gradient(0), second = gradient(40);
    bool flip = false;
    for (auto _ : state) {
        screen.widget->setDeviceBackgroundFrame((flip = !flip) ? first : second);
        for (KXActionCanvasLabel *slot : screen.widget->getListLable())
            slot->markDeviceImageDirty();
        screen.widget->refreshDeviceFrame();
        BenchSupport::SimulatedViewDevice::drainUntimed(state, &screen.device);
    }
}

void BM_JorskFrameJpeg(benchmark::State &state)
{
    Screen screen;
    const QImage frame = screen.widget->getDeviceImage();
    for (auto _ : state)
        benchmark::DoNotOptimize(JorskDeviceFrameSendThread::encodeFrame(frame));
}

} // namespace

BENCHMARK(BM_JorskOneDirtyLabel)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_JorskFullRecompose)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_JorskFrameJpeg)->Unit(benchmark::kMillisecond)->Iterations(100);

int main(int argc, char **argv)
{
    BenchSupport::useOffscreenPlatformUnlessChosen();
    const BenchSupport::PrivateHome home;
    QApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
