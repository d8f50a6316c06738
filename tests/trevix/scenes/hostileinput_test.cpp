// Scenes as downloads, crashes and damaged disks leave them: nothing the store cannot read is
// lost, nothing outside the profiles root is touched, and refused imports leave no trace.
#include "logcapture.h"
#include "scenetestsupport.h"
#include "rawzip.h"

#include "kxlibrary/archiveengine.h"
#include "scenes/manifestfiles.h"
#include "scenes/scenefolders.h"
#include "testenvironment.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QJsonArray>
#include <QSignalSpy>
#include <QThread>

#include <atomic>

using namespace SceneTest;
using RawZip::zipWith;

namespace {

// Returns names without the folder, hidden files included. A folder that does not exist gives an
// empty list, so a check for absence also passes there.
QStringList filesIn(const QString &folder, const QString &pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden);
}

// The manifest is taken by value, so the caller's object stays as it was. Existing actions are
// replaced, not added to: with keys = 2 the result holds 0,0 with id old-0 and 1,0 with id old-1.
QJsonObject withKeys(QJsonObject manifest, int keys)
{
    QJsonObject actions;
    for (int i = 0; i < keys; ++i) {
        actions.insert(QStringLiteral("%1,0").arg(i),
                       QJsonObject{{"ActionID", QStringLiteral("old-%1").arg(i)}, {"UUID", "com.quenby.trevix.hotkey"}});
    }
    manifest.insert(QStringLiteral("Actions"), actions);
    return manifest;
}

// Builds a manifest that is valid JSON and has the members of a scene, so that its depth is the
// one thing to object to. A depth of 2 puts [[]] under "Deep".
QByteArray nestedManifest(int depth)
{
    QByteArray deep;
    deep.append(QByteArray(depth, '['));
    deep.append(QByteArray(depth, ']'));
    return R"({"Actions": {}, "DeviceUUID": "Trevix-Pexley", "Name": "Deep", "Deep": )" + deep + "}";
}

// Fixture for scenes and archives that are damaged or malicious. Besides the current device it
// offers a view of the temporary files and an import that waits for its verdict.
class HostileScenes : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Utilities::saveCurrentDevice(QStringLiteral("Trevix-Pexley"));
    }
    QStringList sceneFolders() { return QDir(profilesRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }
    // Every file below the store's private exchange folders (working archives, unpacked trees).
    QStringList exchangeLeftovers()
    {
        QStringList found;
        const QStringList folders = QDir(QDir::tempPath()).entryList({QStringLiteral("trevix-scenes-*")}, QDir::Dirs);
        for (const QString &folder : folders) {
            // Looks for files, at any depth and hidden ones too. The exchange folders themselves
            // may stay, so an empty one does not count as a leftover.
            QDirIterator it(QDir::tempPath() + QLatin1Char('/') + folder, QDir::Files | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                found << it.next();
        }
        return found;
    }
    QString archiveOf(const QString &name, const QByteArray &content)
    {
        const QString path = TestEnvironment::currentHome() + QLatin1Char('/') + name;
        writeFile(path, content);
        return path;
    }
    // Imports and waits for its one outcome; the refusal reason, or "" when it was imported.
    QString importAndWait(const QString &archive)
    {
        // Connected before the import starts, or an early refusal would be missed.
        QSignalSpy refused(store, &KXProfileManager::sigImportRefused);
        QSignalSpy imported(store, &KXProfileManager::sigImportProfile);
        // The number of scenes before the import. Success is recognised by growth beyond it, so
        // the helper also works when scenes are already listed.
        const int before = store->getManifestProfileNameList().value(QStringLiteral("Trevix-Pexley")).size();
        // EXPECT and not ASSERT: the fatal form returns without a value and does not compile in a
        // function that returns a QString.
        EXPECT_TRUE(store->importProfile(archive));
        EXPECT_TRUE(processEventsUntil([&] {
            return refused.count() > 0
                || store->getManifestProfileNameList().value(QStringLiteral("Trevix-Pexley")).size() > before;
        }));
        // The reason is the signal's second argument. Without any outcome the result is "" as
        // well, but then the expectation on the wait has already failed the test.
        return refused.isEmpty() ? QString() : refused.first().at(1).toString();
    }
};

} // namespace

TEST_F(HostileScenes, DamagedManifestIsKeptAsideBeforeTheFirstEditAndTheUserIsToldOnce)
{
    const QString name = sceneName(1);
    const QString folder = makeMainScene(name, basicManifest());
    const QString manifest = folder + QStringLiteral("/manifest.json");
    // A manifest cut off in the middle, as an interrupted write leaves it: the text simply stops
    // and the braces are never closed.
    const QByteArray damaged = "{\"Actions\": {\"0,0\": {\"UUID\": \"com.quenby.trevix.hotkey\"";
    writeFile(manifest, damaged);

    // Set up before the first load, since that is when the damage is first met and reported.
    LogCapture log;
    const ProfileData loaded = store->loadProfile(name);
    ActionData key;
    key.coordinates = QStringLiteral("1,1");
    key.UUID = QStringLiteral("com.quenby.trevix.hotkey");
    // Editing the damaged scene is what could overwrite the only copy of its bytes, so the copy
    // set aside has to exist by then. The second load afterwards must neither make another copy
    // nor report again.
    store->onInsertAction(loaded.folderName, loaded.folderPath, key);
    store->loadProfile(name);

    const QStringList kept = filesIn(folder, QStringLiteral("manifest.json.damaged-*"));
    // One copy after two loads and an edit. The assertion also guards first() below.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readFile(folder + QLatin1Char('/') + kept.first()), damaged) << "the damaged bytes are kept as they were";
    EXPECT_EQ(LogCapture::linesWith(QStringLiteral("Damaged scene manifest kept as")).size(), 1) << "told once";
}

TEST_F(HostileScenes, DamagedManifestIsKeptAsideAlsoWhenABackupReplacesIt)
{
    const QString name = sceneName(1);
    const QString folder = makeMainScene(name, basicManifest());
    const QString manifest = folder + QStringLiteral("/manifest.json");
    writeJson(manifest + QStringLiteral(".A.bak"), basicManifest(QStringLiteral("from backup")));
    // Valid JSON, but an array instead of an object: a manifest counts as damaged by its shape
    // too, not just by its syntax.
    writeFile(manifest, "[\"not a scene\"]");
    // The name tells where the scene came from: it stands in the backup and nowhere else.
    EXPECT_EQ(store->loadProfile(name).Name, QStringLiteral("from backup"));
    const QStringList kept = filesIn(folder, QStringLiteral("manifest.json.damaged-*"));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readFile(folder + QLatin1Char('/') + kept.first()), QByteArray("[\"not a scene\"]"));
}

TEST_F(HostileScenes, DeeplyNestedManifestIsRefusedAndLeftUntouched)
{
    const QString name = sceneName(1);
    const QString folder = makeMainScene(name, basicManifest());
    const QString manifest = folder + QStringLiteral("/manifest.json");
    const QByteArray deep = nestedManifest(2000);
    writeFile(manifest, deep);
    // A readable backup lies beside the deep manifest. It must not be loaded in its place, which
    // the empty folder name below confirms.
    writeJson(manifest + QStringLiteral(".A.bak"), basicManifest(QStringLiteral("older")));

    LogCapture log;
    const ProfileData loaded = store->loadProfile(name);
    EXPECT_TRUE(loaded.folderName.isEmpty()) << "not loaded as an empty scene";
    // Saving is refused too. Otherwise the first save would replace a file that the store could
    // not read but that may still hold the user's scene.
    EXPECT_FALSE(store->saveProfile(manifest, basicManifest(QStringLiteral("overwrite"))));
    store->loadProfile(name);
    EXPECT_EQ(readFile(manifest), deep);
    // The manifest stays in its place, so no copy of it is set aside, unlike with damaged
    // manifests.
    EXPECT_TRUE(filesIn(folder, QStringLiteral("manifest.json.damaged-*")).isEmpty());
    const QStringList refused = LogCapture::linesWith(QStringLiteral("Scene manifest refused:"));
    // Two loads and an attempted save lead to a single line in the log.
    ASSERT_EQ(refused.size(), 1) << "told once";
    EXPECT_TRUE(refused.first().contains(QStringLiteral("nested too deeply")));
}

TEST_F(HostileScenes, FolderSubSceneIsBackedUpAndRestoredLikeAPage)
{
    const QString main = sceneName(1);
    const QString sub = sceneName(2);
    QJsonObject manifest = basicManifest();
    // The Pages list names the main scene alone. The sub-scene is therefore no page, and the
    // backup has to find it by other means than this list.
    manifest.insert(QStringLiteral("Pages"), QJsonObject{{"Current", main}, {"Pages", QJsonArray{main}}});
    const QString mainFolder = makeMainScene(main, manifest);
    const QString subFolder = makeSubScene(main, sub, withKeys(basicManifest(QStringLiteral("folder")), 2));
    store->loadProfile(main);
    store->backupSceneManifests(main, mainFolder);
    const QString subManifest = subFolder + QStringLiteral("/manifest.json");
    ASSERT_TRUE(QFileInfo::exists(subManifest + QStringLiteral(".A.bak")));

    QFile::remove(subManifest);
    // With the file deleted, the data held in memory has to go as well; otherwise the load could
    // be served from there and prove nothing about the backup.
    store->removeTemporaryProfileData(sub, subFolder);
    const ProfileData restored = store->loadFolderActionProfile(main, sub);
    // The two keys come from withKeys above, so the contents were restored and not replaced by an
    // empty scene. The next check shows that the manifest is back on disk too.
    EXPECT_EQ(restored.manifest.object().value(QStringLiteral("Actions")).toObject().size(), 2);
    EXPECT_EQ(readJson(subManifest).value(QStringLiteral("Name")).toString(), QStringLiteral("folder"));
}

TEST_F(HostileScenes, StalePageBetweenTwoGoodOnesDoesNotStopTheBackupRun)
{
    const QString main = sceneName(1);
    const QString stale = sceneName(2);
    const QString good = sceneName(3);
    const QString other = sceneName(4);
    QJsonObject manifest = basicManifest();
    // The stale page is listed but has no folder. It stands before the good page, so a run that
    // gave up on it would leave the good page without a backup.
    manifest.insert(QStringLiteral("Pages"), QJsonObject{{"Current", main}, {"Pages", QJsonArray{main, stale, good}}});
    const QString mainFolder = makeMainScene(main, manifest);
    const QString goodFolder = makeSubScene(main, good, basicManifest(QStringLiteral("good page")));
    const QString otherFolder = makeMainScene(other, basicManifest(QStringLiteral("other scene")));
    store->loadProfile(main);
    store->loadProfile(other);
    // Both scenes are entered in the store's list, so that the backup run has a second scene to go
    // on to after the one with the stale page.
    store->insertManifestProfileName(ProfileInformation(main, SceneFolders::native(mainFolder), QStringLiteral("Trevix-Pexley"),
                                                        QStringLiteral("m"), QString(), QString()));
    store->insertManifestProfileName(ProfileInformation(other, SceneFolders::native(otherFolder), QStringLiteral("Trevix-Pexley"),
                                                        QStringLiteral("o"), QString(), QString()));
    // Two runs, because a run writes one of the two copies: the first makes .A.bak and the second
    // .B.bak. The snapshot is taken anew for each.
    for (int run = 0; run < 2; ++run)
        store->backupProfile(store->manifestBackupSnapshot());
    for (const QString &folder : {mainFolder, goodFolder, otherFolder}) {
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/manifest.json.A.bak"))) << qPrintable(folder);
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/manifest.json.B.bak"))) << qPrintable(folder);
    }
}

TEST_F(HostileScenes, HostileMainSceneNamesDeleteNothingOutsideTheProfilesRoot)
{
    // The same sub-scene name is used inside the root and in the sentinel. Joined to the root, the
    // main scene name ../x would lead exactly to the sentinel.
    const QString sub = sceneName(7);
    // A sentinel beside the profiles root, shaped as a scene with a sub-scene.
    const QString outside = QFileInfo(profilesRoot()).absolutePath() + QStringLiteral("/x");
    const QString sentinel = outside + QStringLiteral("/profiles/") + sub;
    writeFile(sentinel + QStringLiteral("/manifest.json"), "{\"Actions\": {}}");
    const QString inside = makeMainScene(sceneName(1), basicManifest());
    makeSubScene(sceneName(1), sub, basicManifest());
    // Several ways out of the root: relative climbs, an absolute path, a climb behind a leading
    // dot, one that ends in the scene suffix and so passes a check of the ending, the bare parent
    // folder, and a suffix with no name before it.
    const QStringList hostile{QStringLiteral("../x"), QStringLiteral("../../x"), outside, QStringLiteral("./../x"),
                              QStringLiteral("../x/.") + QLatin1String(SceneFolders::sceneSuffix), QStringLiteral(".."),
                              QLatin1String(SceneFolders::sceneSuffix)};
    for (const QString &main : hostile) {
        EXPECT_FALSE(store->deleteFolderActionProfile(sub, main)) << qPrintable(main);
        EXPECT_FALSE(store->deletePageProfile(sub, main)) << qPrintable(main);
        // Checked after each name, so that a failure names the one that got through.
        EXPECT_TRUE(QFileInfo::exists(sentinel + QStringLiteral("/manifest.json"))) << qPrintable(main);
    }
    EXPECT_TRUE(QFileInfo::exists(inside + QStringLiteral("/profiles/") + sub));
    // Shows that the calls above were refused for their names: the same sub-scene can be deleted
    // once the main scene is a real one.
    EXPECT_TRUE(store->deleteFolderActionProfile(sub, sceneName(1))) << "a real main scene still works";
}

TEST_F(HostileScenes, ArchivesWhoseManifestIsNoSceneAreRefusedAndRemoved)
{
    // Each manifest falls short in its own way: no JSON, an array, an object without members,
    // Actions as an array, no DeviceUUID, and nesting that is too deep.
    const QList<QByteArray> manifests{"not json at all", "[1, 2, 3]", "{}", R"({"Actions": [], "DeviceUUID": "Trevix-Pexley"})",
                                      R"({"Actions": {}, "Name": "no device"})", nestedManifest(2000)};
    const QStringList before = sceneFolders();
    int index = 0;
    for (const QByteArray &manifest : manifests) {
        const QString archive = archiveOf(QStringLiteral("bad%1.trevixProfile").arg(++index),
                                          zipWith({{"manifest.json", manifest}, {"Images/a.png", "png"}}));
        EXPECT_FALSE(importAndWait(archive).isEmpty()) << manifest.left(40).constData();
        // Compared without a further wait: when the refusal arrives, the folder made for the
        // import is already gone.
        EXPECT_EQ(sceneFolders(), before) << manifest.left(40).constData();
    }
    EXPECT_TRUE(store->getManifestProfileNameList().value(QStringLiteral("Trevix-Pexley")).isEmpty());
    EXPECT_TRUE(exchangeLeftovers().isEmpty()) << qPrintable(exchangeLeftovers().join(QLatin1Char(' ')));
}

TEST_F(HostileScenes, CompressionBombIsRefusedWithTheDiskUnchanged)
{
    const QByteArray manifest = QJsonDocument(basicManifest()).toJson();
    // 65 MiB of zeros shrink to less than 1 MiB in the archive, as the assertion below makes sure.
    // The size of the archive file alone therefore gives no hint of what it unpacks to.
    const QByteArray zeros(qint64(65) * 1024 * 1024, '\0');
    const QString bomb = archiveOf(QStringLiteral("bomb.trevixProfile"),
                                   zipWith({{"manifest.json", manifest}, {"Images/big.png", zeros}}, true));
    ASSERT_LT(QFileInfo(bomb).size(), 1024 * 1024) << "a small archive";
    const QStringList before = sceneFolders();
    EXPECT_TRUE(importAndWait(bomb).contains(QStringLiteral("larger than")));
    EXPECT_EQ(sceneFolders(), before);
    EXPECT_TRUE(exchangeLeftovers().isEmpty());

    // The limits can be set; the total counts every entry.
    store->setImportLimits({100, 2 * 1024 * 1024, 3 * 1024 * 1024});
    // 2097151 bytes, one below 2 MiB, so a single image stays within the limit for one file. Two
    // of them make 4194302 bytes, more than the 3145728 allowed in total, and the refusal names
    // the total.
    const QByteArray two(2 * 1024 * 1024 - 1, 'a');
    const QString wide = archiveOf(QStringLiteral("wide.trevixProfile"),
                                   zipWith({{"manifest.json", manifest}, {"Images/1.png", two}, {"Images/2.png", two}}, true));
    EXPECT_TRUE(importAndWait(wide).contains(QStringLiteral("unpacks to more than")));
    EXPECT_EQ(sceneFolders(), before);
    // The counterpart under the same limits: one such image and the manifest stay below 3 MiB and
    // are imported, so it was the sum that refused the archive before.
    const QString fits = archiveOf(QStringLiteral("fits.trevixProfile"),
                                   zipWith({{"manifest.json", manifest}, {"Images/1.png", two}}, true));
    EXPECT_TRUE(importAndWait(fits).isEmpty());
}

// A huge file handed to the importer: nothing is copied on the GUI thread, and it is refused
// by its size before any copy exists, so the temporary folder never holds it.
TEST_F(HostileScenes, AHugeArchiveIsRefusedByItsSizeBeforeAnythingIsCopied)
{
    const QString huge = TestEnvironment::currentHome() + QStringLiteral("/huge.trevixProfile");
    {
        // The inner block closes the file before the importer opens it.
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 1 shifted by 30 is 1073741824 bytes, or 1 GiB.
        ASSERT_TRUE(file.resize(qint64(1) << 30)); // sparse: no disk space is used
    }
    QSignalSpy refused(store, &KXProfileManager::sigImportRefused);
    const QStringList before = sceneFolders();
    ASSERT_TRUE(store->importProfile(huge));
    // Looked at before any event is processed, so this sees just what the call itself has done.
    EXPECT_TRUE(exchangeLeftovers().isEmpty()) << "the call copies nothing itself";
    bool copySeen = false;
    ASSERT_TRUE(processEventsUntil([&] {
        // Once set, the flag stays set, so a copy that is made and removed again between polls'
        // end and the refusal still counts if a poll saw it. The look comes before the test for
        // the refusal, so the last round is included.
        copySeen = copySeen || !exchangeLeftovers().isEmpty();
        return refused.count() > 0;
    }));
    EXPECT_FALSE(copySeen) << "a refused archive is never copied";
    EXPECT_TRUE(refused.first().at(1).toString().contains(QStringLiteral("larger than"))) << refused.first().at(1).toString().toStdString();
    EXPECT_EQ(sceneFolders(), before);
    EXPECT_TRUE(exchangeLeftovers().isEmpty());
}

TEST_F(HostileScenes, ImportRenewsIdsOffTheGuiThreadAndRepairsEveryStalePageName)
{
    const QString oldOwn = sceneName(1);
    const QString realPage = sceneName(2);
    QJsonObject manifest = withKeys(basicManifest(QStringLiteral("imported")), 50);
    // Four names of four kinds: the scene's old own name, a page that is not in the archive, a
    // page that is, and a missing one that is also the current page.
    manifest.insert(QStringLiteral("Pages"),
                    QJsonObject{{"Current", sceneName(9)},
                                {"Pages", QJsonArray{oldOwn, sceneName(8), realPage, sceneName(9)}}});
    const QByteArray page = QJsonDocument(withKeys(basicManifest(QStringLiteral("page")), 3)).toJson();
    const QString archive = archiveOf(QStringLiteral("scene.trevixProfile"),
                                      zipWith({{"manifest.json", QJsonDocument(manifest).toJson()},
                                               {"profiles/" + realPage.toUtf8() + "/manifest.json", page}}));

    // Atomic because the ids may be drawn on another thread than the one that reads the counters.
    std::atomic<int> drawsOnGui{0};
    std::atomic<int> drawsElsewhere{0};
    QThread *gui = QCoreApplication::instance()->thread();
    int serial = 0;
    // Replaces the source of new ids with one that notes the calling thread and numbers its
    // results, so that no id is handed out twice.
    store->setActionIdDraw([&] {
        (QThread::currentThread() == gui ? drawsOnGui : drawsElsewhere)++;
        return QStringLiteral("renewed-%1").arg(++serial);
    });
    QSignalSpy progress(store, &KXProfileManager::sigImportProgress);
    ASSERT_TRUE(importAndWait(archive).isEmpty());
    EXPECT_EQ(drawsOnGui.load(), 0) << "ids are renewed on a worker";
    // 50 keys in the main manifest and 3 in the page make 53 ids to renew. More draws are allowed,
    // fewer would leave an old id in place.
    EXPECT_GE(drawsElsewhere.load(), 53);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().at(1).toInt(), 100);

    const ProfileInformation summary = store->getManifestProfileNameList().value(QStringLiteral("Trevix-Pexley")).first();
    const QJsonObject pages = readJson(summary.folderPath + QStringLiteral("/manifest.json")).value(QStringLiteral("Pages")).toObject();
    // The old own name becomes the new folder name, the page with a manifest stays, and the two
    // names without one are dropped. The current page was one of those, so it falls back to the
    // scene itself.
    EXPECT_EQ(pages.value(QStringLiteral("Pages")).toArray(), (QJsonArray{summary.folderName, realPage}));
    EXPECT_EQ(pages.value(QStringLiteral("Current")).toString(), summary.folderName);
}

TEST_F(HostileScenes, TemporariesOfKilledSavesAreRemovedAtLoadAndNeverExported)
{
    const QString name = sceneName(1);
    const QString folder = makeMainScene(name, basicManifest());
    const QString page = makeSubScene(name, sceneName(2), basicManifest());
    // Leftovers of a manifest save and of saves of both backup copies, one of them in a sub-scene,
    // so the clean-up has to go below the main folder as well.
    const QStringList stale{folder + QStringLiteral("/manifest.json.Ab12Cd"), folder + QStringLiteral("/manifest.json.A.bak.xY12zQ"),
                            page + QStringLiteral("/manifest.json.B.bak.Qw3rTy")};
    for (const QString &path : stale)
        writeFile(path, "{\"half");
    // Starts like a temporary but is a damaged manifest set aside, which the clean-up must not
    // delete.
    const QString keep = folder + QStringLiteral("/manifest.json.damaged-20260101-000000");
    writeFile(keep, "kept");

    // An export packs no temporary, even one that appears after the load.
    store->loadProfile(name);
    for (const QString &path : stale)
        EXPECT_FALSE(QFileInfo::exists(path)) << qPrintable(path);
    EXPECT_TRUE(QFileInfo::exists(keep));
    // Put back after the load has cleaned up, so that the export itself has to leave it out.
    writeFile(stale.first(), "{\"half");
    const QString exported = TestEnvironment::currentHome() + QStringLiteral("/out.trevixProfile");
    ASSERT_TRUE(store->exportProfile(folder, exported));
    ASSERT_TRUE(processEventsUntil([&] { return QFileInfo::exists(exported); }));
    const QString unpacked = TestEnvironment::currentHome() + QStringLiteral("/unpacked");
    ArchiveEngine::UnpackRequest request;
    request.archivePath = exported;
    request.destinationFolder = unpacked;
    ASSERT_TRUE(ArchiveEngine::unpack(request, {}).ok);
    // Shows that unpacking produced the scene; without this the missing temporary below would
    // prove little.
    EXPECT_TRUE(QFileInfo::exists(unpacked + QStringLiteral("/manifest.json")));
    EXPECT_FALSE(QFileInfo::exists(unpacked + QStringLiteral("/manifest.json.Ab12Cd")));
}

TEST(ManifestFileNames, SaveTemporariesAreTheAtomicSaveLeftoversOnly)
{
    // A save temporary is the manifest's name, or that of its A or B copy, followed by a dot and
    // six letters or digits.
    for (const char *name : {"manifest.json.Ab12Cd", "manifest.json.A.bak.xY12zQ", "manifest.json.B.bak.000000"})
        EXPECT_TRUE(ManifestFiles::isSaveTemporary(QLatin1String(name))) << name;
    // Near misses: the files themselves without such an ending, a damaged copy, an ending of five
    // characters, another base name, and a backup letter other than A or B. A name wrongly
    // accepted here could be deleted at load.
    for (const char *name : {"manifest.json", "manifest.json.A.bak", "manifest.json.damaged-20260101-000000",
                             "manifest.json.Ab12C", "other.json.Ab12Cd", "manifest.json.C.bak.Ab12Cd"})
        EXPECT_FALSE(ManifestFiles::isSaveTemporary(QLatin1String(name))) << name;
}
