// The recorder's writer on its own: refused parameters and containers, pictures of the
// wrong form, finalize twice, and the circle mask.
#include "screenmedia/editor/grabprogram.h"
#include "screenmedia/editor/mp4recorder.h"
#include "screenmedia/engine/kxvideodecoder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(MP4Recorder, RefusesBadParametersContainersAndPictures)
{
    QTemporaryDir folder;
    MP4Recorder recorder;
    EXPECT_FALSE(recorder.initialize(folder.filePath("a.mov"), 0, 10, 24));
    EXPECT_FALSE(recorder.initialize(folder.filePath("a.unknownext"), 10, 10, 24));
    EXPECT_FALSE(recorder.addFrame(QImage(10, 10, QImage::Format_RGB32)));

    ASSERT_TRUE(recorder.initialize(folder.filePath("b.mov"), 32, 16, 24));
    EXPECT_FALSE(recorder.addFrame(QImage(32, 16, QImage::Format_ARGB32)));
    // A failed picture fails the file, which is still finished.
    EXPECT_FALSE(recorder.finalize());
    EXPECT_FALSE(recorder.finalize());

    ASSERT_TRUE(recorder.initialize(folder.filePath("c.mov"), 32, 16, 24));
    QImage picture(32, 16, QImage::Format_RGB32);
    picture.fill(Qt::green);
    EXPECT_TRUE(recorder.addFrame(picture, 0));
    EXPECT_TRUE(recorder.addFrame(picture, 0)); // stamped one past the previous
    EXPECT_TRUE(recorder.addFrame(picture, 500));
    EXPECT_TRUE(recorder.finalize());
    EXPECT_TRUE(recorder.finalize()); // the same answer, nothing touched
    KxVideoInfo info;
    ASSERT_TRUE(KxVideoDecoder::probeInfo(folder.filePath("c.mov").toStdString(), std::string(), &info));
    EXPECT_EQ(info.width, 32);
    EXPECT_GE(info.durationMs, 500);

    // Stopped before any picture: a finished file and false.
    ASSERT_TRUE(recorder.initialize(folder.filePath("d.mov"), 32, 16, 24));
    EXPECT_FALSE(recorder.finalize());
}

TEST(MP4Recorder, PreparedPicturesHaveTheRegionSizeAndTheCircleMask)
{
    QImage doubled(200, 100, QImage::Format_ARGB32);
    doubled.fill(Qt::white);
    doubled.setDevicePixelRatio(2);
    const QImage prepared = grabProgram::preparePicture(doubled, 100, 50, true);
    ASSERT_EQ(prepared.size(), QSize(100, 50));
    EXPECT_EQ(prepared.format(), QImage::Format_RGB32);
    EXPECT_EQ(prepared.devicePixelRatio(), 1.0);
    EXPECT_EQ(prepared.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(prepared.pixelColor(99, 49), QColor(Qt::black));
    EXPECT_EQ(prepared.pixelColor(50, 25), QColor(Qt::white));
    EXPECT_TRUE(grabProgram::preparePicture(QImage(), 100, 50, false).isNull());
    EXPECT_TRUE(grabProgram::preparePicture(doubled, 0, 50, false).isNull());
    EXPECT_EQ(grabProgram::preparePicture(doubled, 100, 50, false).pixelColor(0, 0), QColor(Qt::white));
    const QPixmap circle = grabProgram::toCircle(QPixmap::fromImage(prepared), 100, 50);
    EXPECT_EQ(circle.toImage().pixelColor(0, 0), QColor(Qt::black));
}
