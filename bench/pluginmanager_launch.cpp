// Starting 20 Node.js plug-ins: how long the GUI thread is blocked by the twenty launches
// (the goal is under 100 ms for all of them). The processes start in the background.
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include "common/utilities.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/kxpluginserver.h"
#include "support/keybenchmain.h"

namespace {

constexpr int kPlugins = 20;

// Returns the folder paths in launch order. Each QFile closes when it goes out of scope at the end
// of its turn, so both files are fully written before any launch, and a repeated run simply
// replaces their contents.
QStringList writePlugins()
{
    QStringList folders;
    for (int i = 0; i < kPlugins; ++i) {
        const QString folder = Utilities::getTrevixPluginsPath() + QStringLiteral("/com.bench.node%1.doVideva").arg(i);
        QDir().mkpath(folder);
        QFile manifest(folder + QStringLiteral("/manifest.json"));
        manifest.open(QIODevice::WriteOnly);
        manifest.write(QJsonDocument(QJsonObject{{QStringLiteral("CodePath"), QStringLiteral("plugin.js")},
                                                 {QStringLiteral("Actions"), QJsonArray{QJsonObject{
                                                      {QStringLiteral("UUID"), QStringLiteral("com.bench.node%1.a").arg(i)}}}}})
                           .toJson());
        QFile script(folder + QStringLiteral("/plugin.js"));
        script.open(QIODevice::WriteOnly);
        // The process ends by itself after 2 s, so it stays alive through the launches yet cannot
        // linger long.
        script.write("setTimeout(() => process.exit(0), 2000);\n");
        folders << folder;
    }
    return folders;
}

void BM_StartTwentyNodePlugins(benchmark::State &state)
{
    // Checked before anything is written, because without node there is nothing to launch and a
    // time would mean nothing.
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()) {
        state.SkipWithError("Node.js is not installed");
        return;
    }
    const QStringList folders = writePlugins();
    for (auto _ : state) {
        state.PauseTiming();
        KXPluginManager::allowNewInstance();
        KXPluginManager *manager = KXPluginManager::instance();
        // Port 0 lets the system pick a free port; it has to be set before instance() creates the
        // server.
        KXPluginServer::setInstancePort(0);
        KXPluginServer::instance();
        state.ResumeTiming();
        for (const QString &folder : folders)
            manager->loadPlugin(folder);
        // Teardown is untimed as well. The pending events get their turn here, so they are not
        // charged to the next launches.
        state.PauseTiming();
        KXPluginServer::release();
        KXPluginManager::release();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
// One iteration covers all twenty launches, so the printed wall-clock time compares directly with
// the goal.
BENCHMARK(BM_StartTwentyNodePlugins)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWidgetBenchmarks(argc, argv);
}
