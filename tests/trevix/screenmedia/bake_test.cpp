// Bakes read back by our own decoder: size, rate and time stamps, encryption under the key,
// cancelling, and the refusals that leave no file behind.

#include "mediafixtures.h"

#include "mediatools.h"
#include "screenmedia/engine/kxvideodecoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using MediaFixtures::path;

namespace {

// The key for the baked output. It must differ from MediaFixtures::kTestKey, which the encryption
// test uses as the wrong key.
const char *kOutputKey = "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf";
// Handed to the bake beside the key. Reading the file back takes the key alone.
const char *kOutputKid = "b0b1b2b3b4b5b6b7b8b9babbbcbdbebf";

// Takes the full 1920 x 1080 picture as the source rectangle and scales it to the given size. Trim
// and encryption keep their defaults, so a test sets only what it is about.
KxBakeParams params1080(int width, int height, int fps)
{
    KxBakeParams params;
    params.outputWidth = width;
    params.outputHeight = height;
    params.sourceX = 0;
    params.sourceY = 0;
    params.sourceWidth = 1920;
    params.sourceHeight = 1080;
    params.fps = fps;
    return params;
}

} // namespace

TEST(VideoBake, EncryptedBakeOpensOnlyWithItsKey)
{
    const std::string out = (MediaFixtures::outputDir() + "/tmp.mp4").toStdString();
    KxBakeParams params = params1080(321, 600, 24);
    params.encryptionKey = kOutputKey;
    params.encryptionIv = "c0c1c2c3c4c5c6c7c8c9cacbcccdcecf";
    params.encryptionKid = kOutputKid;
    std::vector<int> progress;
    // The progress callback may run on another thread than the test, so the list is written and
    // later read under this lock.
    std::mutex lock;
    std::atomic<bool> cancel{false};
    std::string error;
    const int result = KxVideoDecoder::bake(path("h264_30_1080").toStdString(), out, params,
                                            [&](int value) {
                                                std::lock_guard<std::mutex> guard(lock);
                                                progress.push_back(value);
                                            },
                                            cancel, &error);
    // Stops the test here on failure, since the checks below would only report a missing or broken
    // file.
    ASSERT_EQ(result, 0) << error;

    KxVideoInfo info;
    ASSERT_TRUE(KxVideoDecoder::probeInfo(out, kOutputKey, &info, &error)) << error;
    EXPECT_EQ(info.width, 320) << "an odd width is lowered to even";
    EXPECT_EQ(info.height, 600);
    EXPECT_DOUBLE_EQ(info.fps, 24.0);
    EXPECT_EQ(info.frameCount, 48) << "2 s of 30 fps thinned to 24 fps, the encoder drained";

    // The pictures: the key decodes them, no key or another key does not give them.
    KxFramePtr keyed = KxVideoDecoder::decodeOneFrame(out, KxVideoOutputFormat::Rgb24, kOutputKey, 0, &error);
    ASSERT_TRUE(keyed) << error;
    KxFramePtr source = KxVideoDecoder::decodeOneFrame(path("h264_30_1080").toStdString(), KxVideoOutputFormat::Rgb24,
                                                       "", 0);
    ASSERT_TRUE(source);
    // Both outcomes are accepted for an empty or a wrong key: no frame at all, or a frame whose
    // bytes differ from the properly decoded one. Demanding a failure would be too strict, because
    // a decoder may produce a picture from scrambled data.
    for (const std::string &key : {std::string(), std::string(MediaFixtures::kTestKey)}) {
        KxFramePtr other = KxVideoDecoder::decodeOneFrame(out, KxVideoOutputFormat::Rgb24, key, 0);
        if (other) {
            EXPECT_NE(0, memcmp(other->data(), keyed->data(), keyed->sizeBytes()));
        }
    }

    // Reads the packets' own time stamps, so an uneven spacing shows up even when the frame count
    // and the reported rate are right. 1000 / 24 is 41.67, and in whole milliseconds the gaps are
    // 41 or 42, within the tolerance of 1.
    const std::vector<int64_t> times = MediaFixtures::videoPacketTimesMs(QString::fromStdString(out));
    ASSERT_EQ(times.size(), 48u);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 41.67, 1.0);

    std::lock_guard<std::mutex> guard(lock);
    // Has to stop the test on an empty list, because back() on an empty vector is undefined.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
    // 100 may be reported only once, as the last value; everything before it stays at 99 or less.
    // Writing the limit as i + 1 also avoids subtracting from an unsigned size.
    for (size_t i = 0; i + 1 < progress.size(); ++i)
        EXPECT_LE(progress[i], 99);
}

TEST(VideoBake, TrimmedBakeOfASixtyFpsSourceKeepsAtMostTheRate)
{
    const std::string out = (MediaFixtures::outputDir() + "/trim.mp4").toStdString();
    KxBakeParams params;
    params.outputWidth = 426;
    params.outputHeight = 240;
    params.sourceWidth = 854;
    params.sourceHeight = 480;
    params.fps = 24;
    // Start and end cut out 1000 ms, which at 24 frames a second is 24 pictures, although the 60
    // fps source has about 60 in that second.
    params.startMs = 500;
    params.endMs = 1500;
    std::atomic<bool> cancel{false};
    std::string error;
    // The empty braces pass no progress callback, which the bake has to accept.
    ASSERT_EQ(KxVideoDecoder::bake(path("mpeg4_60").toStdString(), out, params, {}, cancel, &error), 0) << error;
    const std::vector<int64_t> times = MediaFixtures::videoPacketTimesMs(QString::fromStdString(out));
    EXPECT_EQ(times.size(), 24u) << "one second at 24 frames a second";
    KxVideoInfo info;
    ASSERT_TRUE(KxVideoDecoder::probeInfo(out, "", &info, &error)) << "no output key writes a plain file";
    EXPECT_EQ(info.width, 426);
}

// Cancelling has its own result, -2, so a caller can tell it from the refusals, which return -1.
TEST(VideoBake, CancelReturnsMinusTwoAndLeavesNoFile)
{
    const QString out = MediaFixtures::outputDir() + "/cancel.mp4";
    std::atomic<bool> cancel{false};
    std::string error;
    const int result = KxVideoDecoder::bake(path("h264_30_1080").toStdString(), out.toStdString(),
                                            params1080(1024, 600, 24),
                                            [&](int value) {
                                                // The flag is set from inside the bake at 10
                                                // percent, so the cancel falls in the middle of the
                                                // work on a machine of any speed. A timer could fire
                                                // before the start or after the end.
                                                if (value >= 10)
                                                    cancel.store(true);
                                            },
                                            cancel, &error);
    EXPECT_EQ(result, -2);
    EXPECT_EQ(error, "decode error: frame handler exception: bake canceled");
    // The detached writer removes the file when it ends; wait for that event.
    for (int i = 0; i < 2000 && QFile::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The loop above ends as soon as the file is gone and gives up after 2000 * 5 ms, ten seconds.
    // This check then decides whether it was removed or the time ran out.
    EXPECT_FALSE(QFile::exists(out));
}

// Each row starts from the same valid parameters and spoils one thing, in the parameters, the
// source or the destination, so the error can come only from that.
TEST(VideoBake, RefusalsTable)
{
    struct Case
    {
        const char *name;
        std::function<void(KxBakeParams &)> change;
        QString source;
        QString destination;
        // Compared as a prefix, since some messages go on with text from FFmpeg, as the
        // "truncated" row does after avformat_open_input.
        std::string error;
    };
    const QString dir = MediaFixtures::outputDir();
    // A plain file in place of the folder: no user, root included, can write below it.
    const QString locked = dir + "/not-a-folder";
    QFile file(locked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const Case cases[] = {
        {"small", [](KxBakeParams &p) { p.outputWidth = 1; }, path("h264_25"), dir + "/a.mp4", "invalid bake params"},
        {"rotation", [](KxBakeParams &p) { p.rotation = 90; }, path("h264_25"), dir + "/b.mp4",
         "rotation not supported yet"},
        {"trim", [](KxBakeParams &p) { p.startMs = 9000; }, path("h264_25"), dir + "/c.mp4",
         "invalid bake trim range"},
        {"order", [](KxBakeParams &p) { p.startMs = 3000, p.endMs = 2000; }, path("h264_25"), dir + "/d.mp4",
         "invalid bake trim range"},
        {"cover", [](KxBakeParams &) {}, path("cover_only"), dir + "/e.mp4",
         "open failed: no video stream found"},
        {"truncated", [](KxBakeParams &) {}, path("truncated"), dir + "/f.mp4", "open failed: avformat_open_input: "},
        {"unwritable", [](KxBakeParams &) {}, path("h264_25"), locked + "/g.mp4", "output open failed"},
    };
    for (const Case &c : cases) {
        KxBakeParams params;
        params.outputWidth = 160;
        params.outputHeight = 120;
        params.sourceWidth = 320;
        params.sourceHeight = 240;
        // Runs after the valid defaults are set, so the row's change overrides them. The rows with
        // an empty function leave them alone and fail because of a path.
        c.change(params);
        std::atomic<bool> cancel{false};
        std::string error;
        EXPECT_EQ(KxVideoDecoder::bake(c.source.toStdString(), c.destination.toStdString(), params, {}, cancel, &error),
                  -1)
            << c.name;
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for "begins with", and the full message is printed on failure.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
        // For the "unwritable" row this holds because nothing can exist below a plain file; for
        // the others it shows that a refused bake leaves no empty output behind.
        EXPECT_FALSE(QFileInfo::exists(c.destination)) << c.name;
    }
}

namespace {

// A bake of the whole clip to width x height at fps; the clip's own size is the source rectangle.
std::string bakeWhole(const QString &clip, const QString &name, int width, int height, int fps)
{
    // Probing comes first because the reported size becomes the source rectangle. For a clip with
    // a display matrix that is the size as shown, 180 x 320 for a turned 320 x 180 clip, so the
    // rectangle is in upright coordinates.
    KxVideoInfo source;
    std::string error;
    EXPECT_TRUE(KxVideoDecoder::probeInfo(clip.toStdString(), "", &source, &error)) << error;
    KxBakeParams params;
    params.outputWidth = width;
    params.outputHeight = height;
    params.sourceWidth = source.width;
    params.sourceHeight = source.height;
    params.fps = fps;
    const std::string out = (MediaFixtures::outputDir() + "/" + name).toStdString();
    std::atomic<bool> cancel{false};
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and cannot
    // be used in a function that returns a string. After a failure the path is still returned and
    // the caller's checks fail too.
    EXPECT_EQ(KxVideoDecoder::bake(clip.toStdString(), out, params, {}, cancel, &error), 0) << error;
    return out;
}

// Decodes the picture at 0 ms. A failed or empty decode gives a null QImage, which the caller
// notices by its size.
QImage firstPicture(const std::string &path)
{
    KxFramePtr frame = KxVideoDecoder::decodeOneFrame(path, KxVideoOutputFormat::Rgb24, "", 0);
    if (!frame || frame->isEmpty())
        return QImage();
    // The QImage only wraps the frame's buffer, and the frame is released on return, so copy() is
    // needed to keep the pixels valid. The stride is passed because rows may be padded beyond
    // width * 3 bytes.
    return QImage(frame->data(), frame->width(), frame->height(), frame->stride(), QImage::Format_RGB888).copy();
}

// The limits are wide because lossy coding and the conversion between YUV and RGB shift pure
// colours. No colour can pass both tests, since each wants above 160 in a channel where the other
// wants below 90.
bool isBlue(const QColor &c) { return c.blue() > 160 && c.red() < 90 && c.green() < 90; }
bool isRed(const QColor &c) { return c.red() > 160 && c.blue() < 90 && c.green() < 90; }

} // namespace

// The number of frames is the clip's length times 24, whatever the source rate: 180 pictures at 60
// fps thin out to 72, 72 at 24 fps stay 72, and 75 at 30 fps become 60.
TEST(VideoBakeRate, AClipBecomesExactlyItsLengthAtTheBakedRate)
{
    struct Case
    {
        const char *name;
        QStringList source; // ffmpeg's input arguments
        int frames;         // at 24 frames a second
    };
    const Case cases[] = {
        {"3 s at 60 fps", {"-f", "lavfi", "-i", "testsrc2=s=320x240:r=60:d=3", "-c:v", "mpeg4", "-q:v", "5"}, 72},
        {"3.0 s at 24 fps", {"-f", "lavfi", "-i", "testsrc2=s=320x240:r=24:d=3", "-c:v", "mpeg4", "-q:v", "5"}, 72},
        {"2.5 s at 30 fps", {"-f", "lavfi", "-i", "testsrc2=s=320x240:r=30:d=2.5", "-c:v", "mpeg4", "-q:v", "5"}, 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString clip = MediaTools::make(MediaFixtures::outputDir() + "/rate-source.mp4", c.source);
        const std::string out = bakeWhole(clip, "rate.mp4", 160, 120, 24);
        const QJsonObject stream = MediaTools::probeCountedVideo(QString::fromStdString(out));
        // ffprobe writes this count as a JSON string, so it goes through toString(); calling
        // toInt() on the value itself would give 0.
        EXPECT_EQ(stream["nb_read_frames"].toString().toInt(), c.frames);
        // One is the base rate of the stream, the other frames divided by duration. They agree
        // only if the stream has no gaps and no surplus time at its end.
        EXPECT_EQ(stream["r_frame_rate"].toString(), "24/1");
        EXPECT_EQ(stream["avg_frame_rate"].toString(), "24/1");
        EXPECT_NEAR(stream["duration"].toString().toDouble(), c.frames / 24.0, 0.001);
    }
}

TEST(VideoBakeRate, AVariableRateClipIsBakedAtAConstantRateByRepeatingPictures)
{
    // 1.5 s at 30 fps, then 1.5 s at 10 fps: 60 pictures, two rates.
    const QString clip = MediaTools::make(
        MediaFixtures::outputDir() + "/vfr-source.mp4",
        {"-f", "lavfi", "-i",
         "testsrc2=s=320x240:r=30:d=1.5,settb=1/1000[a];testsrc2=s=320x240:r=10:d=1.5,settb=1/1000[b];[a][b]concat=n=2:v=1",
         "-fps_mode", "vfr", "-c:v", "mpeg4", "-q:v", "5", "-video_track_timescale", "1000"});
    // Makes sure that the source really has 45 + 15 = 60 pictures at uneven distances. Had ffmpeg
    // evened them out while writing, the bake would have nothing to repeat and the test would
    // prove nothing.
    const QJsonObject source = MediaTools::probeCountedVideo(clip);
    ASSERT_EQ(source["nb_read_frames"].toString().toInt(), 60);
    ASSERT_NE(source["avg_frame_rate"].toString(), source["r_frame_rate"].toString()) << "the source is of variable rate";
    KxVideoInfo info;
    std::string error;
    ASSERT_TRUE(KxVideoDecoder::probeInfo(clip.toStdString(), "", &info, &error)) << error;

    const std::string out = bakeWhole(clip, "vfr.mp4", 160, 120, 24);
    const QJsonObject stream = MediaTools::probeCountedVideo(QString::fromStdString(out));
    // The probed length is used instead of a fixed 3 s, because the last picture's duration
    // depends on how the container stores it. At 3000 ms this is 72, twelve more than the source
    // has, so pictures must be repeated. The lower bound of 70 catches a length that was read far
    // too short.
    const int expected = int(std::llround(info.durationMs * 24 / 1000.0));
    EXPECT_EQ(stream["nb_read_frames"].toString().toInt(), expected);
    EXPECT_GE(expected, 70);
    EXPECT_EQ(stream["avg_frame_rate"].toString(), "24/1") << "no gaps where the source slowed down";
    const std::vector<int64_t> times = MediaFixtures::videoPacketTimesMs(QString::fromStdString(out));
    ASSERT_EQ(int(times.size()), expected);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 41.67, 1.0) << i;

    // In the 10 fps stretch a picture stands for 100 ms: slots 37 (1.542 s) and 38 (1.583 s)
    // hold the picture of 1.5 s, slot 39 (1.625 s) that of 1.6 s. Each slot is encoded again,
    // so a repeat differs only by the encoder's loss.
    const auto pictureAt = [&](int64_t ms) {
        KxFramePtr frame = KxVideoDecoder::decodeOneFrame(out, KxVideoOutputFormat::Rgb24, "", ms);
        // This QByteArray constructor copies the bytes, so the result outlives the frame. A failed
        // decode gives an empty array, which the checks below catch.
        return frame ? QByteArray(reinterpret_cast<const char *>(frame->data()), int(frame->sizeBytes())) : QByteArray();
    };
    // The mean absolute difference per byte, from 0 to 255. The bytes go through quint8 because
    // char may be signed, and the divisor is at least 1 so that empty input gives 0 instead of a
    // division by zero.
    const auto difference = [](const QByteArray &x, const QByteArray &y) {
        double sum = 0;
        for (int i = 0; i < std::min(x.size(), y.size()); ++i)
            sum += std::abs(int(quint8(x[i])) - int(quint8(y[i])));
        return sum / std::max<qsizetype>(1, std::min(x.size(), y.size()));
    };
    // The times lie 2 to 5 ms before slots 37, 38 and 39, which start at 1541.7, 1583.3 and 1625
    // ms. The test therefore needs the decoder to give the slot that follows the asked time, not
    // the one before it.
    const QByteArray a = pictureAt(1540), b = pictureAt(1580), c = pictureAt(1620);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_EQ(a.size(), c.size());
    EXPECT_LT(difference(a, b), 2.0) << "a repeated picture";
    // Measured against the encoder's own loss: if the repeats differ by 0.5, the next picture must
    // differ by more than 3. The added 1.0 keeps the check meaningful when the repeats are
    // identical.
    EXPECT_GT(difference(a, c), 4 * difference(a, b) + 1.0) << "the next source picture";
}

TEST(VideoBakeRate, ARotatedClipIsBakedTheWayFfmpegShowsIt)
{
    // A landscape clip, blue along its top, with a display matrix: shown turned, as phones
    // record portrait clips.
    const QString plain = MediaTools::make(MediaFixtures::outputDir() + "/upright.mp4",
                                           {"-f", "lavfi", "-i",
                                            "color=red:s=320x180:r=24:d=1,drawbox=x=0:y=0:w=320:h=40:color=blue:t=fill",
                                            "-c:v", "mpeg4", "-q:v", "3"});
    struct Case
    {
        const char *tag;  // the container's "rotate" tag
        // It is not the number in the tag: "90" is reported as 270 and "270" as 90, while 180 is
        // the same both ways.
        int rotation;     // the clockwise turn the engine reports
        bool portrait;
        QPoint bluePoint; // where the top strip shows, in a 90 x 160 or 160 x 90 bake
        QPoint redPoint;
    };
    const Case cases[] = {
        {"90", 270, true, {5, 80}, {84, 80}},
        {"270", 90, true, {84, 80}, {5, 80}},
        {"180", 180, false, {80, 84}, {80, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        // The stream is copied without encoding, so the stored pictures are the same in all three
        // cases and only the turn differs.
        const QString clip = MediaTools::make(MediaFixtures::outputDir() + "/turned.mp4",
                                              {"-i", plain, "-c", "copy", "-metadata:s:v:0",
                                               QStringLiteral("rotate=%1").arg(c.tag)});
        const QJsonArray sideData = MediaTools::probeCountedVideo(clip)["side_data_list"].toArray();
        // Without the matrix the clip would be an ordinary upright one, and the failures further
        // down would point at the bake instead of at the source.
        ASSERT_FALSE(sideData.isEmpty()) << "ffmpeg wrote a display matrix";

        KxVideoInfo info;
        std::string error;
        ASSERT_TRUE(KxVideoDecoder::probeInfo(clip.toStdString(), "", &info, &error)) << error;
        EXPECT_EQ(info.rotation, c.rotation);
        // The engine reports the size after the turn, so width and height are swapped for 90 and
        // 270 but not for 180.
        EXPECT_EQ(QSize(info.width, info.height), c.portrait ? QSize(180, 320) : QSize(320, 180));

        // ffmpeg's own decode, turned by its display matrix, is the reference.
        const QString reference = MediaFixtures::outputDir() + "/turned.png";
        // ffmpeg applies the display matrix by default when it decodes, so this picture shows the
        // clip the way a player does, independently of the engine under test.
        ASSERT_TRUE(MediaTools::ffmpeg({"-i", clip, "-frames:v", "1", reference}));
        const QImage shown(reference);
        ASSERT_EQ(shown.size(), QSize(info.width, info.height));

        const QSize size = c.portrait ? QSize(90, 160) : QSize(160, 90);
        const std::string out = bakeWhole(clip, "turned-bake.mp4", size.width(), size.height(), 24);
        const QJsonObject stream = MediaTools::probeCountedVideo(QString::fromStdString(out));
        EXPECT_EQ(QSize(stream["width"].toInt(), stream["height"].toInt()), size);
        // The turn is already in the pixels. A matrix left in the output would make players turn
        // the picture a second time.
        EXPECT_TRUE(stream["side_data_list"].toArray().isEmpty()) << "the bake is upright itself";
        const QImage baked = firstPicture(out);
        ASSERT_EQ(baked.size(), size);
        EXPECT_TRUE(isBlue(baked.pixelColor(c.bluePoint))) << baked.pixelColor(c.bluePoint).name().toStdString();
        EXPECT_TRUE(isRed(baked.pixelColor(c.redPoint))) << baked.pixelColor(c.redPoint).name().toStdString();
        // The same side as ffmpeg's picture.
        const QPoint scaled(c.bluePoint.x() * shown.width() / size.width(), c.bluePoint.y() * shown.height() / size.height());
        EXPECT_TRUE(isBlue(shown.pixelColor(scaled))) << shown.pixelColor(scaled).name().toStdString();
    }
}
