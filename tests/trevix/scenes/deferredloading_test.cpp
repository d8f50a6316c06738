// The start lists scenes from their prefetched manifests and loads them later: a lookup
// loads a waiting scene first, the rest load in their turn, and what changes meanwhile stays.
#include "scenetestsupport.h"

#include "testenvironment.h"

#include <QJsonArray>

using namespace SceneTest;

using DeferredSceneLoading = StoreTest;

namespace {

// Native separators, because the store reports folderPath in this form and the tests compare the
// two as strings.
QString nativeFolder(const QString &name)
{
    return QDir::toNativeSeparators(profilesRoot() + QLatin1Char('/') + name);
}

// A scene with one titled key (the prefetch takes only manifests with keys).
QJsonObject sceneWithKey(const QString &name, const QString &serial, const QString &title, const QString &actionId)
{
    // Name and device come from basicManifest; serial number, title and action ID are passed in,
    // so each scene can be told apart by its header, by its key and by its ID.
    QJsonObject manifest = basicManifest(name);
    manifest.insert(QStringLiteral("DeviceSerialNumber"), serial);
    const QJsonObject state{{"Title", title}, {"ShowTitle", true}};
    manifest.insert(QStringLiteral("Actions"),
                    QJsonObject{{"0,0", QJsonObject{{"UUID", "com.quenby.trevix.hotkey"},
                                                    {"ActionID", actionId},
                                                    {"Name", "Hotkey"},
                                                    {"States", QJsonArray{state}}}}});
    return manifest;
}

// Follows the nesting sceneWithKey builds: Actions, "0,0", the first state, Title. Qt returns an
// undefined value for a missing member or index, so a scene with only its header loaded gives an
// empty title and fails the comparison without crashing.
QString titleOf(const ProfileData &scene)
{
    return scene.manifest.object()["Actions"].toObject()["0,0"].toObject()["States"].toArray().at(0).toObject()["Title"].toString();
}

// Reads the file past the store, which shows what was really written. The manifest is wrapped in a
// ProfileData only to reuse titleOf.
QString titleOnDisk(const QString &folderName)
{
    ProfileData scene;
    scene.manifest = QJsonDocument(readJson(profilesRoot() + QLatin1Char('/') + folderName + QStringLiteral("/manifest.json")));
    return titleOf(scene);
}

} // namespace

class DeferredSceneLoadingStart : public StoreTest
{
protected:
    // The start's listing: every scene's manifest prefetched, then each one deferred.
    QList<ProfileData> listAll(const QStringList &names)
    {
        QStringList folders;
        for (const QString &name : names)
            folders << nativeFolder(name);
        // Has to come before the loop: deferProfileLoad refuses a scene whose manifest was not
        // prefetched and returns an empty ProfileData for it.
        store->prefetchManifests(folders);
        QList<ProfileData> listed;
        for (const QString &name : names)
            listed << store->deferProfileLoad(name);
        // From here on the prefetched manifests are gone, while the scenes stay recorded as
        // waiting and are loaded later.
        store->dropPrefetchedManifests();
        return listed;
    }
};

TEST_F(DeferredSceneLoadingStart, ListingGivesTheHeadersAndLookupsLoadTheSceneFirst)
{
    const QString a = sceneName(1), b = sceneName(2), c = sceneName(3);
    makeMainScene(a, sceneWithKey(QStringLiteral("Desk"), QStringLiteral("SN1"), QStringLiteral("one"), QStringLiteral("ID-A")));
    makeMainScene(b, sceneWithKey(QStringLiteral("Stream"), QStringLiteral("SN2"), QStringLiteral("two"), QStringLiteral("ID-B")));
    makeMainScene(c, sceneWithKey(QStringLiteral("Games"), QStringLiteral("SN2"), QStringLiteral("three"), QStringLiteral("ID-C")));
    const QString page = sceneName(4);
    // The page lies below scene b and is not listed itself, so it can be reached only through its
    // path inside the main scene's folder.
    makeSubScene(b, page, sceneWithKey(QString(), QString(), QStringLiteral("page"), QStringLiteral("ID-P")));

    const QList<ProfileData> listed = listAll({a, b, c});
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed.at(0).Name, QStringLiteral("Desk"));
    // Name, serial number, device and path must be right from the listing alone, since no scene
    // has been looked up yet.
    EXPECT_EQ(listed.at(1).DeviceSerialNumber, QStringLiteral("SN2"));
    EXPECT_EQ(listed.at(2).DeviceUUID, QStringLiteral("Trevix-Pexley"));
    EXPECT_EQ(listed.at(2).folderPath, nativeFolder(c));
    EXPECT_TRUE(store->hasDeferredScenes());
    // A scene listed twice is not recorded twice.
    EXPECT_TRUE(store->deferProfileLoad(a).folderName.isEmpty());

    // A page of a waiting scene: its main scene is loaded with it.
    const QString pagePath = nativeFolder(b) + QStringLiteral("/profiles/") + page;
    EXPECT_EQ(titleOf(store->getProfileData(page, pagePath)), QStringLiteral("page"));
    EXPECT_EQ(titleOf(store->getProfileData(b, nativeFolder(b))), QStringLiteral("two"));
    // The lookups loaded b and its page only; a and c are still waiting, so a lookup must not load
    // everything.
    EXPECT_TRUE(store->hasDeferredScenes());

    // The rest load in their turn, a slice at a time; then nothing waits.
    while (store->loadDeferredScenes(0)) {
    }
    EXPECT_FALSE(store->hasDeferredScenes());
    // Scene b was loaded early by the page lookup and the other two by the loop. All three must
    // end with their own title, so the loop may not disturb what a lookup has already loaded.
    for (const auto &[name, title] : {std::pair{a, "one"}, std::pair{b, "two"}, std::pair{c, "three"}})
        EXPECT_EQ(titleOf(store->getProfileData(name, nativeFolder(name))), QLatin1String(title)) << title;
}

// A few manifests are read on the calling thread, many on the pool: either way each scene is
// listed from its own header, in order, and loads its own keys later.
TEST_F(DeferredSceneLoadingStart, FewAndManyScenesAreListedFromTheirOwnHeaders)
{
    // Runs on across both rounds so that no scene name is used twice: the first round takes 1 and
    // 2, the second 3 to 14.
    int next = 1;
    for (const int count : {2, 12}) {
        SCOPED_TRACE(count);
        QStringList names;
        for (int i = 0; i < count; ++i, ++next) {
            names << sceneName(next);
            makeMainScene(names.last(), sceneWithKey(QStringLiteral("Scene %1").arg(next), QStringLiteral("SN%1").arg(next),
                                                     QStringLiteral("title %1").arg(next), QStringLiteral("ID-%1").arg(next)));
        }
        const QList<ProfileData> listed = listAll(names);
        ASSERT_EQ(listed.size(), count);
        for (int i = 0; i < count; ++i) {
            // Turns the position in this round back into the scene's number, as next already
            // points past the round. In the second round next is 15, so position 0 gives 15 - 12 +
            // 0 = 3.
            const int index = next - count + i;
            EXPECT_EQ(listed.at(i).folderName, names.at(i));
            EXPECT_EQ(listed.at(i).Name, QStringLiteral("Scene %1").arg(index));
            EXPECT_EQ(listed.at(i).DeviceSerialNumber, QStringLiteral("SN%1").arg(index));
        }
        EXPECT_TRUE(store->hasDeferredScenes());
        while (store->loadDeferredScenes(0)) {
        }
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(titleOf(store->getProfileData(names.at(i), nativeFolder(names.at(i)))),
                      QStringLiteral("title %1").arg(next - count + i));
    }
}

TEST_F(DeferredSceneLoadingStart, WhatChangesWhileScenesWaitIsKept)
{
    struct Case
    {
        const char *what;
        // Receives the store as an argument because every case runs on a new instance. It returns
        // void, which the ASSERT macros inside need; a failure there leaves only the lambda, and
        // the test goes on.
        std::function<void(KXProfileManager *, const QString &)> change;
        QString expectedTitle; // empty: the scene is gone
    };
    const QList<Case> cases{
        {"changed through the store",
         [](KXProfileManager *store, const QString &name) {
             ASSERT_TRUE(store->modifyLoadedProfile(name, nativeFolder(name), "test", [](QJsonObject &root) {
                 // Qt's JSON values are copies, so an edit at the bottom has to be put back at
                 // each level: state, states, key, actions, root. Leaving out one step would lose
                 // the new title without an error.
                 QJsonObject actions = root["Actions"].toObject();
                 QJsonObject key = actions["0,0"].toObject();
                 QJsonArray states = key["States"].toArray();
                 QJsonObject state = states.at(0).toObject();
                 state["Title"] = QStringLiteral("edited");
                 states[0] = state;
                 key["States"] = states;
                 actions["0,0"] = key;
                 root["Actions"] = actions;
                 return true;
             }));
         },
         QStringLiteral("edited")},
        {"changed on disk after the prefetch",
         [](KXProfileManager *, const QString &name) {
             // Goes past the store, which is not told of the change. Loading the scene must
             // therefore read the file again; a manifest kept from the prefetch would bring back
             // the title "one".
             writeJson(profilesRoot() + QLatin1Char('/') + name + QStringLiteral("/manifest.json"),
                       sceneWithKey(QStringLiteral("Desk"), QStringLiteral("SN1"), QStringLiteral("newer"), QStringLiteral("ID-N")));
         },
         QStringLiteral("newer")},
        {"deleted", [](KXProfileManager *store, const QString &name) { ASSERT_TRUE(store->deleteProfile(name)); },
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with a new store and an empty scene root, because all of them use the
        // same scene names. The member pointer and the backup interval have to be set again, as
        // both belonged to the released instance.
        KXProfileManager::release();
        store = KXProfileManager::instance();
        store->setManifestBackupInterval(0);
        QDir(profilesRoot()).removeRecursively();
        const QString waiting = sceneName(1), other = sceneName(2), added = sceneName(3);
        makeMainScene(waiting, sceneWithKey(QStringLiteral("Desk"), QStringLiteral("SN1"), QStringLiteral("one"), QStringLiteral("ID-A")));
        makeMainScene(other, sceneWithKey(QStringLiteral("Other"), QStringLiteral("SN2"), QStringLiteral("two"), QStringLiteral("ID-B")));
        listAll({waiting, other});

        // Applied while the scene is still waiting, before anything has loaded it. That is the
        // moment at which a later load could overwrite the change.
        c.change(store, waiting);
        // A scene added meanwhile is loaded at once and stays as it is.
        makeMainScene(added, sceneWithKey(QStringLiteral("New"), QStringLiteral("SN1"), QStringLiteral("added"), QStringLiteral("ID-D")));
        ASSERT_FALSE(store->loadProfile(added).manifest.isEmpty());
        while (store->loadDeferredScenes(0)) {
        }

        EXPECT_FALSE(store->hasDeferredScenes());
        const ProfileData loaded = store->getProfileData(waiting, nativeFolder(waiting));
        if (c.expectedTitle.isEmpty()) {
            // A deleted scene must also leave the waiting list; otherwise the loop above could
            // bring back its entry or its folder.
            EXPECT_TRUE(loaded.folderName.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(nativeFolder(waiting)));
        } else {
            EXPECT_EQ(titleOf(loaded), c.expectedTitle);
            // Memory and disk are compared separately: a late load could show the right title and
            // still write an older manifest back.
            EXPECT_EQ(titleOnDisk(waiting), c.expectedTitle);
        }
        EXPECT_EQ(titleOf(store->getProfileData(other, nativeFolder(other))), QStringLiteral("two"));
        EXPECT_EQ(titleOf(store->getProfileData(added, nativeFolder(added))), QStringLiteral("added"));
    }
}

TEST_F(DeferredSceneLoadingStart, NewActionIdsAvoidTheIdsOfWaitingScenes)
{
    const QString name = sceneName(1);
    makeMainScene(name, sceneWithKey(QStringLiteral("Desk"), QStringLiteral("SN1"), QStringLiteral("one"), QStringLiteral("TAKEN-ID")));
    listAll({name});
    // The first draw collides with the ID in the waiting scene's manifest, the second is free. A
    // third draw would call takeFirst on an empty list, so exactly two are allowed.
    QStringList draws{QStringLiteral("TAKEN-ID"), QStringLiteral("FREE-ID")};
    store->setActionIdDraw([&draws] { return draws.takeFirst(); });
    EXPECT_EQ(store->getTheUniqueActionID(), QStringLiteral("FREE-ID"));
    // The ID check can only see IDs of loaded scenes, so asking for a new one loads those still
    // waiting, and none is left afterwards.
    EXPECT_FALSE(store->hasDeferredScenes());
}

TEST_F(DeferredSceneLoading, ScenesWithoutAPrefetchedManifestAreNotDeferred)
{
    // No keys (the prefetch leaves those to the full read), never prefetched, not a scene name.
    const QString empty = sceneName(1), unread = sceneName(2);
    makeMainScene(empty, basicManifest());
    makeMainScene(unread, sceneWithKey(QStringLiteral("Desk"), QStringLiteral("SN1"), QStringLiteral("one"), QStringLiteral("ID-A")));
    // Only the scene without keys is offered to the prefetch. The other one has a key and would
    // qualify, so its refusal below comes from the missing prefetch alone.
    store->prefetchManifests({nativeFolder(empty)});
    EXPECT_TRUE(store->deferProfileLoad(empty).folderName.isEmpty());
    EXPECT_TRUE(store->deferProfileLoad(unread).folderName.isEmpty());
    EXPECT_TRUE(store->deferProfileLoad(QStringLiteral("../x.riDuzoziv")).folderName.isEmpty());
    // A refusal must leave no record behind, or the later loading would take up a scene that the
    // caller already handles by a full read.
    EXPECT_FALSE(store->hasDeferredScenes());
}
