// The key's image composer on its own, without a key widget: the animation's frame steps and
// frame cache, the marks and the temporary display data.
#include "keys/keyimagecomposer.h"

#include <QObject>

#include <gtest/gtest.h>

#include "gifwriter.h"

namespace {

class ImageComposerTest : public ::testing::Test
{
protected:
    bool open(const std::vector<int> &delays)
    {
        const QString file = composer.writeAnimationFile(GifWriter::encode(8, 8, delays));
        return !file.isEmpty() && composer.openMovie(&owner, file);
    }

    QObject owner;
    KeyImageComposer composer;
};

TEST_F(ImageComposerTest, BytesEncodedForAFrameTheAnimationHasLeftAreNotKept)
{
    ASSERT_TRUE(open({100, 100, 100}));
    ASSERT_EQ(composer.frameCount(), 3);
    ASSERT_EQ(composer.advanceFrame(), 0);
    const KeyImageComposer::FrameSlot first = composer.frameSlot();
    EXPECT_TRUE(first.animated && first.inCache && first.bytes.isEmpty());

    // The next step came while the first frame was being encoded.
    ASSERT_EQ(composer.advanceFrame(), 1);
    composer.storeFrameBytes(first, "first");
    EXPECT_TRUE(composer.frameCache().frameImages.at(0).isEmpty()) << "frame 1 was composed, not frame 0";

    const KeyImageComposer::FrameSlot second = composer.frameSlot();
    composer.storeFrameBytes(second, "second");
    EXPECT_EQ(composer.frameCache().frameImages.at(1), QByteArray("second"));
    EXPECT_EQ(composer.frameSlot().bytes, QByteArray("second"));

    // A restart in between: the new animation's frames are not the old one's.
    ASSERT_TRUE(open({100, 100, 100}));
    ASSERT_EQ(composer.advanceFrame(), 0);
    ASSERT_EQ(composer.advanceFrame(), 1);
    composer.storeFrameBytes(second, "old");
    EXPECT_TRUE(composer.frameCache().frameImages.at(1).isEmpty());

    composer.stopAnimation();
    EXPECT_TRUE(composer.isStill());
    EXPECT_FALSE(composer.isAnimating());
    EXPECT_EQ(composer.frameCount(), 0);
    EXPECT_EQ(composer.advanceFrame(), -1);
}

TEST_F(ImageComposerTest, FrameStepsWaitTheFramesDelayAndAOneFrameAnimationIsSentOnce)
{
    ASSERT_TRUE(open({200}));
    EXPECT_TRUE(composer.joinSharedTimer(10)) << "the first start connects the shared timer";
    EXPECT_FALSE(composer.joinSharedTimer(10));
    ASSERT_TRUE(composer.countTick());
    ASSERT_EQ(composer.advanceFrame(), 0);
    EXPECT_FALSE(composer.isStill());
    EXPECT_FALSE(composer.takeFrameSend(false)) << "no device: nothing sent, nothing used up";
    EXPECT_TRUE(composer.takeFrameSend(true));
    composer.holdFrame(0, 3);
    EXPECT_GE(composer.frameCountdown(), 20) << "200 ms at 10 ms a tick";
    composer.holdFrame(-1, 3);
    const int waiting = composer.frameCountdown();
    for (int tick = 0; tick < waiting; ++tick)
        EXPECT_FALSE(composer.countTick());
    EXPECT_TRUE(composer.countTick());
    ASSERT_EQ(composer.advanceFrame(), 0);
    EXPECT_FALSE(composer.takeFrameSend(true)) << "the one frame went out already";

    composer.stopAnimation();
    EXPECT_FALSE(composer.countTick()) << "a stopped animation takes no steps";
}

TEST_F(ImageComposerTest, OneMarkAtATime)
{
    EXPECT_TRUE(composer.beginMark(true));
    EXPECT_FALSE(composer.beginMark(false)) << "an OK mark while the warning shows changes nothing";
    EXPECT_TRUE(composer.showsMark(true));
    EXPECT_FALSE(composer.showsMark(false));
    EXPECT_TRUE(composer.isMarkBusy());
    composer.endMark(true);
    EXPECT_FALSE(composer.showsMark(true));
    EXPECT_FALSE(composer.isMarkBusy());
    EXPECT_TRUE(composer.beginMark(false));
    composer.clearMarks();
    EXPECT_FALSE(composer.showsMark(false));
}

TEST_F(ImageComposerTest, ClearingTheTemporaryDisplayForgetsWhatAPluginPushedAndKeepsBuiltInPictures)
{
    KeyImageComposer::TemporaryDisplay shown;
    shown.text = "Live";
    shown.target = 2;
    shown.imageData = "png";
    shown.background = "back";
    shown.backgroundRect = QRect(1, 2, 3, 4);
    composer.setTemporaryDisplay(shown);
    composer.changeTemporaryDisplay([](KeyImageComposer::TemporaryDisplay &display) { display.imageFormat = "PNG"; });
    composer.clearTemporaryDisplay();
    const KeyImageComposer::TemporaryDisplay after = composer.temporaryDisplay();
    EXPECT_TRUE(after.text.isEmpty());
    EXPECT_EQ(after.target, 0);
    EXPECT_TRUE(after.imageData.isEmpty());
    EXPECT_EQ(after.background, QByteArray("back"));
    EXPECT_EQ(after.backgroundRect, QRect(1, 2, 3, 4));
    EXPECT_EQ(after.imageFormat, QStringLiteral("PNG"));
}

TEST_F(ImageComposerTest, TheEncodeQualityOfEachBudgetIsRemembered)
{
    EXPECT_EQ(composer.encodeQualityHint(9000), -1);
    composer.noteEncodeQuality(9000, 70);
    composer.noteEncodeQuality(3000, 40);
    EXPECT_EQ(composer.encodeQualityHint(9000), 70);
    EXPECT_EQ(composer.encodeQualityHint(3000), 40);
    EXPECT_TRUE(composer.noteRefusedBytes("bad"));
    EXPECT_FALSE(composer.noteRefusedBytes("bad")) << "one warning per refused picture";
    EXPECT_TRUE(composer.noteRefusedBytes("other"));
}

} // namespace
