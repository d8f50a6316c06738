// A physical press to the plug-in: from the simulated device's key report until a loopback
// WebSocket client registered as the key's plug-in holds the "keyDown" frame. The path is the
// one a real press takes: the device's reader thread, the canvas's dispatch, the key, the
// plug-in server and the socket; on a pad that shows the press look after the action (Tazmer),
// one that showed it before (a Lorva pad) and a screen pad with press effects (Grelp).
// Goal: a median under 1 ms ("median_us").
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/kxpluginserver.h"
#include "support/runningpluginlaunch.h"
#include "pluginserver/pluginservereventsender.h"
#include "support/keybenchmain.h"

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

const QString kAction = QStringLiteral("com.bench.press.key");

bool waitFor(const std::function<bool()> &condition, int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

const QStringList kModels{QStringLiteral("Tazmer"), QStringLiteral("Orvo-Lorva"), QStringLiteral("Grelp")};

// A WebSocket client with an event loop of its own that counts the key frames it receives.
class PluginClientThread
{
public:
    explicit PluginClientThread(quint16 port)
    {
        m_thread.start();
        m_socket = new QWebSocket;
        m_socket->moveToThread(&m_thread);
        QMetaObject::invokeMethod(m_socket, [this, port] {
            QObject::connect(m_socket, &QWebSocket::connected, [this] { connected = true; });
            QObject::connect(m_socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
                const qint64 at = now();
                const QString event =
                    QJsonDocument::fromJson(text.toUtf8()).object().value(QStringLiteral("event")).toString();
                if (event == QLatin1String("keyDown")) {
                    keyDownAt = at;
                    ++keyDowns;
                } else if (event == QLatin1String("keyUp")) {
                    ++keyUps;
                }
            });
            m_socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
        });
    }
    ~PluginClientThread()
    {
        QMetaObject::invokeMethod(m_socket, [this] { delete m_socket; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    void send(const QJsonObject &frame)
    {
        const QString text = QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
        QMetaObject::invokeMethod(m_socket, [this, text] { m_socket->sendTextMessage(text); });
    }

    static qint64 now()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    std::atomic<bool> connected{false};
    std::atomic<int> keyDowns{0};
    std::atomic<int> keyUps{0};
    std::atomic<qint64> keyDownAt{0};

private:
    QThread m_thread;
    QWebSocket *m_socket = nullptr;
};

void BM_KeyReportToPluginKeyDown(benchmark::State &state)
{
    const QString modelKey = kModels.at(int(state.range(0)));
    state.SetLabel(modelKey.toStdString());
    const auto description = SimulatedDeviceStartup::descriptionForModel(modelKey);
    if (!description) {
        state.SkipWithError("no simulated device of this model");
        return;
    }
    KXPluginManager::allowNewInstance();
    KXPluginManager *manager = KXPluginManager::instance();
    KXPluginServer::setInstancePort(0);
    KXPluginServer *server = KXPluginServer::instance();
    PluginServerEventSender events;
    PluginEventSender::setInstance(&events);

    const QString folder = Utilities::getTrevixPluginsPath() + QStringLiteral("/com.bench.press.doVideva");
    QDir().mkpath(folder);
    manager->registerManifest(QDir(folder).absolutePath(),
                              {{QStringLiteral("Actions"), QJsonArray{QJsonObject{{QStringLiteral("UUID"), kAction}}}}});
    const PluginCode record = BenchSupport::registerRunningLaunch(manager, folder);

    KXSimulatedDeviceModel model = *description;
    model.modelKey = modelKey;
    model.serialNumber = QStringLiteral("BENCHPRESS");
    auto simulated = KXSimulatedDeviceHub::instance().attach(model);
    simulated->setKeepRecords(false);
    {
        KXActionCanvasWidget canvas;
        server->setContextLookup(&canvas);
        KXDeviceDisplayWidget *view = canvas.openConnectedDevice(model.modelKey, model.vendorId, model.productId,
                                                                 model.serialNumber, model.usagePage, model.usage, 0);
        const int code = 5;
        // Every key holds the plug-in's action: whichever the model's mapping gives the code
        // to, it is the plug-in's key.
        const QList<KXActionCanvasLabel *> keys = canvas.getAllActionCanvasLabel();
        // The plug-in is a client on a thread of its own, as a plug-in process would be: the
        // figure is when the frame arrives there, not when the GUI thread next looks.
        PluginClientThread client(server->getServerPort());
        const bool connected = waitFor([&] { return client.connected.load(); });
        client.send(QJsonObject{{QStringLiteral("event"), QStringLiteral("registerPlugin")},
                                {QStringLiteral("uuid"), record.pluginUUID}});
        const bool registered = connected && waitFor([&] { return manager->getPluginCode(record.pluginUUID).webSocket != nullptr; });
        if (!view || !view->isDeviceOpen() || keys.isEmpty() || !registered) {
            state.SkipWithError("the simulated device did not open or the plug-in did not register");
        } else {
            ActionData action;
            action.UUID = kAction;
            action.States = QJsonArray{QJsonObject{}};
            for (KXActionCanvasLabel *key : keys)
                key->setActionData(action);
            KXDevice *device = view->getCurrentDevice().data();
            waitFor([&] { return !device->isBusy(); });
            std::vector<double> samples;
            for (auto _ : state) {
                const int before = client.keyDowns.load();
                const qint64 start = PluginClientThread::now();
                simulated->injectKeyEvent(code, 1);
                if (!waitFor([&] { return client.keyDowns.load() > before; })) {
                    state.SkipWithError("no keyDown arrived");
                    break;
                }
                const double seconds = double(client.keyDownAt.load() - start) / 1e9;
                state.SetIterationTime(seconds);
                samples.push_back(seconds * 1e6);
                // The release, the press look and the device's writes, outside the figure.
                const int ups = client.keyUps.load();
                simulated->injectKeyEvent(code, 0);
                waitFor([&] { return client.keyUps.load() > ups && !device->isBusy(); });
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
    PluginEventSender::setInstance(nullptr);
    KXPluginServer::release();
    KXPluginManager::release();
}
BENCHMARK(BM_KeyReportToPluginKeyDown)->DenseRange(0, 2)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runKeyBenchmarks(argc, argv);
}
