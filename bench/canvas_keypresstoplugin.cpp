// A physical press to the plug-in: from the simulated device's key report until a loopback
// WebSocket client registered as the key's plug-in holds the "keyDown" frame. The path is the
// one a real press takes: the device's reader thread, the canvas's dispatch, the key, the
// plug-in server and the socket; on a pad that shows the press look after the action (Tazmer),
// one that showed it before (a Lorva pad) and a screen pad with press effects (Grelp).
// Goal: a median under 1 ms ("median_us").
#include "../tests/support/devicecontrollertestsupport.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/kxpluginserver.h"
#include "pluginserver/pluginservereventsender.h"
#include "support/keybenchmain.h"
#include "support/registeredpluginclient.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QThread>
#include <QWebSocket>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace {

using BenchSupport::waitFor;

const QString kAction = QStringLiteral("com.bench.press.key");

const QStringList kModels{QStringLiteral("Tazmer"), QStringLiteral("Orvo-Lorva"), QStringLiteral("Grelp")};

void BM_KeyReportToPluginKeyDown(benchmark::State &state)
{
    const QString modelKey = kModels.at(int(state.range(0)));
    state.SetLabel(modelKey.toStdString());
    const auto description = SimulatedDeviceStartup::descriptionForModel(modelKey);
    if (!description) {
        state.SkipWithError("no simulated device of this model");
        return;
    }
    BenchSupport::RegisteredPlugin plugin(QStringLiteral("com.bench.press.doVideva"), {kAction});
    KXPluginServer *server = plugin.server;
    KXSimulatedDeviceModel model = *description;
    model.modelKey = modelKey;
    model.serialNumber = QStringLiteral("BENCHPRESS");
    auto simulated = KXSimulatedDeviceHub::instance().attach(model);
    simulated->setKeepRecords(false);
    {
        KXActionCanvasWidget canvas;
        server->setContextLookup(&canvas);
        canvas.onDeviceConnected(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
        KXDeviceDisplayWidget *view = canvas.getDeviceWidget(model.modelKey, model.serialNumber);
        const int code = 5;
        // Every key holds the plug-in's action: whichever the model's mapping gives the code
        // to, it is the plug-in's key.
        const QList<KXActionCanvasLabel *> keys = canvas.getAllActionCanvasLabel();
        // The plug-in is a client on a thread of its own, as a plug-in process would be: the
        // figure is when the frame arrives there, not when the GUI thread next looks.
        BenchSupport::PluginClientThread &client = *plugin.client;
        const bool registered = plugin.registered;
        if (!view || !view->isDeviceOpen() || keys.isEmpty() || !registered) {
            state.SkipWithError("the simulated device did not open or the plug-in did not register");
        } else {
            ActionData action;
            action.UUID = kAction;
            action.States = QJsonArray{QJsonObject{}};
            for (KXActionCanvasLabel *key : keys)
                key->setActionData(action);
            KXDevice *device = ControllerTest::deviceOf(view->currentController());
            waitFor([&] { return !device->isBusy(); });
            std::vector<double> samples;
            for (auto _ : state) {
                const int before = client.count(QStringLiteral("keyDown"));
                const qint64 start = BenchSupport::steadyNanoseconds();
                simulated->injectKeyEvent(code, 1);
                if (!waitFor([&] { return client.count(QStringLiteral("keyDown")) > before; })) {
                    state.SkipWithError("no keyDown arrived");
                    break;
                }
                const double seconds = double(client.lastAt(QStringLiteral("keyDown")) - start) / 1e9;
                state.SetIterationTime(seconds);
                samples.push_back(seconds * 1e6);
                // The release, the press look and the device's writes, outside the figure.
                const int ups = client.count(QStringLiteral("keyUp"));
                simulated->injectKeyEvent(code, 0);
                waitFor([&] { return client.count(QStringLiteral("keyUp")) > ups && !device->isBusy(); });
            }
            if (!samples.empty()) {
                std::sort(samples.begin(), samples.end());
                state.counters["median_us"] = samples.at(samples.size() / 2);
                state.counters["p90_us"] = samples.at(samples.size() * 9 / 10);
            }
        }
        server->setContextLookup(nullptr);
    }
    KXSimulatedDeviceHub::instance().detach(simulated);
}
BENCHMARK(BM_KeyReportToPluginKeyDown)->DenseRange(0, 2)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runKeyBenchmarks(argc, argv);
}
