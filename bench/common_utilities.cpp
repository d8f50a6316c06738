// The settings store is opened anew for every access, so every accessor pays for reading the
// file; and packaged manifests are deciphered on every read. How long each takes.
#include "common/utilities.h"
#include "support/benchmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Writes one numbered entry per key, Device0 to Device499 for 500, and then the current device's
// name. Callers run it ahead of their timed loop, so the argument sets how much store there is to
// parse, not how much is written under the clock.
void fillStore(int keys)
{
    for (int i = 0; i < keys; ++i)
        Utilities::setSettingsValue(QStringLiteral("Device%1/SensitivityValue").arg(i), i);
    Utilities::setSettingsValue(QStringLiteral("TrevixCurrentDevice/Device"), QStringLiteral("Jorsk"));
}

void BM_SettingsRead(benchmark::State &state)
{
    fillStore(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Utilities::getCurrentDevice());
}
BENCHMARK(BM_SettingsRead)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_SettingsWrite(benchmark::State &state)
{
    fillStore(int(state.range(0)));
    int value = 0;
    // The increment comes before the remainder, so the value runs 1, 2, up to 99, then 0, and no
    // write repeats the value of the one before it.
    for (auto _ : state)
        Utilities::saveDeviceBrightness(QStringLiteral("Jorsk"), ++value % 100, QStringLiteral("SN"));
}
BENCHMARK(BM_SettingsWrite)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_EncipheredManifestRead(benchmark::State &state)
{
    const QString folder = Utilities::getTrevixPluginsPath() + QStringLiteral("/bench.doVideva");
    QDir().mkpath(folder);
    QJsonArray actions;
    for (int i = 0; i < state.range(0); ++i)
        actions.append(QJsonObject{{QStringLiteral("UUID"), QStringLiteral("com.bench.action%1").arg(i)},
                                   {QStringLiteral("Name"), QStringLiteral("Action %1").arg(i)}});
    // The manifest is written once, outside the timing; the loop then reads it back through its
    // folder alone. The argument is the number of actions in it.
    Utilities::createLoadingPackageFile(QJsonDocument(QJsonObject{{QStringLiteral("Actions"), actions}}),
                                        folder + QStringLiteral("/manifest.loadingPackage"));
    for (auto _ : state)
        benchmark::DoNotOptimize(Utilities::getManifestJsonData(folder));
}
BENCHMARK(BM_EncipheredManifestRead)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    const BenchSupport::PrivateHome home;
    // Qt derives per-application paths and the default settings location from these two names, so
    // they are set before a path is asked for.
    QCoreApplication::setOrganizationName(QStringLiteral("Quenby"));
    QCoreApplication::setApplicationName(QStringLiteral("Trevix"));
    QCoreApplication app(argc, argv);
    QDir().mkpath(Utilities::getTrevixConfigPath());
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
