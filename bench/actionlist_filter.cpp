// One filter pass over the action list, as every keystroke in the search field runs it: 500
// installed actions on top of the built-in categories, with and without a search text.
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "actionlist/kxactiontreewidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/kxpluginserver.h"
#include "support/keybenchmain.h"

namespace {

// 25 plug-ins of 20 actions make the 500 installed actions. Changing either number changes what
// the timings mean.
constexpr int kPlugins = 25;
constexpr int kActionsPerPlugin = 20;

// Writes one manifest for each plug-in folder. benchList() calls this before it builds the widget,
// so the manifests are on disk by then.
void installPlugins()
{
    for (int p = 0; p < kPlugins; ++p) {
        QJsonArray actions;
        for (int a = 0; a < kActionsPerPlugin; ++a) {
            // The UUID carries both numbers and stays unique, such as "bench.3.7", while the
            // visible text "Action 7 of 3" shares its beginning with an action in each other
            // plug-in. Every third action, from 0 to 18, is for the knob: 7 of 20, which leaves 13
            // for the keypad.
            actions.append(QJsonObject{{"UUID", QStringLiteral("bench.%1.%2").arg(p).arg(a)},
                                       {"Name", QStringLiteral("Action %1 of %2").arg(a).arg(p)},
                                       {"States", QJsonArray{QJsonObject{}}},
                                       {"Controllers", QJsonArray{a % 3 ? "Keypad" : "Knob"}}});
        }
        const QString folder = Utilities::getTrevixPluginsPath() + QStringLiteral("/bench%1.doVideva").arg(p);
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/manifest.json"));
        file.open(QIODevice::WriteOnly);
        // Odd plug-ins get a category of their own, such as "Bench 3"; even ones get an empty
        // string. With 25 plug-ins that is 12 named and 13 empty.
        file.write(QJsonDocument(QJsonObject{{"Name", "Bench"},
                                             {"Category", p % 2 ? QStringLiteral("Bench %1").arg(p) : QString()},
                                             {"Actions", actions}})
                       .toJson());
    }
}

KXActionTreeWidget &benchList()
{
    // Built on the first call and shared by both benchmarks, so repeated calls while the iteration
    // count is being found don't install again. Being local to the function, it is not made before
    // main() runs, when no QApplication exists yet for a widget. It is kept to the end of the
    // process and not deleted.
    static KXActionTreeWidget *list = [] {
        installPlugins();
        Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
        // Plug-ins are listed, not run: no port of the user's own server, no Node.js.
        KXPluginServer::setInstancePort(0);
        KXPluginManager::instance()->setNodeProgram(QStringLiteral("/bin/true"));
        auto *made = new KXActionTreeWidget(nullptr, nullptr);
        made->setCurrentController(QStringLiteral("Keypad"));
        return made;
    }();
    return *list;
}

void BM_FilterPass(benchmark::State &state)
{
    KXActionTreeWidget &list = benchList();
    for (auto _ : state)
        benchmark::DoNotOptimize(list.updatePluginsDisplay(QStringLiteral("Tazmer")));
}
BENCHMARK(BM_FilterPass)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State &state)
{
    KXActionTreeWidget &list = benchList();
    int i = 0;
    // The text differs on each pass, starting with "Action 12". That text occurs in one name of
    // each plug-in, while "Action 1" occurs in 11 of 20 (1 and 10 to 19), so narrow and wide
    // searches take turns.
    for (auto _ : state)
        list.onSearchContentChanged(i++ % 2 ? QStringLiteral("Action 1") : QStringLiteral("Action 12"));
    // The list is shared, so the search is ended here rather than left for the next run.
    list.onCancelSearch();
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runKeyBenchmarks(argc, argv);
}
