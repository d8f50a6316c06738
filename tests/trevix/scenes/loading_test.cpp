/*
 * Checks how scenes get from disk into the store's memory and how they are looked up and edited
 * there. Most tests build folders below the profiles root, load the main scene by folder name, and
 * then ask for records by name and path together. Loading can also write: it repairs a page list
 * or marks a keyboard scene, so several tests compare the manifest on disk as well as the returned
 * record. Main scenes lie directly in the root, and their sub-scenes in a profiles folder inside
 * them.
 */
#include "scenetestsupport.h"

#include "testenvironment.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QJsonArray>

using namespace SceneTest;

using SceneLoading = StoreTest;

namespace {

// Builds the folder path in the form loaded records use, so it can serve both as expected value
// and as lookup key.
QString nativeFolder(const QString &name)
{
    return QDir::toNativeSeparators(profilesRoot() + QLatin1Char('/') + name);
}

} // namespace

TEST_F(SceneLoading, ListsOnlyFoldersWithTheExactSuffix)
{
    makeMainScene(QStringLiteral("b.riDuzoziv"), basicManifest());
    makeMainScene(QStringLiteral("A.riDuzoziv"), basicManifest());
    makeMainScene(QStringLiteral("c.RIDUZOZIV"), basicManifest());
    makeMainScene(QStringLiteral("btn_Trevix-Pexley"), basicManifest());
    // A plain file with the right suffix must not be listed, as only folders are scenes.
    writeFile(profilesRoot() + QStringLiteral("/file.riDuzoziv"), "{}");
    const QStringList names = store->getAllMainKXProfileNames();
    // Compared as sets because the order of the names is not part of what is tested.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()),
              QSet<QString>({QStringLiteral("A.riDuzoziv"), QStringLiteral("b.riDuzoziv")}));

    // The folder and its manifest exist, so it is the suffix in capitals that keeps this scene
    // from loading.
    EXPECT_TRUE(store->loadProfile(QStringLiteral("c.RIDUZOZIV")).manifest.isEmpty());
    EXPECT_TRUE(store->loadProfile(QString()).manifest.isEmpty());
}

TEST_F(SceneLoading, MainSceneLoadsWithItsDirectSubScenes)
{
    const QString main = sceneName(1);
    makeMainScene(main, basicManifest(QStringLiteral("Desk")));
    const QString page = sceneName(2);
    makeSubScene(main, page, QJsonObject{{"Actions", QJsonObject()}});
    // A scene two levels down has a valid manifest but is not a direct sub-scene, so loading the
    // main scene must leave it out.
    const QString nested = sceneName(3);
    QDir().mkpath(profilesRoot() + QLatin1Char('/') + main + QStringLiteral("/profiles/") + page + QStringLiteral("/profiles/") + nested);
    writeJson(profilesRoot() + QLatin1Char('/') + main + QStringLiteral("/profiles/") + page + QStringLiteral("/profiles/") + nested
                  + QStringLiteral("/manifest.json"),
              QJsonObject{{"Actions", QJsonObject()}});
    const QString noManifest = sceneName(4);
    QDir().mkpath(profilesRoot() + QLatin1Char('/') + main + QStringLiteral("/profiles/") + noManifest);

    const ProfileData loaded = store->loadProfile(main);
    EXPECT_EQ(loaded.Name, QStringLiteral("Desk"));
    EXPECT_EQ(loaded.DeviceUUID, QStringLiteral("Trevix-Pexley"));
    // Only the folder part is in native form; the manifest name is joined with a forward slash on
    // every platform.
    EXPECT_EQ(loaded.manifestPath, nativeFolder(main) + QStringLiteral("/manifest.json"));
    const QString pagePath = nativeFolder(main) + QStringLiteral("/profiles/") + page;
    EXPECT_FALSE(store->getProfileData(page, pagePath).manifest.isEmpty());
    EXPECT_TRUE(store->getProfileData(page, pagePath).DeviceUUID.isEmpty()) << "sub-scene records carry no manifest fields";
    EXPECT_TRUE(store->getProfileData(nested, pagePath + QStringLiteral("/profiles/") + nested).manifest.isEmpty());
    // A folder without a manifest gets no record at all, so even its folder name is empty.
    EXPECT_TRUE(store->getProfileData(noManifest, nativeFolder(main) + QStringLiteral("/profiles/") + noManifest).folderName.isEmpty());
}

TEST_F(SceneLoading, SceneWithoutManifestOrBackupIsNotLoaded)
{
    const QString main = sceneName(1);
    QDir().mkpath(profilesRoot() + QLatin1Char('/') + main + QStringLiteral("/profiles"));
    const QString page = sceneName(2);
    // The page is valid by itself. It still must not be loaded, because its main scene fails.
    makeSubScene(main, page, QJsonObject{{"Actions", QJsonObject()}});
    const ProfileData loaded = store->loadProfile(main);
    EXPECT_TRUE(loaded.folderName.isEmpty());
    EXPECT_TRUE(store->getProfileData(page, nativeFolder(main) + QStringLiteral("/profiles/") + page).folderName.isEmpty());
}

TEST_F(SceneLoading, PageListIsRepairedOnlyWhenItDoesNotNameItsCurrentPage)
{
    struct Case
    {
        QJsonObject pages;
        QJsonObject expected; // empty: unchanged
    };
    const QString main = sceneName(1);
    const QString page = sceneName(2);
    // Three cases: an empty list becomes one holding just the main scene; a list that contains its
    // current page stays; a list with the scene's former name gets the main scene in its place. In
    // the last case OLD.riDuzoziv is also present in Pages, yet it is neither the main scene nor a
    // page on disk.
    const Case cases[] = {
        {QJsonObject{{"Current", ""}, {"Pages", QJsonArray()}}, QJsonObject{{"Current", main}, {"Pages", QJsonArray{main}}}},
        {QJsonObject{{"Current", page}, {"Pages", QJsonArray{main, page}}}, QJsonObject()},
        {QJsonObject{{"Current", "OLD.riDuzoziv"}, {"Pages", QJsonArray{"OLD.riDuzoziv", page}}},
         QJsonObject{{"Current", main}, {"Pages", QJsonArray{main, page}}}},
    };
    for (const Case &c : cases) {
        QJsonObject manifest = basicManifest();
        manifest.insert(QStringLiteral("Pages"), c.pages);
        // Each pass writes the same scene afresh, so a repair made by the case before does not
        // carry over.
        makeMainScene(main, manifest);
        const QByteArray before = readFile(profilesRoot() + QLatin1Char('/') + main + QStringLiteral("/manifest.json"));
        const ProfileData loaded = store->loadProfile(main);
        const QJsonObject expected = c.expected.isEmpty() ? c.pages : c.expected;
        EXPECT_EQ(loaded.manifest.object().value(QStringLiteral("Pages")).toObject(), expected);
        const QByteArray after = readFile(profilesRoot() + QLatin1Char('/') + main + QStringLiteral("/manifest.json"));
        // An unchanged list must not cause a write, hence the comparison of raw bytes. A repaired
        // one has to reach the disk too, where only the content matters.
        if (c.expected.isEmpty())
            EXPECT_EQ(after, before);
        else
            EXPECT_EQ(QJsonDocument::fromJson(after).object().value(QStringLiteral("Pages")).toObject(), expected);
    }
    // A manifest without a page list does not gain one by being loaded.
    makeMainScene(main, basicManifest());
    EXPECT_FALSE(store->loadProfile(main).manifest.object().contains(QStringLiteral("Pages")));
}

TEST_F(SceneLoading, FolderNamesThatLeaveTheirFolderAreRefused)
{
    const QString main = sceneName(1);
    makeMainScene(main, basicManifest());
    const QString outside = TestEnvironment::currentHome() + QStringLiteral("/evil.riDuzoziv");
    QDir().mkpath(outside);
    writeJson(outside + QStringLiteral("/manifest.json"), QJsonObject{{"Actions", QJsonObject()}});
    const QByteArray before = readFile(outside + QStringLiteral("/manifest.json"));

    // Sub-scenes sit two levels below the root, so three steps up lead above it; for a main scene
    // one step is enough.
    EXPECT_TRUE(store->loadFolderActionProfile(main, QStringLiteral("../../../evil.riDuzoziv")).folderName.isEmpty());
    EXPECT_TRUE(store->loadProfile(QStringLiteral("../evil.riDuzoziv")).folderName.isEmpty());
    // Loading may rewrite a manifest, so the bytes show that the outside one was not touched.
    EXPECT_EQ(readFile(outside + QStringLiteral("/manifest.json")), before);
}

TEST_F(SceneLoading, KeyboardFieldIsReadFromTheLoadedScene)
{
    const QString main = sceneName(1);
    QJsonObject manifest = basicManifest();
    manifest.insert(QStringLiteral("IsKeyBoard"), true);
    const QString folder = makeMainScene(main, manifest);
    bool value = false;
    // The field is already on disk, but the answer comes from loaded scenes, so the call fails and
    // leaves value as it was.
    EXPECT_FALSE(store->hasIsKeyBoardField(folder + QStringLiteral("/manifest.json"), &value)) << "not loaded yet";
    EXPECT_FALSE(value);
    store->loadProfile(main);
    EXPECT_TRUE(store->hasIsKeyBoardField(folder + QStringLiteral("/manifest.json"), &value));
    EXPECT_TRUE(value);
    EXPECT_FALSE(store->hasIsKeyBoardField(QString()));
}

TEST_F(SceneLoading, LookupsNeedNameAndPathAndAreReportedOnce)
{
    const QString main = sceneName(1);
    makeMainScene(main, basicManifest());
    const ProfileData loaded = store->loadProfile(main);
    // Separators are evened out for the lookup, so the path with forward slashes finds the same
    // record. A trailing slash is not removed and finds nothing.
    EXPECT_FALSE(store->getProfileData(main, QDir::fromNativeSeparators(loaded.folderPath)).manifest.isEmpty());
    EXPECT_TRUE(store->getProfileData(main, QString()).manifest.isEmpty());
    EXPECT_TRUE(store->getProfileData(main, loaded.folderPath + QLatin1Char('/')).manifest.isEmpty());

    ProfileData changed = loaded;
    changed.Name = QStringLiteral("changed");
    // Adding a record under a name and path already present replaces it, as the changed Name shows
    // below.
    store->addTemporaryProfileData(changed);
    const ProfileData other(sceneName(9), QStringLiteral("/x"), QString(), QJsonDocument(QJsonObject{{"a", 1}}), {}, {}, {}, {}, {}, {}, {}, 0);
    store->addTemporaryProfileData(other);
    EXPECT_EQ(store->getProfileData(main, loaded.folderPath).Name, QStringLiteral("changed"));
    EXPECT_FALSE(store->saveProfileData(other)) << "an empty manifest path refuses the save";
    // The refused save does not drop the record from memory; it stays until it is removed
    // explicitly.
    EXPECT_FALSE(store->getProfileData(other.folderName, other.folderPath).manifest.isEmpty());
    EXPECT_TRUE(store->removeTemporaryProfileData(other));
    // The return value tells whether something was removed, so a second removal gives false.
    EXPECT_FALSE(store->removeTemporaryProfileData(other));
    EXPECT_TRUE(store->getProfileData(other.folderName, other.folderPath).manifest.isEmpty());
}

TEST_F(SceneLoading, KeyboardSceneIsMarkedWhileAKeyboardIsSelected)
{
    const QString main = sceneName(1);
    const QString folder = makeMainScene(main, basicManifest(QStringLiteral("Keyboard")));
    store->loadProfile(main);
    // The same scene is loaded twice. With no keyboard selected the manifest stays unmarked; after
    // the device changes, the load itself writes the mark to disk.
    EXPECT_FALSE(readJson(folder + QStringLiteral("/manifest.json")).contains(QStringLiteral("IsKeyBoard")));
    Utilities::saveCurrentDevice(QStringLiteral("VarnokPro"));
    store->loadProfile(main);
    EXPECT_TRUE(readJson(folder + QStringLiteral("/manifest.json")).value(QStringLiteral("IsKeyBoard")).toBool());
}

TEST_F(SceneLoading, CurrentSceneKeysReadTheNewestEditAndReplaceWholeValues)
{
    const QString device = QStringLiteral("Trevix[Velkor]");
    ASSERT_TRUE(Utilities::isSoftwareSupportDevice(device));
    Utilities::saveCurrentDevice(device);
    const QString main = sceneName(1);
    QJsonObject manifest = basicManifest();
    manifest.insert(QStringLiteral("Theme"), QJsonObject{{"a", 1}, {"b", 2}});
    const QString folder = QDir::toNativeSeparators(makeMainScene(main, manifest));
    // The key functions take no scene, so the device record must name this one, with the same path
    // under which it is loaded.
    ASSERT_TRUE(Utilities::saveDeviceConfig(device, main, folder, Utilities::getCurrentSerialNumber(), QString()));
    store->loadProfile(main);

    EXPECT_EQ(store->getJsonValue(QStringLiteral("Theme")).value(QStringLiteral("b")).toInt(), 2);
    EXPECT_TRUE(store->getJsonValue(QStringLiteral("Missing")).isEmpty());
    // An empty object is refused, so this call cannot be used to clear a key.
    EXPECT_FALSE(store->setJsonValue(QStringLiteral("Theme"), QJsonObject()));
    ASSERT_TRUE(store->setJsonValue(QStringLiteral("Theme"), QJsonObject{{"c", 3}}));
    // Only c is left: the new object replaces the old one and is not merged with a and b. Disk and
    // memory must agree on this.
    EXPECT_EQ(readJson(folder + QStringLiteral("/manifest.json")).value(QStringLiteral("Theme")).toObject(), QJsonObject({{"c", 3}}));
    EXPECT_EQ(store->getProfileData(main, folder).manifest.object().value(QStringLiteral("Theme")).toObject(),
              QJsonObject({{"c", 3}}));

    // While a save waits for its retry, the key reads from the waiting edit.
    const QString manifestPath = folder + QStringLiteral("/manifest.json");
    QFile::remove(manifestPath);
    // Kept in a named variable so that it lives until the end of the test; a temporary would be
    // gone before the save.
    const BlockedTarget blocked(folder);
    // The long delays keep a retry from running before the value is read.
    store->setProfileSaveRetryDelays({{60000, 60000, 60000}});
    QJsonObject waiting = manifest;
    waiting.insert(QStringLiteral("Theme"), QJsonObject{{"waiting", true}});
    // The save reports success although the edit is still waiting. The value read next can come
    // only from that edit, as the earlier Theme held just c.
    ASSERT_TRUE(store->saveProfile(manifestPath, waiting));
    EXPECT_TRUE(store->getJsonValue(QStringLiteral("Theme")).value(QStringLiteral("waiting")).toBool());
}
