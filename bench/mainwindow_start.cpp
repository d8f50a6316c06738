// From the main window's construction to the shown window, with 300 desktop applications
// and 20 scenes on disk: the start a user waits for. The goal is under 2 s.
#include "common/utilities.h"
#include "mainwindow/trevix.h"
#include "pluginserver/kxpluginserver.h"
#include "support/windowstartbench.h"

#include <QApplication>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

void prepareData(const QString &home)
{
    for (int i = 0; i < 300; ++i) {
        WindowStartBench::writeFile(home + QStringLiteral("/.local/share/applications/bench-app-%1.desktop").arg(i),
                  QStringLiteral("[Desktop Entry]\nType=Application\nName=Bench %1\nExec=/bin/true\nIcon=bench\n").arg(i).toUtf8());
    }
    // The scenes folder comes from Utilities, not from the home argument, so the private home must
    // already be in place when this runs.
    const QString scenes = Utilities::getTrevixProfilePath();
    for (int i = 0; i < 20; ++i) {
        // All 20 scenes name the same model and serial number and have no actions, so the figure
        // covers many scenes but no key contents.
        const QJsonObject manifest{{"Name", QStringLiteral("Scene %1").arg(i)},
                                   {"DeviceUUID", "Tazmer"},
                                   {"DeviceSerialNumber", "SIM000001"},
                                   {"Version", "1.0"},
                                   {"Actions", QJsonObject()}};
        WindowStartBench::writeFile(scenes + QStringLiteral("/Bench%1.riDuzoziv/manifest.json").arg(i), QJsonDocument(manifest).toJson());
    }
}

void BM_StartToShownWindow(benchmark::State &state)
{
    KXPluginServer::setInstancePort(0);
    for (auto _ : state) {
        Trevix window;
        window.show();
        // Showing a window only queues much of its work; handling the pending events here brings
        // the first layout and paint into the measured time.
        QApplication::processEvents();
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
        state.PauseTiming();
        WindowStartBench::releaseSingletons();
        state.ResumeTiming();
    }
}
// The count is fixed at three, so the library does not repeat this slow start until it has
// gathered enough time.
BENCHMARK(BM_StartToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Declared before the application so that it is destroyed after it, since locals go in reverse
    // order.
    BenchSupport::PrivateHome home;
    WindowStartBench::prepareProcess();
    QApplication app(argc, argv);
    // Runs once, ahead of the benchmarks, so writing the 320 files is never timed and every start
    // reads the same data.
    prepareData(home.path());
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
