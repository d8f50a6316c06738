// Setting and resetting a key's image: what is stored, and which old files may be deleted.
#include "keyimagetestsupport.h"
#include "keys/keyimagecomposer.h"
#include "keys/keymodel.h"

using namespace KeyImageTest;

namespace {

// Registers a manifest entry with the default images "icon" and "icon2" for the test action, then
// lets the tests change images through the key. Results are checked in three places: the key's
// states, the actions stored in the scene, and the files left on disk. Most of the care goes into
// deletion, since replacing an image may remove the file it replaces.
class Setting : public ImageFixture
{
protected:
    void SetUp() override
    {
        ImageFixture::SetUp();
        // These two names are what resetImage has to bring back, so the reset test installs and
        // expects the same pair.
        lookup.entries.insert(kUuid, QJsonObject{{"UUID", kUuid},
                                                 {"States", QJsonArray{QJsonObject{{"Image", "icon"}},
                                                                       QJsonObject{{"Image", "icon2"}}}}});
        static_cast<DeviceViewSceneKey &>(*key).setProfileStorageCoordinates(QStringLiteral("1,0"));
    }

    QString stateImage(int state) const
    {
        // A state that does not exist gives an empty string, because Qt's JSON lookups return
        // undefined values instead of failing.
        return key->getStates(-3).at(state).toObject().value("Image").toString();
    }
};

} // namespace

TEST_F(Setting, NewImageIsStoredAndTheOldOwnFileDeleted)
{
    // The file must really exist beforehand, or the check that it was deleted would pass without
    // any deletion.
    ASSERT_TRUE(savePng(imagesFolder + "/old.png", filled({8, 8}, Qt::red)));
    install(*key, {"old.png", "icon2"});
    // Pushed bytes are set so that the test can see setImage drop them; otherwise they would still
    // be there beside the new image.
    key->setTmpDisplayImageData(png(filled({8, 8}, Qt::cyan)));
    // No file new.png is created: the name is stored as given, whether or not the file is there.
    key->setImage(QStringLiteral("new.png"));
    EXPECT_EQ(stateImage(0), QStringLiteral("new.png"));
    // With state 0 current, the second state must keep its image.
    EXPECT_EQ(stateImage(1), QStringLiteral("icon2"));
    EXPECT_FALSE(QFileInfo::exists(imagesFolder + "/old.png"));
    EXPECT_TRUE(key->model().image().temporaryDisplay().imageData.isEmpty());
    bool stored = false;
    // An action without states yields an undefined value here and simply does not match, so the
    // loop needs no check of its own.
    for (const QJsonValue &action : storedActions())
        stored = stored || action.toObject().value("States").toArray().at(0).toObject().value("Image").toString() == "new.png";
    EXPECT_TRUE(stored) << "the action was stored in the scene";
}

TEST_F(Setting, NamesOutsideTheImagesFolderAreNeverDeleted)
{
    const QString outside = QFileInfo(sceneFolder).absolutePath() + "/keep.png";
    ASSERT_TRUE(savePng(outside, filled({8, 8}, Qt::red)));
    ASSERT_TRUE(savePng(pluginFolder + "/icon.png", filled({8, 8}, Qt::red)));
    // Four kinds of name that must not lead to a deletion: an absolute path, a relative path
    // climbing out of the folder, a name that belongs to the plug-in, and a directory.
    for (const QString &name : {outside, QStringLiteral("../../keep.png"), QStringLiteral("icon.png"),
                                QStringLiteral("../Images")}) {
        // The name is installed afresh in each round, because setImage has replaced it with
        // next.png and only the replaced name is a candidate for deletion.
        install(*key, {name});
        key->setImage(QStringLiteral("next.png"));
        EXPECT_TRUE(QFileInfo::exists(outside)) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(pluginFolder + "/icon.png")) << "a plug-in's own image is never deleted";
    // Guards the "../Images" round, where the old name stands for a directory and not for a file.
    EXPECT_TRUE(QFileInfo(imagesFolder).isDir());
}

TEST_F(Setting, SelectedItemGetsTheImage)
{
    ActionData multi;
    multi.UUID = QStringLiteral("com.quenby.trevix.multiactions.toggle");
    // The item has state 1 current, so the new image must land at index 1 and leave "a" at index 0
    // alone.
    multi.Actions = QJsonArray{QJsonObject{{"UUID", kUuid}, {"States", QJsonArray{QJsonObject{{"Image", "a"}},
                                                                                  QJsonObject{{"Image", "b"}}}},
                                           {"State", 1}}};
    key->setActionData(multi);
    // The selection makes the item, and not the toggle around it, the target of setImage.
    static_cast<DeviceViewSceneKey &>(*key).setSelectedItemIndex(0);
    key->setImage(QStringLiteral("c.png"));
    const QJsonArray states = key->getMultiActionItemData(0).value("States").toArray();
    EXPECT_EQ(states.at(1).toObject().value("Image").toString(), QStringLiteral("c.png"));
    EXPECT_EQ(states.at(0).toObject().value("Image").toString(), QStringLiteral("a"));
}

TEST_F(Setting, BackgroundImageOfTheCurrentState)
{
    ASSERT_TRUE(savePng(imagesFolder + "/bg.png", filled({8, 8}, Qt::red)));
    install(*key, {"icon"});
    // The background has its own field in the state, apart from "Image". Nothing is replaced yet,
    // so bg.png is kept until the second call.
    key->setbackGroundImage(QStringLiteral("bg.png"));
    EXPECT_EQ(key->getStates(-3).at(0).toObject().value("backGroundImage").toString(), QStringLiteral("bg.png"));
    key->setbackGroundImage(QStringLiteral("bg2.png"));
    EXPECT_FALSE(QFileInfo::exists(imagesFolder + "/bg.png")) << "the replaced background file is deleted";
}

TEST_F(Setting, ResetBringsTheManifestDefaultsBack)
{
    // The installed names equal the manifest's, which is why there is nothing to reset yet.
    install(*key, {"icon", "icon2"});
    EXPECT_FALSE(key->canResetImage()) << "already the default";
    ASSERT_TRUE(savePng(imagesFolder + "/mine.png", filled({8, 8}, Qt::red)));
    key->setImage(QStringLiteral("mine.png"));
    EXPECT_TRUE(key->canResetImage());
    key->resetImage();
    EXPECT_EQ(stateImage(0), QStringLiteral("icon"));
    EXPECT_EQ(stateImage(1), QStringLiteral("icon2"));
    EXPECT_FALSE(key->canResetImage());
    // Reset follows the same rule as setting an image: the user's own file goes once the state no
    // longer names it.
    EXPECT_FALSE(QFileInfo::exists(imagesFolder + "/mine.png"));

    // There are two states, so valid indexes are 0 and 1, and 5 lies past the list. The reset must
    // cope with that and end at state 0.
    install(*key, {"x", "y"}, 5);
    key->resetImage();
    EXPECT_EQ(key->getActionData().State, 0) << "a state past the list is set back first";
}
