// How the start grows with the data: the main window from construction to shown with a
// simulated Tazmer attached, against 1, 200 and 1000 scenes and against 200 scenes with 50
// Node.js plug-ins. The scenes are a user's: 32 keys each with a picture and a title, spread
// over four serial numbers of the model (the attached device is the first), so the scene bar
// shows a quarter of them and the others wait in the store. The plug-ins are real programs
// the plug-in manager launches. Goals: 200 scenes and 50 plug-ins within 1.5 times the
// 1-scene start, 1000 scenes within 3 times.
//
// Each configuration's data is written once; a start that is not timed runs first (the
// first start installs default scenes and takes the unbound scenes' serial numbers), then
// the timed ones, each after the previous window, its plug-ins and its singletons are gone.
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "mainwindow/trevix.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/kxpluginserver.h"
#include "support/realscenes.h"
#include "support/windowstartbench.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

const QString kModel = QStringLiteral("Tazmer");
const QStringList kSerials{QStringLiteral("BENCHSTARTA"), QStringLiteral("BENCHSTARTB"), QStringLiteral("BENCHSTARTC"),
                           QStringLiteral("BENCHSTARTD")};

void prepareData(int scenes, int plugins)
{
    // A data folder of its own (below the private home, removed at exit) per configuration.
    static int configuration = 0;
    qputenv("XDG_DATA_HOME", QFile::encodeName(QDir::homePath() + QStringLiteral("/data-%1").arg(++configuration)));
    RealScenes::writeScenes(Utilities::getTrevixProfilePath(), scenes, kModel, kSerials);
    RealScenes::writePlugins(Utilities::getTrevixPluginsPath(), plugins);
    Utilities::saveCurrentDevice(kModel);
    Utilities::saveCurrentSerialNumber(kSerials.first());
}

// What follows the shown window (deferred loads, plug-in launches, the device's writes)
// runs to its end outside the figure, then the window and everything it started go.
void settleAndClose(Trevix *window)
{
    const QDeadlineTimer settle(3000);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    window->hide();
    delete window;
    KXPluginManager::release();
    WindowStartBench::releaseSingletons();
    QCoreApplication::processEvents();
    KXPluginManager::allowNewInstance();
}

Trevix *startWindow()
{
    auto *window = new Trevix;
    window->show();
    QApplication::processEvents();
    return window;
}

// Arguments: scenes, plug-ins.
void BM_StartToShownWindow(benchmark::State &state)
{
    KXPluginServer::setInstancePort(0);
    KXPluginManager::allowNewInstance();
    prepareData(int(state.range(0)), int(state.range(1)));
    KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel(kModel).value();
    model.serialNumber = kSerials.first();
    auto device = KXSimulatedDeviceHub::instance().attach(model);
    device->setKeepRecords(false);
    settleAndClose(startWindow());
    for (auto _ : state) {
        Trevix *window = startWindow();
        state.PauseTiming();
        settleAndClose(window);
        state.ResumeTiming();
    }
    KXSimulatedDeviceHub::instance().detach(device);
}
BENCHMARK(BM_StartToShownWindow)
    ->ArgNames({"scenes", "plugins"})
    ->Args({1, 0})
    ->Args({200, 0})
    ->Args({1000, 0})
    ->Args({200, 50})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    BenchSupport::PrivateHome home;
    WindowStartBench::prepareProcess();
    QApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
