// The media functions of the four-position screensaver window: the in-place 180-degree turn
// of tiny and odd-sized YUV 4:2:0 frames, the MOV writer (frames, times, pictures of another
// size), GIF frames turned a quarter, and the MP4-to-MOV and picture-to-MP4 wrappers.
#include "mediafixtures.h"
#include "mediatools.h"

#include "screenmedia/kxobrechscreensaverupdatewindow.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct FrameDeleter
{
    // av_frame_free takes the address of the pointer and sets it to null; here that is the
    // by-value parameter. unique_ptr never calls the deleter for a null pointer.
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

// A frame whose every sample holds a distinct value, with padded line sizes.
FramePtr numberedFrame(int width, int height)
{
    FramePtr frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    // Format and size must be set before the buffers are allocated. The alignment of 32 makes a
    // row longer than the picture, so code that confuses width with line size is caught on these
    // small frames.
    EXPECT_EQ(av_frame_get_buffer(frame.get(), 32), 0);
    int value = 1;
    for (int plane = 0; plane < 3; ++plane) {
        // Chroma planes are half the size, rounded up: a width of 5 gives 3 samples and a width of
        // 1 still gives 1.
        const int w = plane == 0 ? width : (width + 1) / 2;
        const int h = plane == 0 ? height : (height + 1) / 2;
        // Values run from 1 and wrap at 251. The largest frame used here, 9 x 5, has 45 + 15 + 15
        // = 75 samples, so none repeats. Rows are addressed through linesize, leaving the padding
        // as it was.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                frame->data[plane][y * frame->linesize[plane] + x] = uint8_t(value++ % 251);
    }
    return frame;
}

// Returns an empty object when the file has no stream. Its values then read as empty text or 0, so
// the expectations fail instead of the test crashing.
QJsonObject firstStream(const QString &path)
{
    const QJsonObject probe = MediaTools::probe(path);
    const QJsonArray streams = probe.value("streams").toArray();
    return streams.isEmpty() ? QJsonObject() : streams.first().toObject();
}

} // namespace

TEST(ScreensaverConversions, Rotate180TurnsEveryPlaneWholeOnTinyAndOddFrames)
{
    // Odd heights leave a middle row that must be reversed within itself, and odd widths a middle
    // sample that stays in its column. 1 x 1 has a single sample in each plane.
    const QSize sizes[] = {{1, 1}, {5, 1}, {4, 2}, {5, 2}, {3, 3}, {7, 3}, {4, 4}, {5, 4}, {9, 5}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        FramePtr original = numberedFrame(size.width(), size.height());
        // The turn works in place, so a second frame with the same numbers is needed to compare
        // against.
        FramePtr turned = numberedFrame(size.width(), size.height());
        KXObrechScreensaverUpdateWindow::rotate180YUV420P(turned.get());
        for (int plane = 0; plane < 3; ++plane) {
            const int w = plane == 0 ? size.width() : (size.width() + 1) / 2;
            const int h = plane == 0 ? size.height() : (size.height() + 1) / 2;
            // Each sample comes from the opposite corner: in a 5 x 2 plane, position (0, 0) must
            // hold what was at (4, 1).
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(turned->data[plane][y * turned->linesize[plane] + x],
                              original->data[plane][(h - 1 - y) * original->linesize[plane] + (w - 1 - x)])
                        << "plane " << plane << " at " << x << "," << y;
        }
        // Twice is where it started, padding past each row included (it is never touched).
        std::vector<std::vector<uint8_t>> before(3);
        for (int plane = 0; plane < 3; ++plane) {
            const int h = plane == 0 ? size.height() : (size.height() + 1) / 2;
            // Copies h whole rows at their full line size, so the comparison after two more turns
            // covers the padding as well as the picture.
            before[plane].assign(turned->data[plane], turned->data[plane] + h * turned->linesize[plane]);
        }
        KXObrechScreensaverUpdateWindow::rotate180YUV420P(turned.get());
        KXObrechScreensaverUpdateWindow::rotate180YUV420P(turned.get());
        for (int plane = 0; plane < 3; ++plane)
            ASSERT_EQ(0, memcmp(turned->data[plane], before[plane].data(), before[plane].size())) << plane;
    }
    // A null frame must be accepted and do nothing.
    KXObrechScreensaverUpdateWindow::rotate180YUV420P(nullptr);
}

TEST(ScreensaverConversions, ImagesToMovWritesOnePictureAFrameAtTheFirstOnesSize)
{
    QList<QImage> images;
    for (int i = 0; i < 50; ++i) {
        // Every fifth picture is of another size; it is scaled to the first one's first.
        QImage image(i % 5 == 4 ? QSize(160, 100) : QSize(320, 480), QImage::Format_RGB32);
        // The hue ends at 49 * 7 = 343, inside the range fromHsv() accepts, so every picture has
        // its own valid colour.
        image.fill(QColor::fromHsv(i * 7, 255, 255));
        images.append(image);
    }
    const QString path = MediaFixtures::outputDir() + "/pictures.bin"; // the suffix names no container
    // The first picture sets the size of the film, 320 x 480. Those at 4, 9, 14 and so on to 49
    // are the smaller ones.
    ASSERT_TRUE(KXObrechScreensaverUpdateWindow::imagesToMov(images, path, 25));
    const QJsonObject probe = MediaTools::probe(path);
    EXPECT_TRUE(probe.value("format").toObject().value("format_name").toString().contains("mov"));
    const QJsonObject stream = firstStream(path);
    EXPECT_EQ(stream.value("codec_name").toString(), "mjpeg");
    EXPECT_EQ(stream.value("pix_fmt").toString(), "yuvj420p");
    EXPECT_EQ(stream.value("width").toInt(), 320);
    EXPECT_EQ(stream.value("height").toInt(), 480);
    const std::vector<int64_t> times = MediaFixtures::videoPacketTimesMs(path);
    ASSERT_EQ(times.size(), 50u);
    // At 25 pictures a second each lasts 1000 / 25 = 40 ms, so the last one, number 49, starts at
    // 1960 ms.
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_EQ(times[i], int64_t(i) * 40) << i;
    // The duration is 50 / 25 = 2 seconds only if the last picture's own 40 ms is counted; 1.96
    // would fall outside the tolerance.
    EXPECT_NEAR(probe.value("format").toObject().value("duration").toString().toDouble(), 2.0, 0.01);

    // An empty list has no first picture to take a size from, and a folder that does not exist is
    // not created: both give false.
    EXPECT_FALSE(KXObrechScreensaverUpdateWindow::imagesToMov({}, path, 25));
    EXPECT_FALSE(KXObrechScreensaverUpdateWindow::imagesToMov(images, MediaFixtures::outputDir() + "/no/such/dir.mov", 25));
}

TEST(ScreensaverConversions, GifFramesAreTurnedAQuarterCounterClockwise)
{
    // One second at 5 frames a second makes the five frames expected below.
    const QString gif = MediaTools::make(MediaFixtures::outputDir() + "/frames.gif",
                                         {"-f", "lavfi", "-i", "testsrc=size=320x480:rate=5:duration=1"});
    int width = 0, height = 0;
    // Width and height are filled in by reference with the size after the turn, so the 320 x 480
    // source reports 480 x 320, the size of the JPEGs returned.
    const QList<QByteArray> frames = KXObrechScreensaverUpdateWindow::extractFramesFromGif(gif, width, height);
    ASSERT_EQ(frames.size(), 5);
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 320);
    QImage first;
    ASSERT_TRUE(first.loadFromData(frames.first(), "JPG"));
    EXPECT_EQ(first.size(), QSize(480, 320));

    // A value no real frame here would give, so that any write to the arguments on failure is
    // noticed.
    width = height = 7;
    EXPECT_TRUE(KXObrechScreensaverUpdateWindow::extractFramesFromGif(MediaFixtures::outputDir() + "/none.gif", width,
                                                                      height)
                    .isEmpty());
    EXPECT_EQ(width, 7); // unchanged when the file cannot be read
}

TEST(ScreensaverConversions, TheVideoEngineWrappersKeepTheirOptions)
{
    const QString mp4 = MediaTools::make(MediaFixtures::outputDir() + "/source.mp4",
                                         {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=1", "-c:v", "mpeg4"});
    const QString mov = MediaFixtures::outputDir() + "/turned.mov";
    // The 320 x 240 source must come out at exactly the requested 320 x 480, although its
    // proportions differ.
    ASSERT_TRUE(KXObrechScreensaverUpdateWindow::convertMP4toMOV(mp4, mov, 320, 480, true));
    QJsonObject stream = firstStream(mov);
    EXPECT_EQ(stream.value("codec_name").toString(), "mjpeg");
    EXPECT_EQ(stream.value("width").toInt(), 320);
    EXPECT_EQ(stream.value("height").toInt(), 480);

    QList<QByteArray> jpegs;
    int width = 0, height = 0;
    // The 64 x 48 frames come back turned, so width and height now hold 48 and 64. They are passed
    // on as they are to createMp4FromImage, which must be given the size of the JPEGs and not of
    // the GIF.
    jpegs = KXObrechScreensaverUpdateWindow::extractFramesFromGif(
        MediaTools::make(MediaFixtures::outputDir() + "/few.gif", {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=4:duration=1"}),
        width, height);
    ASSERT_EQ(jpegs.size(), 4);
    const QString part2 = MediaFixtures::outputDir() + "/pictures.mp4";
    // The outcome is judged by probing the file: four pictures in must give a stream of four
    // frames.
    KXObrechScreensaverUpdateWindow::createMp4FromImage(jpegs, part2, width, height, 4, 400000);
    stream = firstStream(part2);
    EXPECT_EQ(stream.value("codec_name").toString(), "mpeg4");
    EXPECT_EQ(stream.value("width").toInt(), 48);
    EXPECT_EQ(stream.value("height").toInt(), 64);
    // The probe reports the frame count as text, so it is compared as a string; toInt() on a JSON
    // string would give 0.
    EXPECT_EQ(stream.value("nb_frames").toString(), "4");

    // The pixels are never set, which does no harm because only the size after the turn is
    // checked: 10 x 20 becomes 20 x 10.
    const QImage plain(10, 20, QImage::Format_RGB32);
    EXPECT_EQ(KXObrechScreensaverUpdateWindow::rotateAndSaveImage(plain, 90).size(), QSize(20, 10));
    // A null picture gives a null picture back, so callers can pass on a failed load and check the
    // result.
    EXPECT_TRUE(KXObrechScreensaverUpdateWindow::rotateAndSaveImage(QImage(), 90).isNull());
}
