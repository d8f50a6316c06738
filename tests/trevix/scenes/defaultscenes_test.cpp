// Default scenes: the catalogue as data, the first-start extraction on the pool and the
// installation for one device, on fabricated default-data trees.
#include "scenetestsupport.h"
#include "rawzip.h"
#include "testenvironment.h"

#include "common/languageutilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "scenes/defaultscenecatalogue.h"
#include "scenes/zipper/zipextractorbase.h"
#include "scenes/zipper/zipperexception.h"

#include <QSemaphore>
#include <QThreadPool>

using namespace SceneTest;

namespace {

// Packs a one-scene archive in memory. The manifest alone decides the scene's name and device, so
// the file name a test gives the archive is independent of both. The serial number FROM-ELSEWHERE
// is a marker: an installation that fails to write its own serial leaves it visible. An empty
// image adds no second entry.
QByteArray sceneArchive(const QString &name, const QString &device, const QByteArray &image = QByteArray())
{
    QJsonObject manifest{{"Actions", QJsonObject()}, {"DeviceUUID", device}, {"Name", name}, {"Version", "1.0"},
                         {"AppIdentifier", "/usr/bin/gimp"}, {"DeviceSerialNumber", "FROM-ELSEWHERE"}};
    QList<QPair<QByteArray, QByteArray>> entries{{"manifest.json", QJsonDocument(manifest).toJson()}};
    if (!image.isEmpty())
        entries.append({"Images/big.png", image});
    return RawZip::zipWith(entries);
}

// The result ends in a slash because callers append the archive name directly. With "VelkorV2" and
// "en" it gives defaultData/defaultProfiles/VelkorV2/en/ below the application data folder.
QString dataTree(const QString &folder, const QString &language)
{
    return Utilities::getAppDataLocation() + QStringLiteral("/defaultData/defaultProfiles/") + folder + QLatin1Char('/')
        + language + QLatin1Char('/');
}

class DefaultScenes : public StoreTest
{
protected:
    // English is set because most trees here are written under "en". The shown device is
    // Trevix-Pexley, which none of the installed archives name, so code that took the shown device
    // instead of the requested one would list scenes under the wrong key.
    void SetUp() override
    {
        StoreTest::SetUp();
        LanguageUtilities::instance()->initLanguage(QStringLiteral(TREVIX_EDITION));
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
        Utilities::saveCurrentDevice(QStringLiteral("Trevix-Pexley"));
    }
    // A device without scenes yields an empty list, so tests can compare sizes and names without
    // first asking whether the device is known.
    QList<ProfileInformation> scenesOf(const QString &device)
    {
        return store->getManifestProfileNameList().value(device);
    }
    QStringList namesOf(const QString &device)
    {
        QStringList names;
        for (const ProfileInformation &scene : scenesOf(device))
            names.append(scene.Name);
        return names;
    }
    // Looks only at files directly in the scene root, where a working copy of an archive would
    // remain; zip files inside a scene's own folder are not counted.
    QStringList leftovers()
    {
        return QDir(profilesRoot()).entryList({QStringLiteral("*.zip")}, QDir::Files);
    }
};

} // namespace

TEST(DefaultSceneCatalogue, FolderMapMatchesKeysWholeAndByEdition)
{
    // Keys and folders are UTF-16 because one key contains an en dash, which Latin-1 cannot hold.
    // The edition stays a plain Latin-1 string.
    struct Row { const char16_t *key; const char *edition; const char16_t *folder; };
    // The rows pin exact matching: "Orvo-Tebbin" gives Tebbin, but the same key with a trailing
    // space gives TebbinV25, so keys must not be trimmed. The lower-case "trevix[velkorv2]"
    // matches nothing and comes back unchanged, as does HSQ-Denvrak outside the Hestrand-Heddro
    // edition.
    const Row rows[] = {
        {u"Trevix[VelkorV2]", "Quenby", u"VelkorV2"}, {u"Orvo-Pirrel", "Quenby", u"VelkorPirrel"},
        {u"Grelp", "Quenby", u"Elbrin"}, {u"trevix[velkorv2]", "Quenby", u"trevix[velkorv2]"},
        {u"", "Quenby", u""}, {u"Orvo-Tebbin ", "Quenby", u"TebbinV25"}, {u"Orvo-Tebbin", "Quenby", u"Tebbin"},
        {u"KROV\u2013Glendro", "Quenby", u"KROVGlendro"}, {u"Mrovane_VelkorSV3", "Quenby", u"MorvaneV3"},
        {u"HSQ-Denvrak", "Hestrand-Heddro", u"Heddro"}, {u"HSQ-Denvrak", "Quenby", u"HSQ-Denvrak"},
        {u"KeldrunDevice", "Keldrun", u"Keldrun"}, {u"KeldrunDevice", "Quenby", u"KeldrunDevice"},
        {u"Hennox PRO", "Quenby", u"Hennox PRO"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(DefaultSceneCatalogue::folderForModel(QString::fromUtf16(row.key), QString::fromLatin1(row.edition)),
                  QString::fromUtf16(row.folder))
            << QString::fromUtf16(row.key).toStdString();
}

TEST(DefaultSceneCatalogue, FirstStartFoldersPerEditionAndLanguageIndex)
{
    // The index selects the language, and its meaning depends on the edition: index 0 gives "pl"
    // for TROSKEL but "zh" for ESCARO. An index the edition does not serve gives an empty list, as
    // Kobbel does for 2. Rows with count 0 leave first and last empty because they are not
    // compared.
    struct Row { const char *edition; int index; int count; const char *first; const char *last; };
    const Row rows[] = {
        {"Quenby", 0, 0, "", ""},
        {"QuenbyQOVW", 0, 19, "VelkorV3/zh", "FendolV25E/zh"},
        {"QuenbyQOVW", 1, 0, "", ""},
        {"VONTREL_ru", 9, 26, "WolvinWolvin/en", "TirsekPro/zh"},
        {"VONTREL", 1, 26, "WolvinWolvin/zh_HK", "TirsekPro/zh_HK"},
        {"Kobbel", 0, 2, "Tebbin-R/ru", "VelkorS-R/ru"},
        {"Kobbel", 2, 0, "", ""},
        {"TROSKEL", 0, 3, "Fenwar/pl", "FenwarKN/pl"},
        {"TROSKEL", 1, 3, "Fenwar/en", "FenwarKN/en"},
        {"ESCARO", 0, 1, "Velgard/zh", "Velgard/zh"},
        {"ESCARO", 3, 1, "Velgard/ko", "Velgard/ko"},
        {"Lochvale", 8, 1, "KROVGlendro/ko", "KROVGlendro/ko"},
        {"QUEMO", 5, 2, "QUEMO-STREAM/ja", "QUEMODIAL/ja"},
        {"Zandro", 0, 7, "OstrelVision01/zh", "OstrelS1/zh"},
        {"CORVASH", 4, 5, "Vandrop/en", "QARNVarnokPro/en"},
        {"Olvestra", 0, 0, "", ""},
    };
    for (const Row &row : rows) {
        const QStringList folders = DefaultSceneCatalogue::firstStartFolders(QString::fromLatin1(row.edition), row.index);
        SCOPED_TRACE(std::string(row.edition) + " " + std::to_string(row.index));
        // Has to be an ASSERT: on a wrong count the test stops here, before first() or last()
        // could be called on an empty list.
        ASSERT_EQ(folders.size(), row.count);
        if (row.count) {
            EXPECT_EQ(folders.first(), QString::fromLatin1(row.first));
            EXPECT_EQ(folders.last(), QString::fromLatin1(row.last));
        }
    }
    // The first and last folders of this list end in "en" and "zh", so checking the ends would not
    // show a third language in the middle. Position 11 exists because the row above has already
    // asserted 26 folders for the same arguments.
    const QStringList vontrel = DefaultSceneCatalogue::firstStartFolders(QStringLiteral("VONTREL_ru"), 9);
    EXPECT_EQ(vontrel.at(11), QStringLiteral("WolvinWolvin/ru")) << "the R group is always Russian";
}

TEST(DefaultSceneCatalogue, ArchiveNamesLanguagesAndFallbacks)
{
    // The flag tells the first start from a later installation for one device. It makes a
    // difference of one name, 41 against 40, and the shorter list lacks tttttmp.trevixProfile.
    EXPECT_EQ(DefaultSceneCatalogue::archiveNames(QStringLiteral("Quenby"), true).size(), 41);
    EXPECT_EQ(DefaultSceneCatalogue::archiveNames(QStringLiteral("Quenby"), false).size(), 40);
    EXPECT_FALSE(DefaultSceneCatalogue::archiveNames(QStringLiteral("Quenby"), false).contains(QStringLiteral("tttttmp.trevixProfile")));
    // The space before the dot belongs to the file name. Tidying it up in the catalogue would make
    // the lookup miss the archive on disk.
    EXPECT_TRUE(DefaultSceneCatalogue::archiveNames(QStringLiteral("Quenby"), true).contains(QStringLiteral("Premiere Pro .trevixProfile")));
    EXPECT_EQ(DefaultSceneCatalogue::archiveNames(QStringLiteral("QUEMO"), true).size(), 7);
    EXPECT_EQ(DefaultSceneCatalogue::archiveNames(QStringLiteral("GRAVOS_DECK"), false).first(),
              QStringLiteral("Information Panel.gravosdeckProfile"));

    struct Language { const char *ui; const char *edition; const char *folder; };
    // zh_CN shortens to "zh" while zh_HK keeps its region, since the two have separate folders. No
    // UI language means English, and an edition can force English too: "ja" becomes "en" for
    // Felvaro, whereas "de" stays for Quenby.
    const Language languages[] = {{"zh_CN", "Quenby", "zh"}, {"zh_HK", "Quenby", "zh_HK"}, {"", "Quenby", "en"},
                                  {"ja", "Felvaro", "en"}, {"de", "Quenby", "de"}};
    for (const Language &row : languages)
        EXPECT_EQ(DefaultSceneCatalogue::deviceLanguage(QString::fromLatin1(row.ui), QString::fromLatin1(row.edition)),
                  QString::fromLatin1(row.folder));

    // Family 0 returns the folder passed in, so a fallback there points to the folder already
    // tried. Families 13, 15 and the out-of-the-way 40 return an empty string, meaning there is no
    // folder to fall back to.
    const QPair<int, const char *> fallbacks[] = {{0, "Tried"}, {1, "VelkorV2"}, {8, "PirrelPro"}, {11, "Elbrin"},
                                                  {13, ""}, {14, "Tolvane"}, {15, ""}, {40, ""}};
    for (const auto &[family, folder] : fallbacks)
        EXPECT_EQ(DefaultSceneCatalogue::familyFallbackFolder(family, QStringLiteral("Tried")), QString::fromLatin1(folder)) << family;
}

// Forty archives of one name unpack at once and are listed under distinct names; the
// working copies are gone afterwards.
TEST_F(DefaultScenes, FortyArchivesInParallelAreAllListedUnderFreeNames)
{
    QStringList folders;
    QStringList names;
    // Each archive needs its own folder, since all forty share a file name. They also share the
    // scene name, so parallel extractions compete for the same free name and a check made apart
    // from the reservation would produce duplicates.
    for (int i = 0; i < 40; ++i) {
        const QString folder = dataTree(QStringLiteral("F%1").arg(i), QStringLiteral("en"));
        writeFile(folder + QStringLiteral("Office.trevixProfile"), sceneArchive(QStringLiteral("Office"), QStringLiteral("Trevix[VelkorV2]")));
        folders.append(folder);
    }
    // No folder holds Missing.trevixProfile. Two names over forty folders make eighty
    // combinations, of which forty exist; the absent ones must be passed over without a list entry
    // or a leftover.
    names << QStringLiteral("Office.trevixProfile") << QStringLiteral("Missing.trevixProfile");
    store->extractDefaultProfiles(folders, names);
    // Read straight after the call with no event processing in between, so the extraction call
    // itself has to have waited for the pool and listed the scenes.
    const QStringList listed = namesOf(QStringLiteral("Trevix[VelkorV2]"));
    ASSERT_EQ(listed.size(), 40);
    EXPECT_EQ(listed.at(0), QStringLiteral("Office"));
    // The first clash appends "Copy" without a number; counting starts with "Copy 2" at the next
    // one.
    EXPECT_EQ(listed.at(1), QStringLiteral("Office Copy"));
    EXPECT_EQ(listed.at(2), QStringLiteral("Office Copy 2"));
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()).size(), 40);
    EXPECT_TRUE(leftovers().isEmpty());
    // The new name must reach the manifest on disk as well as the list in memory, or the next
    // start would read "Office" again.
    const QJsonObject renamed = readJson(scenesOf(QStringLiteral("Trevix[VelkorV2]")).at(1).folderPath + QStringLiteral("/manifest.json"));
    EXPECT_EQ(renamed.value(QStringLiteral("Name")).toString(), QStringLiteral("Office Copy"));
    EXPECT_EQ(renamed.value(QStringLiteral("AppIdentifier0")).toString(), QString()) << "written back with the name";
}

// An extraction that outlasts the wait: the others are listed at once, the slow one when it
// finishes; a failing one leaves no folder.
TEST_F(DefaultScenes, LateScenesAreListedWhenTheyFinishAndFailedOnesLeaveNothing)
{
    const QString folder = dataTree(QStringLiteral("Slow"), QStringLiteral("en"));
    writeFile(folder + QStringLiteral("Fast.trevixProfile"), sceneArchive(QStringLiteral("Fast"), QStringLiteral("Trevix[VelkorV2]")));
    writeFile(folder + QStringLiteral("Slow.trevixProfile"), sceneArchive(QStringLiteral("Slow"), QStringLiteral("Trevix[VelkorV2]")));
    writeFile(folder + QStringLiteral("Broken.trevixProfile"), "not a zip archive");
    // Starts at zero, so the slow job blocks until the test releases it. It is shared with the
    // lambda by value because a pool thread may still hold it after a failed assertion has ended
    // the test body.
    auto release = std::make_shared<QSemaphore>();
    store->setDefaultSceneTimings({50, 10000});
    // Unpacks for real first, because the manifest has to be on disk before its name can be read.
    // The job must run off the test thread: the release comes only after extractDefaultProfiles
    // has returned, so blocking the caller would hang the test.
    store->setDefaultSceneExtraction([release](const QString &archive, const QString &target) {
        // The slow archive is recognised by its content: it names the scene "Slow".
        ZipExtractorBase(archive).extractTo(target);
        if (readJson(target + QStringLiteral("/manifest.json")).value(QStringLiteral("Name")).toString() == QLatin1String("Slow"))
            release->acquire();
    });
    // Counted before the extraction so that the later check can demand exactly two more folders,
    // one for Fast and one for Slow.
    const int before = QDir(profilesRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    store->extractDefaultProfiles({folder}, {QStringLiteral("Fast.trevixProfile"), QStringLiteral("Slow.trevixProfile"),
                                             QStringLiteral("Broken.trevixProfile")});
    // Slow is already unpacked but its job has not finished, so a folder with a complete manifest
    // is not enough to get a scene listed.
    EXPECT_EQ(namesOf(QStringLiteral("Trevix[VelkorV2]")), QStringList{QStringLiteral("Fast")});
    release->release();
    ASSERT_TRUE(processEventsUntil([&] { return namesOf(QStringLiteral("Trevix[VelkorV2]")).size() == 2; }));
    EXPECT_EQ(namesOf(QStringLiteral("Trevix[VelkorV2]")).last(), QStringLiteral("Slow"));
    // The folder count is only meaningful once no pool job is running, since a job could otherwise
    // still be creating or removing its folder.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(QDir(profilesRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), before + 2)
        << "the broken archive's folder is gone";
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(DefaultScenes, FirstStartRunsOnceAndMarksTheScenesCopied)
{
    // If the mark were already set, the check after the import would pass without the import
    // having done anything. The test writes no archives itself, so the mark does not depend on
    // scenes having been placed by it.
    ASSERT_FALSE(Utilities::isCopyDefaultProfile());
    store->importDefaultProfile();
    EXPECT_TRUE(Utilities::isCopyDefaultProfile());
}

// One device's scenes: its folder and language, the family fallback, the serial number
// written, the reset flag cleared, and no working copy left.
TEST_F(DefaultScenes, OneDeviceGetsItsModelsScenesWithItsSerial)
{
    writeFile(dataTree(QStringLiteral("VelkorV2"), QStringLiteral("en")) + QStringLiteral("Word.trevixProfile"),
              sceneArchive(QStringLiteral("Office"), QStringLiteral("Trevix[VelkorV2]")));
    // A valid archive in the right folder, so its absence from the list comes from the catalogue's
    // names and not from a failed unpack.
    writeFile(dataTree(QStringLiteral("VelkorV2"), QStringLiteral("en")) + QStringLiteral("tttttmp.trevixProfile"),
              sceneArchive(QStringLiteral("Temp"), QStringLiteral("Trevix[VelkorV2]")));
    // The first call below is not forced, so it installs on account of this flag. The same call
    // clears it, which is why an identical second call adds nothing.
    Utilities::updateResetCurrentDataState(true);
    Utilities::setFirstRunFinished();
    store->importCurrentDefaultProfile(QStringLiteral("Trevix[VelkorV2]"), QStringLiteral("SN9"), false);
    const QList<ProfileInformation> scenes = scenesOf(QStringLiteral("Trevix[VelkorV2]"));
    ASSERT_EQ(scenes.size(), 1) << "tttttmp belongs to the first start only";
    EXPECT_EQ(scenes.first().DeviceSerialNumber, QStringLiteral("SN9"));
    const QJsonObject manifest = readJson(scenes.first().folderPath + QStringLiteral("/manifest.json"));
    // Checks the file in addition to the list entry: the archive's FROM-ELSEWHERE must have been
    // replaced on disk too.
    EXPECT_EQ(manifest.value(QStringLiteral("DeviceSerialNumber")).toString(), QStringLiteral("SN9"));
    EXPECT_FALSE(Utilities::isResetCurrentData());
    EXPECT_TRUE(leftovers().isEmpty());

    // Later starts without a reset install nothing; a forced call installs again (the name is
    // compared among the model's scenes without a serial number).
    store->importCurrentDefaultProfile(QStringLiteral("Trevix[VelkorV2]"), QStringLiteral("SN9"), false);
    EXPECT_EQ(scenesOf(QStringLiteral("Trevix[VelkorV2]")).size(), 1);
    store->importCurrentDefaultProfile(QStringLiteral("Trevix[VelkorV2]"), QStringLiteral("SN9"), true);
    EXPECT_EQ(scenesOf(QStringLiteral("Trevix[VelkorV2]")).size(), 2);
}

TEST_F(DefaultScenes, AMissingLanguageFallsBackToTheFamilysFolderInEnglish)
{
    // The Velkor model "Trevix[Velkor]" has its own folder but no Japanese one.
    QDir().mkpath(dataTree(QStringLiteral("Velkor"), QStringLiteral("zh")));
    // The archive lies in VelkorV2, but its manifest names Trevix[Velkor], so the scene is listed
    // under the requested model. The path taken is Velkor/ja, which is missing, then VelkorV2/en.
    writeFile(dataTree(QStringLiteral("VelkorV2"), QStringLiteral("en")) + QStringLiteral("Word.trevixProfile"),
              sceneArchive(QStringLiteral("Word"), QStringLiteral("Trevix[Velkor]")));
    // Asserted because with the language left at English the test would no longer exercise the
    // missing Japanese folder.
    ASSERT_TRUE(LanguageUtilities::instance()->setLanguageString(QStringLiteral("ja")));
    store->importCurrentDefaultProfile(QStringLiteral("Trevix[Velkor]"), QString(), true);
    EXPECT_EQ(namesOf(QStringLiteral("Trevix[Velkor]")), QStringList{QStringLiteral("Word")});
}

TEST_F(DefaultScenes, AMissingFolderIsFetchedAndAPirrelProGetsItsVideoOnItsOwnDevice)
{
    QStringList fetched;
    // Stands in for the download by writing the archive where the store will look for it. The
    // folder is appended to root directly, so root has to end in a separator. The result of
    // writeFile is passed on as the success of the fetch.
    store->setSceneFileDownloader([&](const QString &root, const QString &folder) {
        fetched.append(folder);
        EXPECT_FALSE(QDir::fromNativeSeparators(root).startsWith(profilesRoot())) << "never into the scene root";
        return writeFile(root + folder + QStringLiteral("/en/OBS.trevixProfile"),
                         sceneArchive(QStringLiteral("Studio"), QStringLiteral("PirrelPro")));
    });
    QStringList applied;
    // The expected video path is built from this folder. The test puts no video there; it checks
    // only which path, model and serial number are handed on.
    store->setResourceFolder(TestEnvironment::currentHome() + QStringLiteral("/res"));
    store->setDefaultBackgroundApplier([&](const QString &video, const QString &model, const QString &serial) {
        // Each call adds three strings in a row: video, model, serial number. A second call for
        // the same installation would therefore show up as extra entries.
        applied << QDir::fromNativeSeparators(video) << model << serial;
    });
    store->importCurrentDefaultProfile(QStringLiteral("PirrelPro"), QStringLiteral("P-1"), true);
    EXPECT_EQ(fetched, QStringList{QStringLiteral("PirrelPro")});
    EXPECT_EQ(namesOf(QStringLiteral("PirrelPro")), QStringList{QStringLiteral("Studio")});
    EXPECT_EQ(applied, (QStringList{TestEnvironment::currentHome() + QStringLiteral("/res/defaultData/defaultProfiles/PirrelPro/default.mp4"),
                                    QStringLiteral("PirrelPro"), QStringLiteral("P-1")}))
        << "the installed device, not the one the UI shows (Trevix-Pexley)";

    // The start-up call names neither model nor serial number: the shown device's both.
    applied.clear();
    // Both values are saved before the import because empty arguments are resolved from them
    // during the call.
    Utilities::saveCurrentDevice(QStringLiteral("PirrelPro"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("P-9"));
    store->importCurrentDefaultProfile(QString(), QString(), true);
    // Skips the video path at position 0 and compares only the model and the serial number.
    EXPECT_EQ(applied.mid(1), (QStringList{QStringLiteral("PirrelPro"), QStringLiteral("P-9")}));
}

TEST_F(DefaultScenes, AnArchiveThatDoesNotUnpackLeavesNoFolder)
{
    writeFile(dataTree(QStringLiteral("VelkorV2"), QStringLiteral("en")) + QStringLiteral("Office.trevixProfile"), "broken");
    // Counted after the broken archive is written. An equal count afterwards shows that no target
    // folder stayed behind, which an empty scene list alone would not prove.
    const int before = QDir(profilesRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    store->importCurrentDefaultProfile(QStringLiteral("Trevix[VelkorV2]"), QString(), true);
    EXPECT_TRUE(scenesOf(QStringLiteral("Trevix[VelkorV2]")).isEmpty());
    EXPECT_EQ(QDir(profilesRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), before);
    EXPECT_TRUE(leftovers().isEmpty());
}
