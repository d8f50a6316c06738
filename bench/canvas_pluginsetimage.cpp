// A plug-in's "setImage" with a 96x96 PNG data URI, from the canvas slot until the key's
// picture is queued for the device: the GUI thread's part, decoding, composing and queuing.
// The picture is encoded afterwards on the device's writer thread, outside the timing.
// Target: under 1 ms per command.
#include "../tests/support/devicecontrollertestsupport.h"
#include "canvas/kxactioncanvaswidget.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "support/keybenchmain.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>

namespace {

// Different seeds give different red and green channels, so two calls yield distinct pictures of
// the same size.
QString pngDataUri(int seed)
{
    QImage image(96, 96, QImage::Format_RGB32);
    // Each channel is cut to 8 bits. With seed 2, the last pixel (95, 95) has red 190, green 477 &
    // 255 = 221 and blue 0.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * seed) & 0xFF, (y * 5 + seed) & 0xFF, (x ^ y) & 0xFF));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

void BM_SetImagePngDataUri(benchmark::State &state)
{
    const QString modelKey = QStringLiteral("Tazmer");
    KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(modelKey).value();
    model.modelKey = modelKey;
    model.serialNumber = QStringLiteral("BENCHSETIMAGE");
    auto simulated = KXSimulatedDeviceHub::instance().attach(model);
    simulated->setKeepRecords(false);
    {
        // The inner scope destroys the canvas, and the view and keys it gave out, before the
        // simulated device is detached below.
        KXActionCanvasWidget canvas;
        // The identifiers are the ones the simulated device was attached with; the view is then
        // looked up by the same model key and serial number.
        canvas.onDeviceConnected(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
        KXDeviceDisplayWidget *view = canvas.getDeviceWidget(modelKey, model.serialNumber);
        const QList<KXActionCanvasLabel *> keys = canvas.getAllActionCanvasLabel();
        if (!view || !view->isDeviceOpen() || keys.isEmpty()) {
            // The timing loop is not entered in this case, but control still reaches the detach at
            // the end.
            state.SkipWithError("the simulated device did not open");
        } else {
            KXActionCanvasLabel *key = keys.first();
            ActionData action;
            action.UUID = QStringLiteral("com.example.bench.key");
            action.States = QJsonArray{QJsonObject{}};
            key->setActionData(action);
            // Read from the key itself, since the canvas slot is told which key to change by this
            // string.
            const QString context = key->getContext();
            // Both pictures are made before the loop, so drawing and PNG encoding stay out of the
            // figure. Taking turns gives the key a picture that differs from its last one on each
            // pass.
            const QStringList images = {pngDataUri(1), pngDataUri(2)};
            KXDevice *device = ControllerTest::deviceOf(view->currentController());
            int turn = 0;
            for (auto _ : state) {
                canvas.onSetImage(context, images.at(turn++ % 2));
                state.PauseTiming();
                // Waits, with the clock stopped, until the device has finished the queued picture;
                // otherwise work left from one pass would run during the next. Events are
                // processed meanwhile so that whatever is queued for the GUI thread is handled
                // here, outside the timing.
                while (device->isBusy())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                state.ResumeTiming();
            }
        }
    }
    KXSimulatedDeviceHub::instance().detach(simulated);
}
// A fixed count of 500, so each of the two pictures is set 250 times.
BENCHMARK(BM_SetImagePngDataUri)->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWidgetBenchmarks(argc, argv);
}
