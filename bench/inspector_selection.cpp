// A key selected on the canvas until its pane is shown, for every built-in action type id:
// the header, the plug-in check, the dispatch and the title row, as each key press runs them.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/utilities.h"
#include "inspector/inspectordispatch.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "model/actiondata.h"
#include "keys/kxactioncanvaslabel.h"
#include "pluginmanager/kxpluginmanager.h"
#include "support/keybenchmain.h"

#include <memory>
#include <vector>

namespace {

// keys follows the order of builtInActionIds(), so a position in that list is also the index of
// its key; BM_KeySelectionOneTypeId depends on this.
struct Fixture
{
    std::unique_ptr<KXPropertyInspectorWidget> panel;
    std::vector<std::unique_ptr<KXActionCanvasLabel>> keys;
};

// Built on the first call and shared by both benchmarks, because the library may call a benchmark
// function several times while it settles the iteration count. The first call must come after the
// application object exists, since it creates widgets. The object is never deleted, so no widget
// destructor runs at exit.
Fixture &fixture()
{
    static Fixture *made = [] {
        auto *f = new Fixture;
        QJsonArray actions;
        // The action's name is the last dotted part of its id: "com.quenby.trevix.system.hotkey"
        // gives "hotkey".
        for (const QString &id : InspectorDispatch::builtInActionIds())
            actions.append(QJsonObject{{"UUID", id}, {"Name", id.section('.', -1)}});
        const QString folder = Utilities::getTrevixPluginsPath() + QStringLiteral("/bench.builtins.doVideva");
        QDir().mkpath(folder);
        const QJsonObject manifest{{"Name", "Built-ins"}, {"Actions", actions}};
        QFile file(folder + QStringLiteral("/manifest.json"));
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(manifest).toJson());
        file.close();
        KXPluginManager::instance()->registerManifest(folder, manifest);
        f->panel = std::make_unique<KXPropertyInspectorWidget>();
        for (const QString &id : InspectorDispatch::builtInActionIds()) {
            auto key = std::make_unique<KXActionCanvasLabel>();
            ActionData action;
            action.UUID = id;
            action.Name = id;
            action.States = QJsonArray{QJsonObject{{"Title", "Title"}}};
            key->setActionData(action);
            f->keys.push_back(std::move(key));
        }
        return f;
    }();
    return *made;
}

// One selection, cycling through every built-in type id.
void BM_KeySelectionToPaneShown(benchmark::State &state)
{
    Fixture &f = fixture();
    size_t next = 0;
    for (auto _ : state) {
        f.panel->showActionPropertyInspectorWidget(f.keys[next].get());
        // Wraps to the first key after the last, so the reported time is a mean over the type ids,
        // not the cost of one.
        next = (next + 1) % f.keys.size();
    }
    state.counters["typeIds"] = static_cast<double>(f.keys.size());
}
BENCHMARK(BM_KeySelectionToPaneShown)->Unit(benchmark::kMicrosecond);

// The slowest single type id: each id measured on its own.
void BM_KeySelectionOneTypeId(benchmark::State &state)
{
    Fixture &f = fixture();
    // The benchmark's argument is an index into keys; at() throws if it is out of range.
    KXActionCanvasLabel *key = f.keys.at(static_cast<size_t>(state.range(0))).get();
    state.SetLabel(key->getThisActionUUID().mid(InspectorDispatch::kBuiltInPrefix.size()).toStdString());
    for (auto _ : state)
        f.panel->showActionPropertyInspectorWidget(key);
}
// DenseRange includes both ends, hence size minus one: 40 ids would give the arguments 0 to 39.
// The list is read during static initialisation, before main runs.
BENCHMARK(BM_KeySelectionOneTypeId)->DenseRange(0, static_cast<int>(InspectorDispatch::builtInActionIds().size()) - 1)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runKeyBenchmarks(argc, argv);
}
