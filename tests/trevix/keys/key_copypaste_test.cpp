// Copy and paste of keys on real scene folders: fresh ids for the action and its items,
// image copies of its own, folders with their sub-scene (twice, another device, the Fesko
// pad), incompatible kinds, failures that keep the copy.
#include "editingtestsupport.h"

#include "kxlibrary/custommessagebox.h"
#include "scenes/scenefolders.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>

using namespace KeyTest;

namespace {

// Fixture for copying and pasting with the message box answered in code. It owns the copies a test
// collects and counts the error messages shown, which separates a silent refusal from one the user
// is told about.
class KeyCopyPaste : public EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        // Answers every box with Ok so that no dialog blocks the run. The lambda captures the
        // fixture, so TearDown has to remove it before the fixture is destroyed.
        CustomMessageBox::setAnswerer([this](const CustomMessageBox::Request &request) {
            // The comparison adds 1 for an error box and 0 for other kinds.
            errors += request.kind == CustomMessageBox::Kind::Error;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        CustomMessageBox::setAnswerer({});
        QApplication::clipboard()->clear();
        qDeleteAll(copies);
        copies.clear();
        // This field is static and would otherwise carry the copy's device over into the next
        // test.
        KXActionCanvasLabel::CurrentCopyDevice.clear();
        EditingFixture::TearDown();
    }
    // Writes a file whose content is its own name. A pasted copy gets a new name, so its bytes are
    // what tie it to its source.
    QString image(const QString &name)
    {
        SceneTest::writeFile(sceneFolder + "/Images/" + name, name.toUtf8());
        return name;
    }
    // MultiMyCopy appends here, and the fixture deletes the objects in TearDown. A test must not
    // hand them to another owner.
    QList<QMimeData *> copies;
    int errors = 0;
};

} // namespace

TEST_F(KeyCopyPaste, APasteIsAFreshInstanceWithImagesOfItsOwn)
{
    auto source = keyAt("Orvo-Lorva", 1);
    // A routine with one inner item. Both the action and the item have an image on state 0 and an
    // empty one on state 1, so each level shows a copied image and an empty one that must stay
    // empty.
    ActionData routine = multiActionRecord(
        "routine",
        QJsonArray{QJsonObject{{"UUID", "com.example.counter.action"}, {"ActionID", "item-1"},
                               {"States", QJsonArray{QJsonObject{{"Image", image("item.png")}}, QJsonObject{{"Image", ""}}}}}});
    routine.States = QJsonArray{QJsonObject{{"Image", image("own.png")}}, QJsonObject{{"Image", ""}}};
    source->setActionData(routine);
    source->MultiMyCopy(&copies);
    ASSERT_EQ(copies.size(), 1);
    // The property name ends in the state index. An unset property reads as null, so state 1 must
    // have left none behind.
    EXPECT_TRUE(copies.first()->property("kxActionCustomImageFilePath1").isNull()) << "state 1 has no image";

    auto target = keyAt("Orvo-Lorva", 2);
    ASSERT_TRUE(KeyClipboard::pasteOnto(target.get(), copies.first()));
    const ActionData pasted = target->getActionData();
    EXPECT_NE(pasted.ActionID, source->getActionData().ActionID);
    const QJsonObject item = pasted.Actions.at(0).toObject();
    EXPECT_NE(item.value("ActionID").toString(), QStringLiteral("item-1"));
    const QString ownCopy = pasted.States.at(0).toObject().value("Image").toString();
    EXPECT_NE(ownCopy, QStringLiteral("own.png"));
    // New name, same bytes: the image was duplicated, not shared. Deleting one key's image then
    // cannot take the other key's picture away.
    EXPECT_EQ(SceneTest::readFile(sceneFolder + "/Images/" + ownCopy), QByteArray("own.png"));
    EXPECT_TRUE(pasted.States.at(1).toObject().value("Image").toString().isEmpty());
    const QJsonArray itemStates = item.value("States").toArray();
    const QString itemCopy = itemStates.at(0).toObject().value("Image").toString();
    EXPECT_NE(itemCopy, QStringLiteral("item.png"));
    EXPECT_EQ(SceneTest::readFile(sceneFolder + "/Images/" + itemCopy), QByteArray("item.png"));
    EXPECT_TRUE(itemStates.at(1).toObject().value("Image").toString().isEmpty()) << "an item state without image stays so";
    // The new id must reach the stored scene as well as the key in memory.
    EXPECT_EQ(storedAction(pasted.coordinates).value("ActionID").toString(), pasted.ActionID);

    // Pasted onto its own key, the key keeps pictures.
    ASSERT_TRUE(KeyClipboard::pasteOnto(source.get(), copies.first()));
    const QString again = source->getActionData().States.at(0).toObject().value("Image").toString();
    EXPECT_TRUE(QFileInfo::exists(sceneFolder + "/Images/" + again));
}

TEST_F(KeyCopyPaste, IncompatibleCopiesPasteNothing)
{
    auto source = keyAt("Orvo-Lorva", 1);
    source->setActionData(pluginAction());
    source->MultiMyCopy(&copies);
    auto knob = keyAt("Orvo-Lorva", 2, "Knob");
    EXPECT_FALSE(KeyClipboard::pasteOnto(knob.get(), copies.first()));
    EXPECT_FALSE(knob->haveAction());

    // Marks the plug-in action as allowed in multi-actions only, so an ordinary key has to refuse
    // the same copy too.
    lookup.entries.insert("com.example.counter.action", QJsonObject{{"OnlySupportedInMultiActions", true}});
    auto pad = keyAt("Orvo-Lorva", 3);
    EXPECT_FALSE(KeyClipboard::pasteOnto(pad.get(), copies.first()));
    // Both refusals are silent: no error box was shown.
    EXPECT_EQ(errors, 0);

    auto empty = keyAt("Orvo-Lorva", 4);
    empty->MultiMyCopy(&copies);
    EXPECT_EQ(copies.size(), 1) << "an empty key copies nothing";
}

TEST_F(KeyCopyPaste, FoldersCopyTheirSubSceneOnTheirOwnDevice)
{
    const QString child = SceneTest::sceneName(7);
    SceneTest::makeSubScene(sceneName, child, SceneTest::basicManifest());
    // Guards the setup: the child's name has to count as a generated one before it can stand for a
    // folder's sub-scene.
    ASSERT_TRUE(SceneFolders::isGeneratedSceneFolderName(child));
    auto source = keyAt("Orvo-Lorva", 1);
    ActionData folder = pluginAction("com.quenby.trevix.profile.openchild");
    // ProfileUUID is the link from the folder key to its sub-scene, and a paste has to rewrite it
    // to the new sub-scene's name.
    folder.Settings = QJsonObject{{"ProfileUUID", child}};
    source->setActionData(folder);
    // A shortcut's copy: the Copy command never ran, the record still names its device.
    source->MultiMyCopy(&copies);

    QStringList made;
    // Pasting twice must make two sub-scenes. If both keys pointed to one, a change in either
    // folder would appear in the other.
    for (int location : {2, 3}) {
        auto target = keyAt("Orvo-Lorva", location);
        ASSERT_TRUE(KeyClipboard::pasteOnto(target.get(), copies.first()));
        made << target->getActionData().Settings.value("ProfileUUID").toString();
        EXPECT_TRUE(QFileInfo::exists(sceneFolder + "/profiles/" + made.last() + "/manifest.json"));
    }
    EXPECT_NE(made.at(0), made.at(1));
    EXPECT_NE(made.at(0), child);

    auto other = keyAt("Orvo-Dresk", 2);
    EXPECT_FALSE(KeyClipboard::pasteOnto(other.get(), copies.first())) << "another device";

    // A sub-scene that is gone: the message, the key keeps its action, the copy stays.
    QDir(sceneFolder + "/profiles/" + child).removeRecursively();
    auto held = keyAt("Orvo-Lorva", 4);
    held->setActionData(pluginAction());
    EXPECT_FALSE(KeyClipboard::pasteOnto(held.get(), copies.first()));
    // The count is 1 for the whole test, so the refusal on the other device above raised no
    // message; only the missing sub-scene did.
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(held->getThisActionUUID(), QStringLiteral("com.example.counter.action"));
    EXPECT_EQ(copies.size(), 1);
}

TEST_F(KeyCopyPaste, TheFeskoPadTakesFoldersOnItsMainSceneOnly)
{
    const QString child = SceneTest::sceneName(7);
    SceneTest::makeSubScene(sceneName, child, SceneTest::basicManifest());
    auto source = keyAt("Trevix[Fesko]", 1);
    ActionData folder = pluginAction("com.quenby.trevix.profile.openchild");
    folder.Settings = QJsonObject{{"ProfileUUID", child}};
    source->setActionData(folder);
    source->MultiMyCopy(&copies);

    const QString inner = SceneTest::sceneName(3);
    const QString innerPath = SceneTest::makeSubScene(sceneName, inner, SceneTest::basicManifest());
    // The folder the key shows is loaded, as the view loads it.
    ASSERT_FALSE(store->loadFolderActionProfile(sceneName, inner).manifest.isEmpty());
    auto inside = keyAt("Trevix[Fesko]", 2);
    // Name and path together place the key inside the sub-scene. That is the only difference from
    // the key that accepts the folder below.
    inside->setCurrentProfileName(inner);
    inside->setCurrentProfilePath(QDir::toNativeSeparators(innerPath));
    EXPECT_FALSE(KeyClipboard::pasteOnto(inside.get(), copies.first()));
    // This refusal is reported to the user, unlike an incompatible kind of action.
    EXPECT_EQ(errors, 1);
    auto top = keyAt("Trevix[Fesko]", 3);
    EXPECT_TRUE(KeyClipboard::pasteOnto(top.get(), copies.first()));
}

TEST_F(KeyCopyPaste, TriggerSlotsUseTheSystemClipboard)
{
    auto slot = keyAt("Orvo-Lorva", 1);
    // With a slot number set, copyAction puts the data on the system clipboard instead of into a
    // list held by the test.
    slot->setTriggerSlotNumber(0);
    ActionData held = pluginAction();
    held.States = QJsonArray{QJsonObject{{"Image", image("slot.png")}}};
    slot->setActionData(held);
    slot->copyAction();
    // The clipboard keeps ownership of this object, so it must not go into copies, where TearDown
    // would delete it.
    const QMimeData *onClipboard = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(onClipboard);
    // The object name marks the clipboard content as a key copy.
    EXPECT_EQ(onClipboard->objectName(), QStringLiteral("kxCopyAction"));

    auto other = keyAt("Orvo-Lorva", 2);
    other->setTriggerSlotNumber(1);
    EXPECT_TRUE(other->havePasteData());
    QSignalSpy trigger(other.get(), &KXActionCanvasLabel::sigActionTrigger);
    other->pasteAction();
    // One paste has to report exactly one change.
    ASSERT_EQ(trigger.count(), 1);
    const ActionData pasted = other->getActionData();
    EXPECT_NE(pasted.ActionID, held.ActionID);
    EXPECT_NE(pasted.States.at(0).toObject().value("Image").toString(), QStringLiteral("slot.png"));
    auto knob = keyAt("Orvo-Lorva", 3, "Knob");
    // The clipboard still holds the copy, yet a knob must not offer to paste an action taken from
    // a key pad.
    EXPECT_FALSE(knob->havePasteData());
}

// The Paste command on a slot of the action-trigger editor that holds an action (the single
// path, through the system clipboard): the replace question comes first; declined, the slot
// keeps its action and reports nothing.
TEST_F(KeyCopyPaste, APasteOntoASlotThatHoldsAnActionAsksFirst)
{
    auto source = keyAt("Orvo-Lorva", 1);
    source->setTriggerSlotNumber(0);
    source->setActionData(pluginAction());
    source->copyAction();
    auto slot = keyAt("Orvo-Lorva", 2);
    slot->setTriggerSlotNumber(1);
    // A different UUID from the source's, so the checks can tell a kept action from a replaced
    // one.
    slot->setActionData(pluginAction(QStringLiteral("com.example.held.action")));
    QSignalSpy trigger(slot.get(), &KXActionCanvasLabel::sigActionTrigger);

    // The first value is the answer, the second the "ask no more" box. It stays unticked in both
    // rounds, so the second paste has to ask again.
    answer = {false, false};
    slot->pasteAction();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(slot->getThisActionUUID(), QStringLiteral("com.example.held.action"));
    EXPECT_EQ(trigger.count(), 0);

    answer = {true, false};
    slot->pasteAction();
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(slot->getThisActionUUID(), QStringLiteral("com.example.counter.action"));
    EXPECT_EQ(trigger.count(), 1);
}
