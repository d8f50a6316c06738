/*
 * Exercises inserting, reading, replacing and removing action records through the store, and
 * checks what reaches the manifest on disk. The fixture creates and loads one scene, and the tests
 * pass its name and folder to each call. They then read manifest.json afresh or ask the store for
 * its loaded copy, since the two may differ while a temporary display form is shown. The
 * coordinates of a record decide where it goes: a plain key in "Actions", or a place in the list
 * of a named entry. Tests that need a second scene register it with the store before inserting.
 */
#include "scenetestsupport.h"

#include <QJsonArray>

using namespace SceneTest;

namespace {

// The name is derived from the id, so records made with different ids differ in both fields.
ActionData actionAt(const QString &coordinates, const QString &id, const QString &uuid = QStringLiteral("com.quenby.trevix.hotkey"))
{
    ActionData action;
    action.coordinates = coordinates;
    action.ActionID = id;
    action.UUID = uuid;
    action.Name = QStringLiteral("Action ") + id;
    return action;
}

class ActionRecords : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        name = sceneName(1);
        folder = QDir::toNativeSeparators(makeMainScene(name, basicManifest()));
        manifestPath = folder + QStringLiteral("/manifest.json");
        // Inserting works on loaded scenes only; for a scene the store does not know it returns
        // false. Every test therefore relies on this load.
        ASSERT_FALSE(store->loadProfile(name).manifest.isEmpty());
    }

    QJsonObject loadedActions() { return store->getProfileData(name, folder).manifest.object().value(QStringLiteral("Actions")).toObject(); }
    // Parses the file anew on each call, so it shows what was really written and not what the
    // store holds in memory.
    QJsonObject diskActions() { return readJson(manifestPath).value(QStringLiteral("Actions")).toObject(); }
    // List entries carry their own inner "Actions" array. A missing entry comes back as an empty
    // array, so a size of 0 does not tell whether the entry exists.
    QJsonArray items(const QJsonObject &actions, const char *entry)
    {
        return actions.value(QLatin1String(entry)).toObject().value(QStringLiteral("Actions")).toArray();
    }

    QString name;
    QString folder;
    QString manifestPath;
};

} // namespace

TEST_F(ActionRecords, PlainRecordIsReplacedAndDiskAndMemoryAgree)
{
    ASSERT_TRUE(store->onInsertAction(name, folder, actionAt(QStringLiteral("2,1"), QStringLiteral("first"))));
    // The second insert uses the same coordinates, so it must overwrite the first record and not
    // add another.
    ASSERT_TRUE(store->onInsertAction(name, folder, actionAt(QStringLiteral("2,1"), QStringLiteral("second"))));
    EXPECT_EQ(diskActions().size(), 1);
    EXPECT_EQ(diskActions().value(QStringLiteral("2,1")).toObject().value(QStringLiteral("ActionID")).toString(), QStringLiteral("second"));
    EXPECT_EQ(diskActions(), loadedActions());
    EXPECT_EQ(store->onGetAction(name, folder, 2, 1).ActionID, QStringLiteral("second"));
}

TEST_F(ActionRecords, ListAndTouchStripItemsArePlacedInTheirEntry)
{
    struct Case
    {
        const char *coordinates;
        const char *entry;
        int expectedItems;
        int recordAt; // -1: the record is dropped
    };
    // The cases share one scene and build on each other, so their order matters. Quick index 4
    // gives five items, four of them place holders. Focus index 6 is dropped and leaves no items.
    // Card indexes 0 and 1 grow the list to two, and index 3 is dropped because it lies beyond the
    // next free place. Touchbar index 7 goes to the end of an empty list, at 0.
    const Case cases[] = {
        {"jorskV2QuickSubitems,4", "jorskV2QuickList", 5, 4},
        {"jorskV2FocusSubitems,6", "jorskV2FocusList", 0, -1},
        {"jorskV2CardSubitems,0", "jorskV2CardList", 1, 0},
        {"jorskV2CardSubitems,1", "jorskV2CardList", 2, 1},
        {"jorskV2CardSubitems,3", "jorskV2CardList", 2, -1},
        {"touchbarSubitems,7", "touchbar", 1, 0},
        {"touchbarLeftSubitems,0", "touchbarLeft", 1, 0},
    };
    int id = 0;
    for (const Case &c : cases) {
        const QString actionId = QStringLiteral("item%1").arg(++id);
        ASSERT_TRUE(store->onInsertAction(name, folder, actionAt(QLatin1String(c.coordinates), actionId)));
        const QJsonArray list = items(diskActions(), c.entry);
        EXPECT_EQ(list.size(), c.expectedItems) << c.coordinates;
        if (c.recordAt >= 0) {
            EXPECT_EQ(list.at(c.recordAt).toObject().value(QStringLiteral("ActionID")).toString(), actionId) << c.coordinates;
        }
    }
    EXPECT_EQ(items(diskActions(), "jorskV2QuickList").at(0).toObject(), QJsonObject()) << "place holders are empty objects";

    // Heads that are no list heads are plain keys; an index that is no number places nothing.
    ASSERT_TRUE(store->onInsertAction(name, folder, actionAt(QStringLiteral("TouchbarSubitems,1"), QStringLiteral("plain"))));
    // The capital T is what makes this a plain key: list heads are matched with regard to case.
    EXPECT_TRUE(diskActions().contains(QStringLiteral("TouchbarSubitems,1")));
    const QJsonObject before = diskActions();
    // An unusable index, or none at all, still returns true. Only the unchanged actions on disk
    // show that nothing was placed.
    EXPECT_TRUE(store->onInsertAction(name, folder, actionAt(QStringLiteral("jorskV2KeySubitems,x"), QStringLiteral("n"))));
    EXPECT_TRUE(store->onInsertAction(name, folder, actionAt(QStringLiteral("touchbarSubitems"), QStringLiteral("n"))));
    EXPECT_EQ(diskActions(), before);
}

TEST_F(ActionRecords, ButtonKeysGoToTheButtonScene)
{
    const QString buttonScene = QStringLiteral("btn_Trevix-Pexley");
    const QString buttonFolder = QDir::toNativeSeparators(makeMainScene(buttonScene, QJsonObject{{"Actions", QJsonObject()}, {"DeviceModel", "btn"}}));
    // The button scene is made known to the store directly, without loadProfile(), so that the
    // insert below can find it.
    store->addTemporaryProfileData(ProfileData(buttonScene, buttonFolder, buttonFolder + QStringLiteral("/manifest.json"),
                                               QJsonDocument(readJson(buttonFolder + QStringLiteral("/manifest.json"))),
                                               QStringLiteral("btn"), {}, {}, {}, {}, {}, {}, 0));
    ActionData button = actionAt(QStringLiteral("0,0"), QStringLiteral("b1"));
    button.Controller = QStringLiteral("btn");
    // The icon names the target scene. The insert is called with the main scene's name and folder,
    // yet the record must land in the button scene and leave the main one empty.
    button.Icon = buttonScene;
    ASSERT_TRUE(store->onInsertAction(name, folder, button));
    EXPECT_TRUE(diskActions().isEmpty());
    EXPECT_TRUE(readJson(buttonFolder + QStringLiteral("/manifest.json")).value(QStringLiteral("Actions")).toObject().contains(QStringLiteral("0,0")));
}

TEST_F(ActionRecords, TemporaryDisplayFormNeverReachesTheDisk)
{
    ActionData stored = actionAt(QStringLiteral("1,1"), QStringLiteral("card"));
    // Nested settings are included so that the test notices if the stored record is lost or cut
    // down when the display form is kept away from the file.
    stored.SoftwareSettings = QJsonObject{{"page", 3}};
    ASSERT_TRUE(store->onInsertAction(name, folder, stored));

    ActionData shown = stored;
    shown.setTitleString = QStringLiteral("42 °C");
    shown.setImageString = QStringLiteral("data:image/png;base64,AAAA");
    ASSERT_TRUE(store->onUpdateActionTmpData(name, folder, shown));
    EXPECT_EQ(loadedActions().value(QStringLiteral("1,1")).toObject().value(QStringLiteral("setTitleString")).toString(),
              QStringLiteral("42 °C")) << "readers of the loaded scene see the display form";

    // Saving another key, saving the shown copy back, and replacing the scene's actions
    // with what was shown all keep the stored record on disk.
    ASSERT_TRUE(store->onInsertAction(name, folder, actionAt(QStringLiteral("0,0"), QStringLiteral("other"))));
    // This copy is taken while the display form is loaded, so it contains both display strings.
    // The two saves below hand them back to the store, which must still write the stored record.
    ProfileData copy = store->getProfileData(name, folder);
    ASSERT_TRUE(store->saveProfileData(copy));
    ASSERT_TRUE(store->saveProfile(copy.manifestPath, copy.manifest));
    const QJsonObject onDisk = diskActions().value(QStringLiteral("1,1")).toObject();
    EXPECT_FALSE(onDisk.contains(QStringLiteral("setTitleString")));
    EXPECT_FALSE(onDisk.contains(QStringLiteral("setImageString")));
    EXPECT_EQ(onDisk.value(QStringLiteral("SoftwareSettings")).toObject().value(QStringLiteral("page")).toInt(), 3);
    EXPECT_TRUE(diskActions().contains(QStringLiteral("0,0")));

    // A stored record at the same key replaces the display form.
    ActionData changed = stored;
    changed.Name = QStringLiteral("Renamed");
    // The new record comes from the stored one and has no display strings, so a leftover
    // setTitleString could only come from the old display form.
    ASSERT_TRUE(store->onInsertAction(name, folder, changed));
    EXPECT_FALSE(loadedActions().value(QStringLiteral("1,1")).toObject().contains(QStringLiteral("setTitleString")));
    EXPECT_EQ(diskActions().value(QStringLiteral("1,1")).toObject().value(QStringLiteral("Name")).toString(), QStringLiteral("Renamed"));
}

TEST_F(ActionRecords, RemovingReadingAndReplacing)
{
    ASSERT_TRUE(store->onInsertAction(name, folder, actionAt(QStringLiteral("3,2"), QStringLiteral("a"))));
    EXPECT_TRUE(store->onRemoveAction(name, folder, 3, 2));
    EXPECT_FALSE(diskActions().contains(QStringLiteral("3,2")));
    // Empty coordinates name no record, so the call reports failure.
    EXPECT_FALSE(store->onRemoveActionByCoordinates(name, folder, QString()));
    ASSERT_TRUE(store->onInsertAction(name, folder, actionAt(QStringLiteral("touchbar"), QStringLiteral("t"))));
    // Without an index, "touchbar" is an ordinary key, and removing it takes the whole entry away.
    EXPECT_TRUE(store->onRemoveActionByCoordinates(name, folder, QStringLiteral("touchbar")));
    EXPECT_TRUE(diskActions().isEmpty());

    const ActionData empty = store->onGetAction(name, folder, 4, 1);
    // A free key in a known scene returns a record with the requested coordinates and an empty
    // UUID. For an unknown scene the coordinates are "0,-1", which lets callers tell the two cases
    // apart.
    EXPECT_EQ(empty.coordinates, QStringLiteral("4,1"));
    EXPECT_TRUE(empty.UUID.isEmpty());
    EXPECT_EQ(store->onGetAction(QStringLiteral("nope"), QStringLiteral("/nope"), 4, 1).coordinates, QStringLiteral("0,-1"));

    EXPECT_TRUE(store->onInsertActions(name, folder, QJsonObject{{"5,5", QJsonObject{{"UUID", "u"}}}}));
    EXPECT_EQ(diskActions().keys(), QStringList{QStringLiteral("5,5")});
    QJsonObject whole = basicManifest(QStringLiteral("Replaced"));
    whole.insert(QStringLiteral("custom"), 1);
    EXPECT_TRUE(store->onInsertProfile(name, folder, whole));
    // Comparing the whole object also covers "custom": a key added by the caller must survive the
    // replacement.
    EXPECT_EQ(readJson(manifestPath), whole);
    // Either suffix is accepted, so the test does not depend on which of the two copies is written
    // next.
    EXPECT_TRUE(QFileInfo::exists(manifestPath + QStringLiteral(".A.bak")) || QFileInfo::exists(manifestPath + QStringLiteral(".B.bak")))
        << "a whole-manifest replacement keeps a backup of what it replaced";
}

TEST_F(ActionRecords, SceneThatIsNotLoadedOrHasNoActionsKeyIsLeftAlone)
{
    EXPECT_FALSE(store->onInsertAction(QStringLiteral("x.riDuzoziv"), QStringLiteral("/none/x.riDuzoziv"), actionAt(QStringLiteral("0,0"), QStringLiteral("a"))));
    const QString bare = sceneName(2);
    const QString bareFolder = QDir::toNativeSeparators(makeMainScene(bare, QJsonObject{{"Name", "No actions"}}));
    store->addTemporaryProfileData(ProfileData(bare, bareFolder, bareFolder + QStringLiteral("/manifest.json"),
                                               QJsonDocument(QJsonObject{{"Name", "No actions"}}), {}, {}, {}, {}, {}, {}, {}, 0));
    // Raw bytes are compared instead of parsed JSON, so even a rewrite with the same content would
    // be noticed. Both inserts return true although the scene has no "Actions" to put the records
    // in.
    const QByteArray before = readFile(bareFolder + QStringLiteral("/manifest.json"));
    EXPECT_TRUE(store->onInsertAction(bare, bareFolder, actionAt(QStringLiteral("0,0"), QStringLiteral("a"))));
    EXPECT_TRUE(store->onInsertActions(bare, bareFolder, QJsonObject{{"1,1", QJsonObject()}}));
    EXPECT_EQ(readFile(bareFolder + QStringLiteral("/manifest.json")), before);
}
