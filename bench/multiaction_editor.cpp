// Opening the multi-action editor on a routine of 100 sub-actions (target: under 50 ms): the
// list is rebuilt from the key's array, with every row's picture, title and delay field, on
// a key whose scene is loaded in the scene store and written to disk. The built-in plug-ins of
// the source tree answer the manifest lookups.
#include "keys/kxactioncanvaslabel.h"
#include "../tests/support/devicecontrollertestsupport.h"
#include "kxlibrary/kxdevice.h"
#include "model/actiondata.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "multiaction/kxmultiactionlistwidget.h"
#include "pluginmanager/kxpluginmanager.h"
#include "scenes/kxprofilemanager.h"
#include "support/keybenchmain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A scene on disk and a key holding a routine are set up once, and then the time the editor takes
// to show that key's sub-actions is measured again and again. The plug-in data and the scene are
// loaded before the key is given the scene's name and path. Each pass points the editor at the key
// and reads the row count, then detaches it with the clock stopped, so that the next pass starts
// from an editor without a key.
const QString kSceneName = QStringLiteral("AAAA0001-BBBB-CCCC-DDDD-EEEEEEEEEEEE.riDuzoziv");

QString makeScene()
{
    const QString folder = Utilities::getTrevixProfilePath() + QLatin1Char('/') + kSceneName;
    // Creating Images also creates the scene folder above it, which the manifest needs because
    // opening a file for writing does not make directories.
    QDir().mkpath(folder + QStringLiteral("/Images"));
    QFile manifest(folder + QStringLiteral("/manifest.json"));
    manifest.open(QIODevice::WriteOnly);
    manifest.write(QJsonDocument(QJsonObject{{"Actions", QJsonObject()}, {"DeviceModel", "Pelvane"},
                                             {"DeviceUUID", "Tazmer"}, {"Name", "Bench"}, {"Version", "1.0"}})
                       .toJson());
    // The QFile closes as the function returns, so the manifest is written out before loadProfile
    // is called on the scene.
    return QDir::toNativeSeparators(folder);
}

QJsonArray routineItems(int count)
{
    // The four types take turns by i % 4, so item 6 is a delay and 100 items hold 25 of each type.
    static const char *const types[] = {"com.quenby.trevix.system.hotkey", "com.quenby.trevix.system.text",
                                        "com.quenby.trevix.multiactions.delay", "com.quenby.trevix.system.open"};
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(QJsonObject{{"UUID", QString::fromLatin1(types[i % 4])},
                                 {"ActionID", QStringLiteral("id-%1").arg(i)},
                                 {"Name", QStringLiteral("Step %1").arg(i)},
                                 {"Settings", QJsonObject{{"delay", 100}}},
                                 {"State", 0},
                                 {"States", QJsonArray{QJsonObject{{"Title", QStringLiteral("step %1").arg(i)}}}}});
    return items;
}

void BM_OpenEditorOnRoutineOf100(benchmark::State &state)
{
    KXPluginManager *manager = KXPluginManager::instance();
    // The path has to be set before getPrivatePluginsData is called on the next line.
    manager->setPrivatePluginsPath(QStringLiteral(TREVIX_SOURCE_DIR "/trevix/resources/plugins/"));
    manager->getPrivatePluginsData();
    const QString folder = makeScene();
    KXProfileManager::instance()->loadProfile(kSceneName);

    KXDevice device;
    device.setCurrentDeviceUUID(QStringLiteral("Tazmer"));
    KXActionCanvasLabel key(ControllerTest::controllerOf(&device));
    key.setLocation(1);
    key.setCurrentProfileName(kSceneName);
    key.setCurrentProfilePath(folder);
    ActionData routine;
    routine.UUID = QStringLiteral("com.quenby.trevix.multiactions.routine");
    routine.ActionID = QStringLiteral("bench-routine");
    routine.coordinates = QStringLiteral("0,0");
    routine.States = QJsonArray{QJsonObject{}};
    // The count comes from the registered argument, 100.
    routine.Actions = routineItems(int(state.range(0)));
    key.setActionData(routine);

    KXMultiActionConfigWidget editor;
    editor.resize(1000, 700);
    editor.setTextIndex(KXMultiActionConfigWidget::Multiaction);
    int rows = 0;
    for (auto _ : state) {
        editor.setMultiActionPointer(&key);
        rows = editor.listWidget()->count();
        // Taking the key away and draining events stay out of the measured time. Without this step
        // the next pass would hand the editor the pointer it already holds.
        state.PauseTiming();
        editor.setMultiActionPointer(nullptr);
        QCoreApplication::processEvents(); // the old row widgets go
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenEditorOnRoutineOf100)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runKeyBenchmarks(argc, argv);
}
