// Building the settings window offscreen: all eight pages with their controls, the scene
// editor over 20 scenes of the current device, the light rows and the key-cap skin page
// (target under 150 ms a window).
#include "common/languageutilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "scenes/kxprofilemanager.h"
#include "settings/kxsetting.h"
#include "support/benchmain.h"

#include <QApplication>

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

} // namespace

BENCHMARK(BM_BuildSettingsWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    BenchSupport::PrivateHome home;
    BenchSupport::useOffscreenPlatformUnlessChosen();
    QApplication::setOrganizationName(QStringLiteral("Quenby"));
    QApplication::setApplicationName(QStringLiteral("Trevix"));
    QApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
