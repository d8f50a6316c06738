// The system monitor's Node.js readings, run by a real Node.js process on this computer.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

#include <memory>

#include "testenvironment.h"

namespace {

TEST(SystemMonitorPlugin, EveryReadingIsAValueOrNotAvailable)
{
    if (QStandardPaths::findExecutable("node").isEmpty())
        GTEST_SKIP() << "Node.js is not installed";
    const QString script = TestEnvironment::sourceDir()
                           + "/trevix/resources/plugins/com.quenby.trevix.system.monitor.doVideva/plugin.js";
    // Two rounds: rates (CPU, network, disk) need a previous sample.
    const QString program = QStringLiteral(
        "const m = require(process.argv[1]); const out = {};"
        "for (const k of Object.keys(m.readings)) m.readings[k]();"
        "setTimeout(() => { for (const [k, f] of Object.entries(m.readings)) out[k] = f();"
        "console.log(JSON.stringify(out)); }, 50);");
    QProcess node;
    // After -e, Node.js puts the first extra argument in process.argv[1], which is how the program
    // above receives the script's path.
    node.start("node", {"-e", program, script});
    ASSERT_TRUE(node.waitForFinished(10000));
    ASSERT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    // Output that is not valid JSON gives an empty object, which the size check below catches.
    const QJsonObject readings = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    // Pins the number of readings; adding one to the plug-in means changing this too.
    ASSERT_EQ(readings.size(), 12);
    // Anchored at both ends: "7%" and "100%" match, "7.5%" and "n/a" do not. Memory and CPU
    // therefore have to be real values, while the loop below also accepts "n/a".
    const QRegularExpression memory("^\\d{1,3}%$");
    EXPECT_TRUE(memory.match(readings.value("com.quenby.stream.memory").toString()).hasMatch())
        << readings.value("com.quenby.stream.memory").toString().toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d{1,3}%$").match(readings.value("com.quenby.stream.cpu").toString()).hasMatch());
    for (auto it = readings.begin(); it != readings.end(); ++it) {
        const QString value = it.value().toString();
        // toString() gives an empty string for a value that is not a string, so a reading returned
        // as a bare number fails here.
        EXPECT_FALSE(value.isEmpty()) << it.key().toStdString();
        EXPECT_TRUE(value == "n/a" || value.contains(QRegularExpression("\\d"))) << it.key().toStdString() << " " << value.toStdString();
    }
}

TEST(SystemMonitorPlugin, RegistersAndTitlesAKeyAsSoonAsItAppears)
{
    if (QStandardPaths::findExecutable("node").isEmpty())
        GTEST_SKIP() << "Node.js is not installed";
    QWebSocketServer server("test", QWebSocketServer::NonSecureMode);
    // Port 0 lets the system pick a free port; serverPort() passes it on to the plug-in.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    // The server hands each connection over to its caller.
    std::unique_ptr<QWebSocket> plugin;
    // Messages in order of arrival: index 0 is the registration, index 1 the first title.
    QStringList frames;
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] {
        plugin.reset(server.nextPendingConnection());
        QObject::connect(plugin.get(), &QWebSocket::textMessageReceived, [&](const QString &text) { frames << text; });
    });
    QProcess node;
    // Lets the plain name plugin.js be found on the command line below.
    node.setWorkingDirectory(TestEnvironment::sourceDir()
                             + "/trevix/resources/plugins/com.quenby.trevix.system.monitor.doVideva");
    node.start("node", {"plugin.js", "-port", QString::number(server.serverPort()), "-pluginUUID", "ABC123",
                        "-registerEvent", "registerPlugin", "-info", "{}"});
    // The server lives in this thread, so events have to be processed while waiting; a blocking
    // wait on the process would keep the connection from being accepted.
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return !frames.isEmpty(); }, 10000))
        << node.readAllStandardError().toStdString();
    // Objects are compared, so the order of members does not matter, but an extra or missing one
    // fails.
    EXPECT_EQ(QJsonDocument::fromJson(frames.first().toUtf8()).object(),
              (QJsonObject{{"event", "registerPlugin"}, {"uuid", "ABC123"}}));

    // No other event is sent before or after this one, so the title has to come from the key's
    // appearance itself.
    plugin->sendTextMessage(R"({"event":"willAppear","action":"com.quenby.stream.memory","context":"key-1"})");
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return frames.size() >= 2; }, 10000));
    const QJsonObject title = QJsonDocument::fromJson(frames.at(1).toUtf8()).object();
    EXPECT_EQ(title.value("event").toString(), "setTitle");
    EXPECT_EQ(title.value("context").toString(), "key-1");
    EXPECT_TRUE(title.value("payload").toObject().value("title").toString().endsWith('%'));

    // Closing the connection is the only request to stop: the process has to end by itself, with
    // code 0, within ten seconds.
    plugin->close();
    EXPECT_TRUE(node.waitForFinished(10000));
    EXPECT_EQ(node.exitCode(), 0);
}

} // namespace
