// Download imports, plug-in scenes, packs and test scenes on real archives and folders.
#include "scenetestsupport.h"
#include "rawzip.h"
#include "logcapture.h"
#include "testenvironment.h"

#include "common/languageutilities.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

using namespace SceneTest;

namespace {

// Packs a single manifest.json at the root of an archive in memory, which is the least the imports
// here accept as a scene. The result is bytes, so the caller decides under which file name and
// suffix it lands on disk; the suffix tests depend on that.
QByteArray sceneArchive(const QString &name, const QString &device, const QJsonObject &extra = QJsonObject())
{
    QJsonObject manifest{{"Actions", QJsonObject()}, {"DeviceUUID", device}, {"Name", name}, {"Version", "1.0"}};
    // The extra keys go in after the defaults, and QJsonObject::insert replaces the value of a key
    // already present. An extra "Name" would therefore win over the name argument, while
    // {"NameTag", "DefaultScene"} simply becomes a fifth key.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        manifest.insert(it.key(), it.value());
    return RawZip::zipWith({{"manifest.json", QJsonDocument(manifest).toJson()}});
}

QString home() { return TestEnvironment::currentHome(); }

// Fixture for the import tests. The English UI language decides which folder of a scene pack is
// read, and the saved device decides where a current-device import goes and whether a plug-in
// scene counts as belonging to the device shown. Tests that need another language or device change
// it themselves after SetUp.
class SceneImports : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LanguageUtilities::instance()->initLanguage(QStringLiteral(TREVIX_EDITION));
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
        Utilities::saveCurrentDevice(QStringLiteral("Trevix-Pexley"));
    }
    // Reads the store's own list, not the disk, so a scene appears here only once its import has
    // been registered. A device without scenes gives an empty list, which lets the waits below
    // poll it from the start. The order is that of the store; the language test relies on the
    // newest scene coming last.
    QStringList namesOf(const QString &device)
    {
        QStringList names;
        for (const ProfileInformation &scene : store->getManifestProfileNameList().value(device))
            names.append(scene.Name);
        return names;
    }
    // Counts only the direct subfolders of the profiles root. Tests compare the number before and
    // after a call, which also reveals a folder left over from a failed import that the store's
    // list would not show.
    int sceneFolderCount() { return QDir(profilesRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); }
};

} // namespace

TEST_F(SceneImports, SuffixesPerEntryPoint)
{
    // One file name and the result expected from each way in: user is importProfile(file),
    // download is importProfile(file, true) and currentDevice is onImportProfile_CurrentDev(file).
    struct Row { const char *file; bool user; bool download; bool currentDevice; };
    // Letter case matters here, and not equally for each suffix. KXPROFILE passes in upper and
    // lower case, but not for the current device, whereas trevixprofile in lower case and
    // GRAVOSDECKPROFILE in upper case are refused everywhere. The plug-in import is looser, see
    // PluginSceneFilesInstallOnlyWithASceneSuffix.
    const Row rows[] = {{"Office.trevixProfile", true, true, true},   {"Office.KXPROFILE", true, true, false},
                        {"Office.kxprofile", true, true, false},      {"Office.trevixprofile", false, false, false},
                        {"Office.zip", false, false, false},          {"Office.PolvekProfile", true, true, true},
                        {"Office.gravosdeckProfile", true, true, true}, {"Office.GRAVOSDECKPROFILE", false, false, false}};
    int started = 0;
    int ended = 0;
    // An accepted import ends in one of two ways, at 100 percent or refused, and both add to the
    // same counter. Progress below 100 adds 0. The lambdas hold the local counter by reference, so
    // the test waits for the started imports before it returns.
    QObject::connect(store, &KXProfileManager::sigImportProgress, [&ended](const QString &, int percent) { ended += percent == 100; });
    QObject::connect(store, &KXProfileManager::sigImportRefused, [&ended] { ++ended; });
    for (const Row &row : rows) {
        // Each entry point reads its own copy: the download import removes its source.
        const QString path = home() + QStringLiteral("/") + QString::fromLatin1(row.file);
        const QString forUser = home() + QStringLiteral("/user/") + QString::fromLatin1(row.file);
        const QString forDevice = home() + QStringLiteral("/device/") + QString::fromLatin1(row.file);
        for (const QString &file : {path, forUser, forDevice})
            writeFile(file, sceneArchive(QStringLiteral("Office"), QStringLiteral("Trevix-Pexley")));
        EXPECT_EQ(store->importProfile(forUser), row.user) << row.file;
        EXPECT_EQ(store->onImportProfile_CurrentDev(forDevice), row.currentDevice) << row.file;
        // This call is expected to fail even for a good suffix, so it is not added to started. The
        // file must still be there afterwards, because the next call imports the same path.
        EXPECT_FALSE(store->importProfile(path, false)) << "the download flag must be set";
        EXPECT_EQ(store->importProfile(path, true), row.download) << row.file;
        // Adds the expected results rather than the returned ones. The first row adds 3 and the
        // KXPROFILE row 2; the whole table comes to 13 imports.
        started += int(row.user) + int(row.currentDevice) + int(row.download);
    }
    // The calls above only start the imports; their ends arrive through the event loop. The
    // equality holds only if each accepted import reports its end exactly once and a refused
    // suffix reports none.
    ASSERT_TRUE(processEventsUntil([&] { return ended == started; }));
}

TEST_F(SceneImports, ADownloadGoesOnlyOnceItsSceneIsInstalled)
{
    const QString good = home() + QStringLiteral("/dl/Tour.trevixProfile");
    writeFile(good, sceneArchive(QStringLiteral("Tour"), QStringLiteral("Trevix-Pexley"), {{"NameTag", "DefaultScene"}}));
    const QString bad = home() + QStringLiteral("/dl/Broken.trevixProfile");
    // A readable archive without a manifest. Its suffix is fine, so the call that starts the
    // import returns true and the failure shows only later, through sigImportRefused.
    writeFile(bad, RawZip::zipWith({{"readme.txt", "no scene"}}));
    QSignalSpy refused(store, &KXProfileManager::sigImportRefused);
    // Taken before either import starts, so that the final difference covers both: plus one for
    // the installed scene and nothing for the refused one.
    const int folders = sceneFolderCount();
    ASSERT_TRUE(store->importProfile(bad, true));
    ASSERT_TRUE(store->importProfile(good, true));
    // No events have been processed since the import was started, so the download must still be in
    // place here. If it were removed at the start, a later failure would lose the user's file.
    EXPECT_TRUE(QFileInfo::exists(good)) << "not before the scene is in";
    // Waits for both outcomes, since the two imports may end in either order and the checks below
    // look at the files of both.
    ASSERT_TRUE(processEventsUntil([&] { return namesOf(QStringLiteral("Trevix-Pexley")).size() == 1 && refused.count() == 1; }));
    EXPECT_EQ(namesOf(QStringLiteral("Trevix-Pexley")), QStringList{QStringLiteral("Tour")}) << "a download keeps its copy name";
    EXPECT_FALSE(QFileInfo::exists(good));
    EXPECT_TRUE(QFileInfo::exists(bad)) << "a failed download stays for another try";
    // The signal's first argument is the path that was passed in, which tells a listener which of
    // several running imports was refused.
    EXPECT_EQ(refused.at(0).at(0).toString(), bad);
    EXPECT_EQ(sceneFolderCount(), folders + 1) << "the refused import's folder is gone";
}

TEST_F(SceneImports, RefusedCurrentDeviceImportsCountTowardsTheRestart)
{
    QSignalSpy restart(store, &KXProfileManager::sigCurrentDeviceImportsDone);
    // Announces how many imports belong together. One succeeds and one is refused, so
    // sigCurrentDeviceImportsDone comes only if the refusal counts as well; otherwise the tally
    // would stop at 1 of 2 and the wait below would run out.
    store->setExpectedCurrentDeviceImports(2);
    const QString good = home() + QStringLiteral("/Cur.trevixProfile");
    writeFile(good, sceneArchive(QStringLiteral("Cur"), QStringLiteral("Trevix-Pexley")));
    const QString bad = home() + QStringLiteral("/Bad.trevixProfile");
    // Plain text under an accepted suffix: the import starts and returns true, and fails only when
    // the archive is read.
    writeFile(bad, "no archive");
    ASSERT_TRUE(store->onImportProfile_CurrentDev(good));
    ASSERT_TRUE(store->onImportProfile_CurrentDev(bad));
    ASSERT_TRUE(processEventsUntil([&] { return restart.count() == 1; }));
}

TEST_F(SceneImports, PluginScenesCarryTheirMarksAndAreFoundAgain)
{
    const QString plugin = home() + QStringLiteral("/plugins/com.example.tour.doVideva");
    // The archive names the device "Other" on purpose. The manifest checked further down must
    // carry the device and serial number given in the call, not those the file was shipped with.
    writeFile(plugin + QStringLiteral("/Studio.KXProfile"), sceneArchive(QStringLiteral("Studio"), QStringLiteral("Other")));
    writeFile(plugin + QStringLiteral("/Studio.zip"), sceneArchive(QStringLiteral("Studio"), QStringLiteral("Other")));
    QSignalSpy imported(store, &KXProfileManager::sigPluginProfileImported);
    const QString file = plugin + QStringLiteral("/Studio.KXProfile");
    // Same bytes as the KXProfile file, so only the suffix can be the reason for the refusal. The
    // next call has a good file but an empty plug-in id, which is refused too.
    EXPECT_FALSE(store->importPluginProfile(plugin + QStringLiteral("/Studio.zip"), "com.example.tour", "Studio", "Tazmer", "SN-1", true, false));
    EXPECT_FALSE(store->importPluginProfile(file, QString(), "Studio", "Tazmer", "SN-1", true, false));
    ASSERT_TRUE(store->importPluginProfile(file, "com.example.tour", "Studio", "Tazmer", "SN-1", true, false));
    // Counted after the first import has started. The count is the same once that import is done,
    // so its folder already exists when the call returns.
    const int folders = sceneFolderCount();
    // Plug-in id, scene name and device differ from the running import only in letter case, so
    // this is the same request. It returns true because the scene is on its way, not because a
    // second import was started.
    EXPECT_TRUE(store->importPluginProfile(file, "COM.example.TOUR", "studio", "tazmer", "SN-1", true, false)) << "under way";
    EXPECT_EQ(sceneFolderCount(), folders) << "the second request starts nothing";
    ASSERT_TRUE(processEventsUntil([&] { return imported.count() == 1; }));
    const ProfileInformation entry = imported.at(0).at(1).value<ProfileInformation>();
    // The signal carries the scene as its second argument and, as its third, whether the scene
    // belongs to the selected device. The fixture selected Trevix-Pexley, so the flag is false for
    // Tazmer.
    EXPECT_FALSE(imported.at(0).at(2).toBool()) << "Tazmer is not the device the UI shows";
    const QJsonObject manifest = readJson(entry.folderPath + QStringLiteral("/manifest.json"));
    EXPECT_EQ(manifest.value(QStringLiteral("InstalledByPluginUUID")).toString(), QStringLiteral("com.example.tour"));
    EXPECT_EQ(manifest.value(QStringLiteral("PreconfiguredName")).toString(), QStringLiteral("Studio"));
    EXPECT_TRUE(manifest.value(QStringLiteral("ReadOnly")).toBool());
    EXPECT_EQ(manifest.value(QStringLiteral("DeviceUUID")).toString(), QStringLiteral("Tazmer"));
    EXPECT_EQ(manifest.value(QStringLiteral("DeviceSerialNumber")).toString(), QStringLiteral("SN-1"));
    ProfileInformation found;
    // The lookup ignores the case of the scene name and fills the out parameter. The serial number
    // has to match as well: the same scene asked for with SN-2 is not found, and a null out
    // parameter is fine when only the answer matters.
    EXPECT_TRUE(store->findPluginProfile("com.example.tour", "STUDIO", &found, "Tazmer", "SN-1"));
    EXPECT_EQ(found.folderName, entry.folderName);
    EXPECT_FALSE(store->findPluginProfile("com.example.tour", "Studio", nullptr, "Tazmer", "SN-2"));
    // Once the scene is installed, a repeated request still returns true and adds no folder, so a
    // plug-in may ask again at any time without piling up copies.
    EXPECT_TRUE(store->importPluginProfile(file, "com.example.tour", "Studio", "Tazmer", "SN-1", true, false)) << "installed";
    EXPECT_EQ(sceneFolderCount(), folders);

    // The selected device switches at once; a broken file leaves nothing behind.
    Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
    // Both the selected device and its stored serial number must fit the request for the flag to
    // be true. SN-3 is also new for this scene, so the earlier SN-1 copy does not satisfy the
    // request and a second import really runs.
    Utilities::setSettingsValue(QStringLiteral("TrevixCurrentDevice/Tazmer/SerialNumber"), QStringLiteral("SN-3"));
    ASSERT_TRUE(store->importPluginProfile(file, "com.example.tour", "Studio", "Tazmer", "SN-3", false, false));
    ASSERT_TRUE(processEventsUntil([&] { return imported.count() == 2; }));
    EXPECT_TRUE(imported.at(1).at(2).toBool());
    writeFile(plugin + QStringLiteral("/Broken.trevixProfile"), "not a zip");
    const int before = sceneFolderCount();
    // Text under a scene suffix is accepted at first, so the call returns true. The failure is
    // seen by the folder count going back to the value taken before the call.
    ASSERT_TRUE(store->importPluginProfile(plugin + QStringLiteral("/Broken.trevixProfile"), "com.example.tour", "Broken", "Tazmer", "SN-1", false, false));
    ASSERT_TRUE(processEventsUntil([&] { return sceneFolderCount() == before; }));
}

// A shipped scene file installs with one of the four scene suffixes, in any letter case; a
// file of any other suffix is refused before anything is copied.
TEST_F(SceneImports, PluginSceneFilesInstallOnlyWithASceneSuffix)
{
    const QString plugin = home() + QStringLiteral("/plugins/com.example.suffixes.doVideva");
    // Compared with the table in SuffixesPerEntryPoint, upper and mixed case pass here for each
    // suffix tried. Only the last suffix counts, so I.trevixProfile.bak is refused, as are a name
    // without a suffix and a scene pack.
    const std::pair<const char *, bool> cases[] = {
        {"A.kxprofile", true},     {"B.POLVEKPROFILE", true}, {"C.trevixProfile", true},
        {"D.GravosDeckProfile", true}, {"E.zip", false},      {"F.profile", false},
        {"G.KXScenePack", false},  {"H", false},              {"I.trevixProfile.bak", false},
    };
    QSignalSpy imported(store, &KXProfileManager::sigPluginProfileImported);
    int accepted = 0;
    for (const auto &[name, installs] : cases) {
        SCOPED_TRACE(name);
        const QString file = plugin + QLatin1Char('/') + QLatin1String(name);
        writeFile(file, sceneArchive(QLatin1String(name), QStringLiteral("Tazmer")));
        const int folders = sceneFolderCount();
        // Must exist before the import call, since the refusal is checked by the line logged
        // during it.
        LogCapture log;
        EXPECT_EQ(store->importPluginProfile(file, "com.example.suffixes", name, "Tazmer", "SN-1", false, true), installs);
        if (installs) {
            ++accepted;
            // Lets each accepted import finish before the next row starts, with the count going
            // from 1 to 4 over the table. Without the wait, a folder from a running import could
            // disturb the count that a refused row compares.
            ASSERT_TRUE(processEventsUntil([&] { return imported.count() == accepted; }));
            EXPECT_TRUE(store->findPluginProfile("com.example.suffixes", name, nullptr, "Tazmer", "SN-1"));
        } else {
            EXPECT_EQ(sceneFolderCount(), folders);
            EXPECT_FALSE(LogCapture::linesWith("unsupported plugin profile").isEmpty());
        }
    }
}

namespace {

// Writes the entries as an archive and hands back the path, so a pack can be made and named in one
// statement. The folder part of an entry, such as mac/en, is what selects the language.
QString writePack(const QString &path, const QList<QPair<QByteArray, QByteArray>> &entries)
{
    writeFile(path, RawZip::zipWith(entries));
    return path;
}

} // namespace

TEST_F(SceneImports, PacksImportTheSceneOfTheUiLanguage)
{
    // The suffix test ignores letter case and looks at the end of the name only, so a pack name
    // followed by .zip is no pack.
    EXPECT_TRUE(KXProfileManager::isScenePack(QStringLiteral("/x/Party.kxscenepack")));
    EXPECT_FALSE(KXProfileManager::isScenePack(QStringLiteral("/x/Party.KXScenePack.zip")));

    const QByteArray english = sceneArchive(QStringLiteral("Party"), QStringLiteral("Trevix-Pexley"));
    const QByteArray chinese = sceneArchive(QStringLiteral("派对"), QStringLiteral("Trevix-Pexley"));
    // Only one of the two files in mac/en may count as a scene, as a language folder with two
    // scenes imports nothing, see PacksWithTwoScenesOrNoneImportNothing. The picture is passed
    // over, and the Chinese scene must not be taken while the UI is English.
    const QString pack = writePack(home() + QStringLiteral("/Party.KXScenePack"),
                                   {{"mac/en/Party.KXPROFILE", english}, {"mac/en/cover.png", "png"},
                                    {"mac/en/Party.TREVIXPROFILE", english}, {"mac/zh/Party.trevixProfile", chinese}});
    store->importScenePack(pack, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return namesOf(QStringLiteral("Trevix-Pexley")).size() == 1; }));
    EXPECT_EQ(namesOf(QStringLiteral("Trevix-Pexley")).first(), QStringLiteral("Party"));

    // The pack has no zh_HK folder; the regional language has to find its scene under mac/zh. The
    // same pack file is read a second time, so importing must leave it in place.
    ASSERT_TRUE(LanguageUtilities::instance()->setLanguageString(QStringLiteral("zh_HK")));
    store->importScenePack(pack, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return namesOf(QStringLiteral("Trevix-Pexley")).size() == 2; }));
    EXPECT_EQ(namesOf(QStringLiteral("Trevix-Pexley")).last(), QStringLiteral("派对"));
}

TEST_F(SceneImports, PacksWithTwoScenesOrNoneImportNothing)
{
    const QByteArray scene = sceneArchive(QStringLiteral("Party"), QStringLiteral("Trevix-Pexley"));
    // The pack import shares ownership of this folder. QTemporaryDir deletes its directory when
    // destroyed, so the folder disappears only after the last holder has let go; the path is kept
    // separately because staging is reset below.
    auto staging = QSharedPointer<QTemporaryDir>::create();
    const QString stagingPath = staging->path();
    const QString two = writePack(home() + QStringLiteral("/Two.KXScenePack"),
                                  {{"mac/en/A.trevixProfile", scene}, {"mac/en/B.kxprofile", scene}});
    // Holds a Chinese scene only. With the UI in English this counts as no scene at all: the
    // import does not fall back to another language.
    const QString none = writePack(home() + QStringLiteral("/None.KXScenePack"), {{"mac/zh/A.trevixProfile", scene}});
    const QString broken = home() + QStringLiteral("/Broken.KXScenePack");
    writeFile(broken, "not an archive");
    store->importScenePack(two, staging);
    store->importScenePack(none, nullptr);
    store->importScenePack(broken, nullptr);
    // Drops the test's own share. If the import of a refused pack kept its share, the folder would
    // stay and the wait below would fail.
    staging.reset();
    ASSERT_TRUE(processEventsUntil([&] { return !QFileInfo::exists(stagingPath); })) << "staging goes with its last owner";
    // A scene pack that ends now would have imported by the time the next pack is done.
    const QString one = writePack(home() + QStringLiteral("/One.KXScenePack"), {{"mac/en/A.trevixProfile", scene}});
    store->importScenePack(one, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return namesOf(QStringLiteral("Trevix-Pexley")).size() == 1; }));
    // The order matters: first the pool's tasks run to their end, then the events they posted to
    // this thread are delivered. A late import from one of the three bad packs would show up in
    // the count that follows.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(namesOf(QStringLiteral("Trevix-Pexley")).size(), 1);
}

TEST_F(SceneImports, TestScenesOfTheModelsFolderImportOnEveryCall)
{
    const QString root = home() + QStringLiteral("/TestProfiles");
    store->setTestProfilesRoot(root);
    store->importTestProfile(QStringLiteral("Orvo-Pirrel")); // no root yet: nothing
    // The folder under the root is called VelkorPirrel although the device is Orvo-Pirrel, so the
    // store must map the device to its model's folder name rather than use the device name as a
    // path.
    writeFile(root + QStringLiteral("/VelkorPirrel/One.trevixProfile"), sceneArchive(QStringLiteral("One"), QStringLiteral("Orvo-Pirrel")));
    writeFile(root + QStringLiteral("/VelkorPirrel/Two.trevixProfile"), sceneArchive(QStringLiteral("Two"), QStringLiteral("Orvo-Pirrel")));
    writeFile(root + QStringLiteral("/VelkorPirrel/notes.txt"), "ignored");
    // Lies one level too deep. Only files directly in the model's folder are taken, so of the four
    // files written here just One and Two are imported.
    writeFile(root + QStringLiteral("/VelkorPirrel/sub/Three.trevixProfile"), sceneArchive(QStringLiteral("Three"), QStringLiteral("Orvo-Pirrel")));
    store->importTestProfile(QStringLiteral("Grelp")); // no folder for it
    store->importTestProfile(QStringLiteral("Orvo-Pirrel"));
    ASSERT_TRUE(processEventsUntil([&] { return namesOf(QStringLiteral("Orvo-Pirrel")).size() == 2; }));
    QStringList names = namesOf(QStringLiteral("Orvo-Pirrel"));
    // The imports may finish in any order, so the names are sorted before they are compared.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
}

TEST_F(SceneImports, ExportReportsItsOutcome)
{
    const ProfileData scene = store->createProfile(QStringLiteral("Trevix-Pexley"), QString());
    QSignalSpy finished(store, &KXProfileManager::sigExportFinished);
    const QString target = home() + QStringLiteral("/out/Scene.trevixProfile");
    QDir().mkpath(home() + QStringLiteral("/out"));
    ASSERT_TRUE(store->exportProfile(scene.folderPath, target));
    const QString unwritable = home() + QStringLiteral("/no-such-folder/deeper/Scene.trevixProfile");
    // Puts a plain file where the target's parent folder would have to be, so the folders cannot
    // be created and writing must fail whatever the user's rights are.
    writeFile(home() + QStringLiteral("/no-such-folder"), "a file where the folder should be");
    // Returns true although this export cannot succeed: the result only says that the export was
    // started, and the outcome comes with sigExportFinished.
    ASSERT_TRUE(store->exportProfile(scene.folderPath, unwritable));
    ASSERT_TRUE(processEventsUntil([&] { return finished.count() == 2; }));
    // The two results may arrive in either order, so the expectation is derived from the path in
    // the first argument. The second argument is the success flag, and the third is a message that
    // is empty exactly on success.
    for (const QList<QVariant> &result : finished) {
        const bool expectOk = result.at(0).toString() == target;
        EXPECT_EQ(result.at(1).toBool(), expectOk) << result.at(0).toString().toStdString();
        EXPECT_EQ(result.at(2).toString().isEmpty(), expectOk);
    }
    EXPECT_TRUE(QFileInfo::exists(target));
}
