// Scenes on a real file system that fills up (a small tmpfs mounted on the scene root): a key
// dropped on a full disk leaves the manifest as it was, keeps the edit in memory, tells the
// user once, and reaches the disk at the next change once there is room; the next start
// reads the old scene whole. Scene backups refuse to count a backup the disk could not hold.
#include "scenetestsupport.h"

#include "smalldisk.h"
#include "testenvironment.h"

#include <QDirIterator>

using namespace SceneTest;

namespace {

ActionData actionAt(const QString &coordinates, const QString &id)
{
    ActionData action;
    action.coordinates = coordinates;
    action.ActionID = id;
    action.UUID = QStringLiteral("com.quenby.trevix.hotkey");
    action.Name = QStringLiteral("Action ") + id;
    return action;
}

QStringList temporariesBelow(const QString &root)
{
    QStringList found;
    QDirIterator walk(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        if (walk.fileName().startsWith(QLatin1String("manifest.json.")) && !walk.fileName().endsWith(QLatin1String(".bak")))
            found.append(walk.filePath());
    }
    return found;
}

class FullDisk : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        disk = std::make_unique<SmallDisk>(profilesRoot(), 512);
        if (!disk->mounted())
            GTEST_SKIP() << disk->reasonText();
        name = sceneName(1);
        QJsonObject manifest = basicManifest(QStringLiteral("Tazmer scene"));
        manifest.insert(QStringLiteral("Actions"), QJsonObject{{"0,0", QJsonObject{{"ActionID", "kept"}, {"UUID", "com.quenby.trevix.hotkey"}}}});
        folder = QDir::toNativeSeparators(makeMainScene(name, manifest));
        manifestPath = folder + QStringLiteral("/manifest.json");
        ASSERT_FALSE(store->loadProfile(name).manifest.isEmpty());
        before = readFile(manifestPath);
    }
    void TearDown() override
    {
        KXProfileManager::release(); // no store writes on the disk once it goes
        disk.reset();
        StoreTest::TearDown();
    }

    QJsonObject loadedActions()
    {
        return store->getProfileData(name, folder).manifest.object().value(QStringLiteral("Actions")).toObject();
    }

    std::unique_ptr<SmallDisk> disk;
    QString name;
    QString folder;
    QString manifestPath;
    QByteArray before;
};

} // namespace

TEST_F(FullDisk, AKeyDroppedOnAFullDiskKeepsTheManifestAndTheEditAndIsSavedAtTheNextChange)
{
    ASSERT_TRUE(disk->fill());
    store->onInsertAction(name, folder, actionAt(QStringLiteral("1,0"), QStringLiteral("dropped")));
    EXPECT_EQ(readFile(manifestPath), before) << "the manifest is never replaced by a cut-off file";
    EXPECT_TRUE(temporariesBelow(profilesRoot()).isEmpty()) << temporariesBelow(profilesRoot()).join(',').toStdString();
    EXPECT_TRUE(loadedActions().contains(QStringLiteral("1,0"))) << "the edit is kept in memory";
    EXPECT_EQ(store->pendingProfileDocument(manifestPath).object().value("Actions").toObject().size(), 2);
    EXPECT_EQ(store->savesWaitingForSpace(), 1);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.first().diskFull);
    EXPECT_EQ(reports.first().sceneName, QStringLiteral("Tazmer scene"));

    // More edits on the full disk: still the old file, and no second message.
    store->onInsertAction(name, folder, actionAt(QStringLiteral("2,0"), QStringLiteral("second")));
    EXPECT_EQ(readFile(manifestPath), before);
    EXPECT_EQ(reports.size(), 1);

    // Room again: the next change writes everything.
    disk->free();
    store->onInsertAction(name, folder, actionAt(QStringLiteral("3,0"), QStringLiteral("third")));
    const QJsonObject onDisk = readJson(manifestPath).value(QStringLiteral("Actions")).toObject();
    EXPECT_EQ(onDisk.keys(), (QStringList{"0,0", "1,0", "2,0", "3,0"}));
    EXPECT_EQ(store->savesWaitingForSpace(), 0);
    ASSERT_EQ(reports.size(), 2) << "told again: saved after all";
    EXPECT_TRUE(reports.last().savedAfterAll);
    EXPECT_EQ(reports.last().sceneName, QStringLiteral("Tazmer scene"));

    // A later full disk is told again.
    ASSERT_TRUE(disk->fill());
    store->onInsertAction(name, folder, actionAt(QStringLiteral("4,0"), QStringLiteral("fourth")));
    EXPECT_EQ(reports.size(), 3);
}

TEST_F(FullDisk, AWaitingEditOfAnotherSceneIsWrittenWithTheNextChangeAnywhere)
{
    const QString otherName = sceneName(2);
    const QString other = QDir::toNativeSeparators(makeMainScene(otherName, basicManifest(QStringLiteral("Other"))));
    ASSERT_FALSE(store->loadProfile(otherName).manifest.isEmpty());
    ASSERT_TRUE(disk->fill());
    store->onInsertAction(name, folder, actionAt(QStringLiteral("1,0"), QStringLiteral("waiting")));
    EXPECT_EQ(readFile(manifestPath), before);
    disk->free();
    store->onInsertAction(otherName, other, actionAt(QStringLiteral("0,1"), QStringLiteral("elsewhere")));
    EXPECT_TRUE(readJson(manifestPath).value(QStringLiteral("Actions")).toObject().contains(QStringLiteral("1,0")));
    EXPECT_EQ(store->savesWaitingForSpace(), 0);
}

TEST_F(FullDisk, TheNextStartAfterAFullDiskReadsTheWholeOldScene)
{
    ASSERT_TRUE(disk->fill());
    store->onInsertAction(name, folder, actionAt(QStringLiteral("1,0"), QStringLiteral("lost")));
    store->flushPendingProfileSaves(); // the shutdown: still no room
    EXPECT_EQ(readFile(manifestPath), before);
    KXProfileManager::release();
    disk->free();

    store = KXProfileManager::instance();
    const ProfileData loaded = store->loadProfile(name);
    EXPECT_EQ(loaded.Name, QStringLiteral("Tazmer scene"));
    EXPECT_EQ(loaded.DeviceUUID, QStringLiteral("Trevix-Pexley"));
    EXPECT_TRUE(loaded.manifest.object().value("Actions").toObject().contains(QStringLiteral("0,0")));
}

TEST_F(FullDisk, ManifestBackupCopiesOnAFullDiskLeaveNoCutOffCopy)
{
    store->backupSceneManifests(name, folder);
    const QByteArray copy = readFile(manifestPath + QStringLiteral(".A.bak"));
    ASSERT_FALSE(copy.isEmpty());
    ASSERT_TRUE(disk->fill());
    store->backupSceneManifests(name, folder); // B
    store->backupSceneManifests(name, folder); // A again
    EXPECT_EQ(readFile(manifestPath + QStringLiteral(".A.bak")), copy);
    EXPECT_FALSE(QFileInfo::exists(manifestPath + QStringLiteral(".B.bak")));
    EXPECT_TRUE(temporariesBelow(profilesRoot()).isEmpty());
}
