// Finding the key a plug-in command names: through the index, which follows keys whose
// action, page or device changed, and over a real socket for titles.
#include "plugincommandstestsupport.h"

#include "canvas/keycontextindex.h"

namespace {

using KeyContextIndexTest = PluginCommandCanvasTest;

} // namespace

TEST_F(KeyContextIndexTest, FollowsKeysWhoseActionsMoveOrChangeAndViewsThatGo)
{
    showDevice("SER-A");
    showDevice("SER-B");
    KeyContextIndex index([this] { return canvas->getAllActionCanvasLabel(); });
    KXActionCanvasLabel *a = keyOf("SER-A", 0);
    KXActionCanvasLabel *b = keyOf("SER-A", 1);
    KXActionCanvasLabel *other = keyOf("SER-B", 2);
    ASSERT_TRUE(a && b && other);
    const QString first = place(a);
    const QString onOther = place(other);

    EXPECT_EQ(index.find(first).key, a);
    EXPECT_EQ(index.find(first).actionUUID, kAction);
    EXPECT_EQ(index.find(onOther).key, other);
    // Found again and again without looking at every key.
    const int rebuilds = index.rebuildCount();
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(index.find(first).key, a);
    EXPECT_EQ(index.rebuildCount(), rebuilds);

    // The action moves to another key (a drag): the old entry is stale.
    b->setActionData(a->getActionData());
    a->setActionData(ActionData());
    EXPECT_EQ(index.find(first).key, b);

    // The key shows another page: its keys hold other actions, the old context names none.
    const QString second = place(b);
    EXPECT_NE(second, first);
    EXPECT_EQ(index.find(first).key, nullptr);
    EXPECT_EQ(index.find(second).key, b);

    // A key placed after the index was built is found (a miss rebuilds).
    const QString later = place(a);
    EXPECT_EQ(index.find(later).key, a);

    // Multi-action items are found with their own action type.
    place(a, "com.quenby.trevix.multiactions.routine");
    a->setMultiActionData(QJsonArray{QJsonObject{{"UUID", kAction}, {"ActionID", "cc-dd"}}});
    const KeyContextIndex::Match item = index.find("ccdd");
    EXPECT_EQ(item.key, a);
    EXPECT_EQ(item.item, 0);
    EXPECT_EQ(item.actionUUID, kAction);

    // The device view goes: its keys are gone with it.
    delete canvas->getDeviceWidget(kModel, "SER-B");
    EXPECT_EQ(index.find(onOther).key, nullptr);
    EXPECT_EQ(index.find("").key, nullptr);
}

// Titles over a real socket reach the key that holds the context now, also after its action
// moved to another key between two titles.
TEST_F(KeyContextIndexTest, TitlesReachTheKeyThatHoldsTheContextNow)
{
    auto device = showDevice("SER-A");
    KXActionCanvasLabel *a = keyOf("SER-A", 0);
    KXActionCanvasLabel *b = keyOf("SER-A", 1);
    ASSERT_TRUE(a && b);
    const QString context = place(a);
    auto client = plugin();

    client->send(command("setTitle", context, {{"title", "on a"}}));
    ASSERT_TRUE(waitUntil([&] { return a->getTmpDisplayString() == "on a"; }));

    b->setActionData(a->getActionData());
    b->setPluginFilePath(pluginFolder);
    a->setActionData(ActionData());
    const int before = imagesFor(device, b);
    client->send(command("setTitle", context, {{"title", "on b"}}));
    ASSERT_TRUE(waitUntil([&] { return b->getTmpDisplayString() == "on b"; }));
    EXPECT_EQ(a->getTmpDisplayString(), "on a");
    EXPECT_TRUE(waitUntil([&] { return imagesFor(device, b) > before; }));
}
