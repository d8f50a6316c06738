// The real program loads its browser (Qt WebEngine, in the module trevix_webengine.so) only
// after its window is shown (without the module: missingmodule_test.cpp).
#include "runningtrevix.h"

#include "common/utilities.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString kPlugin = QStringLiteral("com.example.pagestart.doVideva");

// An HTML plug-in whose page, written on a library with a connect function of its own name,
// writes a line into Trevix's log once loaded and connected.
void installPagePlugin()
{
    const QString folder = Utilities::getTrevixPluginsPath() + QLatin1Char('/') + kPlugin;
    TestEnvironment::writeFile(folder + QStringLiteral("/manifest.json"), R"({
        "Name": "Page start", "UUID": "com.example.pagestart", "Version": "1.0.0", "SDKVersion": 2,
        "CodePath": "index.html",
        "Actions": [{ "UUID": "com.example.pagestart.key", "Name": "Page key" }]
    })");
    TestEnvironment::writeFile(folder + QStringLiteral("/index.html"), R"(<!DOCTYPE html><html><body><script>
        function connectLibrarySocket(port, uuid, event, info) {
            const socket = new WebSocket('ws://127.0.0.1:' + port);
            socket.onopen = () => {
                socket.send(JSON.stringify({ event: event, uuid: uuid }));
                socket.send(JSON.stringify({ event: 'logMessage', payload: { message: 'page connected' } }));
            };
        }
    </script></body></html>)");
}

TEST(BrowserModuleStart, TheWindowIsShownBeforeTheBrowserLoadsThenAPluginPageRuns)
{
    // Nothing the program links brings Qt WebEngine: only the module does.
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {trevixPath()});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    const QString linked = QString::fromUtf8(ldd.readAllStandardOutput());
    ASSERT_TRUE(linked.contains(QStringLiteral("libQt6Widgets"))) << linked.toStdString();
    for (const char *library : {"libQt6WebEngineCore", "libQt6WebEngineWidgets", "libQt6WebChannel", "libQt6Quick", "libQt6Qml"})
        EXPECT_FALSE(linked.contains(QLatin1String(library))) << library;

    installPagePlugin();
    RunningTrevix trevix;
    ASSERT_TRUE(trevix.waitUntilRunning()) << logText().toStdString();
    const QString connected = QStringLiteral("Plug-in %1: page connected").arg(kPlugin);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastRunLog().contains(connected); }, 60000)) << lastRunLog().toStdString();

    const QString log = lastRunLog();
    const qsizetype shown = log.indexOf(QStringLiteral("Start timing: window shown"));
    const qsizetype loaded = log.indexOf(QStringLiteral("Browser module loaded: "));
    ASSERT_GE(shown, 0) << log.toStdString();
    ASSERT_GE(loaded, 0) << log.toStdString();
    EXPECT_LT(shown, loaded) << "the browser module is loaded after the window is shown";
    EXPECT_LT(loaded, log.indexOf(connected));
    const QString maps = mapsOf(trevix.pid());
    EXPECT_TRUE(maps.contains(QStringLiteral("/trevix_webengine.so")));
    EXPECT_TRUE(maps.contains(QStringLiteral("libQt6WebEngineCore")));
    QDir(Utilities::getTrevixPluginsPath() + QLatin1Char('/') + kPlugin).removeRecursively();
}

} // namespace
