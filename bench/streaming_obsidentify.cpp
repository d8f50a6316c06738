// From connecting to OBS Studio to holding the item lists of all its scenes: a fresh client
// identifies, asks for the scene list and then for the items of each of 50 scenes with 20
// items each, on Debian's headless OBS Studio (obs-websocket 5.1). Goal: under 1 s.
#include "support/benchmain.h"

#include "../tests/support/headlessobs.h"

#include "streaming/obs/obswebsocketclient.h"

#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QSet>
#include <QTimer>

namespace {

const QString kPassword = QStringLiteral("bench-password");
constexpr int kScenes = 50;
constexpr int kItems = 20;

// Does not own the server: main holds it and sets this only after a successful start. While it is
// null the benchmark is skipped.
HeadlessOBS *obs = nullptr;

void BM_IdentifyToAllSceneItemLists(benchmark::State &state)
{
    if (!obs) {
        state.SkipWithError("OBS Studio could not be started");
        return;
    }
    int items = 0;
    for (auto _ : state) {
        OBSWebSocketClient client;
        client.setWebSocketServerHost(QStringLiteral("127.0.0.1"));
        client.setWebSocketServerPort(obs->port());
        client.setWebSocketServerPassword(kPassword);
        QEventLoop loop;
        // Ids of the item requests still unanswered. The handler of the scene list fills it, and
        // the pass ends when the last id is removed.
        QSet<QString> pending;
        // Reset in each pass, so the counter shows the last pass alone: 50 scenes with 20 items
        // each give 1000.
        items = 0;
        // The handlers form a chain, each step sending the next request, and all are connected
        // before the client starts connecting. A scene list without scenes would leave nothing to
        // remove from pending, and the timeout would end the pass.
        QObject::connect(&client, &OBSWebSocketClient::sigHelloFinished, &loop,
                         [&] { client.getSceneList(OBSWebSocketClient::createMessageUUID()); });
        QObject::connect(&client, &OBSWebSocketClient::sigGetSceneList, &loop, [&](const QString &, const OBSScenes &scenes) {
            for (const QJsonValue &scene : scenes.scenes())
                pending.insert(client.getSceneItemList(scene.toObject().value(QStringLiteral("sceneName")).toString(),
                                                       OBSWebSocketClient::createMessageUUID()));
        });
        QObject::connect(&client, &OBSWebSocketClient::sigGetSceneItemList, &loop,
                         [&](const QString &id, const QList<OBSSceneItem> &list) {
                             items += list.size();
                             // remove() is false for an id that is not pending, so such an answer
                             // cannot end the pass.
                             if (pending.remove(id) && pending.isEmpty())
                                 loop.quit();
                         });
        QObject::connect(&client, &OBSWebSocketClient::sigError, &loop, [&] { loop.exit(1); });
        // quit() makes exec() return 0, while an error or 30 s without a full result returns 1.
        // With the loop as its context, the timer lapses when the loop is destroyed at the end of
        // the pass.
        QTimer::singleShot(30000, &loop, [&] { loop.exit(1); });
        client.connectToOBSStudioWebSocketServer();
        if (loop.exec() != 0) {
            state.SkipWithError("OBS did not answer");
            return;
        }
    }
    state.counters["items"] = items;
}
BENCHMARK(BM_IdentifyToAllSceneItemLists)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    BenchSupport::PrivateHome home;
    BenchSupport::useOffscreenPlatformUnlessChosen();
    // A folder given by the environment wins over the one built into the program.
    if (qEnvironmentVariableIsEmpty("TREVIX_TEST_SOURCE_DIR"))
        qputenv("TREVIX_TEST_SOURCE_DIR", TREVIX_SOURCE_DIR);
    QApplication app(argc, argv);
    // Lives until main returns, so obs stays valid while the benchmarks run. Declared after app,
    // it is destroyed before it.
    std::unique_ptr<HeadlessOBS> instance;
    if (HeadlessOBS::unavailableReason().isEmpty()) {
        instance = std::make_unique<HeadlessOBS>(kPassword, kScenes, kItems);
        if (instance->start())
            obs = instance.get();
    }
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
