// The full refresh of a device view from the first clear until the last record is queued:
//  - BM_FullRefresh32Keys_NewTitles: the view's own keys, each with its own picture in the
//    scene and a plug-in title that changed since the last refresh (a counter), composed and encoded
//    by the refresh, on the Tazmer (32 keys, PNG) and on a JPEG model (Trevix[VelkorSV3], 15
//    keys);
//  - BM_QueueReadyRecords32StandInKeys: stand-in keys that hand over ready JPEG records, the
//    view's queueing alone (no composition, no encoding).
// Target: under 10 ms of CPU per refresh of 32 keys.
#include "../tests/support/devicecontrollertestsupport.h"
#include "common/utilities.h"
#include "keys/deviceviewkey.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "support/keybenchmain.h"
#include "support/simulatedviewdevice.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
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
    // Ignores the image passed in and fills a record from the stored location and JPEG bytes.
    // Nothing is painted or encoded, which keeps the key's own share of the measured time small.
    ImageStruct getThisImageDataStruct(QImage *) override
    {
        ImageStruct record;
        record.command = ImageStructCommand::KeyImage;
        record.keyIndex = m_location;
        record.payload = m_jpeg;
        return record;
    }
    QString getActionUUID() const override { return QStringLiteral("com.quenby.trevix.system.hotkey"); }
    void setCurrentDevice(DeviceController *) override {}

private:
    int m_location;
    QByteArray m_jpeg;
};

// Gives each seed its own JPEG, so the keys do not share one payload. The masks wrap the colour
// values into a byte: x = 95 with seed 32 gives 3040, of which 224 remains.
QByteArray keyPicture(int seed)
{
    QImage image(96, 96, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * seed) & 0xFF, (y * 3 + seed) & 0xFF, (x ^ y) & 0xFF));
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore has to be declared before it and
    // outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

void BM_QueueReadyRecords32StandInKeys(benchmark::State &state)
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
            // Locations count from 1, so the 32 keys take 1 to 32.
            keys.push_back(std::make_unique<ComposedKey>(i + 1, keyPicture(i + 1)));
            list.append(keys.back().get());
        }
        view.setDeviceViewKeys(list);
        KXDevice *device = ControllerTest::deviceOf(view.currentController());
        if (!device || !device->isHidDeviceOpen()) {
            state.SkipWithError("the simulated device did not open");
        } else {
            for (auto _ : state) {
                view.refreshDisplay();
                // Empties the queue before the next pass, so that no refresh is timed while
                // records of the previous one are still waiting.
                BenchSupport::SimulatedViewDevice::drainUntimed(state, device);
            }
            state.SetItemsProcessed(state.iterations() * 32);
        }
    }
}
// Each refresh waits for the device to drain (its clear pause included) outside the timing,
// so a fixed count keeps the run short.
BENCHMARK(BM_QueueReadyRecords32StandInKeys)->Iterations(200)->Unit(benchmark::kMicrosecond);

// A picture of one of three kinds: flat shapes, a smooth picture with grain, noise.
QImage statePicture(int seed)
{
    QImage image(144, 144, QImage::Format_RGB32);
    // The generator is seeded from the picture's number, so a key gets the same pixels on every
    // run and timings stay comparable.
    QRandomGenerator random(quint32(seed + 3));
    // The three kinds differ widely in how well PNG can compress them, and neighbouring keys get
    // different ones. Over 32 keys, seeds 0 to 31, that makes 11 flat, 11 smooth and 10 noisy
    // pictures.
    switch (seed % 3) {
    case 0: {
        image.fill(QColor(32, 32, 36));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The remainder keeps the hue within the 0 to 359 that fromHsv accepts: seed 12 gives 444,
        // hence hue 84.
        painter.setBrush(QColor::fromHsv((seed * 37) % 360, 220, 240));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRect(27, 21, 90, 78), 15, 15);
        break;
    }
    case 1:
        for (int y = 0; y < 144; ++y)
            for (int x = 0; x < 144; ++x) {
                // bounded(17) yields 0 to 16, so the grain lies between -8 and 8. One value serves
                // all three channels of a pixel, which changes its brightness rather than its
                // tint; red, for example, runs from 32 to 191.
                const int grain = int(random.bounded(17)) - 8;
                image.setPixel(x, y, qRgb(qBound(0, 40 + x + grain, 255), qBound(0, 90 + y / 2 + grain, 255),
                                          qBound(0, 170 - y / 3 + grain, 255)));
            }
        break;
    default:
        for (int y = 0; y < 144; ++y)
            for (int x = 0; x < 144; ++x)
                image.setPixel(x, y, random.generate() | 0xFF000000u);
    }
    return image;
}

// Argument: model (0 Tazmer, 1 Trevix[VelkorSV3]).
void BM_FullRefresh32Keys_NewTitles(benchmark::State &state)
{
    const QString modelKey = state.range(0) == 0 ? QStringLiteral("Tazmer") : QStringLiteral("Trevix[VelkorSV3]");
    state.SetLabel(modelKey.toStdString());
    BenchSupport::SimulatedViewDevice simulated(modelKey, QStringLiteral("BENCHREFRESHKEYS"));
    const KXSimulatedDeviceModel &model = simulated.model;
    {
        KXDeviceDisplayWidget view(modelKey, model.serialNumber);
        view.initWidget(modelKey, 3);
        QList<KXActionCanvasLabel *> keys;
        // The list can hold null entries and keys of other controllers; only the Keypad ones are
        // kept. Their number, not a fixed 32, is used for the counters below, as it depends on the
        // model.
        for (KXActionCanvasLabel *key : view.getActionCanvasLabelListRef()) {
            if (key && key->getController() == QLatin1String("Keypad"))
                keys.append(key);
        }
        // The process id keeps two runs at the same time out of each other's folder.
        const QString folder = QDir::tempPath() + QStringLiteral("/trevix-bench-refresh-%1").arg(QCoreApplication::applicationPid());
        QDir().mkpath(folder + QStringLiteral("/Images"));
        view.openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
        for (int i = 0; i < keys.size(); ++i) {
            const QString picture = QStringLiteral("key%1.png").arg(i);
            // QImage::save does not create folders, so Images must exist by now. The action below
            // names the picture by file name only, which is why the file and the key's profile
            // path are both in place before the action is set.
            statePicture(i).save(folder + QStringLiteral("/Images/") + picture, "PNG");
            KXActionCanvasLabel *key = keys.at(i);
            key->setCurrentProfilePath(folder);
            ActionData action;
            action.UUID = QStringLiteral("com.quenby.trevix.system.hotkey");
            // The title stays empty in the scene; the text shown comes from setTmpDisplayString in
            // the timed loop.
            action.States = QJsonArray{QJsonObject{{"Image", picture}, {"Title", ""}, {"FontFamily", "DejaVu Sans"},
                                                   {"FontSize", 10}}};
            key->setActionData(action);
        }
        KXDevice *device = ControllerTest::deviceOf(view.currentController());
        if (!device || !device->isHidDeviceOpen()) {
            // A key without an action would make the refresh look cheaper than it is, so the run
            // is given up unless every key reports one.
            state.SkipWithError("the simulated device did not open");
        } else if (std::count_if(keys.begin(), keys.end(), [](KXActionCanvasLabel *key) { return key->haveAction(); })
                   != keys.size()) {
            state.SkipWithError(QStringLiteral("the scene did not reach the keys (%1 of %2)")
                                    .arg(std::count_if(keys.begin(), keys.end(), [](KXActionCanvasLabel *key) { return key->haveAction(); }))
                                    .arg(keys.size()).toStdString().c_str());
        } else {
            // Work started by opening the device and setting the actions is finished first, with
            // events still being handled, so it does not fall into the first timed refresh.
            while (device->isBusy())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            int count = 0;
            for (auto _ : state) {
                // The counter makes every title new: the key at location 5 shows "5 1", then "5
                // 2". An image composed for the last title can therefore not serve again, and
                // setting the titles is part of the measured time.
                ++count;
                for (KXActionCanvasLabel *key : keys)
                    static_cast<DeviceViewSceneKey &>(*key).setTmpDisplayString(QStringLiteral("%1 %2").arg(key->getLocation()).arg(count));
                view.refreshDisplay();
                BenchSupport::SimulatedViewDevice::drainUntimed(state, device);
            }
            state.SetItemsProcessed(state.iterations() * keys.size());
            state.counters["keys"] = double(keys.size());
        }
        // The error branches above do not return, so the folder is removed after a skipped run as
        // well.
        QDir(folder).removeRecursively();
    }
}
BENCHMARK(BM_FullRefresh32Keys_NewTitles)->Arg(0)->Arg(1)->Iterations(100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWidgetBenchmarks(argc, argv);
}
