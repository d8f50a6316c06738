// Drops on a key: an action from the list, the replace question and what retiring the old
// action leaves behind, trigger slots, the folder refusal and touch-strip items.
#include "editingtestsupport.h"

#include "kxlibrary/custommessagebox.h"
#include "scenes/scenefolders.h"
#include "keys/keyactionsettings.h"

#include <QSignalSpy>

using namespace KeyTest;

namespace {

class KeyDrop : public EditingFixture
{
protected:
    // A key holding a plug-in action whose state image is a file of the scene.
    std::unique_ptr<KXActionCanvasLabel> keyWithImage(const QString &image)
    {
        auto target = keyAt("Orvo-Lorva", 2);
        SceneTest::writeFile(sceneFolder + QStringLiteral("/Images/") + image, "png");
        ActionData held = pluginAction();
        held.States = QJsonArray{QJsonObject{{"Image", image}}};
        target->setActionData(held);
        return target;
    }
};

} // namespace

TEST_F(KeyDrop, AnActionFromTheListLandsStoredSelectedAndShown)
{
    auto target = keyAt("Orvo-Lorva", 3);
    QSignalSpy inspector(target.get(), &KXActionCanvasLabel::sigShowActionPropertyInspectorWidget);
    QSignalSpy layout(target.get(), &KXActionCanvasLabel::sigupdateVirtualLayout);
    QSignalSpy trigger(target.get(), &KXActionCanvasLabel::sigActionTrigger);
    const auto mime = actionListPayload(listEntry("com.quenby.trevix.system.hotkey"));
    ASSERT_TRUE(dragAndDrop(target.get(), mime.get()));

    const ActionData placed = target->getActionData();
    EXPECT_EQ(placed.Settings.value("hotkeyRadioButtonIndex").toInt(), -1);
    EXPECT_EQ(storedAction(placed.coordinates).value("ActionID").toString(), placed.ActionID);
    EXPECT_TRUE(target->isOnClickStyles());
    EXPECT_EQ(inspector.count(), 1);
    EXPECT_EQ(layout.count(), 1);
    EXPECT_EQ(trigger.count(), 0) << "only a trigger slot reports its action";
    EXPECT_EQ(questions, 0) << "an empty key asks nothing";

    auto slot = keyAt("Orvo-Lorva", 4);
    slot->setTriggerSlotNumber(1);
    QSignalSpy slotTrigger(slot.get(), &KXActionCanvasLabel::sigActionTrigger);
    ASSERT_TRUE(dragAndDrop(slot.get(), mime.get()));
    ASSERT_EQ(slotTrigger.count(), 1);
    EXPECT_EQ(slotTrigger.first().first().value<ActionData>().UUID, QStringLiteral("com.quenby.trevix.system.hotkey"));
}

TEST_F(KeyDrop, TheReplaceQuestion)
{
    const auto mime = actionListPayload(listEntry("com.quenby.trevix.system.hotkey"));
    auto target = keyWithImage(QStringLiteral("old.png"));
    QSignalSpy tips(target.get(), &KXActionCanvasLabel::sigShowSelectActionTipsWidget);

    // Cancel, even with the box ticked: the key keeps its action and the question stays.
    answer = {false, true};
    EXPECT_TRUE(dragAndDrop(target.get(), mime.get())) << "a declined drop is still taken";
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(tips.count(), 1);
    EXPECT_EQ(target->getThisActionUUID(), QStringLiteral("com.example.counter.action"));
    EXPECT_TRUE(QFileInfo::exists(sceneFolder + "/Images/old.png"));
    EXPECT_TRUE(Utilities::getShowQueryReplaceActionDialogFlag());

    // Replace with the box ticked: replaced, and the next replacement is silent.
    answer = {true, true};
    plugins.clear();
    ASSERT_TRUE(dragAndDrop(target.get(), mime.get()));
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(target->getThisActionUUID(), QStringLiteral("com.quenby.trevix.system.hotkey"));
    EXPECT_FALSE(Utilities::getShowQueryReplaceActionDialogFlag());
    EXPECT_FALSE(plugins.eventsNamed(QStringLiteral("deleteAction")).isEmpty()) << "the old instance is deleted";
    EXPECT_FALSE(QFileInfo::exists(sceneFolder + "/Images/old.png")) << "the old action's own image goes";

    auto other = keyWithImage(QStringLiteral("other.png"));
    ASSERT_TRUE(dragAndDrop(other.get(), mime.get()));
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(other->getThisActionUUID(), QStringLiteral("com.quenby.trevix.system.hotkey"));
}

TEST_F(KeyDrop, AGreyPlaceholderTakesAListActionWithoutAsking)
{
    const auto mime = actionListPayload(listEntry("com.quenby.trevix.system.hotkey"));
    auto grey = keyWithImage(QStringLiteral("icon_grey.png"));
    static_cast<DeviceViewSceneKey &>(*grey).setGreyLocked(true);
    ASSERT_TRUE(dragAndDrop(grey.get(), mime.get()));
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(grey->getThisActionUUID(), QStringLiteral("com.quenby.trevix.system.hotkey"));
}

TEST_F(KeyDrop, ReplacingAFolderOrActionRingDeletesItsSubScene)
{
    const auto mime = actionListPayload(listEntry("com.quenby.trevix.system.hotkey"));
    for (const char *uuid : {"com.quenby.trevix.profile.openchild", "com.quenby.trevix.actionRing"}) {
        const QString child = SceneTest::sceneName(7);
        const QString childFolder = SceneTest::makeSubScene(sceneName, child, SceneTest::basicManifest());
        auto target = keyAt("Orvo-Lorva", 2);
        ActionData folder = pluginAction(QString::fromLatin1(uuid));
        folder.Settings = QJsonObject{{"ProfileUUID", child}};
        target->setActionData(folder);
        ASSERT_TRUE(dragAndDrop(target.get(), mime.get())) << uuid;
        EXPECT_FALSE(QFileInfo::exists(childFolder)) << uuid;
    }
}

TEST_F(KeyDrop, AFolderCannotGoIntoAFolderOfTheFeskoPad)
{
    int errors = 0;
    CustomMessageBox::setAnswerer([&](const CustomMessageBox::Request &request) {
        errors += request.kind == CustomMessageBox::Kind::Error;
        return QMessageBox::Ok;
    });
    const QString folderScene = SceneTest::sceneName(3);
    const QString folderPath = SceneTest::makeSubScene(sceneName, folderScene, SceneTest::basicManifest());
    // The folder the key shows is loaded, as the view loads it.
    ASSERT_FALSE(store->loadFolderActionProfile(sceneName, folderScene).manifest.isEmpty());
    auto inside = keyAt("Trevix[Fesko]", 2);
    inside->setCurrentProfileName(folderScene);
    inside->setCurrentProfilePath(QDir::toNativeSeparators(folderPath));
    const auto mime = actionListPayload(listEntry("com.quenby.trevix.profile.openchild"));
    EXPECT_TRUE(enter(inside.get(), mime.get()));
    EXPECT_FALSE(drop(inside.get(), mime.get()));
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(inside->haveAction());

    // On the main scene the folder is made.
    auto top = keyAt("Trevix[Fesko]", 2);
    ASSERT_TRUE(dragAndDrop(top.get(), mime.get()));
    const QString child = top->getActionData().Settings.value("ProfileUUID").toString();
    EXPECT_TRUE(SceneFolders::isGeneratedSceneFolderName(child));
    EXPECT_TRUE(QFileInfo::exists(sceneFolder + QStringLiteral("/profiles/") + child + QStringLiteral("/manifest.json")));
    CustomMessageBox::setAnswerer({});
}

TEST_F(KeyDrop, NewStripItemsGetTheirFamilysSize)
{
    struct Case {
        const char *model;
        const char *controller;
        int width;
        int height;
    };
    const Case cases[] = {{"PirrelPro", "Keypad", 142, 66}, {"Orvo-Lorva", "Keypad", 108, 108}};
    for (const Case &c : cases) {
        auto item = keyAt(QString::fromLatin1(c.model), 1, QString::fromLatin1(c.controller));
        item->setIsTouchbarItem(true);
        item->setTouchbarItemOrder(2);
        const auto mime = actionListPayload(listEntry("com.quenby.trevix.system.hotkey"));
        ASSERT_TRUE(dragAndDrop(item.get(), mime.get())) << c.model;
        const ActionData placed = item->getActionData();
        EXPECT_EQ(placed.Width, c.width) << c.model;
        EXPECT_EQ(placed.Height, c.height) << c.model;
        EXPECT_EQ(placed.coordinates, QStringLiteral("touchbarSubitems,2")) << c.model;
        const QJsonArray items = storedAction(QStringLiteral("touchbar")).value("Actions").toArray();
        ASSERT_FALSE(items.isEmpty()) << c.model;
        EXPECT_EQ(items.last().toObject().value("ActionID").toString(), placed.ActionID) << c.model;
    }
}

TEST_F(KeyDrop, BuiltInTypesArriveWithTheirDefaultSettingsInTheSavedManifest)
{
    const QJsonObject emptyHotkey = KeyActionSettings::defaultHotkeyEntry();
    struct Case {
        const char *suffix;
        QJsonObject settings;
    };
    const Case cases[] = {
        {"profile.rotate", {{"DeviceUUID", ""}, {"ProfileUUID", ""}}},
        {"page.goto", {{"PageIndex", 1}}},
        {"system.website", {{"openInBrowser", true}, {"path", ""}}},
        {"multiactions.routine", {{"enablingCycle", 0}, {"cycleNumber", 1}, {"cycleDelay", 100}, {"cycleMode", 0}}},
        {"system.hotkeySwitch", {{"Coalesce", true}, {"Index", 0}, {"Hotkeys", QJsonArray{emptyHotkey, emptyHotkey, emptyHotkey}}}},
        {"multiactions.toggle", {{"Index", -1}}},
        {"system.password", {{"isSendingEnter", false}, {"pastedText", ""}}},
        {"soundboard.playaudio",
         {{"actionType", 0}, {"fadeType", 0}, {"fadeDuration", 1}, {"outputType", ""}, {"path", ""}, {"volume", 50}}},
        {"obsstudio.mixeraudio", {{"sceneCollection", ""}, {"mixerSourceId", ""}}},
        {"youtube.chatmessage", {{"chatmessage", ""}}},
    };
    store->currentDeviceProfileCount() = 2;
    int location = 1;
    for (const Case &c : cases) {
        auto target = keyAt("Orvo-Lorva", location++);
        const auto mime = actionListPayload(listEntry(QStringLiteral("com.quenby.trevix.") + QLatin1String(c.suffix)));
        ASSERT_TRUE(dragAndDrop(target.get(), mime.get())) << c.suffix;
        const QJsonObject stored = storedAction(target->getActionData().coordinates);
        EXPECT_EQ(stored.value("Settings").toObject(), c.settings) << c.suffix;
    }
    // A plug-in action keeps its manifest settings.
    auto plugin = keyAt("Orvo-Lorva", location);
    const auto mime = actionListPayload(listEntry("com.example.counter.action"));
    ASSERT_TRUE(dragAndDrop(plugin.get(), mime.get()));
    EXPECT_EQ(storedAction(plugin->getActionData().coordinates).value("Settings").toObject(), (QJsonObject{{"Manifest", 1}}));
}
