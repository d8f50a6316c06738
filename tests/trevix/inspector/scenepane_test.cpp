// The scene pane on real scene folders: the devices offered, the target scene matched by its
// exact folder, the key's own device behind "default", and the pages of the chosen scene.
#include "inspectortestsupport.h"
#include "devicecontrollertestsupport.h"

#include "inputwidgets/kxbaseselectbutton.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "scenes/kxprofilemanager.h"

#include <QSignalSpy>

#include <QLabel>

namespace {
const QString kRotate = QStringLiteral("com.quenby.trevix.profile.rotate");
const QString kModel = QStringLiteral("Tazmer");
} // namespace

// Each test runs the panel against scene folders made through the profile store. The scene chooser
// has three fixed rows before the scenes: row 0 is the previous scene, row 1 is what a key without
// a target selects, and the first scene is row 3. A device with two scenes therefore gives a count
// of 5.
class ScenePane : public InspectorTest
{
protected:
    void SetUp() override
    {
        InspectorTest::SetUp();
        store = KXProfileManager::instance();
        // Two devices share one model, so only the serial number tells them apart. The third entry
        // has an empty model and must not be offered: the device test below counts two connected
        // rows, not three.
        panel->setConnectedDevicesSource([] {
            return QList<QPair<QString, QString>>{{kModel, "SER-A000"}, {kModel, "SER-B111"}, {QString(), "SER-X"}};
        });
    }
    void TearDown() override
    {
        // The base fixture is torn down while the store still exists; the store is released last.
        InspectorTest::TearDown();
        KXProfileManager::release();
    }
    // A scene of the device with that many pages ("Pages" left out for 0).
    ProfileData scene(const QString &serial, int pages)
    {
        const ProfileData created = store->createProfile(kModel, serial);
        EXPECT_FALSE(created.folderName.isEmpty());
        // The page list is edited in the stored scene's JSON, not in `created`, so the returned
        // data does not reflect it. The tests use only its folder name.
        EXPECT_TRUE(store->modifyLoadedProfile(created.folderName, created.folderPath, "test", [&](QJsonObject &root) {
            if (pages == 0) {
                root.remove("Pages");
            } else {
                // The scene's own folder name is the first page, so the loop starts at 1: three
                // pages give the folder, "page1" and "page2".
                QJsonArray list{created.folderName};
                for (int i = 1; i < pages; ++i)
                    list.append(QStringLiteral("page%1").arg(i));
                root.insert("Pages", QJsonObject{{"Current", created.folderName}, {"Pages", list}});
            }
            return true;
        }));
        return created;
    }
    // The key gets its own device from these two calls, apart from any device named in the
    // settings. That is what "default" resolves to when the settings name none.
    KXActionCanvasLabel *sceneKey(const QJsonObject &settings, const QString &serial = "SER-A000")
    {
        KXActionCanvasLabel *key = makeKey(kRotate, settings);
        key->setFallbackDeviceIdentity(kModel, serial);
        key->setThisSerialNumber(serial);
        return key;
    }
    // A pick in the chooser's menu: the selection moves, then the chooser reports it.
    static void pick(KXBaseSelectButton *chooser, int index)
    {
        // Both steps are needed: the selection has to stand at the new row before the signal runs
        // the panel's handler.
        chooser->setDefaultItem(index);
        emit chooser->sigIndexChanged(index);
    }
    // Settings hold a scene's folder name without its suffix. `remove` edits in place, hence the
    // copy of the const argument.
    static QString stem(const QString &folder) { return QString(folder).remove(".riDuzoziv"); }
    KXProfileManager *store = nullptr;
};

TEST_F(ScenePane, DevicesAreDefaultTheStoredOneAndEachConnectedOne)
{
    // This serial is not in the connected list, so its row can come only from the key's settings.
    scene("SER-C222", 1);
    KXActionCanvasLabel *key = sceneKey({{"deviceUUID", kModel}, {"serialNumber", "SER-C222"}});
    panel->showActionPropertyInspectorWidget(key);
    KXBaseSelectButton *devices = panel->sceneDeviceChooser();
    const QList<QString> texts = devices->getItems();
    ASSERT_EQ(texts.size(), 5); // default, stored, separator, two connected
    EXPECT_EQ(texts.at(0), "default");
    EXPECT_TRUE(texts.at(1).endsWith("_C222"));
    EXPECT_TRUE(texts.at(3).endsWith("_A000"));
    EXPECT_TRUE(texts.at(4).endsWith("_B111"));
    EXPECT_EQ(devices->getDefaultItemIndex(), 1);
    EXPECT_EQ(devices->getItemIndexUUID().value(4), kModel);
    // The stored device's scenes, though it is not connected.
    EXPECT_EQ(panel->sceneChooser()->count(), 4);
}

TEST_F(ScenePane, FillMatchesTheExactFolderAndShowsItsPages)
{
    const ProfileData own1 = scene("SER-A000", 1);
    const ProfileData own2 = scene("SER-A000", 3);
    const ProfileData bare = scene("SER-A000", 0);
    scene("SER-B111", 5); // another device of the model: never offered for "default"
    struct Case
    {
        const char *name;
        QJsonObject settings;
        int selected; // scene chooser index
        int pages;    // -1: page row hidden
        int page;     // selected page entry
    };
    // The scenes take rows 3, 4 and 5 in the order they were created. PageIndex counts from 1 and
    // the page rows from 0, so 2 selects row 1; 9 exceeds the three pages and falls back to row 0.
    const QList<Case> cases{
        {"no settings", {}, 1, -1, 0},
        {"previous", {{"ProfileUUID", "PreviousScene"}}, 0, -1, 0},
        {"first scene", {{"ProfileUUID", stem(own1.folderName)}}, 3, 1, 0},
        {"second scene, page 2", {{"ProfileUUID", stem(own2.folderName)}, {"PageIndex", 2}}, 4, 3, 1},
        {"a page past the end", {{"ProfileUUID", stem(own2.folderName)}, {"PageIndex", 9}}, 4, 3, 0},
        {"a scene without pages", {{"ProfileUUID", stem(bare.folderName)}}, 5, 1, 0},
        {"a part of a folder name matches nothing", {{"ProfileUUID", stem(own2.folderName).left(6)}}, 1, -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KXActionCanvasLabel *key = sceneKey(c.settings);
        // Filling the choosers moves their selections, which must not be taken for picks and
        // written back. The snapshot proves this even for the page past the end, which stays 9 in
        // the settings.
        const QJsonObject before = key->getActionData().Settings;
        panel->showActionPropertyInspectorWidget(key);
        // The key's own device, not the one the window shows: its three scenes.
        EXPECT_EQ(panel->sceneChooser()->count(), 6);
        EXPECT_EQ(panel->sceneChooser()->getDefaultItemIndex(), c.selected);
        // `isVisibleTo` asks whether the row would show if the panel did, so the check does not
        // depend on the panel being on screen.
        EXPECT_EQ(panel->scenePageRow()->isVisibleTo(panel.get()), c.pages >= 0);
        if (c.pages >= 0) {
            EXPECT_EQ(panel->scenePageChooser()->count(), c.pages);
            EXPECT_EQ(panel->scenePageChooser()->getDefaultItemIndex(), c.page);
        }
        EXPECT_EQ(key->getActionData().Settings, before);
    }
}

TEST_F(ScenePane, PickingWritesTheTargetAndPage)
{
    scene("SER-A000", 1);
    const ProfileData target = scene("SER-A000", 3);
    const ProfileData other = scene("SER-B111", 0);
    KXActionCanvasLabel *key = sceneKey({});
    panel->showActionPropertyInspectorWidget(key);

    // The second scene of the key's device, then its page 2.
    pick(panel->sceneChooser(), 4);
    EXPECT_EQ(key->getActionProfileUUID(), stem(target.folderName));
    EXPECT_EQ(panel->scenePageChooser()->count(), 3);
    // Picking a scene also stores its first page, counted from 1.
    EXPECT_EQ(key->getPageIndex(), 1);
    pick(panel->scenePageChooser(), 1);
    EXPECT_EQ(key->getPageIndex(), 2);
    // The store keeps the same page counted from 0, under the key's coordinates: PageIndex 2 is 1
    // here.
    EXPECT_EQ(store->lastEditedPageIndexes().value(key->getActionData().coordinates), 1);
    panel->showActionPropertyInspectorWidget(key);
    EXPECT_EQ(panel->scenePageChooser()->getDefaultItemIndex(), 1);

    // Another device: its scenes, the next scene again, and the page kept.
    pick(panel->sceneDeviceChooser(), 3);
    EXPECT_EQ(key->getActionData().Settings.value("deviceUUID").toString(), kModel);
    EXPECT_EQ(key->getActionData().Settings.value("serialNumber").toString(), "SER-B111");
    EXPECT_EQ(key->getActionProfileUUID(), QString());
    EXPECT_EQ(panel->sceneChooser()->count(), 4);
    EXPECT_FALSE(panel->scenePageRow()->isVisibleTo(panel.get()));
    // The page survives the device change although no scene is targeted; the next scene pick
    // replaces it.
    EXPECT_EQ(key->getPageIndex(), 2);
    // Its scene without pages offers page 1, when picked and when shown again.
    pick(panel->sceneChooser(), 3);
    EXPECT_EQ(key->getActionProfileUUID(), stem(other.folderName));
    EXPECT_EQ(panel->scenePageChooser()->count(), 1);
    EXPECT_EQ(key->getPageIndex(), 1);
    panel->showActionPropertyInspectorWidget(key);
    EXPECT_EQ(panel->sceneChooser()->getDefaultItemIndex(), 3);
    EXPECT_EQ(panel->scenePageChooser()->count(), 1);

    // "default": the key's own device again.
    pick(panel->sceneDeviceChooser(), 0);
    EXPECT_EQ(key->getActionData().Settings.value("deviceUUID").toString(), QString());
    EXPECT_EQ(panel->sceneChooser()->count(), 5);
}

TEST_F(ScenePane, KeySetToAnotherScenesPageTwoAsksForItWhenPressed)
{
    KXSimulatedDeviceHub::instance().detachAll();
    KXSimulatedDeviceModel description;
    description.modelKey = kModel;
    description.serialNumber = "SER-A000";
    KXSimulatedDeviceHub::instance().attach(description);
    KXDevice device;
    device.setCurrentDeviceUUID(kModel);
    device.setOpenFlag(false);
    ASSERT_TRUE(device.openHidDevice(description.vendorId, description.productId, description.serialNumber,
                                     description.usagePage, description.usage, 0, 1));
    scene("SER-A000", 1);
    const ProfileData target = scene("SER-A000", 3);
    // Declared after `device`, so it is destroyed before the device whose controller it was given.
    KXActionCanvasLabel key(ControllerTest::controllerOf(&device));
    key.setController("Keypad");
    ActionData action;
    action.UUID = kRotate;
    action.coordinates = "1,0";
    action.States = QJsonArray{QJsonObject{{"Title", ""}}};
    key.setActionData(action);
    key.setThisSerialNumber("SER-A000");
    key.setSendImageState(KXActionCanvasLabel::DoNotSendImage);
    panel->showActionPropertyInspectorWidget(&key);
    pick(panel->sceneChooser(), 4);
    pick(panel->scenePageChooser(), 1);

    // The signal is overloaded, so the four-argument form is named: model, scene, page, serial.
    // The spy exists before the press so that no emission is missed.
    QSignalSpy switched(&key, qOverload<const QString &, const QString &, int, const QString &>(
                                  &KXActionCanvasLabel::sigSwitchProfile));
    key.performActionKeyDown();
    key.performActionKeyUp();
    // `wait` counts only emissions that arrive after it starts, so the switch has to come from the
    // event loop and not from within the two calls above.
    ASSERT_TRUE(switched.wait(5000));
    EXPECT_EQ(switched.at(0).at(0).toString(), kModel);
    EXPECT_EQ(switched.at(0).at(1).toString(), stem(target.folderName));
    EXPECT_EQ(switched.at(0).at(2).toInt(), 2);
    EXPECT_EQ(switched.at(0).at(3).toString(), "SER-A000");
    // The panel outlives this local key, so it is moved off the key before the key is destroyed.
    panel->showSelectActionTipsWidget();
    KXSimulatedDeviceHub::instance().detachAll();
}

TEST_F(ScenePane, KnobShowsOnlyItsText)
{
    // The action is the same as in the other tests; only the "Knob" controller makes the panel
    // hide the scene chooser.
    KXActionCanvasLabel *key = makeKey(kRotate, {}, "Knob");
    panel->showActionPropertyInspectorWidget(key);
    EXPECT_TRUE(panel->sceneKnobText()->isVisibleTo(panel.get()));
    EXPECT_FALSE(panel->sceneChooser()->isVisibleTo(panel.get()));
}
