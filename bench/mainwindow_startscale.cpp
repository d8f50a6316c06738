// How the start grows with the data: the main window from construction to shown, with 1 scene
// and 1 plug-in against 200 scenes and 50 plug-ins on disk (each run in a data folder of its
// own). The goal: the large start within 1.5 times the small one. The plug-ins carry no code,
// so what is timed is their registration, not Node.js starting.
#include "common/utilities.h"
#include "mainwindow/trevix.h"
#include "pluginserver/kxpluginserver.h"
#include "support/windowstartbench.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <unistd.h>

namespace {

void prepareData(int scenes, int plugins)
{
    const QString sceneRoot = Utilities::getTrevixProfilePath();
    for (int i = 0; i < scenes; ++i) {
        const QJsonObject manifest{{"Name", QStringLiteral("Scene %1").arg(i)},
                                   {"DeviceUUID", "Tazmer"},
                                   {"DeviceSerialNumber", "SIM000001"},
                                   {"Version", "1.0"},
                                   {"Actions", QJsonObject()}};
        WindowStartBench::writeFile(sceneRoot + QStringLiteral("/BENC%1-BBBB-CCCC-DDDD-EEEEEEEEEEEE.riDuzoziv/manifest.json").arg(i, 4, 10, QLatin1Char('0')),
                  QJsonDocument(manifest).toJson());
    }
    const QString pluginRoot = Utilities::getTrevixPluginsPath();
    for (int i = 0; i < plugins; ++i) {
        const QString id = QStringLiteral("com.example.bench%1").arg(i);
        const QJsonObject manifest{{"Name", QStringLiteral("Bench %1").arg(i)},
                                   {"Version", "1.0"},
                                   {"Category", "Bench"},
                                   {"Actions", QJsonArray{QJsonObject{{"UUID", id + QStringLiteral(".action")},
                                                                      {"Name", "Act"},
                                                                      {"States", QJsonArray{QJsonObject()}}}}}};
        WindowStartBench::writeFile(pluginRoot + QLatin1Char('/') + id + QStringLiteral(".polvekPlugin/manifest.json"),
                  QJsonDocument(manifest).toJson());
    }
}

// Arguments: scenes, plug-ins.
void BM_StartToShownWindow(benchmark::State &state)
{
    KXPluginServer::setInstancePort(0);
    for (auto _ : state) {
        state.PauseTiming();
        // A data folder of its own (below the private home, removed at exit) for every run.
        static int run = 0;
        qputenv("XDG_DATA_HOME", QFile::encodeName(QDir::homePath() + QStringLiteral("/run-%1").arg(++run)));
        prepareData(int(state.range(0)), int(state.range(1)));
        state.ResumeTiming();
        {
            Trevix window;
            window.show();
            QApplication::processEvents();
            state.PauseTiming();
            window.hide();
        }
        WindowStartBench::releaseSingletons();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToShownWindow)->Args({1, 1})->Args({200, 50})->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    BenchSupport::PrivateHome home;
    WindowStartBench::prepareProcess();
    QApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
