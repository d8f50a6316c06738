// MediaConversion against real files: frame-rate changes, sizes, time bases, remuxing,
// duration checks, PCM, images and GIFs into MOV data read back with FFmpeg.

#include "mediafixtures.h"

#include "screenmedia/engine/mediaconversion.h"

#include "testenvironment.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

using MediaFixtures::path;

namespace {

QString out(const QString &name)
{
    return MediaFixtures::outputDir() + "/" + name;
}

// A width and height of 0 leave the size to the source and the scale, and a frame rate of 0 sets
// no new rate. Fields not assigned here keep their defaults.
MediaConversion::VideoOptions options(int width, int height, double scale, int frameRate, int codec)
{
    MediaConversion::VideoOptions o;
    o.width = width;
    o.height = height;
    o.scale = scale;
    o.frameRate = frameRate;
    o.codecId = codec;
    return o;
}

// Encodes a plain 64 x 48 picture in memory, the same size that ImagesIntoVideos asks for in its
// options.
QByteArray pngOf(QColor colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(MediaConversion, TranscodeTable)
{
    struct Case
    {
        const char *source;
        MediaConversion::VideoOptions options;
        const char *target;
        int width, height;
        size_t frames;
        int timeBaseDen; // 0: not checked
    };
    // The frame counts show the rate change: 60 frames at 30 a second are two seconds of video,
    // whichever rate the source had. In the 0.7 row, 896 x 504 is what a 1280 x 720 source gives:
    // 1280 * 0.7 = 896 and 720 * 0.7 = 504.
    const Case cases[] = {
        {"mpeg4_60", options(0, 0, 1.0, 30, 7), "sixty.mov", 854, 480, 60, 0},
        {"mpeg4_15", options(0, 0, 1.0, 30, 7), "fifteen.mov", 320, 240, 60, 0},
        {"h264_720", options(0, 0, 0.7, 25, 7), "scaled.mov", 896, 504, 25, 0},
        {"ts_90k", options(320, 240, 1.0, 0, 12), "keep.mp4", 320, 240, 100, 60000},
    };
    for (const Case &c : cases) {
        std::vector<int> progress;
        // The empty argument is the cancel callback, the last one receives the progress.
        ASSERT_TRUE(MediaConversion::transcodeVideo(path(c.source), out(c.target), c.options, {},
                                                    [&](int value) { progress.push_back(value); }))
            << c.target;
        int width = 0, height = 0, den = 0;
        const std::vector<int64_t> times = MediaFixtures::videoPacketTimesMs(out(c.target), &width, &height, &den);
        EXPECT_EQ(width, c.width) << c.target;
        EXPECT_EQ(height, c.height) << c.target;
        EXPECT_EQ(times.size(), c.frames) << c.target;
        if (c.timeBaseDen) {
            // The MP4 writer may scale the track's clock; the encoder's 1/60000 must divide it.
            EXPECT_EQ(den % c.timeBaseDen, 0) << den;
        }
        // Must stop the test when it fails, because back() on an empty vector is undefined.
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), 100);
    }
}

TEST(MediaConversion, TranscodeRefusals)
{
    // Works on a copy, since the targets below name the input itself and a missed refusal would
    // overwrite a fixture that other tests read.
    const QString input = MediaFixtures::outputDir() + "/source.mp4";
    ASSERT_TRUE(QFile::copy(path("mpeg4_15"), input));
    const QByteArray before = TestEnvironment::readFile(input);
    const QString hard = out("hard.mp4");
    // A hard link is a second name for the same file. Comparing paths cannot reveal that, so the
    // refusal has to rest on the file's identity.
    ASSERT_EQ(::link(input.toUtf8().constData(), hard.toUtf8().constData()), 0);
    for (const QString &target : {input, "file://" + input, hard, QString()})
        EXPECT_FALSE(MediaConversion::transcodeVideo(input, target, options(0, 0, 1.0, 30, 7))) << target.toStdString();
    EXPECT_EQ(TestEnvironment::readFile(input), before);
    // NaN makes every ordered comparison false, so a check that only asks whether the scale is too
    // small or too large would let it through.
    for (double scale : {0.0, 17.0, std::nan("")})
        EXPECT_FALSE(MediaConversion::transcodeVideo(input, out("s.mov"), options(100, 100, scale, 30, 7)));
    // Negative is refused, while 0 is accepted in the table above.
    EXPECT_FALSE(MediaConversion::transcodeVideo(input, out("n.mov"), options(0, 0, 1.0, -1, 7)));
    // A cancel callback that says true from the start makes the call report failure.
    EXPECT_FALSE(MediaConversion::transcodeVideo(input, out("c.mov"), options(0, 0, 1.0, 30, 7), [] { return true; }));
    EXPECT_FALSE(MediaConversion::transcodeVideo(path("audio_only"), out("v.mov"), options(0, 0, 1.0, 30, 7)));
}

TEST(MediaConversion, RemuxDurationAndPcm)
{
    ASSERT_TRUE(MediaConversion::remuxVideo(path("h264_25"), out("remux.mkv")));
    EXPECT_EQ(MediaFixtures::videoPacketTimesMs(out("remux.mkv")).size(), 150u);
    EXPECT_FALSE(MediaConversion::remuxVideo(path("h264_25"), path("h264_25")));

    // The same file passes with 599 and fails with 598. If it lasts 599.9 seconds, as its name
    // says, the fraction is not counted against the limit.
    EXPECT_TRUE(MediaConversion::durationWithin(path("long_599_9"), 599));
    EXPECT_FALSE(MediaConversion::durationWithin(path("long_599_9"), 598));
    // A length that cannot be established counts as not within the limit.
    EXPECT_FALSE(MediaConversion::durationWithin(path("audio_only"), 599));
    EXPECT_FALSE(MediaConversion::durationWithin(out("missing.mp4"), 599));

    // Filled beforehand, so the exact size below also shows that decodePcm() replaces the content
    // and does not append to it.
    std::vector<int16_t> samples{1, 2, 3};
    int rate = 0;
    ASSERT_TRUE(MediaConversion::decodePcm(path("mono_wav"), samples, &rate));
    EXPECT_EQ(rate, 44100);
    // One second at 44100 Hz with two interleaved channels makes 88200 values.
    EXPECT_EQ(samples.size(), 2u * 44100);
    bool same = true;
    bool sound = false;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        same = same && samples[i] == samples[i + 1];
        // Without this check pure silence would pass as two equal channels.
        sound = sound || samples[i] != 0;
    }
    EXPECT_TRUE(same) << "mono becomes two equal channels";
    EXPECT_TRUE(sound);
    // A failed decode must leave the caller's samples as they were.
    std::vector<int16_t> untouched{7};
    EXPECT_FALSE(MediaConversion::decodePcm(path("mpeg4_15"), untouched, &rate));
    EXPECT_EQ(untouched, std::vector<int16_t>{7});
    EXPECT_FALSE(MediaConversion::decodePcm(path("mono_wav"), untouched, nullptr));
}

TEST(MediaConversion, GifToMovKeepsEachFramesDelay)
{
    const QString gif = MediaFixtures::writeGif(out("delays.gif"), 40, 30, {0, 10, 20});
    const QByteArray mov = MediaConversion::gifToMov(gif, 320, 240, 0);
    ASSERT_FALSE(mov.isEmpty());
    TestEnvironment::writeFile(out("delays.mov"), mov);
    int width = 0, height = 0;
    // These are start times. The first frame's delay of 0 still yields a step of 10 ms, the
    // second's 10 gives the start at 20, and the last delay does not show here.
    EXPECT_EQ(MediaFixtures::videoPacketTimesMs(out("delays.mov"), &width, &height), (std::vector<int64_t>{0, 10, 20}));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);

    // A quarter turn swaps the sides, so the 320 x 240 asked for comes out as 240 x 320.
    const QByteArray turned = MediaConversion::gifToMov(gif, 320, 240, -90);
    ASSERT_FALSE(turned.isEmpty());
    TestEnvironment::writeFile(out("turned.mov"), turned);
    MediaFixtures::videoPacketTimesMs(out("turned.mov"), &width, &height);
    EXPECT_EQ(width, 240);
    EXPECT_EQ(height, 320);

    // Cancelling and unreadable input both give an empty array, so callers must test for that.
    EXPECT_TRUE(MediaConversion::gifToMov(gif, 320, 240, 0, [] { return true; }).isEmpty());
    TestEnvironment::writeFile(out("junk.gif"), "not an image");
    EXPECT_TRUE(MediaConversion::gifToMov(out("junk.gif"), 320, 240, 0).isEmpty());
}

TEST(MediaConversion, ImagesIntoVideos)
{
    const QList<QByteArray> images{pngOf(Qt::red), pngOf(Qt::green), pngOf(Qt::blue), pngOf(Qt::white)};
    std::vector<int> progress;
    ASSERT_TRUE(MediaConversion::encodeImages(images, out("images.mp4"), options(64, 48, 1.0, 10, 12), {},
                                              [&](int value) { progress.push_back(value); }));
    // One report follows each picture: 1 of 4 is 25 percent, 4 of 4 is 100.
    EXPECT_EQ(progress, (std::vector<int>{25, 50, 75, 100}));
    EXPECT_EQ(MediaFixtures::videoPacketTimesMs(out("images.mp4")).size(), 4u);
    // One picture that cannot be decoded fails the whole call; it is not skipped.
    EXPECT_FALSE(MediaConversion::encodeImages({pngOf(Qt::red), "broken"}, out("broken.mp4"),
                                               options(64, 48, 1.0, 10, 12)));

    QImage small(32, 24, QImage::Format_RGB32);
    small.fill(Qt::red);
    QImage large(100, 80, QImage::Format_RGB32);
    large.fill(Qt::blue);
    const QByteArray mov = MediaConversion::imagesToMov({{small, 5}, {large, 30}});
    ASSERT_FALSE(mov.isEmpty());
    TestEnvironment::writeFile(out("timed.mov"), mov);
    int width = 0;
    // The first picture's 5 is raised to 10, so the second starts at 10 and not at 5. Its own 30
    // is not visible in the start times.
    EXPECT_EQ(MediaFixtures::videoPacketTimesMs(out("timed.mov"), &width), (std::vector<int64_t>{0, 10}));
    // The first picture sets the video's width, although the second is 100 wide.
    EXPECT_EQ(width, 32);
    EXPECT_TRUE(MediaConversion::imagesToMov({}).isEmpty());
}
