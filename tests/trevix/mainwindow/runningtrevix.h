#pragma once

// The real Trevix program, started as a user starts it, for the tests of whole starts: its
// path, its log (all runs of this test program) and its environment.
#include "common/utilities.h"
#include "privatesessionbus.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

inline QString trevixPath()
{
    return TestEnvironment::binaryDir() + QStringLiteral("/trevix/Trevix");
}

inline QString logText()
{
    QString all;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs");
    for (const QString &name : QDir(folder).entryList({QStringLiteral("log-*.txt")}, QDir::Files))
        all += QString::fromUtf8(TestEnvironment::readFile(folder + QLatin1Char('/') + name));
    return all;
}

// This run's part of the log: from its last start on.
inline QString lastRunLog()
{
    const QString log = logText();
    const qsizetype start = log.lastIndexOf(QRegularExpression(QStringLiteral("Start timing: application \\d+ ms")));
    return start < 0 ? QString() : log.mid(start);
}

// What a process has mapped (/proc/<pid>/maps).
inline QString mapsOf(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? QString::fromUtf8(maps.readAll()) : QString();
}

// The environment of a real Trevix of this test: the offscreen platform, a runtime folder
// of its own, so its single-instance socket never meets another Trevix on this machine, a
// session bus of this test program's own and free ports of its own. The
// folder's path is kept short: a socket path longer than sockaddr_un holds would fall back to
// the shared temporary folder.
inline QProcessEnvironment trevixEnvironment()
{
    static QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/tvrun-XXXXXX"));
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // Any free ports for its plug-in and MCP servers, so that it runs beside a developer's
    // Trevix and beside another run of the tests.
    env.insert(QStringLiteral("TREVIX_PLUGIN_SERVER_PORT"), QStringLiteral("0"));
    env.insert(QStringLiteral("TREVIX_MCP_PORT"), QStringLiteral("0"));
    if (const QString bus = PrivateSessionBus::address(); !bus.isEmpty())
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
    return env;
}

// The main scenes of the model on disk.
inline QStringList sceneManifests(const QString &model)
{
    QStringList manifests;
    const QString root = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/profiles");
    for (const QFileInfo &folder : QDir(root).entryInfoList({QStringLiteral("*.riDuzoziv")}, QDir::Dirs)) {
        const QString manifest = folder.absoluteFilePath() + QStringLiteral("/manifest.json");
        const QJsonObject object = QJsonDocument::fromJson(TestEnvironment::readFile(manifest)).object();
        if (object.value(QStringLiteral("DeviceUUID")).toString() == model)
            manifests << manifest;
    }
    return manifests;
}

// Adds the actions (coordinates to action record) to every main scene of the model on disk,
// as a user would have placed them in an earlier run.
inline void addToScenes(const QString &model, const QJsonObject &placed)
{
    for (const QString &manifest : sceneManifests(model)) {
        QJsonObject scene = QJsonDocument::fromJson(TestEnvironment::readFile(manifest)).object();
        QJsonObject actions = scene.value(QStringLiteral("Actions")).toObject();
        for (auto it = placed.begin(); it != placed.end(); ++it)
            actions.insert(it.key(), it.value());
        scene.insert(QStringLiteral("Actions"), actions);
        TestEnvironment::writeFile(manifest, QJsonDocument(scene).toJson());
    }
}

// Installs a script plug-in of the canvas fixtures (its manifest and code) into the plug-ins
// folder, as an installed plug-in; the manifest or the code may come from another fixture
// folder.
inline void installFixturePlugin(const QString &folderName, const QString &manifestFixture = QString(),
                                 const QString &codeFixture = QString())
{
    const QString installed = Utilities::getTrevixPluginsPath() + QLatin1Char('/') + folderName;
    const QString own = QStringLiteral("trevix/canvas/fixtures/") + folderName;
    const auto copy = [&installed](const QString &fixture, const QString &name) {
        TestEnvironment::writeFile(installed + QLatin1Char('/') + name,
                                   TestEnvironment::readFile(TestEnvironment::fixturePath(fixture + QLatin1Char('/') + name)));
    };
    copy(manifestFixture.isEmpty() ? own : manifestFixture, QStringLiteral("manifest.json"));
    copy(codeFixture.isEmpty() ? own : codeFixture, QStringLiteral("plugin.js"));
}

// What the plug-in logged in the log text ("Plug-in <folder>: <message>"): the messages that
// start with prefix, trimmed.
inline QStringList pluginMessages(const QString &log, const QString &plugin, const QString &prefix = QString())
{
    QStringList messages;
    const QString marker = QStringLiteral("Plug-in %1: ").arg(plugin);
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        const qsizetype at = line.indexOf(marker);
        if (at >= 0 && line.mid(at + marker.size()).startsWith(prefix))
            messages << line.mid(at + marker.size()).trimmed();
    }
    return messages;
}

// The frames the plug-in took, as it logged them ("accepted <frame>"): of the event given, or
// all of them.
inline QList<QJsonObject> acceptedFrames(const QString &log, const QString &plugin, const QString &event = QString())
{
    QList<QJsonObject> frames;
    const QString accepted = QStringLiteral("accepted ");
    for (const QString &message : pluginMessages(log, plugin, accepted)) {
        const QJsonObject frame = QJsonDocument::fromJson(message.mid(accepted.size()).toUtf8()).object();
        if (event.isEmpty() || frame.value(QStringLiteral("event")).toString() == event)
            frames.append(frame);
    }
    return frames;
}

// An input of the simulated device the running Trevix shows (scripts/simulate-key.sh's
// client, started in that Trevix's environment): "ok" or the error it answers.
inline QString simulateKey(const QString &input, const QProcessEnvironment &environment = trevixEnvironment())
{
    QProcess client;
    client.setProcessEnvironment(environment);
    client.start(TestEnvironment::binaryDir() + QStringLiteral("/trevix/trevix-simulate-key"), input.split(' '));
    if (!client.waitForFinished(20000))
        return QStringLiteral("no answer");
    return QString::fromUtf8(client.readAllStandardOutput() + client.readAllStandardError()).trimmed();
}

// The real program, started as a user would, on the offscreen platform.
class RunningTrevix
{
public:
    explicit RunningTrevix(const QStringList &arguments = {}, const QProcessEnvironment &environment = trevixEnvironment())
    {
        Utilities::flushSettings(); // the program reads the file; ours is written in the background
        m_startsBefore = int(logText().count(QStringLiteral("Run a.exec().")));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(trevixPath(), arguments);
    }
    ~RunningTrevix()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    qint64 pid() const { return m_process.processId(); }
    // Until this run's event loop runs (the log holds one more start line than before it).
    bool waitUntilRunning() const
    {
        return QTest::qWaitFor([this] { return logText().count(QStringLiteral("Run a.exec().")) > m_startsBefore; },
                               60000);
    }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // What it printed on its standard output and error so far, as a terminal shows them.
    QString terminalOutput()
    {
        m_output += m_process.readAll();
        return QString::fromUtf8(m_output);
    }

private:
    QProcess m_process;
    int m_startsBefore = 0;
    QByteArray m_output;
};


// A first start of the program on those arguments, ended once it has written the scenes of
// `model`: what an earlier run leaves for a test to place its actions in.
inline void startOnceForScenes(const QStringList &arguments, const QString &model)
{
    RunningTrevix first(arguments);
    ASSERT_TRUE(first.waitUntilRunning()) << logText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sceneManifests(model).isEmpty(); }, 30000));
}
