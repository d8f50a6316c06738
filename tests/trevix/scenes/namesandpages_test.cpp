/*
 * Exercises the store on scene names, page lists, theme keys, imports, a missing profiles root and
 * application bindings. Scenes are made on disk, loaded and, where a test needs it, saved as the
 * current device's current scene, because the page functions take no scene argument and work from
 * that saved state. Results are often checked twice, in the returned record and in manifest.json,
 * since the two can differ. Language, current device and the front application monitor are shared
 * state, so the order of calls inside a test matters.
 */
#include "scenetestsupport.h"

#include "common/languageutilities.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "testenvironment.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QJsonArray>
#include <QSignalSpy>

using namespace SceneTest;

namespace {

const QString kDevice = QStringLiteral("Trevix-Pexley");
const QString kPageChange = QStringLiteral("com.quenby.trevix.page.change");

class NamesAndPages : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first; the device and serial number are then saved over whatever
        // it left. Tests that need another device replace these values themselves before their
        // first store call.
        StoreTest::SetUp();
        Utilities::saveCurrentDevice(kDevice);
        Utilities::saveCurrentSerialNumber(QStringLiteral("SN1"));
    }
    QString path(const QString &name) { return QDir::toNativeSeparators(profilesRoot() + QLatin1Char('/') + name); }
    // Makes a main scene, loads it and makes it the current device's current scene.
    ProfileData currentScene(const QString &name, const QJsonObject &manifest)
    {
        // The order is fixed: the scene has to exist before it can be loaded, and the loaded
        // record supplies the folder path that the device's configuration needs.
        makeMainScene(name, manifest);
        const ProfileData loaded = store->loadProfile(name);
        Utilities::saveDeviceConfig(kDevice, name, loaded.folderPath, QStringLiteral("SN1"), QString());
        return loaded;
    }
    // The manifest is taken by value, so the caller's object stays as it was. insert() replaces a
    // "Pages" entry that is already there.
    static QJsonObject withPages(QJsonObject manifest, const QString &current, const QStringList &pages)
    {
        manifest.insert(QStringLiteral("Pages"),
                        QJsonObject{{"Current", current}, {"Pages", QJsonArray::fromStringList(pages)}});
        return manifest;
    }
};

} // namespace

TEST_F(NamesAndPages, BuiltInSceneNamesFollowTheLanguageOnLoading)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    texts->initLanguage(QStringLiteral(TREVIX_EDITION));
    ASSERT_TRUE(texts->setLanguageString(QStringLiteral("en")));
    const QString english = Utilities::getCurrentLanguageSceneName(QStringLiteral("DefaultScene"), QString());
    // If the English name were the same as the Chinese one, the translation checks below would
    // prove nothing, so the test stops here.
    ASSERT_NE(english, QStringLiteral("默认场景"));

    ProfileData record;
    record.Name = QStringLiteral("默认场景");
    // The call changes the record's Name in place, and its result tells whether it did. That is
    // why a second call on the same record returns false.
    EXPECT_TRUE(store->needToTranslateProfileName(record));
    EXPECT_EQ(record.Name, english);
    EXPECT_FALSE(store->needToTranslateProfileName(record)) << "already in the current language";
    record.Name = QStringLiteral("My own scene");
    EXPECT_FALSE(store->needToTranslateProfileName(record));
    EXPECT_EQ(record.Name, QStringLiteral("My own scene"));

    const QString name = sceneName(1);
    // The same rule on the loading path: the translated name must reach the record and also
    // replace the stored name in the file.
    makeMainScene(name, basicManifest(QStringLiteral("默认场景")));
    EXPECT_EQ(store->loadProfile(name).Name, english);
    EXPECT_EQ(readJson(path(name) + QStringLiteral("/manifest.json")).value(QStringLiteral("Name")).toString(), english);
}

TEST_F(NamesAndPages, CopiesOfAnImportedNameGetASuffixAndANumber)
{
    // Puts a summary into the store's list without making a scene on disk. The name and serial
    // number vary, since those are what decide whether a later copy needs a new name.
    const auto list = [this](const QString &name, const QString &serial) {
        store->insertManifestProfileName(
            ProfileInformation(name + QStringLiteral(".riDuzoziv"), QStringLiteral("/p/") + name, kDevice, name, QString(), serial));
    };
    // No language has been set yet in this test, so the suffix is looked up and not spelled out.
    // Further down English is set and the literal names can be used.
    const QString copyText =
        LanguageUtilities::instance()->getTranslation(QStringLiteral("ACopyOf"), QStringLiteral(" 的副本"), QString());
    list(QStringLiteral("Work"), QStringLiteral("SN9"));
    EXPECT_EQ(store->getNewManifestProfileCopyName(kDevice, QStringLiteral("Work"), QString()), QStringLiteral("Work"))
        << "only scenes without a serial number count";
    list(QStringLiteral("Games"), QString());
    EXPECT_EQ(store->getNewManifestProfileCopyName(kDevice, QStringLiteral("Games"), QString()),
              QStringLiteral("Games") + copyText);
    // Each name is listed by hand before the next one is asked for, so the list grows step by
    // step: with "Games" taken the copy gets the bare suffix, and with that taken too it gets "
    // 2". No copy is ever numbered 1.
    list(QStringLiteral("Games") + copyText, QString());
    EXPECT_EQ(store->getNewManifestProfileCopyName(kDevice, QStringLiteral("Games"), QString()),
              QStringLiteral("Games") + copyText + QStringLiteral(" 2"))
        << "the unnumbered copy is the first";
    // In English: "Scenes 1 Copy", then "Scenes 1 Copy 2". The names earlier versions gave
    // ("Scenes 1 A Copy Of") stay what they are and take no name from a new copy.
    LanguageUtilities::instance()->initLanguage(QStringLiteral(TREVIX_EDITION));
    ASSERT_TRUE(LanguageUtilities::instance()->setLanguageString(QStringLiteral("en")));
    list(QStringLiteral("Scenes 1"), QString());
    list(QStringLiteral("Scenes 1 A Copy Of"), QString());
    EXPECT_EQ(store->getNewManifestProfileCopyName(kDevice, QStringLiteral("Scenes 1"), QString()), QStringLiteral("Scenes 1 Copy"));
    list(QStringLiteral("Scenes 1 Copy"), QString());
    EXPECT_EQ(store->getNewManifestProfileCopyName(kDevice, QStringLiteral("Scenes 1"), QString()), QStringLiteral("Scenes 1 Copy 2"));
    const QString stored = sceneName(7);
    makeMainScene(stored, basicManifest(QStringLiteral("Scenes 1 A Copy Of")));
    EXPECT_EQ(store->loadProfile(stored).Name, QStringLiteral("Scenes 1 A Copy Of")) << "an old copy's name is read as stored";
    // A marker in a name is text, not a place for the number.
    list(QStringLiteral("Take %1"), QString());
    list(QStringLiteral("Take %1 Copy"), QString());
    // Filling the number in with QString::arg() on the whole name would replace the user's own %1
    // and give "Take 2 Copy". The number has to be appended as text.
    EXPECT_EQ(store->getNewManifestProfileCopyName(kDevice, QStringLiteral("Take %1"), QString()), QStringLiteral("Take %1 Copy 2"));

    // A name counts as existing only within its device: "Games" is found for the device it was
    // listed under and not for another one. An empty name is not found either.
    EXPECT_FALSE(store->existedProfileName(ProfileInformation(QString(), QString(), kDevice, QString(), QString(), QString())));
    EXPECT_TRUE(store->existedProfileName(ProfileInformation(QString(), QString(), kDevice, QStringLiteral("Games"), QString(), QString())));
    EXPECT_FALSE(store->existedProfileName(
        ProfileInformation(QString(), QString(), QStringLiteral("Trevix[Velkor]"), QStringLiteral("Games"), QString(), QString())));
}

TEST_F(NamesAndPages, ThemeKeysReachDiskAndRecordAndKeepTheRest)
{
    const QString name = sceneName(2);
    QJsonObject manifest = basicManifest();
    // A key the theme functions know nothing about. It has to survive three saves in a row.
    manifest.insert(QStringLiteral("SomethingNew"), QStringLiteral("kept"));
    const ProfileData loaded = currentScene(name, manifest);
    // The three saves work on the same manifest one after another. A save that wrote from an
    // outdated copy would drop what the one before it had stored, and the checks of the file below
    // would show it.
    store->saveThemeBackground(QStringLiteral("bg.png"), name, loaded.folderPath);
    store->saveThemeBackgroundCover(QStringLiteral("cover.png"), name, loaded.folderPath);
    store->saveThemeRotateAngle(90, name, loaded.folderPath);

    const QJsonObject disk = readJson(loaded.folderPath + QStringLiteral("/manifest.json"));
    EXPECT_EQ(disk.value(QStringLiteral("ThemeBackground")).toString(), QStringLiteral("bg.png"));
    EXPECT_EQ(disk.value(QStringLiteral("ThemeBackgroundCover")).toString(), QStringLiteral("cover.png"));
    EXPECT_EQ(disk.value(QStringLiteral("ThemeBackgroundRotateAngle")).toInt(), 90);
    EXPECT_EQ(disk.value(QStringLiteral("SomethingNew")).toString(), QStringLiteral("kept"));
    const ProfileData record = store->getProfileData(name, loaded.folderPath);
    EXPECT_EQ(record.ThemeBackground, QStringLiteral("bg.png"));
    EXPECT_EQ(record.ThemeBackgroundCover, QStringLiteral("cover.png"));
    EXPECT_EQ(record.ThemeBackgroundRotateAngle, 90);
    // The angle is held twice in a record, as a field and inside its manifest document. Both must
    // follow a save, or a later write from the document would bring the old angle back.
    EXPECT_EQ(record.manifest.object().value(QStringLiteral("ThemeBackgroundRotateAngle")).toInt(), 90);
}

TEST_F(NamesAndPages, CurrentPageIsTheMainSceneOrTheNamedPage)
{
    const QString main = sceneName(3);
    const QString page = sceneName(4);
    // The page is made before the main scene is loaded, so the folder that the page list refers to
    // is already there.
    makeSubScene(main, page, QJsonObject{{"Actions", QJsonObject()}, {"Name", ""}});
    ProfileData loaded = currentScene(main, withPages(basicManifest(), main, {main, page}));
    EXPECT_EQ(store->loadCurrentPagesProfileData().folderName, main);
    EXPECT_EQ(store->getAllPageKXProfileNames(), (QStringList{main, page}));
    EXPECT_EQ(store->getAllPageKXProfilePaths(),
              (QStringList{loaded.folderPath, loaded.folderPath + QStringLiteral("/profiles/") + page}));

    // Only "Current" changes here; the list still holds the same two names. From now on the
    // current page lives in the "profiles" folder under the main scene, and not next to it.
    store->saveProfilePages(QJsonObject{{"Current", page}, {"Pages", QJsonArray{main, page}}}, main, loaded.folderPath);
    EXPECT_EQ(store->lastSavedPageCount(), 2);
    const ProfileData current = store->loadCurrentPagesProfileData();
    EXPECT_EQ(current.folderName, page);
    // Both sides are brought to forward slashes, because the paths may use the platform's own
    // separator.
    EXPECT_EQ(QDir::fromNativeSeparators(current.folderPath),
              QDir::fromNativeSeparators(loaded.folderPath + QStringLiteral("/profiles/") + page));

    const QString bare = sceneName(5);
    currentScene(bare, basicManifest());
    EXPECT_TRUE(store->loadCurrentPagesProfileData().folderName.isEmpty()) << "no page list, no current page";
}

TEST_F(NamesAndPages, SwitchingToAPageNumberMakesItCurrent)
{
    const QString main = sceneName(6);
    const QString page = sceneName(7);
    makeSubScene(main, page, QJsonObject{{"Actions", QJsonObject()}});
    const ProfileData loaded = currentScene(main, withPages(basicManifest(), main, {main, page}));
    // Name and folder are fresh copies of the main scene's values, so each switch starts from the
    // main scene. The returned record is the main scene even when a page becomes current, which is
    // why the new current page is read from the file.
    const auto currentAfter = [&](int number) {
        QString name = main;
        QString folder = loaded.folderPath;
        const ProfileData shown = store->switchProfile(kDevice, name, folder, QStringLiteral("SN1"), number);
        EXPECT_EQ(shown.folderName, main);
        return readJson(loaded.folderPath + QStringLiteral("/manifest.json"))
            .value(QStringLiteral("Pages")).toObject().value(QStringLiteral("Current")).toString();
    };
    // Page numbers count from 1: the list is main, page, so 2 names the page. Numbers outside the
    // list, here 0, 3 and -1, lead to the main scene.
    EXPECT_EQ(currentAfter(2), page);
    EXPECT_EQ(currentAfter(0), main);
    // Makes the page current again, so that the main scene after the next call is the result of
    // that call and not left over from the one before.
    EXPECT_EQ(currentAfter(2), page);
    EXPECT_EQ(currentAfter(3), main) << "beyond the list";
    EXPECT_EQ(currentAfter(-1), main);
}

TEST_F(NamesAndPages, NewPageTakesOverThePageChangeKeyOfTheCurrentScene)
{
    const QString main = sceneName(8);
    QJsonObject manifest = withPages(basicManifest(), main, {main});
    // The current scene has a page change key at "4,1". The new page must get it at the same
    // coordinates and with the same ActionID.
    manifest.insert(QStringLiteral("Actions"),
                    QJsonObject{{"4,1", QJsonObject{{"ActionID", "page-key-id"}, {"UUID", kPageChange}, {"Name", "Page"}}}});
    currentScene(main, manifest);

    const ProfileData page = store->createPageProfile(kDevice, main, QJsonObject());
    ASSERT_FALSE(page.folderName.isEmpty());
    // The key has to be looked up in the file: it is put there after the record was formed, so a
    // caller that needs it must read the page again.
    const QJsonObject key =
        readJson(page.folderPath + QStringLiteral("/manifest.json")).value(QStringLiteral("Actions")).toObject().value(QStringLiteral("4,1")).toObject();
    EXPECT_EQ(key.value(QStringLiteral("UUID")).toString(), kPageChange);
    EXPECT_EQ(key.value(QStringLiteral("ActionID")).toString(), QStringLiteral("page-key-id"));
    EXPECT_TRUE(page.manifest.object().value(QStringLiteral("Actions")).toObject().isEmpty())
        << "the returned record holds what was written first";
}

TEST_F(NamesAndPages, ImportedSceneMovesToTheCurrentDeviceOfItsFamily)
{
    // Replaces the device saved in SetUp(). The scene below names VarnokProUS while the current
    // device is VarnokPro, so the two differ but belong to one family.
    Utilities::saveCurrentDevice(QStringLiteral("VarnokPro"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("KB-7"));
    const QString name = sceneName(9);
    QJsonObject manifest = basicManifest(QStringLiteral("Keyboard"));
    manifest.insert(QStringLiteral("DeviceUUID"), QStringLiteral("VarnokProUS"));
    manifest.insert(QStringLiteral("IsKeyBoard"), true);
    makeMainScene(name, manifest);
    ProfileData record = store->loadImportedProfile(name);
    ASSERT_EQ(record.DeviceUUID, QStringLiteral("VarnokProUS"));

    // The record is changed in place and the manifest is saved with it. Device and serial number
    // move together.
    store->importOriginalProfile(record);
    EXPECT_EQ(record.DeviceUUID, QStringLiteral("VarnokPro"));
    EXPECT_EQ(record.DeviceSerialNumber, QStringLiteral("KB-7"));
    QJsonObject disk = readJson(record.folderPath + QStringLiteral("/manifest.json"));
    EXPECT_EQ(disk.value(QStringLiteral("DeviceUUID")).toString(), QStringLiteral("VarnokPro"));
    EXPECT_EQ(disk.value(QStringLiteral("DeviceSerialNumber")).toString(), QStringLiteral("KB-7"));

    ProfileInformation summary(record.folderName, record.folderPath, record.DeviceUUID,
                               QStringLiteral("Keyboard copy"), QString(), record.DeviceSerialNumber);
    // Record and summary are both updated in place. The new name is the stored "Keyboard" with an
    // underscore added, even though the summary came in as "Keyboard copy", and the IsKeyBoard
    // mark is gone from the file afterwards.
    store->importVarnokMultiKeyboradProfile(record, summary);
    EXPECT_EQ(summary.Name, QStringLiteral("Keyboard_"));
    EXPECT_EQ(record.Name, QStringLiteral("Keyboard_"));
    disk = readJson(record.folderPath + QStringLiteral("/manifest.json"));
    EXPECT_EQ(disk.value(QStringLiteral("Name")).toString(), QStringLiteral("Keyboard_"));
    EXPECT_FALSE(disk.contains(QStringLiteral("IsKeyBoard")));

    Utilities::saveCurrentDevice(kDevice);
    // Loaded afresh from disk, where the earlier import left VarnokPro. The current device is now
    // of another family, so the import must not change that.
    ProfileData other = store->loadImportedProfile(name);
    store->importOriginalProfile(other);
    EXPECT_EQ(other.DeviceUUID, QStringLiteral("VarnokPro")) << "another family leaves the scene where it is";
}

TEST_F(NamesAndPages, FirstStartMakesTheProfilesRootWithItsParents)
{
    QDir(Utilities::getAppDataLocation()).removeRecursively();
    ASSERT_FALSE(QFileInfo::exists(Utilities::getAppDataLocation()));
    EXPECT_FALSE(store->createBtnProfile(kDevice, QString()).folderName.isEmpty());
    // Removed a second time because creating a scene and loading the current one are separate ways
    // in, and both must cope with a missing root.
    QDir(Utilities::getAppDataLocation()).removeRecursively();
    EXPECT_FALSE(store->loadCurrentProfileData().isEmpty());
    EXPECT_TRUE(QFileInfo(KXProfileManager::getCurrentMainKXProfilePath() + QStringLiteral("/manifest.json")).isFile());

    // With no place for scenes at all, there is no scene and nothing is written elsewhere.
    const QString root = Utilities::getTrevixProfilePath();
    ASSERT_TRUE(QDir(root).removeRecursively());
    // A plain file now stands where the folder should be, so no scene folder can be made beneath
    // it.
    ASSERT_TRUE(writeFile(root, "not a folder"));
    // Takes out the scenes listed by the steps above, so the calls below can't fall back on one
    // that is remembered but no longer on disk.
    for (const QList<ProfileInformation> &scenes : store->getManifestProfileNameList()) {
        for (const ProfileInformation &listed : scenes)
            store->removeManifestProfileName(listed);
    }
    EXPECT_TRUE(store->createProfile(kDevice, QStringLiteral("SN1")).folderName.isEmpty());
    EXPECT_TRUE(store->loadCurrentProfileData().isEmpty());
    EXPECT_TRUE(reports.isEmpty()) << "no save of a manifest outside any scene was tried";
}

TEST_F(NamesAndPages, ApplicationBindingsReachTheFrontApplicationMonitor)
{
    // A device with bound scenes gets a report at every change of the front application:
    // its bound scene, or its default scene when no bound application is in front.
    MonitorDisplayFrontApplicationTool *monitor = MonitorDisplayFrontApplicationTool::instance();
    QSignalSpy defaults(monitor, &MonitorDisplayFrontApplicationTool::sigSwitchToDefaultScene);
    const QString device = QStringLiteral("Trevix[Velkor]");
    // Runs one check and tells whether it produced a default scene report for this device. The spy
    // is cleared first so that earlier reports don't count, and it is read straight after
    // checkNow(), so the signal has to be sent during that call. The first argument of a report is
    // the device name.
    const auto reportedFor = [&] {
        defaults.clear();
        monitor->updateAppVisibleState(false);
        monitor->checkNow();
        for (const QList<QVariant> &report : std::as_const(defaults)) {
            if (report.value(0).toString() == device)
                return true;
        }
        return false;
    };
    // The starting point: a device without bound scenes gets no report. Without this check, the
    // one after the insert would not show that the binding caused it.
    ASSERT_FALSE(reportedFor());

    ProfileInformation scene(sceneName(10), QStringLiteral("/p/bound"), device, QStringLiteral("Bound"), QString(), QString());
    // The bound path is not an application that could be in front, so the device is sent to its
    // default scene, which is the signal the spy records.
    scene.AppIdentifiers = QStringList{QStringLiteral("/opt/no-such-editor/bin/editor"), QStringLiteral("*"), QString()};
    store->insertManifestProfileName(scene);
    EXPECT_TRUE(reportedFor());
    // Removing the summary must take its binding out of the monitor as well, or the device would
    // go on being switched for a scene no longer listed.
    store->removeManifestProfileName(scene);
    EXPECT_FALSE(reportedFor());
}
