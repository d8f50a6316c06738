// The full refresh of a device view: a 32-key page from the first clear until the last record
// is queued, with the keys' images already composed (the key objects' own composition is
// measured with the key images). Target: under 5 ms of CPU per refresh.
#include "keys/deviceviewkey.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "kxlibrary/kxdevice.h"
#include "support/keybenchmain.h"
#include "support/simulatedviewdevice.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>

#include <memory>

namespace {

class ComposedKey : public DeviceViewKey
{
public:
    ComposedKey(int location, const QByteArray &jpeg) : m_location(location), m_jpeg(jpeg) {}
    int getLocation() const override { return m_location; }
    bool haveAction() const override { return true; }
    bool isSentByRefresh() const override { return true; }
    void tryToStartMotionGraphMovie() override {}
    ImageStruct getThisImageDataStruct(QImage *) override
    {
        ImageStruct record;
        record.command = ImageStructCommand::KeyImage;
        record.keyIndex = m_location;
        record.payload = m_jpeg;
        return record;
    }
    QString getActionUUID() const override { return QStringLiteral("com.quenby.trevix.system.hotkey"); }
    void setCurrentDevice(KXDevice *) override {}

private:
    int m_location;
    QByteArray m_jpeg;
};

QByteArray keyPicture(int seed)
{
    QImage image(96, 96, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * seed) & 0xFF, (y * 3 + seed) & 0xFF, (x ^ y) & 0xFF));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

void BM_FullRefresh32Keys(benchmark::State &state)
{
    const QString modelKey = QStringLiteral("Tazmer");
    BenchSupport::SimulatedViewDevice simulated(modelKey, QStringLiteral("BENCHREFRESH"));
    const KXSimulatedDeviceModel &model = simulated.model;
    {
        KXDeviceDisplayWidget view(modelKey, model.serialNumber);
        view.openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
        std::vector<std::unique_ptr<ComposedKey>> keys;
        QList<DeviceViewKey *> list;
        for (int i = 0; i < 32; ++i) {
            keys.push_back(std::make_unique<ComposedKey>(i + 1, keyPicture(i + 1)));
            list.append(keys.back().get());
        }
        view.setDeviceViewKeys(list);
        KXDevice *device = view.getCurrentDevice().data();
        if (!device || !device->isHidDeviceOpen()) {
            state.SkipWithError("the simulated device did not open");
        } else {
            for (auto _ : state) {
                view.refreshDisplay();
                BenchSupport::SimulatedViewDevice::drainUntimed(state, device);
            }
            state.SetItemsProcessed(state.iterations() * 32);
        }
    }
}
// Each refresh waits for the device to drain (its clear pause included) outside the timing,
// so a fixed count keeps the run short.
BENCHMARK(BM_FullRefresh32Keys)->Iterations(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWidgetBenchmarks(argc, argv);
}
