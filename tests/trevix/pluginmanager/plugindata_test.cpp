// The manifest record: presets, and every key of the wrong type giving its stated default.
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include "pluginmanager/plugindata.h"

namespace {
// Malformed text gives a null document and so an empty object: a typo in a test's JSON would read
// as an empty manifest.
QJsonObject parse(const char *json) { return QJsonDocument::fromJson(json).object(); }
} // namespace

TEST(PluginDataTest, EmptyManifestAndDefaultConstructorGiveThePresets)
{
    for (const PluginData &data : {PluginData(), PluginData(QJsonObject())}) {
        EXPECT_TRUE(data.Actions.isEmpty());
        EXPECT_TRUE(data.Profiles.isEmpty());
        EXPECT_TRUE(data.OS.isEmpty());
        EXPECT_TRUE(data.Name.isEmpty());
        EXPECT_EQ(data.DefaultWindowSize, QSize(500, 560));
        EXPECT_EQ(data.SDKVersion, 2);
        EXPECT_FALSE(data.PrivateAPI);
        EXPECT_TRUE(data.ApplicationsToMonitor.mac.isEmpty());
        EXPECT_TRUE(data.ApplicationsToMonitor.windows.isEmpty());
    }
}

TEST(PluginDataTest, WindowSizeAndSdkVersionConversions)
{
    struct Case
    {
        const char *json;
        QSize size;
        int sdk;
    };
    // A size needs exactly two entries, so [800] and [800,600,1] keep the 500 by 560 preset. With
    // two, each is converted alone: "800" and 800.5 become 0 while 600 stays. A missing SDKVersion
    // keeps 2, but one present with the wrong type, null included, gives 0.
    const Case cases[] = {
        {R"({"DefaultWindowSize":[800]})", {500, 560}, 2},
        {R"({"DefaultWindowSize":[800,600,1]})", {500, 560}, 2},
        {R"({"DefaultWindowSize":["800",600]})", {0, 600}, 2},
        {R"({"DefaultWindowSize":[800,600]})", {800, 600}, 2},
        {R"({"DefaultWindowSize":[800.5,600]})", {0, 600}, 2},
        {R"({"SDKVersion":"3"})", {500, 560}, 0},
        {R"({"SDKVersion":3})", {500, 560}, 3},
        {R"({"SDKVersion":null})", {500, 560}, 0},
    };
    for (const Case &c : cases) {
        const PluginData data(parse(c.json));
        EXPECT_EQ(data.DefaultWindowSize, c.size) << c.json;
        EXPECT_EQ(data.SDKVersion, c.sdk) << c.json;
    }
}

TEST(PluginDataTest, ProfilesKeepNamedEntriesWithTheirFlags)
{
    // A lone object counts as a list of one, while a string gives no profiles. Entries whose name
    // is empty or missing are dropped.
    EXPECT_EQ(PluginData(parse(R"({"Profiles":{"Name":"Solo"}})")).Profiles.size(), 1);
    EXPECT_TRUE(PluginData(parse(R"({"Profiles":[{"Name":""},{"DeviceType":3}]})")).Profiles.isEmpty());
    EXPECT_TRUE(PluginData(parse(R"({"Profiles":"Solo"})")).Profiles.isEmpty());

    // In A, "no" is not a boolean and AutoInstall falls back to true, and 2.5 is not whole, so
    // DeviceType becomes -1. In B, the real false and 7 are kept, and "yes" leaves ReadOnly false.
    const PluginData data(parse(R"({"Profiles":[{"Name":"A","AutoInstall":"no","DeviceType":2.5,"ReadOnly":true},
                                                {"Name":"B","AutoInstall":false,"DeviceType":7,"ReadOnly":"yes"}]})"));
    ASSERT_EQ(data.Profiles.size(), 2);
    EXPECT_TRUE(data.Profiles[0].AutoInstall);
    EXPECT_EQ(data.Profiles[0].DeviceType, -1);
    EXPECT_TRUE(data.Profiles[0].ReadOnly);
    EXPECT_FALSE(data.Profiles[1].AutoInstall);
    EXPECT_EQ(data.Profiles[1].DeviceType, 7);
    EXPECT_FALSE(data.Profiles[1].ReadOnly);
    EXPECT_FALSE(data.Profiles[1].DontAutoSwitchWhenInstalled);
}

TEST(PluginDataTest, ListsAndFlagsOfOtherTypesFallBack)
{
    // Unlike a profile without a name, an empty OS entry keeps its place, so the second entry
    // stays at index 1.
    const PluginData os(parse(R"({"OS":[{}, {"Platform":"mac","MinimumVersion":"10.11"}]})"));
    ASSERT_EQ(os.OS.size(), 2);
    EXPECT_TRUE(os.OS[0].Platform.isEmpty());
    EXPECT_TRUE(os.OS[0].MinimumVersion.isEmpty());
    EXPECT_EQ(os.OS[1].MinimumVersion, "10.11");

    EXPECT_FALSE(PluginData(parse(R"({"PrivateAPI":"true"})")).PrivateAPI);
    EXPECT_TRUE(PluginData(parse(R"({"PrivateAPI":true})")).PrivateAPI);
    // A lone object is not wrapped into a list here, as it is for Profiles.
    EXPECT_TRUE(PluginData(parse(R"({"Actions":{"UUID":"a"}})")).Actions.isEmpty());

    // The number 1 still takes a slot, as an action with empty fields.
    const PluginData actions(parse(R"({"Actions":[1,{"UUID":"com.a.b","Name":"B"}]})"));
    ASSERT_EQ(actions.Actions.size(), 2);
    EXPECT_TRUE(actions.Actions[0].UUID.isEmpty());
    EXPECT_EQ(actions.Actions[1].UUID, "com.a.b");

    // The 4 is not turned into text: it leaves an empty string after "Music".
    const PluginData monitored(parse(R"({"ApplicationsToMonitor":{"mac":["Music",4]}})"));
    EXPECT_EQ(monitored.ApplicationsToMonitor.mac, (QStringList{"Music", QString()}));
    EXPECT_TRUE(monitored.ApplicationsToMonitor.windows.isEmpty());

    // The number and the array give empty texts rather than "5" or "1", and the valid keys beside
    // them are still read.
    const PluginData texts(parse(R"({"Name":5,"Author":"Ann","Software":{"MinimumVersion":"3.1"},"Version":["1"]})"));
    EXPECT_TRUE(texts.Name.isEmpty());
    EXPECT_EQ(texts.Author, "Ann");
    EXPECT_EQ(texts.Software.MinimumVersion, "3.1");
    EXPECT_TRUE(texts.Version.isEmpty());
    EXPECT_TRUE(texts.FolderName.isEmpty());
}
