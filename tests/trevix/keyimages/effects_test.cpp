// Key-press effects of the Grelp family: which effect a press loads, and what it tells the
// device view's frame loop.
#include "keyimagetestsupport.h"
#include "keys/keymodel.h"
#include "keys/keyimagecomposer.h"

#include <QMovie>
#include <QStandardPaths>

using namespace KeyImageTest;

namespace {

class Effects : public OutputFixture
{
protected:
    // Opens the model and gives its key an effect of its own, fx.gif. The device gets the counting
    // view as parent, so a test can read from it how often a press woke or ran out the frame loop.
    void pressable(const QString &model)
    {
        openModel(model, 3);
        liveDevice->setParent(&view);
        ActionData action = KeyTest::KeyFixture::pluginAction(kUuid);
        action.Settings = QJsonObject{{"motionEffects", "fx.gif"}};
        outputKey->setActionData(action);
    }

    // Merges into the manifest on disk, so members set by an earlier call stay in force until
    // overwritten. The profile is then loaded through the store, after the write, to make the
    // press see the new values.
    void sceneSettings(const QJsonObject &members)
    {
        QJsonObject manifest = SceneTest::readJson(sceneFolder + "/manifest.json");
        for (auto it = members.begin(); it != members.end(); ++it)
            manifest.insert(it.key(), it.value());
        ASSERT_TRUE(SceneTest::writeJson(sceneFolder + "/manifest.json", manifest));
        ASSERT_FALSE(store->loadProfile(sceneName).manifest.isEmpty());
    }

    FakeView view;
};

} // namespace

TEST_F(Effects, OtherFamiliesOnlyRecordThePress)
{
    pressable(QStringLiteral("Trevix[VelkorSV3]"));
    outputKey->onKeyDown(true);
    EXPECT_TRUE(outputKey->GetIsOnKeyDown());
    EXPECT_EQ(view.wakes, 0);
    outputKey->onKeyDown(false);
    EXPECT_FALSE(outputKey->GetIsOnKeyDown());
    EXPECT_EQ(view.runOuts, 0);

    KXActionCanvasLabel loose;
    loose.onKeyDown(true);
    EXPECT_TRUE(loose.GetIsOnKeyDown()) << "stored also without a device";
}

TEST_F(Effects, GrelpKeysLoadTheirEffectAndWakeTheLoop)
{
    if (!SimulatedDeviceStartup::descriptionForModel(QStringLiteral("Grelp")))
        GTEST_SKIP() << "no USB ids for Grelp in the catalogue";
    pressable(QStringLiteral("Grelp"));
    // Mode 0 without useAllKey selects the key's own effect, so the press is expected to load
    // fx.gif from Images.
    sceneSettings({{"motionGraphModeAllorKey", 0}, {"useAllKey", false}});
    outputKey->onKeyDown(true);
    // The separators are normalised because the stored path may use the platform's own, while
    // imagesFolder is joined with forward slashes.
    EXPECT_EQ(QDir::fromNativeSeparators(outputKey->model().image().effectFile()), imagesFolder + "/fx.gif");
    EXPECT_EQ(view.wakes, 1);
    EXPECT_EQ(outputKey->model().image().effectMode(), 0);
    outputKey->onKeyDown(false);
    EXPECT_EQ(view.runOuts, 1);

    // Mode 1 takes the scene-wide name from allMotionEffects instead of the key's. useAllKey is
    // still false from the first call. The name leads out of Images, so the file stays empty
    // although the mode is taken over.
    sceneSettings({{"motionGraphModeAllorKey", 1}, {"motionGraphModeRandom", 0}, {"allMotionEffects", "../../x.gif"}});
    outputKey->onKeyDown(true);
    EXPECT_TRUE(outputKey->model().image().effectFile().isEmpty()) << "only bare names in the scene's Images folder";
    EXPECT_EQ(outputKey->model().image().effectMode(), 1);

    outputKey->setSendImageState(KXActionCanvasLabel::DoNotSendImage);
    // The counter runs on over the whole test, so the check compares with its value just before
    // the press.
    const int wakes = view.wakes;
    outputKey->onKeyDown(true);
    EXPECT_EQ(view.wakes, wakes) << "no effect while sending is held back";
}

TEST_F(Effects, RandomPickFromTheLibraryAndAnEmptyLibrary)
{
    if (!SimulatedDeviceStartup::descriptionForModel(QStringLiteral("Grelp")))
        GTEST_SKIP() << "no USB ids for Grelp in the catalogue";
    pressable(QStringLiteral("Grelp"));
    // useAllKey together with random mode 1 draws from the effect library instead of the key's
    // fx.gif, even though mode 0 is set.
    sceneSettings({{"motionGraphModeAllorKey", 0}, {"useAllKey", true}, {"motionGraphModeRandom", 1}});
    outputKey->onKeyDown(true);
    EXPECT_TRUE(outputKey->model().image().effectFile().isEmpty()) << "an empty library picks nothing";
    // The loop is woken even though no effect was found.
    EXPECT_EQ(view.wakes, 1);

    // The library is filled after a press has already found it empty, so the next press has to
    // look at the folder again.
    const QString library = KeyImageComposer::effectLibraries().first() + "/motionGraphLib";
    QDir().mkpath(library);
    // b.GIF counts as an effect here, whereas a picked file with an upper-case suffix is refused
    // in the test below.
    for (const char *name : {"a.gif", "b.GIF", "c.gif"})
        ASSERT_TRUE(SceneTest::writeFile(library + "/" + name, "GIF89a"));
    ASSERT_TRUE(SceneTest::writeFile(library + "/note.txt", "not an effect"));
    // The pick is random, so one press proves little. Were note.txt an equally likely fourth
    // choice, ten presses would miss it with a chance of 0.75 to the tenth power, about 6 percent.
    for (int i = 0; i < 10; ++i) {
        outputKey->onKeyDown(true);
        const QString chosen = QFileInfo(outputKey->model().image().effectFile()).fileName();
        EXPECT_TRUE(chosen == "a.gif" || chosen == "b.GIF" || chosen == "c.gif") << chosen.toStdString();
    }
}

TEST_F(Effects, ChoosingALocalEffectKeepsExactlyOneCopy)
{
    install(*key, {"icon"});
    const QString source = QFileInfo(sceneFolder).absolutePath() + "/picked.gif";
    ASSERT_TRUE(SceneTest::writeFile(source, "GIF89a first"));
    // QDir matches name filters without regard to case by default, so a copy ending in .GIF would
    // be listed too.
    const auto gifsInImages = [&] {
        return QDir(imagesFolder).entryList({"*.gif"}, QDir::Files);
    };
    ASSERT_TRUE(key->applyMotionEffectFile(source));
    const QString first = key->getThisSettings().value("motionEffects").toString();
    EXPECT_EQ(gifsInImages(), QStringList{first});
    // Picking the same source again must give a new name, not reuse the old one, and the first
    // copy must go.
    ASSERT_TRUE(key->applyMotionEffectFile(source));
    const QString second = key->getThisSettings().value("motionEffects").toString();
    EXPECT_NE(first, second);
    EXPECT_EQ(gifsInImages(), QStringList{second}) << "exactly one copy remains";
    EXPECT_TRUE(QFileInfo::exists(source)) << "the chosen file itself stays";

    const QString upper = QFileInfo(sceneFolder).absolutePath() + "/shout.GIF";
    ASSERT_TRUE(SceneTest::writeFile(upper, "GIF89a"));
    EXPECT_FALSE(key->applyMotionEffectFile(upper)) << "suffixes are compared case-sensitively";
    EXPECT_EQ(key->getThisSettings().value("motionEffects").toString(), second);

    key->onResetMotionEffectsAction();
    // Checked apart from the value, since a missing member would also read as an empty string: a
    // reset keeps the member and empties it.
    EXPECT_TRUE(key->getThisSettings().contains("motionEffects"));
    EXPECT_EQ(key->getThisSettings().value("motionEffects").toString(), QString());
    EXPECT_EQ(key->getThisSettings().value("motionGraphModeRandom").toInt(-1), 0);
    EXPECT_TRUE(gifsInImages().isEmpty());
}

TEST_F(Effects, AnEffectNameLeadingOutOfTheSceneIsNeverDeleted)
{
    const QString outside = QFileInfo(sceneFolder).absolutePath() + "/keep.gif";
    ASSERT_TRUE(SceneTest::writeFile(outside, "GIF89a"));
    ActionData action = KeyTest::KeyFixture::pluginAction(kUuid);
    // Two steps up from Images is the folder holding the scene, so this name points at the
    // keep.gif written above. The reset clears the setting but must leave that file alone.
    action.Settings = QJsonObject{{"motionEffects", "../../keep.gif"}};
    key->setActionData(action);
    key->onResetMotionEffectsAction();
    EXPECT_TRUE(QFileInfo::exists(outside));
}
