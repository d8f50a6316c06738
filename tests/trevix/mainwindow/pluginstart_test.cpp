// A normal start of the real program with a plug-in's action already on a key of a simulated
// Tazmer: the plug-in (a real Node.js one that, like the public SDK, drops keys of devices it
// was never told of) hears of the device before its key, and a press of the key reaches it,
// with no restart and no kill in between. Launched once the device is open, it finds the
// device in its "-info". A crash of the program ends its plug-in processes.
#include "runningtrevix.h"

#include "devicemodels/utilities_devicemodels.h"

#include <QDirIterator>
#include <QMap>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString kPlugin = QStringLiteral("com.example.counter.doVideva");
const QString kAction = QStringLiteral("com.example.counter.key");

// The processes whose parent is the program, as /proc folders.
QList<QFileInfo> childrenOf(qint64 trevix)
{
    QList<QFileInfo> children;
    for (const QFileInfo &process : QDir(QStringLiteral("/proc")).entryInfoList(QDir::Dirs)) {
        const QByteArray status = TestEnvironment::readFile(process.filePath() + QStringLiteral("/status"));
        const qsizetype parent = status.indexOf("\nPPid:");
        if (parent >= 0 && status.mid(parent + 6, status.indexOf('\n', parent + 1) - parent - 6).trimmed().toLongLong() == trevix)
            children << process;
    }
    return children;
}

// Whether the process still runs (a zombie has ended).
bool isAlive(qint64 pid)
{
    const QByteArray status = TestEnvironment::readFile(QStringLiteral("/proc/%1/status").arg(pid));
    return !status.isEmpty() && !status.contains("\nState:\tZ");
}

// The device ids in the "-info" of each plug-in process the program runs, by plug-in folder.
QMap<QString, QStringList> pluginProcessDevices(qint64 trevix)
{
    QMap<QString, QStringList> devices;
    for (const QFileInfo &process : childrenOf(trevix)) {
        const QList<QByteArray> arguments = TestEnvironment::readFile(process.filePath() + QStringLiteral("/cmdline")).split('\0');
        const qsizetype info = arguments.indexOf("-info");
        if (info < 1 || info + 1 >= arguments.size())
            continue;
        QStringList ids;
        const QJsonArray listed = QJsonDocument::fromJson(arguments.at(info + 1)).object().value(QStringLiteral("devices")).toArray();
        for (const QJsonValue &device : listed)
            ids << device.toObject().value(QStringLiteral("id")).toString();
        for (const QByteArray &argument : arguments) {
            if (argument.endsWith(".js"))
                devices.insert(QFileInfo(QString::fromLocal8Bit(argument)).dir().dirName(), ids);
        }
    }
    return devices;
}

} // namespace

TEST(PluginStartTest, AtANormalStartThePluginHearsOfTheDeviceBeforeItsKeyAndGetsItsPress)
{
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        GTEST_SKIP() << "Node.js is not installed";
    qputenv("NODE_PATH", "/usr/share/nodejs");
    const QStringList simulated{QStringLiteral("--simulate-device"), QStringLiteral("Tazmer")};

    // A first start makes the device's scenes; the action then goes on its first key, as a
    // user would have placed it in an earlier run.
    ASSERT_NO_FATAL_FAILURE(startOnceForScenes(simulated, QStringLiteral("Tazmer")));
    const int location = Utilities::mapToDeviceLocation(QStringLiteral("Tazmer"), 0);
    const QPoint cell = Utilities::getCoordinatesByLocation(QStringLiteral("Tazmer"), location);
    const QString coordinates = QStringLiteral("%1,%2").arg(cell.x()).arg(cell.y());
    addToScenes(QStringLiteral("Tazmer"),
                QJsonObject{{coordinates, QJsonObject{{"UUID", kAction},
                                                      {"ActionID", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                                      {"Name", "Counter key"},
                                                      {"Controller", "Keypad"},
                                                      {"State", 0},
                                                      {"States", QJsonArray{QJsonObject{{"Image", ""}}}},
                                                      {"Settings", QJsonObject()}}}});
    installFixturePlugin(kPlugin);

    // The normal start: the plug-in's launch waits for the device to open.
    RunningTrevix trevix(simulated);
    ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return !pluginMessages(logText(), kPlugin, QStringLiteral("echo {")).filter("\"willAppear\"").isEmpty(); }, 60000))
        << logText().toStdString();
    const QStringList frames = pluginMessages(logText(), kPlugin, QStringLiteral("echo {"));
    int connected = -1, appeared = -1;
    for (int i = 0; i < frames.size(); ++i) {
        if (connected < 0 && frames.at(i).contains("\"deviceDidConnect\""))
            connected = i;
        if (appeared < 0 && frames.at(i).contains("\"willAppear\""))
            appeared = i;
    }
    ASSERT_GE(connected, 0) << pluginMessages(logText(), kPlugin).join(QLatin1Char(10)).toStdString() << logText().toStdString();
    EXPECT_LT(connected, appeared) << frames.join('\n').toStdString();

    // A press of the key: the plug-in takes it (it counts it and titles the key).
    ASSERT_EQ(simulateKey(QStringLiteral("0")), QStringLiteral("ok"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !pluginMessages(logText(), kPlugin, QStringLiteral("counted 1")).isEmpty(); }, 20000))
        << pluginMessages(logText(), kPlugin).join('\n').toStdString();
    EXPECT_TRUE(pluginMessages(logText(), kPlugin, QStringLiteral("Failed to initialize")).isEmpty()) << pluginMessages(logText(), kPlugin).join('\n').toStdString();
    EXPECT_TRUE(pluginMessages(logText(), kPlugin, QStringLiteral("device ")).isEmpty()) << pluginMessages(logText(), kPlugin).join('\n').toStdString();
    EXPECT_TRUE(pluginMessages(logText(), kPlugin, QStringLiteral("unknown key")).isEmpty());
    // One launch: nothing was restarted on the way. It was launched with the device open, and
    // its "-info" lists it, as the SDK's device list then does from the start.
    const QStringList infos = pluginMessages(logText(), kPlugin, QStringLiteral("info "));
    ASSERT_EQ(infos.size(), 1);
    QStringList listed;
    for (const QJsonValue &device :
         QJsonDocument::fromJson(infos.first().mid(5).toUtf8()).object().value(QStringLiteral("devices")).toArray())
        listed << device.toObject().value(QStringLiteral("id")).toString();
    const QString tazmer = Utilities::getDeviceInfo(QStringLiteral("Tazmer"), QStringLiteral("SIM-TAZMER-0001"))
                               .value(QStringLiteral("id"))
                               .toString();
    EXPECT_EQ(listed.join(' ').toStdString(), tazmer.toStdString()) << infos.first().toStdString();
    // Every plug-in the start launched, the built-in system monitor among them, was given it.
    const QMap<QString, QStringList> launched = pluginProcessDevices(trevix.pid());
    EXPECT_TRUE(launched.contains(QStringLiteral("com.quenby.trevix.system.monitor.doVideva")))
        << QStringList(launched.keys()).join(' ').toStdString();
    for (auto plugin = launched.cbegin(); plugin != launched.cend(); ++plugin)
        EXPECT_EQ(plugin.value().join(' ').toStdString(), tazmer.toStdString()) << plugin.key().toStdString();
    EXPECT_TRUE(trevix.isRunning());
}

// A crash of the program takes its plug-in processes with it, also one that keeps running and
// tries to connect again once its socket is gone: none outlives it, so the next start does
// not run a second copy of each beside the orphans.
TEST(PluginStartTest, APluginProcessEndsWhenTheProgramCrashes)
{
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        GTEST_SKIP() << "Node.js is not installed";
    qputenv("NODE_PATH", "/usr/share/nodejs");
    const QString lingering = QStringLiteral("com.example.lingering.doVideva");
    const QString fixture = QStringLiteral("trevix/mainwindow/fixtures/") + lingering;
    installFixturePlugin(lingering, fixture, fixture);
    RunningTrevix trevix({QStringLiteral("--simulate-device"), QStringLiteral("Tazmer")});
    ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
    // The installed plug-in and the built-in ones run.
    QList<qint64> plugins;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        plugins.clear();
        for (const QFileInfo &child : childrenOf(trevix.pid())) {
            if (TestEnvironment::readFile(child.filePath() + QStringLiteral("/cmdline")).contains("-pluginUUID"))
                plugins << child.fileName().toLongLong();
        }
        return pluginProcessDevices(trevix.pid()).contains(lingering)
            && !pluginMessages(lastRunLog(), lingering, QStringLiteral("registered")).isEmpty();
    }, 60000)) << lastRunLog().toStdString();
    ASSERT_FALSE(plugins.isEmpty());

    ASSERT_EQ(::kill(pid_t(trevix.pid()), SIGSEGV), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !trevix.isRunning(); }, 30000));
    for (const qint64 plugin : std::as_const(plugins))
        EXPECT_TRUE(QTest::qWaitFor([plugin] { return !isAlive(plugin); }, 10000)) << "plug-in process " << plugin << " still runs";
    // Ended by hand so that no test after this one meets them.
    for (const qint64 plugin : std::as_const(plugins))
        if (isAlive(plugin))
            ::kill(pid_t(plugin), SIGKILL);
}
