// "get_trevix_tool" over 10 scenes of 10 pages of 32 keys each on an open simulated device:
// the device checks, the walk of every page and the list text. Goal: under 50 ms.
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "mcp/trevixmcptools.h"
#include "scenes/kxprofilemanager.h"
#include "support/benchmain.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// Ten scenes are written to disk for one model and serial, entered in the scene store, and then
// listed through get_trevix_handler while a simulated device of the same identity is open. The two
// strings below tie the steps together: they go into the scene manifests, the saved current
// device, the simulated model and the widget lookup, so they must agree everywhere. The scenes are
// in place before the canvas is built, and the canvas is gone before the device is detached. Only
// the handler call and the reading of its text length are timed.
const QString kModel = QStringLiteral("Tazmer");
const QString kSerial = QStringLiteral("BENCHMCP");

QString folderName(int index)
{
    // The index is padded to four digits, so 3 gives MCPB0003 and 1012 gives MCPB1012. Scenes take
    // 0 to 9 and their further pages 1001 to 1099, so no two folders share a name.
    return QStringLiteral("MCPB%1-0000-0000-0000-000000000000.riDuzoziv").arg(index, 4, 10, QLatin1Char('0'));
}

QJsonObject pageActions(int page)
{
    QJsonObject actions;
    for (int key = 0; key < 32; ++key) {
        // The part before the comma runs from 0 to 7 and the part after it from 0 to 3, so key 13
        // becomes "5,1". The 32 names must differ, because a repeated name would replace the
        // earlier entry.
        actions.insert(QStringLiteral("%1,%2").arg(key % 8).arg(key / 8),
                       QJsonObject{{"ActionID", QStringLiteral("%1-%2-%3-%4-%5").arg(page).arg(key).arg(7).arg(8).arg(9)},
                                   {"UUID", "com.quenby.trevix.hotkey"},
                                   {"State", 0},
                                   {"States", QJsonArray{QJsonObject{{"Title", QStringLiteral("Key %1").arg(key)}}}}});
    }
    return actions;
}

void writeScenes()
{
    const QString root = Utilities::getTrevixProfilePath();
    for (int s = 0; s < 10; ++s) {
        // The scene's own folder name is its first page, and that page's actions sit in the scene
        // manifest itself; only the other nine get a manifest under profiles.
        QJsonArray pages{folderName(s)};
        for (int p = 1; p < 10; ++p) {
            // Page 3 of scene 2 gets folder number 1023 and action number 23, which keeps the
            // ActionIDs of all 100 pages apart.
            const QString page = folderName(1000 + s * 10 + p);
            pages.append(page);
            KXProfileManager::saveJsonSafely(root + "/" + folderName(s) + "/profiles/" + page + "/manifest.json",
                                             QJsonObject{{"Name", "Page"}, {"Actions", pageActions(s * 10 + p)}});
        }
        KXProfileManager::saveJsonSafely(
            root + "/" + folderName(s) + "/manifest.json",
            QJsonObject{{"Name", QStringLiteral("Scene %1").arg(s)}, {"DeviceUUID", kModel}, {"DeviceSerialNumber", kSerial},
                        {"Version", "1.0"}, {"Pages", QJsonObject{{"Current", folderName(s)}, {"Pages", pages}}},
                        {"Actions", pageActions(s * 10)}});
    }
    KXProfileManager *store = KXProfileManager::instance();
    for (const QString &name : store->getAllMainKXProfileNames()) {
        const ProfileData scene = store->loadProfile(name);
        store->insertManifestProfileName(ProfileInformation(scene.folderName, scene.folderPath, scene.DeviceUUID,
                                                            scene.Name, QString(), scene.DeviceSerialNumber));
    }
}

void BM_GetTrevixToolOver10ScenesOf10PagesOf32Keys(benchmark::State &state)
{
    writeScenes();
    Utilities::saveCurrentDevice(kModel);
    Utilities::saveCurrentSerialNumber(kSerial);
    KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(kModel).value();
    // The identity from the description is overwritten to match the DeviceUUID and
    // DeviceSerialNumber in the manifests.
    model.modelKey = kModel;
    model.serialNumber = kSerial;
    auto simulated = KXSimulatedDeviceHub::instance().attach(model);
    simulated->setKeepRecords(false);
    {
        KXActionCanvasWidget canvas;
        canvas.onDeviceConnected(model.vendorId, model.productId, kSerial, model.usagePage, model.usage, 0);
        KXDeviceDisplayWidget *view = canvas.getDeviceWidget(kModel, kSerial);
        if (!view || !view->isDeviceOpen()) {
            state.SkipWithError("the simulated device did not open");
        } else {
            size_t length = 0;
            for (auto _ : state) {
                const nlohmann::json result = get_trevix_handler(nlohmann::json::object(), "bench");
                // The list is the "text" of the first element; at() throws if the result has
                // another shape, and get_ref reads the length without copying the string.
                length = result.at(0).at("text").get_ref<const std::string &>().size();
                benchmark::DoNotOptimize(length);
            }
            state.counters["list_bytes"] = double(length);
            // The limit of 30000 bytes is a floor of about 9.4 bytes for each of the 3200 keys,
            // checked on the last result.
            if (length < 1000 * 30)
                state.SkipWithError("the list does not hold the 3200 keys");
        }
    }
    KXSimulatedDeviceHub::instance().detach(simulated);
}
BENCHMARK(BM_GetTrevixToolOver10ScenesOf10PagesOf32Keys)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Declared first, so it is destroyed last, after the application.
    BenchSupport::PrivateHome home;
    BenchSupport::useOffscreenPlatformUnlessChosen();
    QApplication::setOrganizationName(QStringLiteral("Quenby"));
    QApplication::setApplicationName(QStringLiteral("Trevix"));
    QApplication application(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
