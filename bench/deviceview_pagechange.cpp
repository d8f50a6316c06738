// A page change on a Tazmer (32 keys) as a user makes it: from the press of a page key (the
// first key, "next page" on both pages) on the simulated device until the device's writer
// thread has written the last key image of the new page. The road is the real one: the
// device's reader thread, the canvas's dispatch, the page key's press look and its action on
// release, the page bar, the page's load into the keys, their composition and the device's
// writer thread. Every key has a picture and a title; the two pages differ in every other
// key (argument 1) or share the first 16 keys, picture and title alike (argument 16).
// Counters: "writes_per_key" (key images written per key that changed; the goal is 1),
// "unchanged_writes" (images written again for the keys that did not change, the page key
// aside; the goal is 0), "pages_per_press" (page changes one press made; 1) and "median_ms".
// Goal: under 10 ms from the press to the last image.
#include "../tests/support/devicecontrollertestsupport.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "scenes/kxprofilemanager.h"
#include "support/keybenchmain.h"
#include "support/realscenes.h"
#include "support/registeredpluginclient.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <set>

namespace {

using BenchSupport::waitFor;

const QString kModel = QStringLiteral("Tazmer");
const QString kSerial = QStringLiteral("BENCHPAGES");

// The main scene and its second page; shared keys show the same picture and title on both.
void writePages(const QString &mainName, const QString &pageName, int shared)
{
    const QString mainFolder = QDir::fromNativeSeparators(Utilities::getTrevixProfilePath()) + QLatin1Char('/') + mainName;
    QJsonObject main = RealScenes::sceneManifest(QStringLiteral("Bench"), kModel, kSerial, QStringLiteral("main"), 0);
    main.insert(QStringLiteral("Pages"), QJsonObject{{"Current", mainName}, {"Pages", QJsonArray{mainName, pageName}}});
    QJsonObject page = RealScenes::sceneManifest(QStringLiteral("Bench"), kModel, kSerial, QStringLiteral("page"), 7);
    QJsonObject pageActions = page.value(QStringLiteral("Actions")).toObject();
    const QJsonObject mainActions = main.value(QStringLiteral("Actions")).toObject();
    QJsonObject pageKey = mainActions.value(RealScenes::coordinates(0)).toObject();
    pageKey.insert(QStringLiteral("UUID"), QStringLiteral("com.quenby.trevix.page.next"));
    pageKey.insert(QStringLiteral("Name"), QStringLiteral("Next page"));
    QJsonObject mainWithKey = mainActions;
    mainWithKey.insert(RealScenes::coordinates(0), pageKey);
    main.insert(QStringLiteral("Actions"), mainWithKey);
    for (int key = 0; key < shared; ++key)
        pageActions.insert(RealScenes::coordinates(key), mainWithKey.value(RealScenes::coordinates(key)));
    page.insert(QStringLiteral("Actions"), pageActions);
    RealScenes::writeSceneFolder(mainFolder, main);
    RealScenes::writeSceneFolder(mainFolder + QStringLiteral("/profiles/") + pageName, page);
}

bool isKeyImage(const KXSimulatedRequest &request)
{
    return request.record.command == ImageStructCommand::KeyImage && !request.record.payload.isEmpty();
}

// Waits until the device has had nothing to write for quietMs.
bool waitQuiet(KXSimulatedDevice &simulated, KXDevice *device, int quietMs)
{
    qint64 count = simulated.requestCount();
    QDeadlineTimer quiet(quietMs);
    return waitFor([&] {
        if (simulated.requestCount() != count || device->isBusy()) {
            count = simulated.requestCount();
            quiet.setRemainingTime(quietMs);
        }
        return quiet.hasExpired();
    });
}

void BM_PagePressToLastImage(benchmark::State &state)
{
    const int shared = int(state.range(0));
    KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(kModel).value();
    model.serialNumber = kSerial;
    auto simulated = KXSimulatedDeviceHub::instance().attach(model);
    static int run = 0;
    const QString mainName = RealScenes::sceneFolderName(QStringLiteral("PAG%1").arg(++run), 1);
    const QString pageName = RealScenes::sceneFolderName(QStringLiteral("PAG%1").arg(run), 2);
    writePages(mainName, pageName, shared);
    const QString mainFolder = QDir::fromNativeSeparators(Utilities::getTrevixProfilePath()) + QLatin1Char('/') + mainName;
    KXProfileManager::instance()->loadProfile(mainName);
    Utilities::saveDeviceConfig(kModel, mainName, QDir::toNativeSeparators(mainFolder), kSerial, QString());
    {
        KXActionCanvasWidget canvas;
        canvas.onDeviceConnected(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
        KXDeviceDisplayWidget *view = canvas.getDeviceWidget(model.modelKey, model.serialNumber);
        KXDevice *device = view ? ControllerTest::deviceOf(view->currentController()) : nullptr;
        if (!device || !device->isHidDeviceOpen()) {
            state.SkipWithError("the simulated device did not open");
        } else {
            waitQuiet(*simulated, device, 300);
            int pageChanges = 0;
            QObject::connect(view, &KXDeviceDisplayWidget::sigPrintLog, view, [&pageChanges](const QString &line) {
                if (line == QLatin1String("onPageChanged"))
                    ++pageChanges;
            });
            const int pageKey = Utilities::getLocationByCoordinates(kModel, 0, 0);
            int pageKeyCode = -1;
            for (int code = 0; code < 64 && pageKeyCode < 0; ++code) {
                if (Utilities::mapToSoftwareLocation(kModel, code) == pageKey)
                    pageKeyCode = code;
            }
            std::set<int> sharedLocations;
            for (int key = 1; key < shared; ++key)
                sharedLocations.insert(Utilities::getLocationByCoordinates(kModel, key % RealScenes::kColumns,
                                                                           key / RealScenes::kColumns));
            std::vector<double> samples;
            qint64 changedWrites = 0;
            qint64 unchangedWrites = 0;
            qint64 changes = 0;
            for (auto _ : state) {
                simulated->clearRequests();
                const qint64 pressedAt = QDeadlineTimer::current().deadlineNSecs();
                simulated->injectKeyEvent(pageKeyCode, 1);
                simulated->injectKeyEvent(pageKeyCode, 0);
                // The page is written when the device has been quiet a while after its writes.
                waitFor([&] { return simulated->requestCount() > 0; });
                waitQuiet(*simulated, device, 100);
                const QList<KXSimulatedRequest> requests = simulated->requests();
                qint64 lastImageAt = 0;
                std::set<int> written;
                for (const KXSimulatedRequest &request : requests) {
                    if (!isKeyImage(request) || request.record.keyIndex == pageKey)
                        continue;
                    lastImageAt = std::max(lastImageAt, request.receivedAtNs);
                    if (sharedLocations.count(request.record.keyIndex))
                        ++unchangedWrites;
                    else
                        ++changedWrites;
                    written.insert(request.record.keyIndex);
                }
                ++changes;
                if (lastImageAt == 0 || int(written.size()) < RealScenes::kKeys - shared) {
                    state.SkipWithError("the new page's images did not all reach the device");
                    break;
                }
                const double seconds = double(lastImageAt - pressedAt) / 1e9;
                state.SetIterationTime(seconds);
                samples.push_back(seconds * 1e3);
                waitQuiet(*simulated, device, 50);
            }
            if (!samples.empty()) {
                std::sort(samples.begin(), samples.end());
                state.counters["median_ms"] = samples.at(samples.size() / 2);
                state.counters["writes_per_key"] = double(changedWrites) / double(changes * (RealScenes::kKeys - shared));
                state.counters["unchanged_writes"] = double(unchangedWrites) / double(changes);
                state.counters["pages_per_press"] = double(pageChanges) / double(changes);
            }
        }
    }
    KXSimulatedDeviceHub::instance().detach(simulated);
}
BENCHMARK(BM_PagePressToLastImage)->ArgName("shared")->Arg(1)->Arg(16)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runKeyBenchmarks(argc, argv);
}
