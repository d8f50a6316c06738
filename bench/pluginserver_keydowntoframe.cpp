// The plug-in server's keyDown to the frame: from the call of the server's keyDown (not a
// device report, nor a key's press handling) until a loopback client holds the frame, with
// four plug-ins of 32 actions each known (four 32-key device views' worth).
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QWebSocket>

#include "common/utilities.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/kxpluginserver.h"
#include "support/runningpluginlaunch.h"
#include "support/keybenchmain.h"

namespace {

constexpr int kViews = 4;
constexpr int kKeysPerView = 32;

// The manifests and the event both build their ids here, so they match exactly: actionId(3, 31)
// gives com.bench.view3.key31.
QString actionId(int view, int key) { return QStringLiteral("com.bench.view%1.key%2").arg(view).arg(key); }

// Polls by running this thread's event loop. The clients' sockets live on this thread, so a plain
// sleep would hold back the very messages being waited for. Each turn handles events for at most
// about 1 ms, then tests the condition again.
void waitFor(const std::function<bool()> &condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

void BM_ServerKeyDownToFrame(benchmark::State &state)
{
    KXPluginManager::allowNewInstance();
    KXPluginManager *manager = KXPluginManager::instance();
    KXPluginServer::setInstancePort(0);
    KXPluginServer *server = KXPluginServer::instance();

    QList<QWebSocket *> clients;
    for (int view = 0; view < kViews; ++view) {
        QJsonArray actions;
        for (int key = 0; key < kKeysPerView; ++key)
            actions.append(QJsonObject{{QStringLiteral("UUID"), actionId(view, key)}});
        const QString folder = Utilities::getTrevixPluginsPath() + QStringLiteral("/com.bench.view%1.doVideva").arg(view);
        QDir().mkpath(folder);
        manager->registerManifest(folder, {{QStringLiteral("Actions"), actions}});
        // The record's pluginUUID is what the client below must register with.
        const PluginCode record = BenchSupport::registerRunningLaunch(manager, folder);

        auto *client = new QWebSocket;
        client->open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server->getServerPort())));
        // A text message can only be sent once the WebSocket handshake is done.
        waitFor([client] { return client->state() == QAbstractSocket::ConnectedState; });
        client->sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("event"), QStringLiteral("registerPlugin")},
                                                                           {QStringLiteral("uuid"), record.pluginUUID}})
                                                      .toJson(QJsonDocument::Compact)));
        // Asks the manager afresh on each turn, since the local record is a const value and would
        // not show the socket. Without this wait the keyDown could be sent before the plug-in has
        // a connection.
        waitFor([&] { return manager->getPluginCode(record.pluginUUID).webSocket != nullptr; });
        clients << client;
    }

    // The last plug-in's last action: the manifest lookup walks everything before it.
    int received = 0;
    // Only the last client is counted, because the action pressed below belongs to its plug-in.
    QObject::connect(clients.last(), &QWebSocket::textMessageReceived, [&received] { ++received; });
    const QString action = actionId(kViews - 1, kKeysPerView - 1);
    PluginEventContext key;
    key.actionUUID = action;
    key.context = QStringLiteral("ctx");
    key.modelKey = QStringLiteral("Grelp");
    key.serialNumber = QStringLiteral("SN");
    key.controller = QStringLiteral("Keypad");
    key.settings = QJsonObject{{QStringLiteral("value"), 1}};
    key.column = 3;
    key.row = 1;
    for (auto _ : state) {
        // Taken before the call, so a frame that arrives at any moment after it ends the wait.
        const int before = received;
        server->keyDown(key);
        waitFor([&] { return received > before; });
    }
    // The clients go first, while the server they are connected to still exists.
    qDeleteAll(clients);
    KXPluginServer::release();
    KXPluginManager::release();
}
// Three repetitions are run, and just their aggregates, such as mean, median and standard
// deviation, are printed.
BENCHMARK(BM_ServerKeyDownToFrame)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWidgetBenchmarks(argc, argv);
}
