// Settings, global settings and states a plug-in and its inspector read and write, over real
// sockets, with the global settings on disk.
#include "plugincommandstestsupport.h"

#include <QSettings>

TEST_F(PluginCommandCanvasTest, SettingsTravelBetweenThePluginAndTheOpenInspector)
{
    showDevice("SER-A");
    KXActionCanvasLabel *key = keyOf("SER-A", 0);
    const QString context = place(key);
    auto client = plugin();
    const QString inspectorId = manager->getPluginUUID();
    auto inspector = registeredClient(inspectorId, true);

    // Inspector closed: stored, nobody told.
    client->send(command("setSettings", context, {{"volume", 3}}));
    ASSERT_TRUE(waitUntil([&] { return key->getSettings(-2).value("volume") == 3; }));

    key->setPropertyInspectorContext(inspectorId);
    client->send(command("setSettings", context, {{"volume", 7}}));
    ASSERT_TRUE(waitUntil([&] { return !framesOf(*inspector, "didReceiveSettings").isEmpty(); }));
    const QJsonObject shown = framesOf(*inspector, "didReceiveSettings").first();
    EXPECT_EQ(shown.value("context"), context);
    EXPECT_EQ(shown.value("payload").toObject().value("settings").toObject().value("volume"), 7);
    EXPECT_TRUE(framesOf(*client, "didReceiveSettings").isEmpty());

    // The inspector changes them: the plug-in learns the new values.
    canvas->onSetSettings(inspectorId, {{"volume", 9}});
    ASSERT_TRUE(waitUntil([&] { return !framesOf(*client, "didReceiveSettings").isEmpty(); }));
    EXPECT_EQ(framesOf(*client, "didReceiveSettings").first().value("payload").toObject().value("settings")
                  .toObject().value("volume"), 9);

    // getSettings answers whoever asked, never both.
    client->send(command("getSettings", context));
    ASSERT_TRUE(waitUntil([&] { return framesOf(*client, "didReceiveSettings").size() == 2; }));
    canvas->onGetSettings(inspectorId);
    ASSERT_TRUE(waitUntil([&] { return framesOf(*inspector, "didReceiveSettings").size() == 2; }));
    EXPECT_EQ(framesOf(*client, "didReceiveSettings").size(), 2);
}

TEST_F(PluginCommandCanvasTest, GlobalSettingsAreOneEntryPerPluginFolderInTheConfigIniFile)
{
    showDevice("SER-A");
    KXActionCanvasLabel *key = keyOf("SER-A", 0);
    const QString context = place(key);
    const QString id = recordRunningPlugin(pluginFolder);
    auto client = registeredClient(id);

    client->send(command("setGlobalSettings", id, {{"token", "abc"}}));
    const QString file = KXGlobalSettingsManager::instance().filePath();
    EXPECT_EQ(file, Utilities::getTrevixConfigPath() + "/" + KXGlobalSettingsManager::kFileName);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(file); }));
    {
        QSettings stored(file, QSettings::IniFormat);
        EXPECT_EQ(stored.value("GlobalSettings/com.example.looks.doVideva").toString(), R"({"token":"abc"})");
    }
    // The plug-in that wrote them gets no reply; asked with its id it gets them.
    client->send(command("getGlobalSettings", id));
    ASSERT_TRUE(waitUntil([&] { return framesOf(*client, "didReceiveGlobalSettings").size() == 1; }));
    EXPECT_EQ(framesOf(*client, "didReceiveGlobalSettings").first().value("payload").toObject().value("settings"),
              QJsonObject({{"token", "abc"}}));

    // Asked with a key's context: the plug-in and the key's open inspector.
    const QString inspectorId = manager->getPluginUUID();
    auto inspector = registeredClient(inspectorId, true);
    key->setPropertyInspectorContext(inspectorId);
    client->send(command("getGlobalSettings", context));
    ASSERT_TRUE(waitUntil([&] { return framesOf(*client, "didReceiveGlobalSettings").size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return framesOf(*inspector, "didReceiveGlobalSettings").size() == 1; }));

    // An empty object is stored as an empty string and reads back empty.
    client->send(command("setGlobalSettings", context, {}));
    ASSERT_TRUE(waitUntil([&] { return framesOf(*inspector, "didReceiveGlobalSettings").size() == 2; }));
    EXPECT_TRUE(KXGlobalSettingsManager::instance().readData("com.example.looks.doVideva").isEmpty());
    QSettings stored(file, QSettings::IniFormat);
    EXPECT_TRUE(stored.contains("GlobalSettings/com.example.looks.doVideva"));
    EXPECT_EQ(stored.value("GlobalSettings/com.example.looks.doVideva").toString(), QString());
}

// A key whose plug-in folder is unknown names no entry: an empty key would be shared by
// every such plug-in.
TEST_F(PluginCommandCanvasTest, GlobalSettingsOfAnUnknownPluginFolderAreRefused)
{
    showDevice("SER-A");
    KXActionCanvasLabel *key = keyOf("SER-A", 0);
    const QString context = place(key, "com.example.unknown.key");
    canvas->onSetGlobalSettings(context, {{"shared", true}});
    EXPECT_TRUE(KXGlobalSettingsManager::instance().readData(QString()).isEmpty());
    EXPECT_FALSE(QFile::exists(KXGlobalSettingsManager::instance().filePath()));
    for (const QString name : {"", " ", ".", "..", "a/b", "a\\b", " lead"})
        EXPECT_FALSE(KXGlobalSettingsManager::instance().writeData(name, {{"x", 1}})) << name.toStdString();
    EXPECT_TRUE(KXGlobalSettingsManager::instance().writeData("com.ok.plugin", {{"x", 1}}));
    EXPECT_EQ(KXGlobalSettingsManager::instance().readData("com.ok.plugin"), QJsonObject({{"x", 1}}));
}

TEST_F(PluginCommandCanvasTest, SetStateChangesOnlyToAnotherValidStateAndWritesTheKey)
{
    auto device = showDevice("SER-A");
    KXActionCanvasLabel *key = keyOf("SER-A", 0);
    KXActionCanvasLabel *barrier = keyOf("SER-A", 1);
    const QString context = place(key);
    auto client = plugin();
    ASSERT_TRUE(settle(device, barrier));
    ASSERT_TRUE(settle(device, barrier));

    struct Case { int state; int expected; bool written; };
    const QList<Case> cases = {{1, 1, true}, {1, 1, false}, {-1, 1, false}, {2, 1, false}, {0, 0, true}};
    for (const Case &item : cases) {
        const int before = imagesFor(device, key);
        canvas->onSetState(context, item.state);
        ASSERT_TRUE(settle(device, barrier));
        EXPECT_EQ(key->getState(-2), item.expected) << item.state;
        EXPECT_EQ(imagesFor(device, key) > before, item.written) << item.state;
    }
    // Over the socket, with the state stored in the scene.
    client->send(command("setState", context, {{"state", 1}}));
    ASSERT_TRUE(waitUntil([&] { return key->getState(-2) == 1; }));
}
