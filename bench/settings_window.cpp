// Building the settings window offscreen: all eight pages with their controls, the scene
// editor over 20 scenes of the current device, the light rows and the key-cap skin page
// (target under 150 ms a window); and the per-model refresh of a built window with a
// 200-entry store cache (target under 20 ms a refresh).
#include "common/languageutilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "scenes/kxprofilemanager.h"
#include "store/kxstorecachehandler.h"
#include "settings/kxsetting.h"
#include "support/benchmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

void BM_BuildSettingsWindow(benchmark::State &state)
{
    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::buildEditionId());
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("BENCH-1"));
    KXProfileManager *scenes = KXProfileManager::instance();
    for (int i = 0; i < 20; ++i)
        scenes->createProfile(QStringLiteral("Tazmer"), QStringLiteral("BENCH-1"));
    for (auto _ : state) {
        KXSetting window;
        benchmark::DoNotOptimize(window.pages().size());
    }
}

void writeStoreCache(int entries)
{
    QJsonArray plugins;
    for (int i = 0; i < entries; ++i)
        plugins.append(QJsonObject{{"title", QStringLiteral("Plug-in %1").arg(i)},
                                   {"fileName", QStringLiteral("com.bench.plugin%1").arg(i)},
                                   {"device", QJsonArray{"Obrech", "PirrelPro", "Tazmer"}}});
    plugins.append(QJsonObject{{"title", "OBS Studio"},
                               {"fileName", "com.quenby.trevix.obsstudio.doVideva"},
                               {"device", QJsonArray{"Obrech"}}});
    const QString path = KXStoreCacheHandler::storeCacheFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(QJsonObject{{"plugins", plugins}}).toJson());
}

void BM_RefreshForAModel(benchmark::State &state)
{
    LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::buildEditionId());
    writeStoreCache(200);
    const QString model = state.range(0) == 0 ? QStringLiteral("Obrech") : QStringLiteral("PirrelPro");
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(QStringLiteral("BENCH-1"));
    KXSetting window;
    for (auto _ : state)
        window.updateDisplay(model, QStringLiteral("BENCH-1"));
    state.SetLabel(model.toStdString());
}

} // namespace

BENCHMARK(BM_BuildSettingsWindow)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RefreshForAModel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    BenchSupport::PrivateHome home;
    BenchSupport::useOffscreenPlatformUnlessChosen();
    QApplication::setOrganizationName(QStringLiteral("Quenby"));
    QApplication::setApplicationName(QStringLiteral("Trevix"));
    QApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
