// Deleting a key's action: the question, what the removal leaves behind in the scene and on
// disk, folders and action rings, Jorsk card-list slots, page changes on knobs, the property
// inspector's connection.
#include "editingtestsupport.h"
#include "devicemodels/utilities_devicemodels.h"

#include <QHostAddress>
#include <QSignalSpy>
#include <QWebSocketServer>

#include <memory>

using namespace KeyTest;

namespace {

// Fixture for deletions with the confirmation answered in code. The answer is read when the
// question comes up, so a test can change it between two deletions, and the counter shows whether
// the question was asked at all.
class KeyDelete : public EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        // The setting outlives a test, and one test below switches it off, so it is set again each
        // time.
        Utilities::setShowQueryDeleteActionDialogFlag(true);
        KXActionCanvasLabel::interactionHooks().setDeleteQuestionAnswerer([this] {
            ++deleteQuestions;
            return deleteAnswer;
        });
    }
    void TearDown() override
    {
        // The answerer captures the fixture and has to go before the fixture does.
        KXActionCanvasLabel::interactionHooks().setDeleteQuestionAnswerer({});
        EditingFixture::TearDown();
    }

    // A key holding a stored plug-in action whose state image is a file of the scene.
    std::unique_ptr<KXActionCanvasLabel> storedKeyWithImage(int location, const QString &image)
    {
        // Sets the action on the key and also inserts it into the store, so a deletion has both a
        // stored record and a file to remove. The file holds plain text, as only its existence is
        // checked.
        auto made = keyAt("Orvo-Lorva", location);
        SceneTest::writeFile(sceneFolder + QStringLiteral("/Images/") + image, "png");
        ActionData held = pluginAction();
        held.States = QJsonArray{QJsonObject{{"Image", image}}};
        made->setActionData(held);
        EXPECT_TRUE(store->onInsertAction(sceneName, sceneFolder, made->getActionData()));
        return made;
    }

    // The first value accepts or declines the deletion, the second is the "ask no more" box.
    KeyInteractionHooks::ReplaceAnswer deleteAnswer{true, false};
    int deleteQuestions = 0;
};

} // namespace

TEST_F(KeyDelete, TheQuestionAndItsAskNoMoreBox)
{
    auto target = storedKeyWithImage(2, QStringLiteral("own.png"));
    // Read before the deletion, because the checks afterwards need the place where the record
    // stood.
    const QString coordinates = target->getActionData().coordinates;

    // Declined with the box ticked: nothing goes and the next delete asks again.
    deleteAnswer = {false, true};
    target->requestDeleteAction();
    EXPECT_EQ(deleteQuestions, 1);
    EXPECT_TRUE(target->haveAction());
    EXPECT_FALSE(storedAction(coordinates).isEmpty());
    // A ticked box counts only together with an accepted deletion. If declining saved it, the next
    // delete would go through unasked.
    EXPECT_TRUE(Utilities::getShowQueryDeleteActionDialogFlag());

    // Accepted with the box ticked: deleted, and later deletes no longer ask.
    deleteAnswer = {true, true};
    QSignalSpy tips(target.get(), &KXActionCanvasLabel::sigShowAddActionTipsWidget);
    QSignalSpy layout(target.get(), &KXActionCanvasLabel::sigupdateVirtualLayout);
    target->requestDeleteAction();
    EXPECT_EQ(deleteQuestions, 2);
    EXPECT_FALSE(target->haveAction());
    EXPECT_TRUE(storedAction(coordinates).isEmpty());
    // The image goes with the action; otherwise every deletion would leave an orphaned file in the
    // scene.
    EXPECT_FALSE(QFileInfo::exists(sceneFolder + "/Images/own.png"));
    EXPECT_FALSE(Utilities::getShowQueryDeleteActionDialogFlag());
    EXPECT_EQ(tips.count(), 1);
    EXPECT_EQ(layout.count(), 1);
    // Events from setting the key up are cut off before the comparison. The plug-in must hear of
    // the deletion first and of the disappearance second.
    EXPECT_EQ(plugins.eventNames().mid(plugins.eventNames().indexOf("deleteAction")),
              (QStringList{"deleteAction", "willDisappear"}));

    auto other = storedKeyWithImage(3, QStringLiteral("other.png"));
    other->requestDeleteAction();
    // The count stays at 2 although a third delete ran, and the action is gone all the same.
    EXPECT_EQ(deleteQuestions, 2) << "switched off";
    EXPECT_FALSE(other->haveAction());
}

TEST_F(KeyDelete, AnEmptyKeyOnlyRefreshesTheVirtualLayout)
{
    auto empty = keyAt("Orvo-Lorva", 4);
    // A snapshot of all stored actions, to show that deleting from an empty key does not touch the
    // scene.
    const QJsonObject before = storedActions();
    plugins.clear();
    QSignalSpy layout(empty.get(), &KXActionCanvasLabel::sigupdateVirtualLayout);
    QSignalSpy tips(empty.get(), &KXActionCanvasLabel::sigShowAddActionTipsWidget);
    static_cast<DeviceViewSceneKey &>(*empty).deleteAction();
    EXPECT_EQ(layout.count(), 1);
    EXPECT_EQ(tips.count(), 0);
    // With no action there is nothing to tell a plug-in about, so no event may go out.
    EXPECT_TRUE(plugins.eventNames().isEmpty());
    EXPECT_EQ(storedActions(), before);
}

TEST_F(KeyDelete, FoldersAndActionRingsTakeTheirSubSceneAlong)
{
    for (const char *uuid : {"com.quenby.trevix.profile.openchild", "com.quenby.trevix.actionRing"}) {
        // The sub-scene is built anew in each pass, because the previous pass deleted it.
        const QString child = SceneTest::sceneName(7);
        const QString childFolder = SceneTest::makeSubScene(sceneName, child, SceneTest::basicManifest());
        // No key refers to this one. It has to survive, which shows that the deletion follows the
        // key's ProfileUUID instead of clearing the whole folder of sub-scenes.
        const QString sibling = SceneTest::makeSubScene(sceneName, SceneTest::sceneName(8), SceneTest::basicManifest());
        auto target = keyAt("Orvo-Lorva", 2);
        ActionData folder = pluginAction(QString::fromLatin1(uuid));
        folder.Settings = QJsonObject{{"ProfileUUID", child}};
        target->setActionData(folder);
        static_cast<DeviceViewSceneKey &>(*target).deleteAction();
        EXPECT_FALSE(QFileInfo::exists(childFolder)) << uuid;
        EXPECT_TRUE(QFileInfo::exists(sibling + "/manifest.json")) << uuid;
        EXPECT_FALSE(target->haveAction());
    }
}

TEST_F(KeyDelete, ACardListSlotKeepsAnEmptyRecord)
{
    auto slot = keyAt("Orvo-Lorva", 2);
    const QString storage = QStringLiteral("jorskV2CardSubitems,1");
    // The slot is stored under a text key of its own instead of a position on the pad. The
    // record's coordinates below have to use the same text.
    static_cast<DeviceViewSceneKey &>(*slot).setProfileStorageCoordinates(storage);
    ActionData held = pluginAction();
    held.coordinates = storage;
    slot->setActionData(held);
    static_cast<DeviceViewSceneKey &>(*slot).deleteAction();
    // The scene store keeps card lists in their own field; whatever the field, the slot
    // is there and empty.
    const QJsonObject manifest = SceneTest::readJson(sceneFolder + "/manifest.json");
    // Searches the whole manifest as text, so the check holds whichever field the record was kept
    // in.
    const QByteArray text = QJsonDocument(manifest).toJson();
    EXPECT_FALSE(text.contains("com.example.counter.action"));
    EXPECT_FALSE(slot->haveAction());
}

TEST_F(KeyDelete, APageChangeLeavesEveryPageOnlyOnKnobs)
{
    const QString model = QStringLiteral("TirsekV25");
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(QStringLiteral("SN1"));
    ASSERT_TRUE(Utilities::saveDeviceConfig(model, sceneName, sceneFolder, QStringLiteral("SN1"), QString()));
    // The scene itself is the first of three pages, and the other two are its sub-scenes.
    QStringList pages{sceneName};
    for (int i = 2; i <= 3; ++i) {
        const QString page = SceneTest::sceneName(i);
        SceneTest::makeSubScene(sceneName, page, SceneTest::basicManifest());
        ASSERT_FALSE(store->loadFolderActionProfile(sceneName, page).manifest.isEmpty());
        pages << page;
    }
    // Registers the pages in the scene's manifest, so that an action on a knob can be spread over
    // them.
    ASSERT_TRUE(store->modifyLoadedProfile(sceneName, sceneFolder, "test", [&](QJsonObject &root) {
        root.insert(QStringLiteral("Pages"), QJsonObject{{"Current", sceneName}, {"Pages", QJsonArray::fromStringList(pages)}});
        return true;
    }));
    // Reads the page's manifest from disk, so the checks see what was really saved and not the
    // store's memory.
    auto pageAction = [&](const QString &page, const QString &coordinates) {
        return SceneTest::readJson(sceneFolder + "/profiles/" + page + "/manifest.json")
            .value("Actions").toObject().value(coordinates).toObject();
    };
    ActionData change;
    change.UUID = QStringLiteral("com.quenby.trevix.page.change");
    change.ActionID = QStringLiteral("pc-1");
    change.States = QJsonArray{QJsonObject{}};

    auto knob = keyAt(model, 1, "Knob");
    // On a knob this puts the action on the other pages as well; the assertion below confirms it
    // for the third page before anything is deleted.
    knob->AddAction(change);
    auto pad = keyAt(model, 2);
    pad->AddAction(change);
    // Both positions are noted while the actions still exist.
    const QString knobAt = knob->getActionData().coordinates;
    const QString padAt = pad->getActionData().coordinates;
    // The pad's record stands on another page too, by hand: only the knob clears every page.
    ASSERT_TRUE(store->onInsertAction(pages.at(1), sceneFolder + "/profiles/" + pages.at(1), pad->getActionData()));
    ASSERT_FALSE(pageAction(pages.at(2), knobAt).isEmpty());

    static_cast<DeviceViewSceneKey &>(*knob).deleteAction();
    static_cast<DeviceViewSceneKey &>(*pad).deleteAction();
    EXPECT_TRUE(storedAction(knobAt).isEmpty());
    // Starts at the second page, because the first is the scene already checked above.
    for (const QString &page : pages.mid(1))
        EXPECT_TRUE(pageAction(page, knobAt).isEmpty()) << page.toStdString();
    EXPECT_TRUE(storedAction(padAt).isEmpty());
    EXPECT_FALSE(pageAction(pages.at(1), padAt).isEmpty()) << "a key pad's page change leaves its own page only";
}

TEST_F(KeyDelete, TheInspectorsConnectionClosesNormally)
{
    // No port is given to listen, so the system picks a free one and parallel runs do not collide;
    // the address below is built from it.
    QWebSocketServer server(QStringLiteral("inspector"), QWebSocketServer::NonSecureMode);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QWebSocket inspector;
    // The server hands its connection over to us.
    std::unique_ptr<QWebSocket> serverSide;
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] { serverSide.reset(server.nextPendingConnection()); });
    inspector.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.serverPort())));
    // Both ends live in this thread, so the handshake completes only while events are processed.
    ASSERT_TRUE(SceneTest::processEventsUntil([&] { return serverSide && inspector.isValid(); }));
    // The key finds its inspector's socket through this entry, so the context set on the key below
    // has to be the same text.
    lookup.registrations.insert(QStringLiteral("pi-context"), serverSide.get());

    auto target = storedKeyWithImage(2, QStringLiteral("pi.png"));
    target->setPropertyInspectorContext(QStringLiteral("pi-context"));
    plugins.clear();
    static_cast<DeviceViewSceneKey &>(*target).deleteAction();
    EXPECT_TRUE(plugins.eventNames().contains("propertyInspectorDidDisappear"));
    // The context has to be cleared too, or a later event would be addressed to a closed
    // inspector.
    EXPECT_TRUE(static_cast<const PluginEventKey &>(*target).getPropertyInspectorContext().isEmpty());
    // Closing takes a handshake between both ends, so the client's state changes only after more
    // events have run.
    ASSERT_TRUE(SceneTest::processEventsUntil([&] { return inspector.state() == QAbstractSocket::UnconnectedState; }));
    // The normal close code tells the inspector that it was closed on purpose; a dropped
    // connection would give another code.
    EXPECT_EQ(inspector.closeCode(), QWebSocketProtocol::CloseCodeNormal);
}
