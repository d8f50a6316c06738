#include "keytestsupport.h"

#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"
#include "keys/storedactionreader.h"

using namespace KeyTest;

namespace {

class KeyInstall : public KeyFixture
{
protected:
    void SetUp() override
    {
        KeyFixture::SetUp();
        pluginFolder = SceneTest::profilesRoot() + QStringLiteral("/../plugins/com.example.counter.doVideva");
        QDir().mkpath(pluginFolder);
        lookup.paths.insert(QStringLiteral("com.example.counter.action"), pluginFolder);
        key->setFallbackDeviceIdentity(QStringLiteral("Orvo-Lorva"), QStringLiteral("SN1"));
        key->setThisSerialNumber(QStringLiteral("SN1"));
    }

    QString pluginFolder;
};

} // namespace

TEST_F(KeyInstall, SetActionDataKeepsSoftwareSettingsAndPlacesTheRecord)
{
    ActionData first = pluginAction();
    first.SoftwareSettings = QJsonObject{{"page", 2}};
    key->setActionData2(first);
    ActionData second = pluginAction();
    second.SoftwareSettings = QJsonObject{{"page", 7}};
    key->setLocation(5);
    key->setActionData(second);
    EXPECT_EQ(key->model().settings().snapshot().SoftwareSettings.value(QStringLiteral("page")).toInt(), 2);
    EXPECT_EQ(key->getActionData().coordinates, QStringLiteral("1,1"));
    EXPECT_EQ(static_cast<const DeviceViewSceneKey &>(*key).getPluginFilePath(), pluginFolder);
    key->setActionData2(second);
    EXPECT_EQ(key->model().settings().snapshot().SoftwareSettings.value(QStringLiteral("page")).toInt(), 7);

    static_cast<DeviceViewSceneKey &>(*key).setProfileStorageCoordinates(QStringLiteral("jorskV2KeySubitems,3"));
    key->setActionData(second);
    EXPECT_EQ(key->getActionData().coordinates, QStringLiteral("jorskV2KeySubitems,3"));
}

TEST_F(KeyInstall, LocationDecidesRedrawAnnouncementAndFlags)
{
    lookup.entries.insert(QStringLiteral("com.example.counter.action"),
                          QJsonObject{{"UUID", "com.example.counter.action"}, {"UserTitleEnabled", false},
                                      {"SupportedInMultiActions", "yes"}});
    struct Case
    {
        int location;
        bool announced;
        bool flagsRead;
    };
    const Case cases[] = {{5, true, true}, {-1, false, true}, {KXActionCanvasLabel::kNotAGridKey, false, false}};
    for (const Case &c : cases) {
        plugins.clear();
        key->setLocation(c.location);
        ActionData action = pluginAction();
        action.DisableCaching = true;
        key->takeDeviceImageDirty();
        key->setActionData(action);
        EXPECT_EQ(plugins.eventNames().contains(QStringLiteral("willAppear")), c.announced) << c.location;
        EXPECT_EQ(plugins.eventNames().contains(QStringLiteral("titleParametersDidChange")), c.announced);
        // A manifest entry without "DisableCaching" resets it; a non-boolean flag reads false.
        EXPECT_EQ(key->model().settings().snapshot().DisableCaching, !c.flagsRead) << c.location;
        EXPECT_EQ(key->userTitleEnabled(), !c.flagsRead) << c.location;
        EXPECT_EQ(key->getActionData().SupportedInMultiActions, !c.flagsRead) << c.location;
        EXPECT_TRUE(key->takeDeviceImageDirty()) << c.location;
    }
}

TEST_F(KeyInstall, RemovedPluginGetsNoAppearEventsButRestoredOneDoes)
{
    key->setLocation(5);
    lookup.removed.insert(QStringLiteral("Orvo-Lorva|com.example.counter.action"));
    key->setActionData(pluginAction());
    EXPECT_TRUE(plugins.events().isEmpty());

    key->thePluginHaveBeenRemoved(true, true);
    EXPECT_EQ(plugins.eventNames(), QStringList{QStringLiteral("willDisappear")});
    plugins.clear();
    key->thePluginHaveBeenRemoved(false, true);
    EXPECT_EQ(plugins.eventNames(), (QStringList{"willAppear", "titleParametersDidChange"}));
    const auto appear = plugins.eventsNamed(QStringLiteral("willAppear")).first();
    EXPECT_EQ(appear.context, QStringLiteral("1a2b3c4d"));
    EXPECT_EQ(appear.fields.value(QStringLiteral("column")).toInt(), 1);
    EXPECT_EQ(appear.serialNumber, QStringLiteral("SN1"));
}

TEST_F(KeyInstall, AddActionStoresPreparedRecordAndSelectsTheKey)
{
    key->setLocation(5);
    ActionData hotkey;
    hotkey.UUID = QStringLiteral("com.quenby.trevix.system.hotkey");
    hotkey.ActionID = QStringLiteral("id-1");
    hotkey.Settings = QJsonObject{{"extra", 1}};
    hotkey.States = QJsonArray{QJsonObject{{"FSize", "18"}, {"TitleShow", true}, {"FUnderline", true}}};
    key->AddAction(hotkey);

    const QJsonObject stored = storedAction(QStringLiteral("1,1"));
    const QJsonObject settings = stored.value(QStringLiteral("Settings")).toObject();
    EXPECT_EQ(settings.keys(), (QStringList{"Coalesce", "Hotkeys", "hotkeyRadioButtonIndex"}));
    EXPECT_EQ(settings.value(QStringLiteral("hotkeyRadioButtonIndex")).toInt(), -1);
    const QJsonObject state = stored.value(QStringLiteral("States")).toArray().at(0).toObject();
    EXPECT_EQ(state.value(QStringLiteral("FontSize")).toInt(), 18);
    EXPECT_EQ(state.value(QStringLiteral("ShowTitle")).toString(), QString()); // a bool read as text is empty
    EXPECT_TRUE(state.value(QStringLiteral("FontUnderline")).toBool());
    EXPECT_FALSE(state.contains(QStringLiteral("FSize")));
    EXPECT_TRUE(key->isOnClickStyles());
}

TEST_F(KeyInstall, NewActionSettingsDefaultsTable)
{
    struct Case
    {
        const char *suffix;
        QJsonObject expected;
    };
    const Case cases[] = {
        {"profile.rotate", {{"DeviceUUID", ""}, {"ProfileUUID", ""}}},
        {"page.goto", {{"PageIndex", 1}}},
        {"system.website", {{"openInBrowser", true}, {"path", ""}}},
        {"multiactions.routine", {{"enablingCycle", 0}, {"cycleNumber", 1}, {"cycleDelay", 100}, {"cycleMode", 0}}},
        {"system.password", {{"isSendingEnter", false}, {"pastedText", ""}}},
        {"soundboard.playaudio",
         {{"actionType", 0}, {"fadeType", 0}, {"fadeDuration", 1}, {"outputType", ""}, {"path", ""}, {"volume", 50}}},
        {"multiactions.toggle", {{"Index", -1}}},
        {"youtube.chatmessage", {{"chatmessage", ""}}},
    };
    for (const Case &c : cases) {
        ActionData action;
        action.UUID = QStringLiteral("com.quenby.trevix.") + QLatin1String(c.suffix);
        action.Settings = QJsonObject{{"manifest", true}};
        key->AddAction(action);
        EXPECT_EQ(key->model().settings().action().Settings, c.expected) << c.suffix;
    }
    ActionData plugin = pluginAction();
    plugin.Settings = QJsonObject{{"manifest", true}};
    key->AddAction(plugin);
    EXPECT_EQ(key->model().settings().action().Settings, (QJsonObject{{"manifest", true}}));

    ActionData trigger;
    trigger.UUID = QStringLiteral("com.quenby.trevix.multiactions.ActionTrigger");
    trigger.Settings = QJsonObject{{"manifest", true}};
    key->AddAction(trigger);
    EXPECT_EQ(key->model().settings().itemCount(), 3);
    EXPECT_TRUE(key->model().settings().action().Settings.value(QStringLiteral("manifest")).toBool());
}

TEST_F(KeyInstall, PirrelKnobsGetTheDefaultHotkeyImage)
{
    auto knob = makeKey(QStringLiteral("TirsekV25"), 1);
    ActionData hotkey;
    hotkey.UUID = QStringLiteral("com.quenby.trevix.system.hotkey");
    hotkey.States = QJsonArray{QJsonObject{{"Image", "a.png"}}, QJsonObject{{"Image", "b.png"}}};
    knob->setController(QStringLiteral("Knob"));
    knob->AddAction(hotkey);
    for (const QJsonValue &state : knob->model().settings().action().States)
        EXPECT_EQ(state.toObject().value(QStringLiteral("Image")).toString(),
                  QStringLiteral("Images/Pirrel_btn_custom_trigger_hotkey"));
    knob->setController(QStringLiteral("Keypad"));
    knob->AddAction(hotkey);
    EXPECT_EQ(knob->model().settings().action().States, hotkey.States);
}

TEST_F(KeyInstall, FolderActionCreatesSubSceneOrKeepsManifestSettings)
{
    ActionData folder;
    folder.UUID = QStringLiteral("com.quenby.trevix.profile.openchild");
    folder.Settings = QJsonObject{{"manifest", true}};
    key->AddAction(folder);
    const QString sub = key->model().settings().action().Settings.value(QStringLiteral("ProfileUUID")).toString();
    ASSERT_FALSE(sub.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(sceneFolder + QStringLiteral("/profiles/") + sub + QStringLiteral("/manifest.json")));

    // A key of no scene folder (an editor's preview key) makes no sub-scene; a key of a scene
    // the store cannot store into takes no change at all (KeyUnstoredChange).
    key->setCurrentProfileName(QString());
    key->setCurrentProfilePath(QString());
    key->AddAction(folder);
    EXPECT_EQ(key->model().settings().action().Settings, folder.Settings);
}

TEST_F(KeyInstall, AddActionFromJsonPlacesAKeyCapHotkey)
{
    key->setLocation(5);
    const QString image = SceneTest::profilesRoot() + QStringLiteral("/skin.png");
    QImage(8, 8, QImage::Format_RGB32).save(image);
    ASSERT_TRUE(static_cast<DeviceViewSceneKey &>(*key).AddActionFromJson(QString(), QString(), image, QStringLiteral("cap.png"), 116, false));
    const QJsonObject settings = key->getThisSettings();
    const QJsonArray hotkeys = settings.value(QStringLiteral("Hotkeys")).toArray();
    EXPECT_EQ(hotkeys.at(0).toObject().value(QStringLiteral("VKeyCode")).toInt(), 116);
    EXPECT_EQ(hotkeys.at(0).toObject().value(QStringLiteral("VKeyCodes")).toArray(), QJsonArray{116});
    EXPECT_EQ(hotkeys.at(1).toObject().value(QStringLiteral("VKeyCode")).toInt(), -1);
    EXPECT_TRUE(hotkeys.at(2).toObject().value(QStringLiteral("VKeyCodes")).toArray().isEmpty());
    EXPECT_EQ(settings.value(QStringLiteral("hotkeyRadioButtonIndex")).toInt(), 1);
    const QString name = key->getStates().at(0).toObject().value(QStringLiteral("Image")).toString();
    EXPECT_TRUE(QFileInfo::exists(sceneFolder + QStringLiteral("/Images/") + name));
    EXPECT_FALSE(storedAction(QStringLiteral("1,1")).isEmpty());

    auto knob = makeKey(QStringLiteral("Orvo-Lorva"), 5);
    knob->setController(QStringLiteral("Knob"));
    plugins.clear();
    EXPECT_FALSE(static_cast<DeviceViewSceneKey &>(*knob).AddActionFromJson(QString(), QString(), QString(), QStringLiteral("cap.png"), 116, false));
    EXPECT_TRUE(plugins.events().isEmpty());
}

TEST(StoredActionRecords, BadRecordsAreRefusedWithAReason)
{
    struct Case
    {
        const char *json;
        bool accepted;
        const char *reason;
    };
    const Case cases[] = {
        {R"({"UUID": "com.example.a", "Settings": {"x": 1}, "State": 1})", true, ""},
        {R"({})", true, ""},
        {R"({"UUID": 5})", false, "\"UUID\" is a number"},
        {R"({"UUID": "com.example.a", "Settings": []})", false, "\"Settings\" is an array"},
        {R"({"UUID": "com.example.a", "States": [1]})", false, "a state is a number"},
        {R"({"UUID": "com.example.a", "State": "2"})", false, "\"State\" is a string"},
        {R"({"UUID": "com.quenby.trevix.no.such.action"})", false, "unknown"},
        {R"({"UUID": "com.quenby.trevix.hotkeyCustom"})", true, ""},
        {R"({"UUID": "com.quenby.trevix.page.goto"})", true, ""},
    };
    for (const Case &c : cases) {
        const auto result = StoredActionReader::read(QStringLiteral("2,1"),
                                                     QJsonDocument::fromJson(QByteArray(c.json)).object());
        EXPECT_EQ(result.accepted, c.accepted) << c.json;
        EXPECT_TRUE(result.warning.contains(QLatin1String(c.reason))) << result.warning.toStdString();
        if (c.accepted)
            EXPECT_EQ(result.action.coordinates, QStringLiteral("2,1"));
        else
            EXPECT_FALSE(result.action.hasAction());
    }
    EXPECT_FALSE(StoredActionReader::read(QStringLiteral("2,1"), QJsonValue(3)).accepted);
}

TEST_F(KeyInstall, BadStoredRecordLeavesKeyEmptyAndManifestUntouched)
{
    ASSERT_TRUE(store->modifyLoadedProfile(sceneName, sceneFolder, "test", [](QJsonObject &root) {
        root.insert(QStringLiteral("Actions"), QJsonObject{{"1,1", QJsonObject{{"UUID", "com.example.counter.action"},
                                                                               {"Settings", "broken"}}}});
        return true;
    }));
    const QByteArray before = SceneTest::readFile(sceneFolder + QStringLiteral("/manifest.json"));
    key->setLocation(5);
    EXPECT_FALSE(key->installStoredAction(QStringLiteral("1,1"), storedActions().value(QStringLiteral("1,1"))));
    EXPECT_FALSE(key->haveAction());
    EXPECT_EQ(SceneTest::readFile(sceneFolder + QStringLiteral("/manifest.json")), before);
    EXPECT_TRUE(key->installStoredAction(QStringLiteral("1,1"), QJsonObject{{"UUID", "com.example.counter.action"}}));
    EXPECT_TRUE(key->haveAction());
}
