// Obsbridge against the obs-websocket that Debian's OBS Studio ships, in the same OBS process
// on the same scene collection (40 scenes): scene lists on one connection each, with 8
// requests in flight ("scene.list" against "GetSceneList"). Both are measured in every
// iteration, one after the other, so the ratio compares like with like on a busy machine.
// Goal: Obsbridge at least 1.5 times obs-websocket's rate, with the same scene names.
#include "support/benchmain.h"

#include "../tests/support/headlessobs.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <functional>

namespace {

// main starts one OBS process that holds both servers, waits until Obsbridge accepts a connection,
// and only then sets the shared obs pointer; while it is null the benchmark reports an error. The
// benchmark opens one Pipeline for each server. A Pipeline knows nothing of either protocol: three
// functions write a request, recognise a reply and read the scene names. Connecting and
// identifying come before the timed runs, and the names in the last replies are compared at the
// end, so that rates are reported only for equal answers.
const QString kPassword = QStringLiteral("bench-password");
constexpr int kScenes = 40;
constexpr int kInFlight = 8;
constexpr int kRequests = 400;

// Not owned: it points at the instance held in main, which outlives the benchmarks.
HeadlessOBS *obs = nullptr;
quint16 bridgePort = 0;

// Returns the base64 text of the digest, not its raw bytes; identify feeds that text into its
// second hash.
QByteArray sha256Base64(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toBase64(); }

// One connection that keeps kInFlight requests outstanding until kRequests were answered.
class Pipeline
{
public:
    std::function<QString(int id)> request;           // the text of request `id`
    std::function<bool(const QJsonObject &)> isReply; // whether a message answers a request
    // Called for the last reply of a run only.
    std::function<QStringList(const QJsonObject &)> sceneNames;
    QStringList lastNames;

    // Without a handshake the connected signal ends the wait. With one, that signal changes
    // nothing, and the wait lasts until the handshake returns true for a message.
    bool connectTo(quint16 port, const std::function<bool(QWebSocket &, const QJsonObject &)> &handshake = {})
    {
        QEventLoop loop;
        bool ready = !handshake;
        // The loop is the context object, so this connection ends with it and the lambda cannot
        // run later on locals that are gone.
        QObject::connect(&socket, &QWebSocket::connected, &loop, [&] {
            if (ready)
                loop.quit();
        });
        QMetaObject::Connection hello;
        if (handshake) {
            hello = QObject::connect(&socket, &QWebSocket::textMessageReceived, &loop, [&](const QString &text) {
                if (handshake(socket, QJsonDocument::fromJson(text.toUtf8()).object())) {
                    ready = true;
                    loop.quit();
                }
            });
        }
        // Ends the wait when nothing else does, for example on a refused connection; the return
        // value then tells this from success.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port)));
        loop.exec();
        QObject::disconnect(hello);
        return ready && socket.state() == QAbstractSocket::ConnectedState;
    }

    // Seconds for kRequests answers; negative when they did not all come.
    double run()
    {
        QEventLoop loop;
        int sent = 0, answered = 0;
        // Ids start at 1 in every run, as sent is raised before the text is made.
        auto sendNext = [&] { socket.sendTextMessage(request(++sent)); };
        const auto connection = QObject::connect(&socket, &QWebSocket::textMessageReceived, &loop, [&](const QString &text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            // Other messages are neither counted nor answered with a new request, which would
            // upset the number in flight.
            if (!isReply(message))
                return;
            // Each reply releases one request, which holds the window at 8. Reply 392 sends
            // request 400; the last 8 replies send nothing and only empty the window.
            if (++answered == kRequests) {
                lastNames = sceneNames(message);
                loop.quit();
            } else if (sent < kRequests) {
                sendNext();
            }
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        QElapsedTimer timer;
        // Started before the first window is sent, so the time runs from the first request to the
        // last reply.
        timer.start();
        for (int i = 0; i < kInFlight; ++i)
            sendNext();
        loop.exec();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        QObject::disconnect(connection);
        return answered == kRequests ? seconds : -1.0;
    }

    // Stays open between runs, so that no run includes a connect or a handshake.
    QWebSocket socket;
};

void bridgeProtocol(Pipeline &bridge)
{
    bridge.request = [](int id) { return QStringLiteral(R"({"jsonrpc":"2.0","method":"scene.list","id":%1})").arg(id); };
    // JSON-RPC notifications carry no id. An error reply does carry one and counts as an answer,
    // but without a result it gives an empty name list.
    bridge.isReply = [](const QJsonObject &message) { return message.contains(QStringLiteral("id")); };
    bridge.sceneNames = [](const QJsonObject &message) {
        QStringList names;
        for (const QJsonValue &scene : message.value(QStringLiteral("result")).toObject().value(QStringLiteral("scenes")).toArray())
            names << scene.toObject().value(QStringLiteral("name")).toString();
        return names;
    };
}

void obsWebSocketProtocol(Pipeline &obsws)
{
    obsws.request = [](int id) {
        return QStringLiteral(R"({"op":6,"d":{"requestType":"GetSceneList","requestId":"r%1"}})").arg(id);
    };
    // Op 7 answers the op 6 sent above. A message without an op reads as 0 and is passed over.
    obsws.isReply = [](const QJsonObject &message) { return message.value(QStringLiteral("op")).toInt() == 7; };
    obsws.sceneNames = [](const QJsonObject &message) {
        QStringList names;
        const QJsonObject data = message.value(QStringLiteral("d")).toObject().value(QStringLiteral("responseData")).toObject();
        for (const QJsonValue &scene : data.value(QStringLiteral("scenes")).toArray())
            names << scene.toObject().value(QStringLiteral("sceneName")).toString();
        return names;
    };
}

// obs-websocket's hello and identification with the password.
bool identify(QWebSocket &socket, const QJsonObject &message)
{
    // The default of -1 keeps a message without an op from being taken for the hello, which is op
    // 0.
    const int op = message.value(QStringLiteral("op")).toInt(-1);
    if (op == 0) {
        const QJsonObject auth = message.value(QStringLiteral("d")).toObject().value(QStringLiteral("authentication")).toObject();
        // The order matters: password and salt are hashed first, then the base64 text of that hash
        // together with the challenge.
        const QByteArray secret = sha256Base64(kPassword.toUtf8() + auth.value(QStringLiteral("salt")).toString().toUtf8());
        const QByteArray answer = sha256Base64(secret + auth.value(QStringLiteral("challenge")).toString().toUtf8());
        // With eventSubscriptions at 0 the server is asked for no events, which leaves the
        // connection to the replies.
        const QJsonObject identify{{"op", 1},
                                   {"d", QJsonObject{{"rpcVersion", 1}, {"authentication", QString::fromLatin1(answer)},
                                                     {"eventSubscriptions", 0}}}};
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(identify).toJson(QJsonDocument::Compact)));
        // The answer is only sent here; false keeps connectTo waiting until op 2 confirms it.
        return false;
    }
    return op == 2;
}

void BM_SceneList8InFlight_ObsbridgeAgainstObsWebSocket(benchmark::State &state)
{
    if (!obs) {
        state.SkipWithError("OBS Studio with both servers could not be started");
        return;
    }
    Pipeline bridge, obsws;
    bridgeProtocol(bridge);
    obsWebSocketProtocol(obsws);
    if (!bridge.connectTo(bridgePort) || !obsws.connectTo(obs->port(), identify)) {
        state.SkipWithError("a server did not accept the connection");
        return;
    }
    double bridgeSeconds = 0, obswsSeconds = 0;
    for (auto _ : state) {
        const double b = bridge.run();
        const double o = obsws.run();
        if (b < 0 || o < 0) {
            state.SkipWithError("a server did not answer every request");
            return;
        }
        bridgeSeconds += b;
        obswsSeconds += o;
        // The reported time is Obsbridge's alone; the other server's time appears only in the
        // counters.
        state.SetIterationTime(b);
    }
    QStringList bridgeNames = bridge.lastNames, obswsNames = obsws.lastNames;
    // Sorting makes the comparison independent of the order in which each server lists its scenes.
    // The size check also rejects two lists that are equal but empty.
    std::sort(bridgeNames.begin(), bridgeNames.end());
    std::sort(obswsNames.begin(), obswsNames.end());
    if (bridgeNames != obswsNames || bridgeNames.size() != kScenes) {
        state.SkipWithError("the two servers list different scenes");
        return;
    }
    // Ten iterations of 400 make 4000 requests to each server.
    const double requests = double(state.iterations()) * kRequests;
    state.counters["obsbridge_per_s"] = requests / bridgeSeconds;
    state.counters["obswebsocket_per_s"] = requests / obswsSeconds;
    // Both served the same number of requests, so the ratio of rates is the inverse ratio of
    // times: 3 s against 2 s for Obsbridge gives 1.5.
    state.counters["ratio"] = obswsSeconds / bridgeSeconds;
    state.SetItemsProcessed(int64_t(requests));
}
BENCHMARK(BM_SceneList8InFlight_ObsbridgeAgainstObsWebSocket)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The built module as OBS wants it: <name>/bin/64bit/<name>.so and <name>/data.
bool stageModule(const QString &folder)
{
    const QString binary = QStringLiteral(TREVIX_BINARY_DIR "/obsbridge/obsbridge.so");
    if (!QFile::exists(binary))
        return false;
    QDir().mkpath(folder + QStringLiteral("/bin/64bit"));
    // QFile::copy does not overwrite, so a module already in that place makes staging fail.
    if (!QFile::copy(binary, folder + QStringLiteral("/bin/64bit/obsbridge.so")))
        return false;
    const QString data = QStringLiteral(TREVIX_SOURCE_DIR "/obsbridge/data/locale");
    QDir().mkpath(folder + QStringLiteral("/data/locale"));
    for (const QFileInfo &entry : QDir(data).entryInfoList(QDir::Files))
        QFile::copy(entry.absoluteFilePath(), folder + QStringLiteral("/data/locale/") + entry.fileName());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    BenchSupport::PrivateHome home;
    BenchSupport::useOffscreenPlatformUnlessChosen();
    // A value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("TREVIX_TEST_SOURCE_DIR"))
        qputenv("TREVIX_TEST_SOURCE_DIR", TREVIX_SOURCE_DIR);
    QApplication app(argc, argv);
    std::unique_ptr<HeadlessOBS> instance;
    // When OBS is unavailable, or a later step fails, obs stays null and the benchmarks still run,
    // so the cause shows up as a reported error.
    if (HeadlessOBS::unavailableReason().isEmpty()) {
        instance = std::make_unique<HeadlessOBS>(kPassword, kScenes, 1);
        const QString module = instance->home() + QStringLiteral("/module/obsbridge");
        {
            // Listening on port 0 lets the system pick a free port. The number is needed before
            // OBS starts, because it goes into the module's configuration, and the block closes
            // the probe so that the module can take the port.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            bridgePort = probe.serverPort();
        }
        instance->writeConfigFile(QStringLiteral("plugin_config/obsbridge/obsbridge.json"),
                                  QJsonDocument(QJsonObject{{"address", "127.0.0.1"}, {"port", bridgePort}, {"access_log", false}})
                                      .toJson());
        // The module is staged and added before start, so that OBS finds it when it loads its
        // modules.
        if (stageModule(module)) {
            instance->addModule(module);
            if (instance->start()) {
                // The module serves once OBS has loaded it, shortly after obs-websocket.
                QElapsedTimer timer;
                timer.start();
                while (timer.elapsed() < 30000) {
                    // Every attempt uses a new socket and waits up to 200 ms, with a pause of 200
                    // ms between attempts, for about 30 s at most.
                    QTcpSocket socket;
                    socket.connectToHost(QHostAddress::LocalHost, bridgePort);
                    if (socket.waitForConnected(200)) {
                        obs = instance.get();
                        break;
                    }
                    QThread::msleep(200);
                }
            }
        }
    }
    // The instance is still in scope here, so OBS runs until the benchmarks have returned.
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
