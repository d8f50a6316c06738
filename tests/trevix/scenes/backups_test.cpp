/*
 * Checks the two backup copies, ".A.bak" and ".B.bak", that the store keeps beside each manifest.
 * The restore tests write both copies with chosen contents and times, then call a restore method
 * or simply read the manifest. The writing tests load scenes and either pass
 * manifestBackupSnapshot() to backupProfile() or let the schedule do the work. A restart is played
 * by releasing the KXProfileManager singleton and fetching a new one, after which the old store
 * pointer must not be used.
 */
#include "scenetestsupport.h"

#include "testenvironment.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSignalSpy>

using namespace SceneTest;

namespace {

// The file has to be open for its time to be set, and ReadWrite keeps the content where WriteOnly
// would truncate it. Call this after the last write, because writing changes the modification time
// again.
void setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// The "Name" field serves as the marker that shows which copy a restored manifest came from.
QJsonObject marked(const QString &name)
{
    return basicManifest(name);
}

class ManifestBackups : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        name = sceneName(1);
        folder = makeMainScene(name, marked(QStringLiteral("live")));
        manifest = folder + QStringLiteral("/manifest.json");
        a = manifest + QStringLiteral(".A.bak");
        b = manifest + QStringLiteral(".B.bak");
    }
    QString nameIn(const QString &path) { return readJson(path).value(QStringLiteral("Name")).toString(); }

    QString name, folder, manifest, a, b;
    // An hour and a minute ago are far enough apart that a file system with coarse time stamps
    // cannot turn the order around.
    const QDateTime older = QDateTime::currentDateTime().addSecs(-3600);
    const QDateTime newer = QDateTime::currentDateTime().addSecs(-60);
};

} // namespace

TEST_F(ManifestBackups, MissingManifestIsRestoredFromTheNewestValidBackup)
{
    struct Case
    {
        QByteArray aContent;
        bool aNewer;
        QByteArray bContent;
        const char *expected; // name in the restored manifest, or nullptr: nothing restored
    };
    const auto content = [](const char *n) { return QJsonDocument(marked(QLatin1String(n))).toJson(); };
    // With two usable copies the newer one wins, as in the first two cases. A newer copy that is
    // empty or does not parse loses to the older good one. In the last case neither is usable, so
    // no manifest appears and no signal is sent.
    const Case cases[] = {
        {content("A"), false, content("B"), "B"},
        {content("A"), true, content("B"), "A"},
        {content("A"), false, "{}", "A"},
        {"not json", true, content("B"), "B"},
        {"", false, "   ", nullptr},
    };
    for (const Case &c : cases) {
        // The previous round may have restored the manifest, and it has to be missing again for
        // this one.
        QFile::remove(manifest);
        writeFile(a, c.aContent);
        writeFile(b, c.bContent);
        setModified(a, c.aNewer ? newer : older);
        setModified(b, c.aNewer ? older : newer);
        QSignalSpy restored(store, &KXProfileManager::sigProfileRestored);
        store->restoreBackup3(manifest);
        if (!c.expected) {
            EXPECT_FALSE(QFileInfo::exists(manifest));
            EXPECT_EQ(restored.count(), 0);
            continue;
        }
        EXPECT_EQ(nameIn(manifest), QLatin1String(c.expected));
        ASSERT_EQ(restored.count(), 1);
        EXPECT_EQ(restored.at(0).at(0).toString(), manifest);
        // The second argument names the copy that was used, so a listener can tell where the
        // content came from.
        EXPECT_EQ(restored.at(0).at(1).toString(), QLatin1String(c.expected) == QLatin1String("A") ? a : b);
    }
}

TEST_F(ManifestBackups, EqualTimesPreferAWhenMissingAndBWhenEmpty)
{
    writeJson(a, marked(QStringLiteral("A")));
    writeJson(b, marked(QStringLiteral("B")));
    setModified(a, newer);
    setModified(b, newer);
    QFile::remove(manifest);
    // The two restore methods break a tie differently: restoreBackup3 picks A for a missing
    // manifest, and restoreBackup2 below picks B for one that holds only "{}".
    store->restoreBackup3(manifest);
    EXPECT_EQ(nameIn(manifest), QStringLiteral("A"));

    writeFile(manifest, "{}");
    store->restoreBackup2(manifest);
    EXPECT_EQ(nameIn(manifest), QStringLiteral("B"));
}

TEST_F(ManifestBackups, EmptyManifestIsRestoredWhenRead)
{
    writeJson(a, marked(QStringLiteral("older-good")));
    writeFile(b, "");
    setModified(a, older);
    setModified(b, newer);
    writeFile(manifest, " \t\n");
    // Reading alone triggers the restore, because a manifest of nothing but white space counts as
    // empty. The caller gets the restored content at once, and the file is repaired as well.
    const QJsonObject root = store->readProfile(manifest).object();
    EXPECT_EQ(root.value(QStringLiteral("Name")).toString(), QStringLiteral("older-good"));
    EXPECT_EQ(nameIn(manifest), QStringLiteral("older-good"));
    EXPECT_EQ(nameIn(b), QStringLiteral("older-good")) << "the bad newer copy is repaired from the good one";
}

TEST_F(ManifestBackups, LoneBCopyIsUsedToo)
{
    writeJson(b, marked(QStringLiteral("only-b")));
    // No A copy is ever written here, so the restore must cope with one of the pair missing.
    writeFile(manifest, "{}");
    store->restoreBackup2(manifest);
    EXPECT_EQ(nameIn(manifest), QStringLiteral("only-b"));
}

TEST_F(ManifestBackups, RunsAlternateAAndBAndStartWithAInEveryRun)
{
    store->loadProfile(name);
    // Taken after the load, since the snapshot lists loaded scenes, grouped by device. The same
    // snapshot serves the three runs below, which write A, B and A again.
    const QHash<QString, QList<ProfileInformation>> snapshot = store->manifestBackupSnapshot();
    ASSERT_EQ(snapshot.value(QStringLiteral("Trevix-Pexley")).size(), 1);

    store->backupProfile(snapshot);
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b));
    store->backupProfile(snapshot);
    EXPECT_TRUE(QFileInfo::exists(b));
    // The live manifest changes before the third run, because otherwise overwriting A would leave
    // no visible trace.
    writeJson(manifest, marked(QStringLiteral("third")));
    store->backupProfile(snapshot);
    EXPECT_EQ(nameIn(a), QStringLiteral("third"));

    // The last run wrote A, so continued alternation would go to B next. A new instance must start
    // with A again.
    KXProfileManager::release();
    store = KXProfileManager::instance();
    store->setManifestBackupInterval(0);
    store->loadProfile(name);
    writeJson(manifest, marked(QStringLiteral("after restart")));
    store->backupProfile(store->manifestBackupSnapshot());
    EXPECT_EQ(nameIn(a), QStringLiteral("after restart"));
}

TEST_F(ManifestBackups, PagesAreBackedUpButEmptyOrUnloadedScenesAreNot)
{
    const QString page = sceneName(2);
    makeSubScene(name, page, QJsonObject{{"Actions", QJsonObject()}, {"Name", "page"}});
    QJsonObject withPages = marked(QStringLiteral("live"));
    withPages.insert(QStringLiteral("Pages"), QJsonObject{{"Current", page}, {"Pages", QJsonArray{page, name}}});
    writeJson(manifest, withPages);
    store->loadProfile(name);

    const QString unloaded = sceneName(3);
    const QString unloadedFolder = makeMainScene(unloaded, marked(QStringLiteral("x")));
    const QString empty = sceneName(4);
    const QString emptyFolder = makeMainScene(empty, marked(QStringLiteral("y")));
    store->loadProfile(empty);
    // Emptied after loading, so the store still holds good content in memory while the file has
    // none. The backup must go by the file.
    writeFile(emptyFolder + QStringLiteral("/manifest.json"), "{}");

    QHash<QString, QList<ProfileInformation>> snapshot = store->manifestBackupSnapshot();
    // Added by hand because the snapshot would not contain a scene that was never loaded. The run
    // has to skip it even when it is listed.
    snapshot[QStringLiteral("Trevix-Pexley")].append(
        ProfileInformation(unloaded, unloadedFolder, QStringLiteral("Trevix-Pexley"), {}, {}, {}));
    store->backupProfile(snapshot);

    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/profiles/") + page + QStringLiteral("/manifest.json.A.bak")));
    EXPECT_FALSE(QFileInfo::exists(unloadedFolder + QStringLiteral("/manifest.json.A.bak")));
    EXPECT_FALSE(QFileInfo::exists(emptyFolder + QStringLiteral("/manifest.json.A.bak")))
        << "an empty manifest never replaces a good backup";
}

TEST_F(ManifestBackups, CraftedPageNamesTouchNothingOutsideTheScene)
{
    // A sentinel scene folder outside the profiles root, reachable by "../" page names.
    const QString sentinel = TestEnvironment::currentHome() + QStringLiteral("/sentinel.riDuzoziv");
    QDir().mkpath(sentinel);
    // An empty manifest beside a good A copy is exactly the state that a restore would repair. Any
    // access to this folder would therefore change the file.
    writeFile(sentinel + QStringLiteral("/manifest.json"), "{}");
    writeJson(sentinel + QStringLiteral("/manifest.json.A.bak"), marked(QStringLiteral("outside")));
    const QByteArray sentinelBefore = readFile(sentinel + QStringLiteral("/manifest.json"));

    const QString relative = QDir(folder + QStringLiteral("/profiles")).relativeFilePath(sentinel);
    QJsonObject crafted = marked(QStringLiteral("live"));
    crafted.insert(QStringLiteral("Pages"),
                   QJsonObject{{"Current", name},
                               {"Pages", QJsonArray{name, relative, sentinel, QStringLiteral("../../x.riDuzoziv"),
                                                    QStringLiteral("..")}}});
    writeJson(manifest, crafted);
    store->loadProfile(name);

    store->backupProfile(store->manifestBackupSnapshot());
    store->restoreBackup(name);
    EXPECT_EQ(readFile(sentinel + QStringLiteral("/manifest.json")), sentinelBefore);
    EXPECT_FALSE(QFileInfo::exists(sentinel + QStringLiteral("/manifest.json.B.bak")));
    // The two files are the manifest and the A copy made above; a third would mean that something
    // was written here.
    EXPECT_EQ(QDir(sentinel).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(QFileInfo::exists(a)) << "the scene's own manifest is still backed up";
}

TEST_F(ManifestBackups, ScheduleWritesBackupsAfterTheFirstLoad)
{
    // With an hour between runs, a backup that appears during the wait must come from the run
    // after the first load.
    store->setManifestBackupInterval(60 * 60 * 1000);
    store->loadProfile(name);
    ASSERT_TRUE(processEventsUntil([&] { return QFileInfo::exists(a); }));
    EXPECT_EQ(nameIn(a), QStringLiteral("live"));
    // After a crash that left the manifest empty, the next start restores it.
    writeFile(manifest, "");
    // Only the A copy exists at this point, so the name returned after the restart has to come
    // from it.
    KXProfileManager::release();
    store = KXProfileManager::instance();
    store->setManifestBackupInterval(0);
    EXPECT_EQ(store->loadProfile(name).Name, QStringLiteral("live"));
}

TEST_F(ManifestBackups, ScheduledRunsBackUpEveryLoadedSceneAndAlternate)
{
    QStringList manifests{manifest};
    for (int i = 2; i <= 4; ++i) {
        const QString other = makeMainScene(sceneName(i), marked(QStringLiteral("scene %1").arg(i)));
        manifests.append(other + QStringLiteral("/manifest.json"));
    }
    store->setManifestBackupInterval(60 * 60 * 1000);
    for (int i = 1; i <= 4; ++i)
        store->loadProfile(sceneName(i));
    const auto allHave = [&](const QString &suffix) {
        for (const QString &path : manifests) {
            if (!QFileInfo::exists(path + suffix))
                return false;
        }
        return true;
    };
    // The hour-long interval leaves time for one run only, so all four A copies must come from the
    // same run.
    ASSERT_TRUE(processEventsUntil([&] { return allHave(QStringLiteral(".A.bak")); }));
    for (int i = 0; i < manifests.size(); ++i)
        EXPECT_EQ(readJson(manifests.at(i) + QStringLiteral(".A.bak")), readJson(manifests.at(i)));
    EXPECT_FALSE(QFileInfo::exists(b)) << "one run writes one copy of each manifest";

    // The next run (a short interval now) writes the other copy of every scene.
    store->setManifestBackupInterval(1);
    ASSERT_TRUE(processEventsUntil([&] { return allHave(QStringLiteral(".B.bak")); }));
    // The schedule is switched off before the last copy is read, so that no further run rewrites
    // it meanwhile.
    store->setManifestBackupInterval(0);
    EXPECT_EQ(nameIn(manifests.last() + QStringLiteral(".B.bak")), QStringLiteral("scene 4"));
}
