// Bakes read back by our own decoder: size, rate and time stamps, encryption under the key,
// cancelling, and the refusals that leave no file behind.

#include "mediafixtures.h"

#include "screenmedia/engine/kxvideodecoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using MediaFixtures::path;

namespace {

const char *kOutputKey = "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf";
const char *kOutputKid = "b0b1b2b3b4b5b6b7b8b9babbbcbdbebf";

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
    std::mutex lock;
    std::atomic<bool> cancel{false};
    std::string error;
    const int result = KxVideoDecoder::bake(path("h264_30_1080").toStdString(), out, params,
                                            [&](int value) {
                                                std::lock_guard<std::mutex> guard(lock);
                                                progress.push_back(value);
                                            },
                                            cancel, &error);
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
    for (const std::string &key : {std::string(), std::string(MediaFixtures::kTestKey)}) {
        KxFramePtr other = KxVideoDecoder::decodeOneFrame(out, KxVideoOutputFormat::Rgb24, key, 0);
        if (other) {
            EXPECT_NE(0, memcmp(other->data(), keyed->data(), keyed->sizeBytes()));
        }
    }

    const std::vector<int64_t> times = MediaFixtures::videoPacketTimesMs(QString::fromStdString(out));
    ASSERT_EQ(times.size(), 48u);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], 41.67, 1.0);

    std::lock_guard<std::mutex> guard(lock);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100);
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
    params.startMs = 500;
    params.endMs = 1500;
    std::atomic<bool> cancel{false};
    std::string error;
    ASSERT_EQ(KxVideoDecoder::bake(path("mpeg4_60").toStdString(), out, params, {}, cancel, &error), 0) << error;
    const std::vector<int64_t> times = MediaFixtures::videoPacketTimesMs(QString::fromStdString(out));
    EXPECT_GE(times.size(), 23u);
    EXPECT_LE(times.size(), 25u);
    KxVideoInfo info;
    ASSERT_TRUE(KxVideoDecoder::probeInfo(out, "", &info, &error)) << "no output key writes a plain file";
    EXPECT_EQ(info.width, 426);
}

TEST(VideoBake, CancelReturnsMinusTwoAndLeavesNoFile)
{
    const QString out = MediaFixtures::outputDir() + "/cancel.mp4";
    std::atomic<bool> cancel{false};
    std::string error;
    const int result = KxVideoDecoder::bake(path("h264_30_1080").toStdString(), out.toStdString(),
                                            params1080(1024, 600, 24),
                                            [&](int value) {
                                                if (value >= 10)
                                                    cancel.store(true);
                                            },
                                            cancel, &error);
    EXPECT_EQ(result, -2);
    EXPECT_EQ(error, "decode error: frame handler exception: bake canceled");
    // The detached writer removes the file when it ends; wait for that event.
    for (int i = 0; i < 2000 && QFile::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(QFile::exists(out));
}

TEST(VideoBake, RefusalsTable)
{
    struct Case
    {
        const char *name;
        std::function<void(KxBakeParams &)> change;
        QString source;
        QString destination;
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
        c.change(params);
        std::atomic<bool> cancel{false};
        std::string error;
        EXPECT_EQ(KxVideoDecoder::bake(c.source.toStdString(), c.destination.toStdString(), params, {}, cancel, &error),
                  -1)
            << c.name;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
        EXPECT_FALSE(QFileInfo::exists(c.destination)) << c.name;
    }
}
