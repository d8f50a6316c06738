/*
 * Follows a scene through its life: naming, creation, selection for a device, switching by serial
 * number, import, and recovery when the stored path no longer fits. The fixture selects one device
 * before each test, because loading the current scene starts from the selected device and the
 * record saved for it. Tests prepare that record, the list of known scenes or the folders on disk,
 * call the store, and then compare the returned data with those same places. The list and the
 * folders are separate state, so a test that needs a scene gone has to clear both.
 */
#include "scenetestsupport.h"

#include "testenvironment.h"
#include "edition/kxcoreconfiguration.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QJsonArray>
#include <QSignalSpy>

using namespace SceneTest;

namespace {

class SceneLifecycle : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the tests use the store it provides.
        StoreTest::SetUp();
        Utilities::saveCurrentDevice(QStringLiteral("Trevix-Pexley"));
    }
    // Adds a list entry only; no folder is made for the path, which is enough for tests that look
    // at names.
    void list(const QString &device, const QString &name, const QString &serial = QString())
    {
        store->insertManifestProfileName(ProfileInformation(name + QStringLiteral(".riDuzoziv"), QStringLiteral("/p/") + name,
                                                            device, name, QString(), serial));
    }
};

} // namespace

TEST_F(SceneLifecycle, NewSceneNamesTakeTheSmallestFreeNumberOfTheirModel)
{
    const QString scene = Utilities::getCurrentLanguageSceneName(QStringLiteral("Scene"), QStringLiteral("场景"));
    EXPECT_EQ(store->getNewManifestProfileName(QStringLiteral("Trevix-Pexley")), scene + QStringLiteral(" 1"));
    list(QStringLiteral("Trevix-Pexley"), scene + QStringLiteral(" 1"));
    // Number 3 leaves a gap at 2, so a count of entries or the highest number plus one would give
    // a wrong name. The entry also has another serial.
    list(QStringLiteral("Trevix-Pexley"), scene + QStringLiteral(" 3"), QStringLiteral("other serial"));
    list(QStringLiteral("Trevix[Velkor]"), scene + QStringLiteral(" 2"));
    // 1 and 3 are taken for this model, and 2 is taken only for Trevix[Velkor]. Numbers are
    // counted per model, so 2 is free here.
    EXPECT_EQ(store->getNewManifestProfileName(QStringLiteral("Trevix-Pexley")), scene + QStringLiteral(" 2"));

    // This model starts with a fixed name without a number. Once that is listed, numbering begins
    // at 1 with a different base word.
    EXPECT_EQ(store->getNewManifestProfileName(QStringLiteral("Bexmoor_HOME")), QStringLiteral("默认主题"));
    list(QStringLiteral("Bexmoor_HOME"), QStringLiteral("默认主题"));
    EXPECT_EQ(store->getNewManifestProfileName(QStringLiteral("Bexmoor_HOME")), QStringLiteral("主题 1"));
}

TEST_F(SceneLifecycle, DeviceWithoutAUsableSceneGetsOneThatPersists)
{
    // No stored scene: the first of the device's scenes becomes current, else a new one.
    EXPECT_FALSE(store->loadCurrentProfileData().isEmpty());
    const QString created = KXProfileManager::getCurrentMainKXProfileName();
    ASSERT_FALSE(created.isEmpty());
    EXPECT_EQ(store->getManifestProfileNameList().value(QStringLiteral("Trevix-Pexley")).size(), 1);
    // The first call stored its new scene for the device, so a second call must find that one
    // instead of making another.
    store->loadCurrentProfileData();
    EXPECT_EQ(KXProfileManager::getCurrentMainKXProfileName(), created) << "a usable stored scene stays current";

    ASSERT_TRUE(store->deleteProfile(created));
    // Deleting the scene is followed by removing its list entry, so neither the stored scene nor a
    // listed one can be picked and a new one has to be made.
    store->removeManifestProfileName(store->getManifestProfileNameList().value(QStringLiteral("Trevix-Pexley")).first());
    store->loadCurrentProfileData();
    EXPECT_NE(KXProfileManager::getCurrentMainKXProfileName(), created);
    EXPECT_TRUE(QFileInfo::exists(KXProfileManager::getCurrentMainKXProfilePath()));
}

TEST_F(SceneLifecycle, UnsupportedSelectedDeviceFallsBackToTheEditionsFirstDevice)
{
    // Overrides the device chosen in the set-up with one the edition does not know.
    Utilities::saveCurrentDevice(QStringLiteral("UnknownDevice"));
    store->loadCurrentProfileData();
    const QString device = Utilities::getCurrentDevice();
    EXPECT_NE(device, QStringLiteral("UnknownDevice"));
    // The expected device is taken from the configuration, so the test holds for whichever edition
    // is built.
    EXPECT_EQ(device, KXCoreConfiguration::getDeviceByDeviceInfoName(KXCoreConfiguration::getSupportedDefaultDevice()));
}

TEST_F(SceneLifecycle, SwitchingToASceneOfAnotherSerialMakesANewOne)
{
    const ProfileData scene = store->createProfile(QStringLiteral("Trevix-Pexley"), QStringLiteral("S1"));
    // switchProfile changes the name and path it is given, so they are writable copies rather than
    // the fields of the record.
    QString name = scene.folderName;
    QString path = scene.folderPath;
    EXPECT_EQ(store->switchProfile(QStringLiteral("Trevix-Pexley"), name, path, QStringLiteral("S1")).folderName, scene.folderName);
    // Same name and path as the call before, but the scene belongs to S1. Asking with S2 yields a
    // new scene, and name now holds its folder name.
    const ProfileData other = store->switchProfile(QStringLiteral("Trevix-Pexley"), name, path, QStringLiteral("S2"));
    EXPECT_NE(other.folderName, scene.folderName);
    EXPECT_EQ(name, other.folderName);
    QString reserved = QStringLiteral("x");
    QString special = QStringLiteral("PIN_Spec_Path");
    const int before = store->getManifestProfileNameList().value(QStringLiteral("Trevix-Pexley")).size();
    // With this special path no scene is added to the list, even though the name given belongs to
    // no scene.
    store->switchProfile(QStringLiteral("Trevix-Pexley"), reserved, special, QStringLiteral("S1"));
    EXPECT_EQ(store->getManifestProfileNameList().value(QStringLiteral("Trevix-Pexley")).size(), before);
}

TEST_F(SceneLifecycle, ButtonSceneIsMadeOnceAndFoundAgainByName)
{
    const ProfileData made = store->createBtnProfile(QStringLiteral("Trevix-Pexley"), QString());
    ASSERT_EQ(made.folderName, QStringLiteral("btn_Trevix-Pexley"));
    EXPECT_EQ(readJson(made.manifestPath), QJsonObject({{"Actions", QJsonObject()}, {"DeviceModel", "btn"}, {"DeviceUUID", ""}}));
    // The bytes are kept to show that the second call leaves the manifest alone, not merely that
    // it has equal content.
    const QByteArray before = readFile(made.manifestPath);
    const ProfileData again = store->createBtnProfile(QStringLiteral("Trevix-Pexley"), QString());
    EXPECT_EQ(again.folderPath, made.folderPath);
    EXPECT_EQ(readFile(made.manifestPath), before);
    // The manifest has an empty DeviceUUID, so the empty key is where a listed button scene would
    // turn up.
    EXPECT_TRUE(store->getManifestProfileNameList().value(QString()).isEmpty()) << "button scenes are no listed scenes";
}

TEST_F(SceneLifecycle, ImportedScenePointsItsPagesAtItselfAndForgetsItsSerial)
{
    const QString folder = sceneName(5);
    const QString page = sceneName(6);
    QJsonObject manifest = basicManifest();
    manifest.insert(QStringLiteral("DeviceSerialNumber"), QStringLiteral("FROM-ELSEWHERE"));
    // The page list still uses the scene's former folder name. Import replaces OLD.riDuzoziv with
    // the new folder both as current page and in the list, while the second page keeps its name
    // and place.
    manifest.insert(QStringLiteral("Pages"), QJsonObject{{"Current", "OLD.riDuzoziv"}, {"Pages", QJsonArray{"OLD.riDuzoziv", page}}});
    manifest.insert(QStringLiteral("Actions"), QJsonObject{{"0,0", QJsonObject{{"ActionID", "same"}, {"UUID", "x"}}}});
    makeMainScene(folder, manifest);
    makeSubScene(folder, page, QJsonObject{{"Actions", QJsonObject{{"1,1", QJsonObject{{"ActionID", "page-id"}, {"UUID", "y"}}}}}});

    const ProfileData loaded = store->loadImportedProfile(folder);
    EXPECT_TRUE(loaded.DeviceSerialNumber.isEmpty());
    const QJsonObject onDisk = readJson(loaded.manifestPath);
    EXPECT_EQ(onDisk.value(QStringLiteral("DeviceSerialNumber")).toString(), QString());
    EXPECT_EQ(onDisk.value(QStringLiteral("Pages")).toObject(), QJsonObject({{"Current", folder}, {"Pages", QJsonArray{folder, page}}}));
    // Action ids are renewed on import, in the main scene and in its pages, so an imported copy
    // does not share ids with the scene it came from.
    EXPECT_NE(onDisk.value(QStringLiteral("Actions")).toObject().value(QStringLiteral("0,0")).toObject().value(QStringLiteral("ActionID")).toString(),
              QStringLiteral("same"));
    EXPECT_NE(readJson(profilesRoot() + QLatin1Char('/') + folder + QStringLiteral("/profiles/") + page + QStringLiteral("/manifest.json"))
                  .value(QStringLiteral("Actions")).toObject().value(QStringLiteral("1,1")).toObject().value(QStringLiteral("ActionID")).toString(),
              QStringLiteral("page-id"));
    EXPECT_TRUE(store->loadImportedProfile(QStringLiteral("x.RIDUZOZIV")).folderName.isEmpty());
}

TEST_F(SceneLifecycle, ImportsForTheCurrentDeviceAcceptTheirOwnSuffixes)
{
    // This scene is the one folder that may remain at the end, when the directory listing is
    // compared.
    const ProfileData scene = store->createProfile(QStringLiteral("Trevix-Pexley"), QString());
    for (const char *suffix : {"KXProfile", "kxprofile", "zip"}) {
        const QString path = TestEnvironment::currentHome() + QStringLiteral("/scene.") + QLatin1String(suffix);
        writeFile(path, "x");
        // The signal has a return value, so emitting it works like a call: the result comes from
        // the connected slot.
        EXPECT_FALSE(emit store->sigImportProfile_CurrentDev(path)) << suffix;
    }
    const QString accepted = TestEnvironment::currentHome() + QStringLiteral("/scene.TREVIXPROFILE");
    writeFile(accepted, "x");
    EXPECT_FALSE(store->importProfile(accepted)) << "trevixProfile is compared with its exact case";
    // Unlike the suffix above, this one is accepted in capitals.
    const QString capitals = TestEnvironment::currentHome() + QStringLiteral("/scene.POLVEKPROFILE");
    writeFile(capitals, "not an archive");
    // True means only that the import was taken on. The archive is found to be broken later, which
    // is why the test then runs the event loop until the folder is gone.
    EXPECT_TRUE(store->importProfile(capitals));
    // The broken archive ends without a scene; the folder made for it goes again.
    ASSERT_TRUE(processEventsUntil([&] {
        return QDir(profilesRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)
            == QStringList{scene.folderName};
    }));
}

TEST_F(SceneLifecycle, AStoredScenePathFromAnotherDataFolderIsFoundUnderTheCurrentOne)
{
    const QString serial = Utilities::getCurrentSerialNumber();
    const QString name = sceneName(1);
    // Native separators, because the paths read back are compared as plain strings.
    const QString folder = QDir::toNativeSeparators(makeMainScene(name, basicManifest()));
    const QString page = QDir::toNativeSeparators(makeSubScene(name, sceneName(2), basicManifest()));
    // In the templates %1 is the main scene and %2 its page. The second row, for example, stores
    // the page path under /mnt/old and expects the page folder below the current scene, not the
    // scene folder itself.
    const struct
    {
        const char *stored;
        const char *storedName;
        QString expected;
    } cases[] = {
        // The data folder of another user or machine, the same scene in it.
        {"/home/other/.local/share/Quenby/Trevix/profiles/%1", "%1", folder},
        // A page below it keeps its place below the scene.
        {"/mnt/old/Trevix/profiles/%1/profiles/%2", "%2", page},
        // Some other layout: the scene is found by its folder name.
        {"/media/usb/Scenes/%1", "%1", folder},
        // Already under the current data folder: left as it is.
        {"", "%1", folder},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // An empty template stands for the current folder, which is known only at run time and so
        // cannot be written in the table.
        const QString stored = *c.stored ? QString::fromLatin1(c.stored).arg(name, sceneName(2)) : folder;
        const QString storedName = QString::fromLatin1(c.storedName).arg(name, sceneName(2));
        // Device and serial are the same in each pass, so each case replaces the record the
        // previous one left.
        ASSERT_TRUE(Utilities::saveDeviceConfig(QStringLiteral("Trevix-Pexley"), storedName, stored, serial, QString()));
        QString readName;
        QString readPath;
        ASSERT_TRUE(Utilities::getDeviceConfig(QStringLiteral("Trevix-Pexley"), readName, readPath, serial));
        EXPECT_EQ(readPath, c.expected);
        EXPECT_EQ(readName, storedName);
        // The record follows, so every later reader gets the found path.
        QString again;
        Utilities::getDeviceConfig(QStringLiteral("Trevix-Pexley"), readName, again, serial);
        EXPECT_EQ(again, c.expected);
    }
}

TEST_F(SceneLifecycle, AStoredSceneThatIsNowhereInTheDataFolderIsToldToTheUser)
{
    const QString serial = Utilities::getCurrentSerialNumber();
    const QString shown = QDir::toNativeSeparators(makeMainScene(sceneName(1), basicManifest()));
    // Lists a usable scene for the same device and serial, which gives the load something to show
    // instead of the missing one.
    store->insertManifestProfileName(ProfileInformation(sceneName(1), shown, QStringLiteral("Trevix-Pexley"),
                                                        QStringLiteral("Scene 1"), QString(), serial));
    // No folder is made for scene 5, so a search by folder name finds nothing either.
    const QString missing = QStringLiteral("/home/other/.local/share/Quenby/Trevix/profiles/") + sceneName(5);
    ASSERT_TRUE(Utilities::saveDeviceConfig(QStringLiteral("Trevix-Pexley"), sceneName(5), missing, serial, QString()));

    // The spy records only what is emitted after it is made, so it has to exist before the load.
    QSignalSpy told(store, &KXProfileManager::sigStoredSceneMissing);
    EXPECT_FALSE(store->loadCurrentProfileData().isEmpty());
    ASSERT_EQ(told.size(), 1);
    // The signal carries the missing path first and then the path of the scene shown in its place.
    EXPECT_EQ(told.first().at(0).toString(), missing);
    EXPECT_EQ(told.first().at(1).toString(), shown);
    EXPECT_EQ(KXProfileManager::getCurrentMainKXProfilePath(), shown);
    store->loadCurrentProfileData();
    EXPECT_EQ(told.size(), 1) << "told once: the record names the shown scene now";
}
