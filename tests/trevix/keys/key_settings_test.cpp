/*
 * Checks how a key reads, changes and stores the settings of its action. Typed getters turn loose
 * JSON into values with defaults, and setters change the action in memory and write it to the
 * scene, which the tests read back through `storedAction` or straight from manifest.json. With a
 * multi-action, the selected item decides whose settings a call reaches. Passwords, writes from
 * another thread, viewer counts and cached frame images have rules of their own, and each gets a
 * test.
 */
#include "keytestsupport.h"
#include "keys/keymodel.h"
#include "keys/keyimagecomposer.h"

#include "keys/actionsecrets.h"
#include "kxlibrary/qtaeshandler.h"
#include "testenvironment.h"

#include <thread>

using namespace KeyTest;

namespace {

class KeySettings : public KeyFixture
{
protected:
    // Replaces the whole action, so settings from an earlier call in the same test do not linger.
    // The coordinates are fixed at "2,1", the place where the tests then look for the stored
    // action.
    void useSettings(const QJsonObject &settings, const QString &uuid = QStringLiteral("com.example.counter.action"))
    {
        ActionData action = pluginAction(uuid);
        action.coordinates = QStringLiteral("2,1");
        action.Settings = settings;
        key->setThisActionData(action);
    }
};

} // namespace

TEST_F(KeySettings, TypedGettersUseTheirDefaults)
{
    useSettings(QJsonObject{});
    EXPECT_TRUE(key->getWebActionIsOpenInBrowser());
    EXPECT_TRUE(key->getTextActionUseCopyAndPaste());
    EXPECT_FALSE(key->getTextActionIsSendingEnter());
    EXPECT_EQ(key->getSoundboardActionVolume(), 50);
    EXPECT_EQ(key->getSoundboardFadeDuration(), 1);
    EXPECT_EQ(key->getPageIndex(), 1);
    EXPECT_TRUE(key->getWebActionUrl().isEmpty());

    struct Fade
    {
        QJsonValue stored;
        int expected;
    };
    // The value is held within 1 to 5, so 0 gives 1 and 9 gives 5. What is not a whole number
    // takes the default 1: the text "4" is not converted and 2.5 is not rounded.
    for (const Fade &fade : {Fade{0, 1}, Fade{1, 1}, Fade{3, 3}, Fade{9, 5}, Fade{"4", 1}, Fade{2.5, 1}}) {
        useSettings(QJsonObject{{"fadeDuration", fade.stored}});
        EXPECT_EQ(key->getSoundboardFadeDuration(), fade.expected);
    }
    // A value of the wrong type counts as missing. The text "no" does not switch the browser off,
    // and a number as path gives an empty url.
    useSettings(QJsonObject{{"openInBrowser", "no"}, {"volume", 80}, {"path", 3}});
    EXPECT_TRUE(key->getWebActionIsOpenInBrowser());
    EXPECT_EQ(key->getSoundboardActionVolume(), 80);
    EXPECT_TRUE(key->getOpenActionUrl().isEmpty());
}

TEST_F(KeySettings, SelectedItemAddressesItsSettings)
{
    ActionData routine = pluginAction(QStringLiteral("com.quenby.trevix.multiactions.routine"));
    routine.Settings = QJsonObject{{"own", true}};
    routine.Actions = QJsonArray{QJsonObject{{"Settings", QJsonObject{{"item", 0}}}},
                                 QJsonObject{{"Settings", QJsonObject{{"item", 1}, {"ProfileUUID", "sub"}}}}};
    key->setThisActionData(routine);
    // With no item selected, -2 means the key's own settings. Once an item is selected, the same
    // -2 means that item, while an index from 0 up names an item directly.
    EXPECT_TRUE(key->getSettings(-2).value(QStringLiteral("own")).toBool());
    static_cast<DeviceViewSceneKey &>(*key).setSelectedItemIndex(1);
    EXPECT_EQ(key->getSettings(-2).value(QStringLiteral("item")).toInt(), 1);
    EXPECT_EQ(key->getSettings(0).value(QStringLiteral("item")).toInt(), 0);
    // The new settings have no ProfileUUID, yet the item keeps "sub". Losing it would cut the item
    // off from the profile it names.
    static_cast<DeviceViewSceneKey &>(*key).setSettings(QJsonObject{{"item", 9}});
    EXPECT_EQ(key->getSettings(-2).value(QStringLiteral("ProfileUUID")).toString(), QStringLiteral("sub"));
    // There are two items, so index 7 matches none. The settings are then empty and do not fall
    // back to the key's own; the volume getter shows its default of 50 for the same reason.
    static_cast<DeviceViewSceneKey &>(*key).setSelectedItemIndex(7);
    EXPECT_TRUE(key->getSettings(-2).isEmpty());
    EXPECT_EQ(key->getSoundboardActionVolume(), 50);
}

TEST_F(KeySettings, TouchStripSizeAndProfileId)
{
    useSettings(QJsonObject{});
    key->setThisSettings(QJsonObject{{"touchbarWidth", 240}});
    EXPECT_EQ(static_cast<const PluginEventKey &>(*key).getTouchbarWidth(), 240);
    // A width of 0 is ignored and 240 stays. The width is stored in the action's own "Width"
    // field.
    key->setThisSettings(QJsonObject{{"touchbarWidth", 0}});
    EXPECT_EQ(static_cast<const PluginEventKey &>(*key).getTouchbarWidth(), 240);
    EXPECT_EQ(storedAction(QStringLiteral("2,1")).value(QStringLiteral("Width")).toInt(), 240);

    key->setActionProfileUUID(QStringLiteral("scene-a"));
    // Removing the stored action makes a later write visible: if setting the same profile id
    // stored anything, the entry would be back. The new page index below does bring it back.
    store->onRemoveActionByCoordinates(sceneName, sceneFolder, QStringLiteral("2,1"));
    key->setActionProfileUUID(QStringLiteral("scene-a")); // unchanged: nothing stored
    EXPECT_TRUE(storedAction(QStringLiteral("2,1")).isEmpty());
    static_cast<DeviceViewSceneKey &>(*key).setPageIndex(3);
    EXPECT_EQ(storedAction(QStringLiteral("2,1")).value(QStringLiteral("Settings")).toObject().value(QStringLiteral("PageIndex")).toInt(), 3);
}

TEST_F(KeySettings, PasswordIsSealedInTheSceneAndNeverSentToPlugins)
{
    const QString uuid = QStringLiteral("com.quenby.trevix.system.password");
    useSettings(QJsonObject{{"pastedText", "hunter2"}, {"isSendingEnter", true}}, uuid);
    // Passing the settings back unchanged makes the key write them to the scene, which is where
    // the password gets sealed.
    key->setThisSettings(key->getThisSettings());
    // The raw file is searched, so the clear text would be found in whatever field it had ended
    // up.
    const QByteArray manifest = SceneTest::readFile(sceneFolder + QStringLiteral("/manifest.json"));
    EXPECT_FALSE(manifest.contains("hunter2"));
    const QString stored = storedAction(QStringLiteral("2,1")).value(QStringLiteral("Settings")).toObject()
                               .value(QStringLiteral("pastedText")).toString();
    EXPECT_TRUE(ActionSecrets::isSealed(stored));
    // The getter opens the sealed text, so code that types the password does not have to know
    // about sealing.
    EXPECT_EQ(key->getTextActionText(), QStringLiteral("hunter2"));

    // A scene read back (or written by an older version in clear) types the same text.
    useSettings(QJsonObject{{"pastedText", stored}}, uuid);
    EXPECT_EQ(key->getTextActionText(), QStringLiteral("hunter2"));
    useSettings(QJsonObject{{"pastedText", "legacy plain"}}, uuid);
    EXPECT_EQ(key->getTextActionText(), QStringLiteral("legacy plain"));

    static_cast<DeviceViewSceneKey &>(*key).willAppear();
    const auto appear = plugins.eventsNamed(QStringLiteral("willAppear")).last();
    // The field is left out of the event altogether; not even the sealed form goes to a plugin.
    EXPECT_FALSE(appear.fields.value(QStringLiteral("settings")).toObject().contains(QStringLiteral("pastedText")));

    // Another installation has another key: the sealed text does not open there.
    QtAESHandler::setKeyFilePath(TestEnvironment::currentHome() + QStringLiteral("/other.key"));
    useSettings(QJsonObject{{"pastedText", stored}}, uuid);
    EXPECT_TRUE(key->getTextActionText().isEmpty());
    QtAESHandler::setKeyFilePath(QString());
}

TEST_F(KeySettings, PlainTextActionsStayReadable)
{
    useSettings(QJsonObject{{"pastedText", "hello"}}, QStringLiteral("com.quenby.trevix.system.text"));
    // The same round trip as for the password, but with the text action: sealing depends on the
    // action's uuid, not on the field name "pastedText".
    key->setThisSettings(key->getThisSettings());
    EXPECT_TRUE(SceneTest::readFile(sceneFolder + QStringLiteral("/manifest.json")).contains("hello"));
}

TEST_F(KeySettings, WorkerThreadSettingsWriteIsPostedToTheKey)
{
    useSettings(QJsonObject{{"Index", 0}});
    // The worker is joined before anything is checked, so the old value 0 on the next line is no
    // matter of timing: the call has returned and merely posted the change. Index becomes 1 once
    // this thread processes its events, and the write to the scene happens there too.
    std::thread worker([this] { key->setThisSettings(QJsonObject{{"Index", 1}}); });
    worker.join();
    EXPECT_EQ(key->getThisSettings().value(QStringLiteral("Index")).toInt(), 0);
    ASSERT_TRUE(SceneTest::processEventsUntil([&] { return key->getThisSettings().value(QStringLiteral("Index")).toInt() == 1; }));
    EXPECT_EQ(storedAction(QStringLiteral("2,1")).value(QStringLiteral("Settings")).toObject().value(QStringLiteral("Index")).toInt(), 1);
}

TEST_F(KeySettings, ViewerCountsShowOnViewerKeysOnly)
{
    useSettings(QJsonObject{}, QStringLiteral("com.quenby.trevix.youtube.viewers"));
    // An empty count is shown as "0".
    key->setYouTubeViewersCounts(QString());
    EXPECT_EQ(key->getTmpDisplayString(), QStringLiteral("0"));
    key->setYouTubeViewersCounts(QStringLiteral("12"));
    EXPECT_EQ(key->getTmpDisplayString(), QStringLiteral("12"));
    useSettings(QJsonObject{});
    // The key no longer has a viewers action, so the new count is dropped and the display text
    // keeps its last value, "12".
    key->setYouTubeViewersCounts(QStringLiteral("99"));
    EXPECT_EQ(key->getTmpDisplayString(), QStringLiteral("12"));
}

TEST_F(KeySettings, PageGotoClearsOnlyItsFrameImages)
{
    DeviceImageFrameCache cache(2);
    cache.frameImages = {QByteArray("a"), QByteArray("b")};
    key->model().image().setFrameCache(cache);
    useSettings(QJsonObject{});
    // With any action other than page.goto the call must leave the frames alone; the counter
    // action stands for those here.
    key->clearPageGotoAtionImages();
    EXPECT_EQ(key->model().image().frameCache().frameImages.at(0), QByteArray("a"));
    useSettings(QJsonObject{}, QStringLiteral("com.quenby.trevix.page.goto"));
    // The cache is set again after the action changed, so both frames are filled when the clearing
    // is tested.
    key->model().image().setFrameCache(cache);
    key->clearPageGotoAtionImages();
    // The frames are emptied in place. The list keeps its two entries and frameCount stays 2, so
    // indexes into the cache remain valid.
    EXPECT_EQ(key->model().image().frameCache().frameImages, (QList<QByteArray>{QByteArray(), QByteArray()}));
    EXPECT_EQ(key->model().image().frameCache().frameCount, 2);
}
