// The threaded player on real files: playback range with loop and stop, the seamless seam
// on the test clock, events, stop from inside a handler, and the one-shot helpers.

#include "mediafixtures.h"

#include "screenmedia/engine/kxvideodecoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <vector>

using MediaFixtures::path;

namespace {

// Pairs the test clock's time at delivery with the frame's place in the file, so that pacing and
// order can be checked apart.
struct Delivery
{
    int64_t atMs;
    int64_t ptsMs;
};

// Plays a file on the self-advancing test clock and records every delivery until the
// handler has seen `limit` frames (then it stops the player from inside the handler) or an
// event arrives.
struct Playback
{
    KxVideoDecoder decoder;
    std::shared_ptr<TestClock> clock = std::make_shared<TestClock>(true);
    // Guards the lists and endSignalled, which the handlers change on the player's threads while
    // the test reads them on its own.
    std::mutex lock;
    std::vector<Delivery> deliveries;
    std::vector<std::pair<KxVideoEvent, std::string>> events;
    std::promise<void> ended;
    bool endSignalled = false;
    // Zero means no limit: playback then ends by an event or by the timeout in run().
    size_t limit = 0;

    // The clock is set before the file is opened and the handlers before start(), so no frame runs
    // on real time or goes unrecorded.
    explicit Playback(const QString &file, size_t stopAfter = 0)
        : limit(stopAfter)
    {
        decoder.setClock(clock);
        std::string error;
        EXPECT_TRUE(decoder.open(file.toStdString(), KxVideoOutputFormat::Rgb24, &error)) << error;
        decoder.setFrameHandler([this](KxFramePtr frame) {
            std::lock_guard<std::mutex> guard(lock);
            deliveries.push_back({clock->nowMs(), frame->ptsMs()});
            if (limit && deliveries.size() == limit) {
                // Called on the delivering thread with the lock held, so stop() must not wait here
                // for the handler to return.
                decoder.stop();
                signalEnd();
            }
        });
        decoder.setEventHandler([this](KxVideoEvent event, const std::string &text) {
            std::lock_guard<std::mutex> guard(lock);
            events.emplace_back(event, text);
            signalEnd();
        });
    }

    // Called with the lock held. A promise accepts one value and throws on a second, and both a
    // frame and an event may want to end the run, so the flag lets only the first through.
    void signalEnd()
    {
        if (!endSignalled) {
            endSignalled = true;
            ended.set_value();
        }
    }

    // Usable once per Playback, because a promise hands out its future only once. The 60 seconds
    // are real time, a limit for a hung player; false means neither the frame limit nor an event
    // came. The player is stopped in both cases.
    bool run()
    {
        auto future = ended.get_future();
        std::string error;
        EXPECT_TRUE(decoder.start(&error)) << error;
        const bool done = future.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        decoder.stop();
        return done;
    }
};

} // namespace

TEST(VideoDecoder, RangesOutsideTheRulesAreRefused)
{
    KxVideoDecoder decoder;
    EXPECT_FALSE(decoder.setPlaybackRange(5000, 5000, KxPlaybackEndMode::Loop));
    EXPECT_FALSE(decoder.setPlaybackRange(-1, 10, KxPlaybackEndMode::Loop));
    std::string error;
    EXPECT_FALSE(decoder.start(&error));
    EXPECT_EQ(error, "decoder not open");
    // The buffer count is clamped, not refused: 0 becomes 1 and 20 becomes 8.
    decoder.setBufferedFrames(0);
    EXPECT_EQ(decoder.bufferedFrames(), 1);
    decoder.setBufferedFrames(20);
    EXPECT_EQ(decoder.bufferedFrames(), 8);
    EXPECT_EQ(static_cast<int>(KxPlaybackEndMode::Loop), 0) << "the first end mode loops";
}

TEST(VideoDecoder, LoopRangeWrapsWithoutAPauseAtTheSeam)
{
    Playback playback(path("h264_25"), 60);
    ASSERT_TRUE(playback.decoder.setPlaybackRange(2000, 4000, KxPlaybackEndMode::Loop));
    ASSERT_TRUE(playback.run());
    std::lock_guard<std::mutex> guard(playback.lock);
    ASSERT_EQ(playback.deliveries.size(), 60u);
    EXPECT_TRUE(playback.events.empty());
    const auto &d = playback.deliveries;
    EXPECT_EQ(d.front().ptsMs, 2000) << "a range set before start decides the first frame";
    // The end of the range is exclusive: (4000 - 2000) / 40 gives 50 frames, from 2000 to 3960.
    // Delivery 50 is then the first of the second round, and the limit of 60 leaves ten frames
    // after the seam.
    for (size_t i = 0; i < 50; ++i)
        EXPECT_EQ(d[i].ptsMs, 2000 + 40 * static_cast<int64_t>(i));
    EXPECT_EQ(d[49].ptsMs, 3960);
    EXPECT_EQ(d[50].ptsMs, 2000);
    EXPECT_EQ(d[50].atMs - d[49].atMs, 40) << "the frame after the seam is due one frame later";
    for (size_t i = 1; i < d.size(); ++i)
        EXPECT_EQ(d[i].atMs - d[i - 1].atMs, 40) << "delivery " << i;
}

TEST(VideoDecoder, EndsOfPlaybackTable)
{
    struct Case
    {
        // A negative start means that no range is set, and the mode is then not used either.
        int64_t start, end;
        KxPlaybackEndMode mode;
        bool pacing;
        size_t frames;
        KxVideoEvent event;
        std::string text;
    };
    // The frames lie 40 ms apart. 1000 to 2000 holds 25 of them. With no range the whole file
    // plays once, 150 frames, and finishes. 1010 to 1020 falls between the frames at 1000 and
    // 1040, so a loop over it would go round for ever without a picture and must end as an error.
    const Case cases[] = {
        {1000, 2000, KxPlaybackEndMode::Stop, true, 25, KxVideoEvent::Finished, ""},
        {-1, -1, KxPlaybackEndMode::Loop, false, 150, KxVideoEvent::Finished, ""},
        {1010, 1020, KxPlaybackEndMode::Loop, true, 0, KxVideoEvent::Error,
         "no frames inside playback range (endless wrap)"},
    };
    for (const Case &c : cases) {
        Playback playback(path("h264_25"));
        if (c.start >= 0) {
            ASSERT_TRUE(playback.decoder.setPlaybackRange(c.start, c.end, c.mode));
        }
        playback.decoder.setPacingEnabled(c.pacing);
        ASSERT_TRUE(playback.run()) << c.start;
        // Both threads end after the event.
        for (int i = 0; i < 2000 && playback.decoder.isRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(playback.decoder.isRunning());
        std::lock_guard<std::mutex> guard(playback.lock);
        EXPECT_EQ(playback.deliveries.size(), c.frames) << c.start;
        // Exactly one event: an end must not be reported twice or followed by an error.
        ASSERT_EQ(playback.events.size(), 1u) << c.start;
        EXPECT_EQ(playback.events[0].first, c.event);
        EXPECT_EQ(playback.events[0].second, c.text);
        if (c.mode == KxPlaybackEndMode::Stop && c.frames) {
            // For the range end 2000 the last frame shown is the one at 1960.
            EXPECT_EQ(playback.deliveries.back().ptsMs, c.end - 40) << "the frame at the range end is not shown";
        }
    }
}

TEST(VideoDecoder, StopFromTheHandlerReturnsAtOnce)
{
    Playback playback(path("h264_25"), 3);
    // The future is taken directly instead of through run(), whose own stop() would hide whether
    // the one inside the handler ended the player.
    auto future = playback.ended.get_future();
    ASSERT_TRUE(playback.decoder.start());
    EXPECT_TRUE(playback.decoder.start()) << "a second start does nothing";
    ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    for (int i = 0; i < 2000 && playback.decoder.isRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(playback.decoder.isRunning());
    // Stopping a player that has already ended must be harmless.
    playback.decoder.stop();
    std::lock_guard<std::mutex> guard(playback.lock);
    // The handler stopped at its third frame, and frames already buffered must not be delivered
    // after that.
    EXPECT_EQ(playback.deliveries.size(), 3u);
    // The file stays open; playback can start again.
    EXPECT_TRUE(playback.decoder.isOpen());
}

TEST(VideoDecoder, ThrowingHandlers)
{
    Playback playback(path("h264_25"));
    // Replaces only the recording frame handler; the event handler set by Playback stays and
    // catches the error event.
    playback.decoder.setFrameHandler([](KxFramePtr) { throw std::runtime_error("boom"); });
    ASSERT_TRUE(playback.run());
    std::lock_guard<std::mutex> guard(playback.lock);
    ASSERT_EQ(playback.events.size(), 1u);
    EXPECT_EQ(playback.events[0].first, KxVideoEvent::Error);
    EXPECT_EQ(playback.events[0].second, "frame handler exception: boom");
    EXPECT_EQ(playback.decoder.lastError(), "frame handler exception: boom");

    KxVideoDecoder quiet;
    ASSERT_TRUE(quiet.open(path("mpeg4_15").toStdString(), KxVideoOutputFormat::Rgb24));
    quiet.setPacingEnabled(false);
    std::promise<void> finished;
    // An exception that leaves a thread's function ends the whole process, so reaching the end of
    // this test is the check. The promise is set before the throw, otherwise the wait below would
    // run out.
    quiet.setEventHandler([&](KxVideoEvent, const std::string &) {
        finished.set_value();
        throw std::runtime_error("ignored");
    });
    auto future = finished.get_future();
    ASSERT_TRUE(quiet.start());
    EXPECT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    quiet.stop();
}

TEST(VideoDecoder, OneShotHelpers)
{
    std::string error;
    KxFramePtr first = KxVideoDecoder::decodeOneFrame(path("h264_25").toStdString(), KxVideoOutputFormat::Rgb24, "", 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ptsMs(), 0);
    EXPECT_EQ(first->width(), 320);
    KxFramePtr later =
        KxVideoDecoder::decodeOneFrame(path("h264_25").toStdString(), KxVideoOutputFormat::Rgba, "", 2500);
    ASSERT_TRUE(later);
    // 2500 lies between the frames at 2480 and 2520, and the helper returns the first one at or
    // after the position.
    EXPECT_EQ(later->ptsMs(), 2520);
    // 320 pixels of 4 bytes.
    EXPECT_EQ(later->stride(), 1280);
    // The position is far past the 6000 ms of the clip.
    EXPECT_FALSE(KxVideoDecoder::decodeOneFrame(path("h264_25").toStdString(), KxVideoOutputFormat::Rgb24, "",
                                                99000, &error));
    EXPECT_EQ(error, "no frame at/after requested position");

    EXPECT_FALSE(KxVideoDecoder::probeInfo(path("h264_25").toStdString(), "", nullptr, &error));
    EXPECT_EQ(error, "out is null");
    KxVideoInfo info;
    ASSERT_TRUE(KxVideoDecoder::probeInfo(path("cenc").toStdString(), MediaFixtures::kTestKey, &info, &error));
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.durationMs, 6000);
    EXPECT_FALSE(KxVideoDecoder::probeInfo(path("cover_only").toStdString(), "", &info, &error));
    EXPECT_EQ(error, "no video stream found");
}
