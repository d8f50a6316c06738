// A change a key's scene cannot store (its scene was deleted, or is not loaded) is refused
// before the key shows it, with one message, by every road a user changes a key: a drop from
// the action list, a key dragged onto it, a paste, a new action and the delete command.
#include "editingtestsupport.h"

#include "common/languageutilities.h"
#include "keys/keyclipboard.h"

#include <functional>

using namespace KeyTest;

namespace {

class KeyUnstoredChange : public EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        KXActionCanvasLabel::interactionHooks().setRefusalNotice([this](const QString &text) { notices.append(text); });
        KXActionCanvasLabel::interactionHooks().setDeleteQuestionAnswerer([] { return ReplaceAnswer{true, false}; });
    }
    void TearDown() override
    {
        KXActionCanvasLabel::interactionHooks().setRefusalNotice({});
        KXActionCanvasLabel::interactionHooks().setDeleteQuestionAnswerer({});
        qDeleteAll(copies);
        EditingFixture::TearDown();
    }
    using ReplaceAnswer = KeyInteractionHooks::ReplaceAnswer;

    // A key of a scene that was loaded, then deleted by the store.
    std::unique_ptr<KXActionCanvasLabel> keyOfADeletedScene(const ActionData &held = ActionData())
    {
        const QString gone = SceneTest::sceneName(2);
        const QString folder = QDir::toNativeSeparators(SceneTest::makeMainScene(gone, SceneTest::basicManifest()));
        EXPECT_FALSE(store->loadProfile(gone).manifest.isEmpty());
        auto made = keyAt(QStringLiteral("Orvo-Lorva"), 2);
        made->setCurrentProfileName(gone);
        made->setCurrentProfilePath(folder);
        made->setCurrentMainProfileName(gone);
        made->setCurrentMainProfilePath(folder);
        if (!held.UUID.isEmpty())
            made->setActionData(held);
        EXPECT_TRUE(store->deleteProfile(gone));
        return made;
    }

    QStringList notices;
    QList<QMimeData *> copies;
};

} // namespace

TEST_F(KeyUnstoredChange, EveryRoadOfAChangeIsRefusedWithAMessageAndTheKeyStaysAsItWas)
{
    const auto entry = listEntry(QStringLiteral("com.quenby.trevix.system.hotkey"));
    struct Road
    {
        const char *what;
        bool holdsAction; // the target key held an action before
        std::function<void(KXActionCanvasLabel *target, KXActionCanvasLabel *source)> change;
    };
    const QList<Road> roads = {
        {"a drop from the action list", false,
         [&](KXActionCanvasLabel *target, KXActionCanvasLabel *) {
             const auto mime = actionListPayload(entry);
             EXPECT_FALSE(dragAndDrop(target, mime.get()));
         }},
        {"a key dragged onto it", false,
         [&](KXActionCanvasLabel *target, KXActionCanvasLabel *source) {
             QMimeData *mime = keyPayload(source);
             EXPECT_FALSE(dragAndDrop(target, mime));
             delete mime;
         }},
        {"a paste", false,
         [&](KXActionCanvasLabel *target, KXActionCanvasLabel *source) {
             KeyClipboard::copyKey(&copies, source);
             ASSERT_FALSE(copies.isEmpty());
             EXPECT_FALSE(KeyClipboard::pasteOnto(target, copies.last()));
         }},
        {"a new action", false,
         [&](KXActionCanvasLabel *target, KXActionCanvasLabel *) { target->AddAction(pluginAction()); }},
        {"the delete command", true,
         [&](KXActionCanvasLabel *target, KXActionCanvasLabel *) { target->requestDeleteAction(); }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.what);
        notices.clear();
        auto source = keyAt(QStringLiteral("Orvo-Lorva"), 1);
        source->setActionData(pluginAction(QStringLiteral("com.example.source.action")));
        ActionData held;
        if (road.holdsAction)
            held = pluginAction(QStringLiteral("com.example.held.action"));
        auto target = keyOfADeletedScene(held);
        road.change(target.get(), source.get());

        EXPECT_EQ(target->getActionData().UUID, held.UUID) << "the key shows what it showed";
        EXPECT_EQ(source->getActionData().UUID, QStringLiteral("com.example.source.action"));
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices.first(), LanguageUtilities::text("KeyChangeNotStored", QStringLiteral("此更改无法保存：此按键所在的场景未加载。按键保持原样。")));
    }
}

TEST_F(KeyUnstoredChange, AStoreTheSceneRefusesIsToldOnceUntilAStoreSucceeds)
{
    auto target = keyOfADeletedScene();
    static_cast<DeviceViewSceneKey &>(*target).setSettings(QJsonObject{{"a", 1}});
    static_cast<DeviceViewSceneKey &>(*target).setSettings(QJsonObject{{"a", 2}});
    EXPECT_EQ(notices.size(), 1) << "a slider's steps tell once";

    // Back in a loaded scene, a stored change makes the next refusal tell again.
    target->setCurrentProfileName(sceneName);
    target->setCurrentProfilePath(sceneFolder);
    static_cast<DeviceViewSceneKey &>(*target).setSettings(QJsonObject{{"a", 3}});
    EXPECT_EQ(notices.size(), 1);
    target->setCurrentProfileName(SceneTest::sceneName(2));
    static_cast<DeviceViewSceneKey &>(*target).setSettings(QJsonObject{{"a", 4}});
    EXPECT_EQ(notices.size(), 2);

    // A key of no scene at all (an editor's preview) stores nothing and tells nothing.
    auto preview = std::make_unique<KXActionCanvasLabel>(nullptr);
    static_cast<DeviceViewSceneKey &>(*preview).setSettings(QJsonObject{{"a", 5}});
    EXPECT_EQ(notices.size(), 2);
}
