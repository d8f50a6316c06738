// The system monitor's Node.js readings, run by a real Node.js process on this computer.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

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
    node.start("node", {"-e", program, script});
    ASSERT_TRUE(node.waitForFinished(10000));
    ASSERT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    const QJsonObject readings = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
    ASSERT_EQ(readings.size(), 12);
    const QRegularExpression memory("^\\d{1,3}%$");
    EXPECT_TRUE(memory.match(readings.value("com.quenby.stream.memory").toString()).hasMatch())
        << readings.value("com.quenby.stream.memory").toString().toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d{1,3}%$").match(readings.value("com.quenby.stream.cpu").toString()).hasMatch());
    for (auto it = readings.begin(); it != readings.end(); ++it) {
        const QString value = it.value().toString();
        EXPECT_FALSE(value.isEmpty()) << it.key().toStdString();
        EXPECT_TRUE(value == "n/a" || value.contains(QRegularExpression("\\d"))) << it.key().toStdString() << " " << value.toStdString();
    }
}

} // namespace
