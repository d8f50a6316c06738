// The value records: reading whole answer texts, mistyped fields, and the scene-item index.
#include "streaming/obs/obsrecords.h"

#include <gtest/gtest.h>

namespace {

// Inserts the given JSON unquoted as responseData, so it must itself be valid JSON for the whole
// text to parse.
QString answerText(const char *responseData)
{
    return QStringLiteral(R"({"op":7,"d":{"requestType":"X","requestId":"1","responseData":%1}})").arg(QString::fromUtf8(responseData));
}

// Leaves the scene name unset; the group name is set just when a group is passed.
OBSSceneItem item(const char *source, int id, const char *group = nullptr)
{
    OBSSceneItem made(QJsonObject{{QStringLiteral("sourceName"), QString::fromUtf8(source)}, {QStringLiteral("sceneItemId"), id}});
    if (group)
        made.setGroupName(QString::fromUtf8(group));
    return made;
}

// Keeps the order of the list, so comparing the result checks order as well as content.
QStringList sources(const QList<OBSSceneItem> &items)
{
    QStringList names;
    for (const auto &i : items)
        names << i.sourceName();
    return names;
}

TEST(OBSRecords, TextsThatAreNoAnswerGiveEmptyRecords)
{
    // Covers four ways to fail: text that is not JSON, a bare id, a d that is an array, and a
    // responseData that is a number.
    for (const QString &text : {QStringLiteral("not json"), QStringLiteral("request-id"), QStringLiteral(R"({"d":[]})"),
                                QStringLiteral(R"({"d":{"responseData":5}})")}) {
        EXPECT_TRUE(OBSVersion(text).obsVersion().isEmpty());
        EXPECT_EQ(OBSVersion(text).rpcVersion(), 0.0);
    }
}

TEST(OBSRecords, FieldsOfAnotherTypeOrOutOfRangeReadEmpty)
{
    // 2147483648 is one more than an int can hold and 1.5 is not whole, so both read as 0.
    // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992, so the byte
    // count must be read as a 64-bit integer.
    const OBSOutputStatus status(answerText(
        R"({"outputActive":"yes","outputTotalFrames":2147483648,"outputSkippedFrames":1.5,"outputBytes":9007199254740993,"outputTimecode":7,"outputCongestion":0.25})"));
    EXPECT_FALSE(status.outputActive());
    EXPECT_EQ(status.outputTotalFrames(), 0);
    EXPECT_EQ(status.outputSkippedFrames(), 0);
    EXPECT_EQ(status.outputBytes(), Q_INT64_C(9007199254740993));
    EXPECT_TRUE(status.outputTimecode().isEmpty());
    EXPECT_EQ(status.outputCongestion(), 0.25);

    const OBSStats stats(answerText(R"({"activeFps":29.97,"renderTotalFrames":-3,"webSocketSessionIncomingMessages":"x"})"));
    EXPECT_DOUBLE_EQ(stats.activeFps(), 29.97);
    // A negative number is within range and is kept as it is.
    EXPECT_EQ(stats.renderTotalFrames(), -3);
    EXPECT_EQ(stats.webSocketSessionIncomingMessages(), 0);
}

TEST(OBSRecords, CopiesAreIndependent)
{
    OBSInput a(QJsonObject{{QStringLiteral("inputName"), QStringLiteral("Mic")}});
    OBSInput b = a;
    b.setInputName(QStringLiteral("Desk"));
    b.setInputMuted(true);
    EXPECT_EQ(a.inputName(), QStringLiteral("Mic"));
    EXPECT_FALSE(a.inputMuted());
    EXPECT_TRUE(b.inputMuted());
    OBSSceneItem withTransform;
    withTransform.setSceneItemTransform(OBSSceneItemTransformInfo(QJsonObject{{QStringLiteral("rotation"), 90}}));
    EXPECT_EQ(withTransform.sceneItemTransform().getSceneItemTransformData().value(QStringLiteral("rotation")).toInt(), 90);
}

TEST(OBSRecords, SceneItemIndexKeepsOneEntryPerSourceAndScene)
{
    OBSScenes scenes;
    scenes.insertSceneItem(QStringLiteral("A"), item("Clip", 1));
    scenes.insertSceneItem(QStringLiteral("A"), item("Colour", 2));
    scenes.insertSceneItem(QStringLiteral("B"), item("Clip", 1));
    // The same source in the same scene replaces the first entry: id 1 becomes 9, while Clip keeps
    // its place before Colour. The Clip in scene B still has id 1.
    scenes.insertSceneItem(QStringLiteral("A"), item("Clip", 9));
    EXPECT_EQ(sources(scenes.sceneItemList(QStringLiteral("A"))), (QStringList{"Clip", "Colour"}));
    EXPECT_EQ(scenes.sceneItem(QStringLiteral("A"), QStringLiteral("Clip")).sceneItemId(), 9);
    // item() set no scene name, so this one comes from the insertion.
    EXPECT_EQ(scenes.sceneItem(QStringLiteral("A"), QStringLiteral("Clip")).sceneName(), QStringLiteral("A"));
    EXPECT_EQ(scenes.sceneItem(QStringLiteral("B"), 1).sourceName(), QStringLiteral("Clip"));
    // An unknown scene or id gives an empty record, with id 0 and no source name.
    EXPECT_EQ(scenes.sceneItem(QStringLiteral("C"), QStringLiteral("Clip")).sceneItemId(), 0);
    EXPECT_TRUE(scenes.sceneItem(QStringLiteral("A"), 77).sourceName().isEmpty());
}

TEST(OBSRecords, SceneItemIndexFollowsRemovalsAndRenames)
{
    OBSScenes scenes;
    scenes.insertSceneItem(QStringLiteral("A"), item("Group", 3));
    scenes.insertSceneItem(QStringLiteral("A"), item("Inner", 4, "Group"));
    scenes.insertSceneItem(QStringLiteral("A"), item("Clip", 1));
    // This item's source is itself called A, like the scene, so renaming that scene must rename
    // the item inside B too.
    scenes.insertSceneItem(QStringLiteral("B"), item("A", 5));
    scenes.insertSceneItem(QStringLiteral("B"), item("Inner", 4, "Group"));

    // A group is looked up across scenes: Inner belongs to Group in both A and B, hence two
    // entries, and both have id 4.
    EXPECT_EQ(sources(scenes.groupSceneItemList(QStringLiteral("Group"))), (QStringList{"Inner", "Inner"}));
    EXPECT_EQ(scenes.groupSceneItemList(QStringLiteral("Group"), 4).size(), 2);
    EXPECT_TRUE(scenes.groupSceneItemList(QStringLiteral("Nobody")).isEmpty());

    scenes.updateSceneName(QStringLiteral("A"), QStringLiteral("Main"));
    EXPECT_EQ(sources(scenes.sceneItemList(QStringLiteral("Main"))), (QStringList{"Group", "Inner", "Clip"}));
    EXPECT_EQ(scenes.sceneItem(QStringLiteral("B"), 5).sourceName(), QStringLiteral("Main"));
    // A group is renamed through the same call as a scene. Its members move to the new group name,
    // and the item that shows the group in Main, id 3, gets it as its source name.
    scenes.updateSceneName(QStringLiteral("Group"), QStringLiteral("Box"));
    EXPECT_EQ(scenes.groupSceneItemList(QStringLiteral("Box")).size(), 2);
    EXPECT_EQ(scenes.sceneItem(QStringLiteral("Main"), 3).sourceName(), QStringLiteral("Box"));

    scenes.updateInputName(QStringLiteral("Inner"), QStringLiteral("Core"));
    EXPECT_EQ(scenes.sceneItem(QStringLiteral("B"), 4).sourceName(), QStringLiteral("Core"));

    // Removing the group's item takes its member along: Main held Box, Core and Clip, and just
    // Clip is left.
    scenes.removeSceneItem(QStringLiteral("Main"), QStringLiteral("Box"));
    EXPECT_EQ(sources(scenes.sceneItemList(QStringLiteral("Main"))), QStringList{"Clip"});
    scenes.removeSceneName(QStringLiteral("Main"));
    EXPECT_TRUE(scenes.sceneItemList(QStringLiteral("Main")).isEmpty());
    // Scene B keeps its own two items, the one now called Main and Core, although the scene Main
    // is gone.
    EXPECT_EQ(scenes.sceneItemList(QStringLiteral("B")).size(), 2);
}

} // namespace
