// A page change on a 32-key device view: from the page request until the last key record of
// the refresh that follows is queued for the device (old keys announced as gone, the page
// loaded into every key, the device cleared and written). Target: under 10 ms.
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "scenes/kxprofilemanager.h"
#include "support/keybenchmain.h"
#include "support/simulatedviewdevice.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString sceneName(int index)
{
    return QStringLiteral("BEAC%1-BBBB-CCCC-DDDD-EEEEEEEEEEEE.riDuzoziv").arg(index, 4, 10, QLatin1Char('0'));
}

void writeManifest(const QString &folder, const QJsonObject &manifest)
{
    QDir().mkpath(folder + QStringLiteral("/profiles"));
    QFile file(folder + QStringLiteral("/manifest.json"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(manifest).toJson());
}

QJsonObject pageManifest(const QStringList &coordinates, const QString &tag, const QJsonObject &pages = {})
{
    QJsonObject actions;
    for (int i = 0; i < coordinates.size(); ++i) {
        actions.insert(coordinates.at(i),
                       QJsonObject{{"UUID", "com.quenby.trevix.system.hotkey"},
                                   {"ActionID", QStringLiteral("%1-%2").arg(tag).arg(i)},
                                   {"Name", "Hotkey"},
                                   {"Settings", QJsonObject()},
                                   {"States", QJsonArray{QJsonObject{{"Image", ""}, {"Title", tag}}}},
                                   {"State", 0}});
    }
    QJsonObject root{{"Actions", actions}, {"DeviceModel", "Pelvane"}, {"DeviceUUID", "Tazmer"},
                     {"DeviceSerialNumber", "BENCHPAGES"}, {"Name", "Bench"}, {"Version", "1.0"}};
    if (!pages.isEmpty())
        root.insert(QStringLiteral("Pages"), pages);
    return root;
}

void BM_PageChange32Keys(benchmark::State &state)
{
    const QString modelKey = QStringLiteral("Tazmer");
    BenchSupport::SimulatedViewDevice simulated(modelKey, QStringLiteral("BENCHPAGES"));
    const KXSimulatedDeviceModel &model = simulated.model;
    {
        KXDeviceDisplayWidget view(modelKey, model.serialNumber);
        view.initWidget(modelKey, 3);
        QStringList coordinates;
        for (KXActionCanvasLabel *key : view.getActionCanvasLabelListRef()) {
            if (key && key->getController() == QLatin1String("Keypad"))
                coordinates.append(key->profileStorageCoordinates());
        }
        const QString mainName = sceneName(1);
        const QString pageName = sceneName(2);
        const QString mainFolder = QDir::fromNativeSeparators(Utilities::getTrevixProfilePath()) + QLatin1Char('/') + mainName;
        writeManifest(mainFolder, pageManifest(coordinates, QStringLiteral("main"),
                                               QJsonObject{{"Current", mainName}, {"Pages", QJsonArray{mainName, pageName}}}));
        writeManifest(mainFolder + QStringLiteral("/profiles/") + pageName, pageManifest(coordinates, QStringLiteral("page")));
        KXProfileManager::instance()->loadProfile(mainName);
        Utilities::saveDeviceConfig(modelKey, mainName, QDir::toNativeSeparators(mainFolder), model.serialNumber, QString());
        view.initPageWidget();
        view.openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);

        bool refreshed = false;
        QObject::connect(&view, &KXDeviceDisplayWidget::sigPrintLog, &view, [&refreshed](const QString &line) {
            if (line == QLatin1String("beginOut"))
                refreshed = true;
        });
        KXDevice *device = view.getCurrentDevice().data();
        if (!device || !device->isHidDeviceOpen()) {
            state.SkipWithError("the simulated device did not open");
        } else if (coordinates.size() != 32) {
            state.SkipWithError("the view has no 32 keys");
        } else {
            bool onPage = false;
            for (auto _ : state) {
                refreshed = false;
                view.onPageChanged(onPage ? mainName : pageName);
                onPage = !onPage;
                while (!refreshed)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                BenchSupport::SimulatedViewDevice::drainUntimed(state, device);
            }
            state.SetItemsProcessed(state.iterations() * 32);
        }
    }
}
BENCHMARK(BM_PageChange32Keys)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWidgetBenchmarks(argc, argv);
}
