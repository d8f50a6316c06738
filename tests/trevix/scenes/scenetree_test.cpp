/*
 * Checks how the store keeps a scene with its pages and folder sub-scenes on disk: creating,
 * listing, copying, removing and switching them, and the default keys some devices get. Most tests
 * write manifests straight into a temporary profile tree, let the store load the main scene, call
 * it and then read the files back, so the disk and not only the return value is judged. Sub-scenes
 * are tied together by folder keys whose settings name another sub-scene, and copying or deleting
 * follows these links. Names that point outside the scene, and links that run in a circle, must
 * come to an end without harm to other folders.
 */
#include "scenetestsupport.h"

#include "testenvironment.h"
#include "devicemodels/utilities_devicemodels.h"
#include "pluginmanager/kxpluginmanager.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace SceneTest;

namespace {

// The action UUID that makes a key a folder link. Copying and deleting look for such keys to find
// the sub-scenes below a scene.
const QString kOpenChild = QStringLiteral("com.quenby.trevix.profile.openchild");

// A key that opens the sub-scene named in Settings.ProfileUUID. The child is a folder name, not a
// path, and id is the key's own ActionID, which a copy has to replace.
QJsonObject folderKey(const QString &child, const QString &id)
{
    return QJsonObject{{"ActionID", id}, {"UUID", kOpenChild}, {"Settings", QJsonObject{{"ProfileUUID", child}}}};
}

// Manifest of a sub-scene: its name is empty and it has no Pages entry, since the list of pages is
// kept in the main scene's manifest.
QJsonObject subManifest(const QJsonObject &actions)
{
    return QJsonObject{{"Actions", actions}, {"DeviceModel", "Pelvane"}, {"DeviceUUID", "Trevix-Pexley"},
                       {"Name", ""}, {"Version", "1.0"}};
}

// Fixture with one main scene on disk and Trevix-Pexley as the selected device. SetUp only writes
// the files; a test that needs the store to know the scene calls loadProfile itself, after it has
// written its sub-scenes.
class SceneTree : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Utilities::saveCurrentDevice(QStringLiteral("Trevix-Pexley"));
        main = sceneName(1);
        mainPath = QDir::toNativeSeparators(makeMainScene(main, basicManifest()));
    }
    // Sub-scenes lie side by side in the main scene's profiles folder however deep they are
    // linked: C, opened from B inside A, is still found at profiles/C.
    QString subPath(const QString &name) { return mainPath + QStringLiteral("/profiles/") + name; }
    // Reads the manifest from disk on each call, so it shows what the store has really written.
    // The keys of the result are coordinates such as "1,0", and a manifest without actions gives
    // an empty object.
    QJsonObject actionsOf(const QString &folder)
    {
        return readJson(folder + QStringLiteral("/manifest.json")).value(QStringLiteral("Actions")).toObject();
    }
    // Three levels: A opens B, B opens C.
    void makeChain()
    {
        a = sceneName(11);
        b = sceneName(12);
        c = sceneName(13);
        QJsonObject mainActions{{"0,0", folderKey(a, "main-key")}};
        QJsonObject root = basicManifest();
        root.insert(QStringLiteral("Actions"), mainActions);
        // Writes the main manifest a second time, now with the key at 0,0 that opens A; the one
        // from SetUp has no such link.
        makeMainScene(main, root);
        // Besides its link to B, A holds a multi-action whose inner action has an ActionID of its
        // own, so that a copy can be checked for new ids inside nested lists too.
        makeSubScene(main, a, subManifest({{"1,0", folderKey(b, "a-key")},
                                           {"2,0", QJsonObject{{"ActionID", "a-multi"}, {"UUID", "com.quenby.trevix.multiactions.routine"},
                                                               {"Actions", QJsonArray{QJsonObject{{"ActionID", "a-item"}}}}}}}));
        makeSubScene(main, b, subManifest({{"1,1", folderKey(c, "b-key")}}));
        makeSubScene(main, c, subManifest({{"2,2", QJsonObject{{"ActionID", "c-key"}, {"UUID", "x"}}}}));
        // A picture at the deepest level shows whether a copy takes whole folders along or just
        // the manifests.
        writeFile(subPath(c) + QStringLiteral("/Images/state.png"), "png");
        // Comes last so that the store reads the finished chain.
        store->loadProfile(main);
    }
    QString main, mainPath, a, b, c;
};

} // namespace

TEST_F(SceneTree, NewScenesAreListedWithTheirManifest)
{
    const ProfileData created = store->createProfile(QStringLiteral("Trevix-Pexley"), QStringLiteral("SN9"));
    ASSERT_FALSE(created.folderName.isEmpty());
    // The folder name has the layout of a UUID in capitals, groups of 8, 4, 4, 4 and 12
    // characters, followed by the scene folder suffix. The pattern allows any capital letter, not
    // just hex digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z0-9]{8}-[A-Z0-9]{4}-[A-Z0-9]{4}-[A-Z0-9]{4}-[A-Z0-9]{12}\\.riDuzoziv$"))
                    .match(created.folderName).hasMatch());
    const QJsonObject manifest = readJson(created.manifestPath);
    EXPECT_EQ(manifest.value(QStringLiteral("DeviceModel")).toString(), QStringLiteral("Pelvane"));
    // A new scene is its own first page, so the page list starts with the scene's own folder name
    // instead of being empty.
    EXPECT_EQ(manifest.value(QStringLiteral("Pages")).toObject().value(QStringLiteral("Pages")).toArray(), QJsonArray{created.folderName});
    EXPECT_EQ(manifest.value(QStringLiteral("Name")).toString(), created.Name);
    EXPECT_TRUE(QFileInfo(created.folderPath + QStringLiteral("/Images")).isDir());
    const QList<ProfileInformation> listed = store->getManifestProfileNameList().value(QStringLiteral("Trevix-Pexley"));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().folderName, created.folderName);

    const ProfileData second = store->createProfile(QStringLiteral("Trevix-Pexley"), QStringLiteral("SN9"));
    EXPECT_NE(second.Name, created.Name) << "new scenes get the next free name";
    // An unknown model creates nothing, and the failure is told by an empty folderName in the
    // returned data; callers have to check that before they use the paths.
    EXPECT_TRUE(store->createProfile(QStringLiteral("NoSuchModel"), QString()).folderName.isEmpty());

    EXPECT_TRUE(store->deleteProfile(second.folderName));
    EXPECT_FALSE(QFileInfo::exists(second.folderPath));
    EXPECT_FALSE(store->deleteProfile(second.folderName)) << "deleting what is gone reports false";
    // As a path, ".." would lead to the parent of the profiles root. The name must be refused
    // before anything is deleted, and the root has to be there afterwards.
    EXPECT_FALSE(store->deleteProfile(QStringLiteral("..")));
    EXPECT_TRUE(QFileInfo::exists(profilesRoot()));
}

// Removing a scene takes it out of its device's list and off the disk, then tells the views
// once; a name that is no scene folder tells nothing.
TEST_F(SceneTree, ARemovedSceneIsToldOnceItIsGone)
{
    const ProfileData kept = store->createProfile(QStringLiteral("Trevix-Pexley"), QStringLiteral("SN9"));
    const ProfileData doomed = store->createProfile(QStringLiteral("Trevix-Pexley"), QStringLiteral("SN9"));
    // The summary carries the same folder, path, device and serial number as the full data, as the
    // views would hand it over; the fifth field stays empty.
    const ProfileInformation summary(doomed.folderName, doomed.folderPath, doomed.DeviceUUID, doomed.Name, QString(),
                                     doomed.DeviceSerialNumber);
    QSignalSpy deleted(store, &KXProfileManager::sigProfileDeleted);
    ASSERT_TRUE(store->removeProfile(summary));
    // Checked without running the event loop, so the signal must have been sent by the time
    // removeProfile returns, and only once.
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted.first().first().value<ProfileInformation>().folderName, doomed.folderName);
    EXPECT_FALSE(QFileInfo::exists(doomed.folderPath));
    const QList<ProfileInformation> listed = store->getManifestProfileNameList().value(QStringLiteral("Trevix-Pexley"));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().folderName, kept.folderName);
    // After the removal the store must not answer from data it kept in memory, so asking for the
    // scene gives an empty manifest.
    EXPECT_TRUE(store->getProfileData(doomed.folderName, doomed.folderPath).manifest.isEmpty());

    // A listed scene whose folder is already gone leaves the views as well.
    QDir(kept.folderPath).removeRecursively();
    // The result and the signal say different things here: false because there was no folder to
    // delete, yet sigProfileDeleted is sent and the entry leaves the list. Otherwise the views
    // would go on showing a scene that no longer exists.
    EXPECT_FALSE(store->removeProfile(ProfileInformation(kept.folderName, kept.folderPath, kept.DeviceUUID, kept.Name,
                                                         QString(), kept.DeviceSerialNumber)));
    EXPECT_EQ(deleted.size(), 2);
    EXPECT_TRUE(store->getManifestProfileNameList().value(QStringLiteral("Trevix-Pexley")).isEmpty());

    // The path given is the real profiles root, so the refusal has to come from the name. Neither
    // a signal nor a deletion may follow, and the signal count stays at 2.
    EXPECT_FALSE(store->removeProfile(ProfileInformation(QStringLiteral(".."), profilesRoot(), QStringLiteral("Trevix-Pexley"),
                                                         QString(), QString(), QString())));
    EXPECT_EQ(deleted.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(profilesRoot()));
}

TEST_F(SceneTree, FolderSubScenesThreeLevelsDeepArePastedWithNewIdsAndDeletedTogether)
{
    makeChain();
    const QString copy = store->getNewKXProfileName(main);
    // Pastes A beside itself: the source and target scenes are the same, and copy is the new
    // folder name that the store chose beforehand. This is the hardest case for ids, as old and
    // new sub-scenes share one profiles folder.
    ASSERT_TRUE(store->pasteFolderActionKXProfile(mainPath, a, mainPath, copy));

    const QJsonObject copyActions = actionsOf(subPath(copy));
    // Follows the copied links level by level: key 1,0 of the copy names the new B, and key 1,1 of
    // that names the new C.
    const QString copyB = copyActions.value(QStringLiteral("1,0")).toObject().value(QStringLiteral("Settings")).toObject()
                              .value(QStringLiteral("ProfileUUID")).toString();
    // A copy that still named the old B would share it with A, and deleting the copy further down
    // would take the original away. The same holds for C.
    ASSERT_NE(copyB, b);
    const QString copyC = actionsOf(subPath(copyB)).value(QStringLiteral("1,1")).toObject().value(QStringLiteral("Settings"))
                              .toObject().value(QStringLiteral("ProfileUUID")).toString();
    ASSERT_NE(copyC, c);
    EXPECT_TRUE(QFileInfo::exists(subPath(copyC) + QStringLiteral("/Images/state.png")));
    EXPECT_NE(copyActions.value(QStringLiteral("1,0")).toObject().value(QStringLiteral("ActionID")).toString(), QStringLiteral("a-key"));
    // The inner action of the multi-action needs a new id as well, not only the key that contains
    // it.
    EXPECT_NE(copyActions.value(QStringLiteral("2,0")).toObject().value(QStringLiteral("Actions")).toArray().at(0).toObject()
                  .value(QStringLiteral("ActionID")).toString(), QStringLiteral("a-item"));
    EXPECT_NE(actionsOf(subPath(copyC)).value(QStringLiteral("2,2")).toObject().value(QStringLiteral("ActionID")).toString(),
              QStringLiteral("c-key"));

    // The parent of a sub-scene is the scene whose folder key names it.
    EXPECT_EQ(store->getFolderProfileData(b, mainPath).folderName, a);

    // Deleting the copy takes its two descendants along, while A, B and C stay because no link of
    // the copy leads to them. Repeating the call finds nothing and returns false.
    EXPECT_TRUE(store->deleteFolderActionProfile(copy, main));
    for (const QString &gone : {copy, copyB, copyC})
        EXPECT_FALSE(QFileInfo::exists(subPath(gone))) << qPrintable(gone);
    for (const QString &kept : {a, b, c})
        EXPECT_TRUE(QFileInfo::exists(subPath(kept))) << qPrintable(kept);
    EXPECT_FALSE(store->deleteFolderActionProfile(copy, main));
}

TEST_F(SceneTree, FolderLinksThatFormACycleEnd)
{
    // Two sub-scenes that open each other: x leads to y and y back to x. Following the links
    // without remembering the visited ones would never stop.
    const QString x = sceneName(21);
    const QString y = sceneName(22);
    makeSubScene(main, x, subManifest({{"0,0", folderKey(y, "x-key")}}));
    makeSubScene(main, y, subManifest({{"0,0", folderKey(x, "y-key")}}));
    store->loadProfile(main);
    const QString copy = store->getNewKXProfileName(main);
    // A paste refuses the circle altogether, whereas the deletion below accepts it and removes
    // each of the two folders.
    EXPECT_FALSE(store->pasteFolderActionKXProfile(mainPath, x, mainPath, copy));
    EXPECT_TRUE(store->deleteFolderActionProfile(x, main));
    EXPECT_FALSE(QFileInfo::exists(subPath(x)));
    EXPECT_FALSE(QFileInfo::exists(subPath(y)));
}

TEST_F(SceneTree, NamesThatLeaveTheSceneTouchNothingOutside)
{
    // A sentinel folder beside the profiles root, named like a scene.
    const QString sentinel = TestEnvironment::currentHome() + QStringLiteral("/.local/share/Quenby/Trevix/sentinel.riDuzoziv");
    writeJson(sentinel + QStringLiteral("/manifest.json"), subManifest({{"0,0", QJsonObject{{"ActionID", "keep"}}}}));
    // The raw bytes are kept, so the final comparison notices a rewritten manifest as well as a
    // deleted one.
    const QByteArray before = readFile(sentinel + QStringLiteral("/manifest.json"));
    const QString escape = QStringLiteral("../../sentinel.riDuzoziv");
    const QString inner = sceneName(31);
    makeSubScene(main, inner, subManifest({{"0,0", folderKey(escape, "evil")}}));
    QJsonObject root = basicManifest();
    root.insert(QStringLiteral("Actions"), QJsonObject{{"0,0", folderKey(inner, "m")}});
    // The outside name is planted in the page list and, through the inner sub-scene, in a folder
    // key, because the store follows both when it walks a scene.
    root.insert(QStringLiteral("Pages"), QJsonObject{{"Current", main}, {"Pages", QJsonArray{main, escape}}});
    makeMainScene(main, root);
    store->loadProfile(main);

    // The outside name is passed directly to each kind of operation in turn: deleting a folder
    // sub-scene, deleting a page and pasting. All of them must report false.
    EXPECT_FALSE(store->deleteFolderActionProfile(escape, main));
    EXPECT_FALSE(store->deletePageProfile(escape, main));
    EXPECT_FALSE(store->pasteFolderActionKXProfile(mainPath, escape, mainPath, store->getNewKXProfileName(main)));
    EXPECT_TRUE(store->deleteFolderActionProfile(inner, main)) << "the inner folder goes, its crafted link is not followed";
    // The import variant returns data instead of a bool, so a refusal shows as an empty
    // folderName.
    EXPECT_TRUE(store->loadImportedFolderActionProfile(main, escape, sceneName(32)).folderName.isEmpty());
    EXPECT_EQ(readFile(sentinel + QStringLiteral("/manifest.json")), before);
    EXPECT_TRUE(QFileInfo::exists(sentinel));
}

TEST_F(SceneTree, PagesAreCreatedCopiedWithNewIdsAndDeleted)
{
    makeChain();
    ASSERT_TRUE(Utilities::saveDeviceConfig(QStringLiteral("Trevix-Pexley"), main, mainPath, Utilities::getCurrentSerialNumber(), QString()));
    QJsonObject pages{{"Current", main}, {"Pages", QJsonArray{main}}};
    store->saveProfilePages(pages, main, mainPath);
    // Puts a page-change key at 4,1 into the main scene before any page is made. The lambda is
    // called on the spot just to fill the ActionData in place.
    ASSERT_TRUE(store->onInsertAction(main, mainPath, [] {
        ActionData key;
        key.coordinates = QStringLiteral("4,1");
        key.ActionID = QStringLiteral("page-key");
        key.UUID = QStringLiteral("com.quenby.trevix.page.change");
        return key;
    }()));

    // The page gets an empty set of actions, so a key found in it afterwards can only have come
    // from the main scene.
    const ProfileData page = store->createPageProfile(QStringLiteral("Trevix-Pexley"), main, QJsonObject());
    ASSERT_FALSE(page.folderName.isEmpty());
    // QJsonObject::keys returns the names sorted, so this pins the exact five entries. In
    // particular a page has no Pages list of its own.
    EXPECT_EQ(readJson(page.manifestPath).keys(), QStringList({"Actions", "DeviceModel", "DeviceUUID", "Name", "Version"}));
    EXPECT_EQ(actionsOf(page.folderPath).value(QStringLiteral("4,1")).toObject().value(QStringLiteral("ActionID")).toString(),
              QStringLiteral("page-key")) << "a new page takes over the page-change key";

    // Read from disk after the insertion, so the copied page starts from the folder key at 0,0 as
    // well as the page key at 4,1.
    const QJsonObject source = readJson(mainPath + QStringLiteral("/manifest.json")).value(QStringLiteral("Actions")).toObject();
    const ProfileData copied = store->copyPageProfile(QStringLiteral("Trevix-Pexley"), main, source);
    ASSERT_FALSE(copied.folderName.isEmpty());
    const QJsonObject copiedFolderKey = actionsOf(copied.folderPath).value(QStringLiteral("0,0")).toObject();
    EXPECT_NE(copiedFolderKey.value(QStringLiteral("ActionID")).toString(), QStringLiteral("main-key"));
    const QString copiedChild = copiedFolderKey.value(QStringLiteral("Settings")).toObject().value(QStringLiteral("ProfileUUID")).toString();
    // A copied page gets its own copy of the sub-scenes it links to. If it kept A, deleting the
    // page below would remove a folder that the main scene still opens.
    EXPECT_NE(copiedChild, a);
    EXPECT_TRUE(QFileInfo::exists(subPath(copiedChild) + QStringLiteral("/manifest.json")));

    pages.insert(QStringLiteral("Pages"), QJsonArray{main, page.folderName, copied.folderName});
    store->saveProfilePages(pages, main, mainPath);
    // The names come back in the order of the saved list, with the main scene as its first page.
    // The path at index 1 shows that further pages lie in the same profiles folder as the folder
    // sub-scenes.
    EXPECT_EQ(store->getAllPageKXProfileNames(), QStringList({main, page.folderName, copied.folderName}));
    EXPECT_EQ(store->getAllPageKXProfilePaths().at(1), mainPath + QStringLiteral("/profiles/") + page.folderName);

    EXPECT_TRUE(store->deletePageProfile(copied.folderName, main));
    EXPECT_FALSE(QFileInfo::exists(copied.folderPath));
    EXPECT_FALSE(QFileInfo::exists(subPath(copiedChild))) << "the page's folder sub-scenes go with it";
    EXPECT_FALSE(store->deletePageProfile(copied.folderName, main));

    QString name = main;
    QString path = mainPath;
    // Page numbers count from 1 here: 2 selects the second entry of the list, the created page,
    // and the returned manifest names it as the current one.
    const ProfileData shown = store->switchProfile(QStringLiteral("Trevix-Pexley"), name, path, QStringLiteral("SN1"), 2);
    EXPECT_EQ(shown.manifest.object().value(QStringLiteral("Pages")).toObject().value(QStringLiteral("Current")).toString(),
              page.folderName);
}

TEST_F(SceneTree, FolderSubSceneGetsItsBackKey)
{
    const ProfileData folder = store->createFolderActionProfile(QStringLiteral("VarnokPro"), main, QString());
    ASSERT_FALSE(folder.folderName.isEmpty());
    const QJsonObject back = actionsOf(folder.folderPath).value(QStringLiteral("1,1")).toObject();
    EXPECT_EQ(back.value(QStringLiteral("UUID")).toString(), QStringLiteral("com.quenby.trevix.profile.backtoparent"));
    const QString image = back.value(QStringLiteral("States")).toArray().at(0).toObject().value(QStringLiteral("Image")).toString();
    // QFileInfo reports size 0 for a missing file, so this one check covers both an absent and an
    // empty picture.
    EXPECT_TRUE(QFileInfo(folder.folderPath + QStringLiteral("/Images/") + image).size() > 0);
    // With the action ring's UUID as the third argument the sub-scene gets no back key and starts
    // empty; the empty string above asks for a normal folder.
    EXPECT_TRUE(actionsOf(store->createFolderActionProfile(QStringLiteral("VarnokPro"), main,
                                                           QStringLiteral("com.quenby.trevix.actionRing")).folderPath).isEmpty());

    struct Position { const char *model; const char *position; };
    // The back key's place depends on the model and is not always the corner: 2,4 for Wolvin, but
    // 0,2 and 0,0 for two models whose names differ only in V2. The trailing space in "Orvo-Tebbin
    // " is part of the tested name, and an empty model gives 0,0.
    const Position positions[] = {{"Trevix[VelkorV2]", "0,2"}, {"Trevix[Velkor]", "0,0"}, {"VarnokPro", "1,1"},
                                  {"Treggo-1", "2,0"}, {"Kolsvar", "2,1"}, {"Wolvin", "2,4"}, {"Orvo-Tebbin ", "0,0"},
                                  {"", "0,0"}};
    for (const Position &p : positions)
        EXPECT_EQ(KXProfileManager::backKeyPosition(QLatin1String(p.model)), QLatin1String(p.position)) << p.model;
}

TEST_F(SceneTree, VarnokKeyboardsGetTheirDefaultKeys)
{
    store->loadProfile(main);
    // The fixture selected Trevix-Pexley, so this call must leave the manifest alone. The same
    // call has an effect only after the selected device has been changed.
    store->addVarnokProDefaultActionsToProfile(main, mainPath);
    EXPECT_TRUE(actionsOf(mainPath).isEmpty()) << "only while a Varnok keyboard is selected";
    Utilities::saveCurrentDevice(QStringLiteral("VarnokPro"));
    store->addVarnokProDefaultActionsToProfile(main, mainPath);
    const QJsonObject actions = actionsOf(mainPath);
    EXPECT_EQ(actions.value(QStringLiteral("3,0")).toObject().value(QStringLiteral("UUID")).toString(), QStringLiteral("com.quenby.trevix.profile.rotate"));
    EXPECT_EQ(actions.value(QStringLiteral("3,1")).toObject().value(QStringLiteral("States")).toArray().at(0).toObject()
                  .value(QStringLiteral("Image")).toString(), QStringLiteral("Images/volume/btn_media_volume_varnok_default"));
    EXPECT_EQ(actions.value(QStringLiteral("4,1")).toObject().value(QStringLiteral("UUID")).toString(), QStringLiteral("com.quenby.trevix.page.change"));
    // No plug-in declares the actions: the keys have no name.
    EXPECT_EQ(actions.value(QStringLiteral("3,0")).toObject().value(QStringLiteral("Name")).toString(), QString());
}

TEST_F(SceneTree, VarnokDefaultKeysAreNamedAsTheirPluginNamesTheAction)
{
    // The plug-in manager of the program knows a plug-in whose manifest names the scene key.
    KXPluginManager::allowNewInstance();
    // The manager is a singleton for the whole process, so allowNewInstance has to come before
    // this call, and the guard below releases the instance when the test leaves, keeping the
    // registered plug-in out of other tests.
    KXPluginManager *plugins = KXPluginManager::instance();
    const auto release = qScopeGuard([] { KXPluginManager::release(); });
    const QJsonObject rotate{{"UUID", "com.quenby.trevix.profile.rotate"}, {"Name", "Switch Scene"}};
    // Registered before the default keys are added, because a key's name is written into the
    // manifest at that moment. Only the rotate action at 3,0 is declared, which leaves the page
    // key at 4,1 as the counterexample.
    plugins->registerManifest(QDir::tempPath() + QStringLiteral("/com.quenby.trevix.profile.doVideva"),
                              QJsonObject{{"Name", "Scenes"}, {"Actions", QJsonArray{rotate}}});
    Utilities::saveCurrentDevice(QStringLiteral("VarnokPro"));
    store->loadProfile(main);
    store->addVarnokProDefaultActionsToProfile(main, mainPath);
    const QJsonObject actions = actionsOf(mainPath);
    EXPECT_EQ(actions.value(QStringLiteral("3,0")).toObject().value(QStringLiteral("Name")).toString(), QStringLiteral("Switch Scene"));
    // An action no plug-in declares keeps an empty name.
    EXPECT_EQ(actions.value(QStringLiteral("4,1")).toObject().value(QStringLiteral("Name")).toString(), QString());
}
