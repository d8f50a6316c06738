// Scene storage hot paths: saving a manifest on every key edit, loading all scenes at
// start-up, drawing a fresh action id while many scenes are loaded, and importing a large
// scene without blocking the window.
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "kxlibrary/archiveengine.h"
#include "scenes/kxprofilemanager.h"
#include "support/benchmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The round is the last part of the ActionID: column 3, row 1, round 7 gives 3-1-7. Manifests
// built with different rounds therefore share no action id, while those with the same round repeat
// them.
QJsonObject keyRecord(int column, int row, int round)
{
    return QJsonObject{
        {"ActionID", QStringLiteral("%1-%2-%3").arg(column).arg(row).arg(round)},
        {"Name", "Hotkey"},
        {"Settings", QJsonObject{{"hotkey", "ctrl+shift+c"}}},
        {"State", 0},
        {"States", QJsonArray{QJsonObject{{"Image", "state.png"}, {"Title", "Copy"}, {"ShowTitle", true},
                                          {"TitleColor", "#ffffff"}, {"TitleAlignment", "bottom"},
                                          {"FontFamily", "Arial"}, {"FontStyle", ""}, {"FontSize", 10},
                                          {"FontUnderline", false}}}},
        {"Controller", "Keypad"},
        {"UUID", "com.quenby.trevix.hotkey"},
        {"SoftwareSettings", QJsonObject()},
    };
}

// Lays the keys out in rows of eight, with the position as the key of the Actions object: key 31
// is 7,3 and key 7999 is 7,999. The row count simply grows with the number of keys and is not held
// to a device's size.
QJsonObject manifestWithKeys(int keys, int round = 0)
{
    QJsonObject actions;
    for (int key = 0; key < keys; ++key)
        actions.insert(QStringLiteral("%1,%2").arg(key % 8).arg(key / 8), keyRecord(key % 8, key / 8, round));
    return QJsonObject{{"Actions", actions}, {"DeviceModel", "Pelvane"}, {"DeviceUUID", "Trevix-Pexley"},
                       {"DeviceSerialNumber", "SN"}, {"Name", "Bench"}, {"Version", "1.0"}};
}

// Four digits are a minimum width, not a limit: 7 gives BNCH0007 and 10011 gives BNCH10011.
QString sceneFolderName(int index)
{
    return QStringLiteral("BNCH%1-0000-0000-0000-000000000000.riDuzoziv").arg(index, 4, 10, QLatin1Char('0'));
}

// 200 main scenes of five pages each under a fresh data location.
void makeSceneTree(int scenes, int pagesPerScene, int keys)
{
    const QString root = Utilities::getTrevixProfilePath();
    for (int s = 0; s < scenes; ++s) {
        const QString folder = root + QLatin1Char('/') + sceneFolderName(s);
        // The scene's own folder counts as its first page, so the loop below starts at 1: five
        // pages mean four page folders, and one page means none.
        QJsonArray pages{sceneFolderName(s)};
        for (int p = 1; p < pagesPerScene; ++p) {
            // Page numbers start at 10000 to stay clear of the main scenes, and each scene has a
            // block of ten: page 3 of scene 2 is 10023. The names stay distinct for up to 1000
            // scenes, the most used here, with at most ten pages each.
            const QString page = sceneFolderName(10000 + s * 10 + p);
            pages.append(page);
            KXProfileManager::saveJsonSafely(folder + QStringLiteral("/profiles/") + page + QStringLiteral("/manifest.json"),
                                             manifestWithKeys(keys));
        }
        QJsonObject manifest = manifestWithKeys(keys);
        manifest.insert(QStringLiteral("Pages"), QJsonObject{{"Current", sceneFolderName(s)}, {"Pages", pages}});
        KXProfileManager::saveJsonSafely(folder + QStringLiteral("/manifest.json"), manifest);
    }
}

// Gives a benchmark an empty data location and a store created after the switch to it. Declare it
// first in a benchmark: locals are destroyed in reverse order, so it then outlives whatever else
// uses the folder.
class IsolatedData
{
public:
    IsolatedData()
    {
        // Set before the store is touched, so that the instance created below cannot have started
        // from the previous data location.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
        KXProfileManager::release();
        KXProfileManager::instance()->setManifestBackupInterval(0);
    }
    // The destructor body runs before the members are destroyed, so the store is gone before the
    // temporary folder is deleted.
    ~IsolatedData() { KXProfileManager::release(); }

private:
    QTemporaryDir m_dir;
};

void BM_SaveManifestWith32Keys(benchmark::State &state)
{
    IsolatedData data;
    const QString path = Utilities::getTrevixProfilePath() + QStringLiteral("/bench.riDuzoziv/manifest.json");
    // The folder is made outside the loop, so that only the save itself is timed.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QJsonDocument document(manifestWithKeys(32));
    KXProfileManager *store = KXProfileManager::instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(store->saveProfile(path, document));
    // kIsRate divides the count by the elapsed time, turning it into saves per second.
    state.counters["saves/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SaveManifestWith32Keys)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StartUpLoad200ScenesOf5Pages(benchmark::State &state)
{
    IsolatedData data;
    makeSceneTree(200, 5, 32);
    for (auto _ : state) {
        // Dropping the store makes each iteration load from disk instead of finding the scenes in
        // memory. The tree holds 200 × 5 = 1000 manifests with 32000 keys in all.
        KXProfileManager::release();
        KXProfileManager *store = KXProfileManager::instance();
        store->setManifestBackupInterval(0);
        for (const QString &name : store->getAllMainKXProfileNames())
            benchmark::DoNotOptimize(store->loadProfile(name));
    }
}
BENCHMARK(BM_StartUpLoad200ScenesOf5Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the window's start does before the window with 1000 scenes of 32 keys: the manifests
// and their headers read on the thread pool, then each scene listed from its header; the
// loading itself waits (KXProfileManager::loadDeferredScenes after the first show).
void BM_StartUpList1000ScenesBeforeTheirLoad(benchmark::State &state)
{
    IsolatedData data;
    // With one page per scene there are no page folders, so 1000 manifests are read in all.
    makeSceneTree(1000, 1, 32);
    for (auto _ : state) {
        KXProfileManager::release();
        KXProfileManager *store = KXProfileManager::instance();
        store->setManifestBackupInterval(0);
        const QStringList names = store->getAllMainKXProfileNames();
        QStringList folders;
        for (const QString &name : names)
            folders << QDir::toNativeSeparators(Utilities::getTrevixProfilePath() + QLatin1Char('/') + name);
        // Has to come before the loop over the names, which is meant to find the manifests already
        // read.
        store->prefetchManifests(folders);
        for (const QString &name : names)
            benchmark::DoNotOptimize(store->deferProfileLoad(name));
        // Inside the timed part, so letting go of the prefetched data counts towards the start-up
        // too.
        store->dropPrefetchedManifests();
    }
}
BENCHMARK(BM_StartUpList1000ScenesBeforeTheirLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UniqueActionIdWith200ScenesOf32Keys(benchmark::State &state)
{
    IsolatedData data;
    KXProfileManager *store = KXProfileManager::instance();
    for (int s = 0; s < 200; ++s) {
        // The scene number serves as the round, so the 200 × 32 = 6400 action ids in memory are
        // all different. The /bench/ paths are only labels here; no files are written for them.
        store->addTemporaryProfileData(ProfileData(sceneFolderName(s), QStringLiteral("/bench/") + sceneFolderName(s),
                                                   QString(), QJsonDocument(manifestWithKeys(32, s)), {}, {}, {}, {},
                                                   {}, {}, {}, 0));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(store->getTheUniqueActionID());
}
BENCHMARK(BM_UniqueActionIdWith200ScenesOf32Keys)->Unit(benchmark::kMicrosecond);

// A scene of 8000 keys exported as an archive, imported while 200 scenes of 32 keys are
// loaded. Reports the time until the scene is listed and the longest time the event loop
// did not turn meanwhile (the window's responsiveness).
void BM_Import8000KeysWith200ScenesLoaded(benchmark::State &state)
{
    IsolatedData data;
    Utilities::saveCurrentDevice(QStringLiteral("Trevix-Pexley"));
    KXProfileManager *store = KXProfileManager::instance();
    for (int s = 0; s < 200; ++s) {
        store->addTemporaryProfileData(ProfileData(sceneFolderName(s), QStringLiteral("/bench/") + sceneFolderName(s),
                                                   QString(), QJsonDocument(manifestWithKeys(32, s)), {}, {}, {}, {},
                                                   {}, {}, {}, 0));
    }
    QTemporaryDir work;
    const QString sceneFolder = work.path() + QStringLiteral("/scene");
    // Round 7 is also the round of loaded scene 7. The ids 0-0-7 to 7-3-7, 32 of the 8000, are
    // thus already in use when the import starts.
    KXProfileManager::saveJsonSafely(sceneFolder + QStringLiteral("/manifest.json"), manifestWithKeys(8000, 7));
    const QString archive = work.path() + QStringLiteral("/big.trevixProfile");
    ArchiveEngine::PackRequest pack;
    pack.archivePath = archive;
    pack.folderPath = sceneFolder;
    if (!ArchiveEngine::pack(pack, {}).ok) {
        state.SkipWithError("the archive could not be made");
        return;
    }

    double longestBlockMs = 0;
    for (auto _ : state) {
        QEventLoop loop;
        // The end may be signalled from inside importProfile, before exec() runs. A quit() on a
        // loop that is not running has no effect, so without this flag exec() would then wait for
        // a signal that has already passed.
        bool ended = false;
        const auto end = [&] {
            ended = true;
            loop.quit();
        };
        // The loop is the context object, so the connection cannot outlive it. Any progress other
        // than 100 percent is ignored.
        const QMetaObject::Connection done = QObject::connect(
            store, &KXProfileManager::sigImportProgress, &loop, [&](const QString &, int percent) {
                if (percent == 100)
                    end();
            });
        // A refusal ends the wait as well, otherwise the loop would keep running after an import
        // that stopped early.
        const QMetaObject::Connection refused =
            QObject::connect(store, &KXProfileManager::sigImportRefused, &loop, [&] { end(); });
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer tick;
        // The timer is due every millisecond, so the time between two ticks shows how long the
        // event loop was held up. A gap includes the normal interval: about 1 ms means no blocking
        // at all. The clock starts before importProfile, so the first gap contains that call.
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            longestBlockMs = std::max(longestBlockMs, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        tick.start(1);
        store->importProfile(archive);
        if (!ended)
            loop.exec();
        QObject::disconnect(done);
        QObject::disconnect(refused);
    }
    // The maximum over all three iterations, not an average, since one long stall is what a user
    // would notice.
    state.counters["longest_event_loop_block_ms"] = longestBlockMs;
}
BENCHMARK(BM_Import8000KeysWith200ScenesLoaded)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A 1 GiB file (sparse, in a temporary folder) handed to the importer, as a hostile download
// or a wrong file would be. Reports the time until it is refused and the longest time the
// event loop did not turn meanwhile; the goal is under 50 ms.
void BM_Refuse1GiBFile(benchmark::State &state)
{
    IsolatedData data;
    Utilities::saveCurrentDevice(QStringLiteral("Trevix-Pexley"));
    KXProfileManager *store = KXProfileManager::instance();
    QTemporaryDir work;
    const QString archive = work.path() + QStringLiteral("/huge.trevixProfile");
    {
        // The inner scope closes the file before it is handed to the importer. Only the length is
        // set, 1 << 30 = 1073741824 bytes, and no data is written.
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(1) << 30)) {
            state.SkipWithError("the sparse file could not be made");
            return;
        }
    }
    double longestBlockMs = 0;
    int refusals = 0;
    for (auto _ : state) {
        QEventLoop loop;
        bool ended = false;
        const QMetaObject::Connection refused = QObject::connect(store, &KXProfileManager::sigImportRefused, &loop, [&] {
            ++refusals;
            ended = true;
            loop.quit();
        });
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            longestBlockMs = std::max(longestBlockMs, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        tick.start(1);
        store->importProfile(archive);
        // The refusal may come within the call itself, and then no tick fires and the loop is not
        // entered. Measuring here catches that time too.
        longestBlockMs = std::max(longestBlockMs, double(sinceTick.nsecsElapsed()) / 1e6);
        if (!ended)
            loop.exec();
        // Adds the stretch from the last tick to the end of the wait, which no further tick would
        // report.
        longestBlockMs = std::max(longestBlockMs, double(sinceTick.nsecsElapsed()) / 1e6);
        QObject::disconnect(refused);
    }
    // Each iteration must count exactly one refusal, 20 for the 20 iterations; any other number
    // makes the times meaningless.
    if (refusals != int(state.iterations()))
        state.SkipWithError("the file was not refused");
    state.counters["longest_event_loop_block_ms"] = longestBlockMs;
}
BENCHMARK(BM_Refuse1GiBFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    // QStandardPaths builds application data paths from these two names, so they are set before
    // any benchmark runs.
    QCoreApplication::setOrganizationName(QStringLiteral("Quenby"));
    QCoreApplication::setApplicationName(QStringLiteral("Trevix"));
    QCoreApplication app(argc, argv);
    return BenchSupport::runRegisteredBenchmarks(argc, argv);
}
