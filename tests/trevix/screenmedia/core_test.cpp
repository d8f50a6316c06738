// The decoder core against real files made by ffmpeg: stream guards, canvas geometry and
// pixels, seeking, draining at the end, the pool's back pressure, the content key, and the
// watchdog over a FIFO that never delivers.

#include "mediafixtures.h"

#include "screenmedia/engine/kxvideodecodercore.h"
#include "screenmedia/engine/kxvideodecoder.h"

#include "testenvironment.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using MediaFixtures::path;

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

struct RgbPixel
{
    int r, g, b;
};

// Works for 24-bit RGB only, as it steps three bytes per pixel. Rows are found through the stride,
// not width times 3. With a stride of 1440, pixel (240, 150) starts at byte 150 * 1440 + 240 * 3 =
// 216720. Nothing checks x and y, so they must lie inside the frame.
RgbPixel pixelAt(const KxVideoFrame &frame, int x, int y)
{
    const uint8_t *p = frame.data() + static_cast<size_t>(y) * frame.stride() + static_cast<size_t>(x) * 3;
    return {p[0], p[1], p[2]};
}

} // namespace

TEST(VideoDecoderCore, BadInputEndsWithItsText)
{
    struct Case
    {
        const char *fixture;
        std::string expected;
        // Set where the text after the prefix comes from the media library and may differ between
        // builds.
        bool prefixOnly;
    };
    const Case cases[] = {
        {"cover_only", "no video stream found", false},
        {"huge", "video frame dimensions too large (9000x100)", false},
        {"truncated", "avformat_open_input: ", true},
        {"audio_only", "no video stream found", false},
    };
    for (const Case &c : cases) {
        // A new core for each case, so the failed open is the first thing this core does and the
        // good open below is the second.
        KxVideoDecoderCore core;
        std::string error;
        EXPECT_FALSE(core.open(utf8(path(c.fixture)), KxVideoOutputFormat::Rgb24, "", &error)) << c.fixture;
        // Searching backwards from position 0 can match only at position 0, which makes this a
        // "starts with" test.
        if (c.prefixOnly)
            EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.fixture << ": " << error;
        else
            EXPECT_EQ(error, c.expected) << c.fixture;
        EXPECT_EQ(core.lastError(), error);
        EXPECT_FALSE(core.isOpen());
        // A failed open leaves the core reusable.
        EXPECT_TRUE(core.open(utf8(path("h264_25")), KxVideoOutputFormat::Rgb24, ""));
    }
    KxVideoDecoderCore core;
    std::string error;
    EXPECT_FALSE(core.open("/nonexistent/clip.mp4", KxVideoOutputFormat::Rgb24, "", &error));
    EXPECT_EQ(error.rfind("avformat_open_input: ", 0), 0u);
    // Only the refusal is checked here; the text is left open.
    EXPECT_FALSE(core.open("http://127.0.0.1:9/clip.mp4", KxVideoOutputFormat::Rgb24, "", &error))
        << "only local files are read";
}

// The option names are compared as an ordered list, so an extra option or another order fails the
// test. The key option may appear only when a key is given.
TEST(VideoDecoderCore, OpenReportsTheStreamAndPassesOnlyTheOptionsItNeeds)
{
    KxVideoDecoderCore core;
    ASSERT_TRUE(core.open(utf8(path("h264_25")), KxVideoOutputFormat::Rgb24, ""));
    EXPECT_EQ(core.lastOpenOptionNames(), std::vector<std::string>{"protocol_whitelist"});
    const KxVideoInfo info = core.info();
    EXPECT_EQ(info.width, 320);
    EXPECT_EQ(info.height, 240);
    EXPECT_DOUBLE_EQ(info.fps, 25.0);
    EXPECT_EQ(info.durationMs, 6000);
    // 6 seconds at 25 frames a second.
    EXPECT_EQ(info.frameCount, 150);
    std::string error;
    // An open core refuses a second open, even of the same file; close() has to come before the
    // next one.
    EXPECT_FALSE(core.open(utf8(path("h264_25")), KxVideoOutputFormat::Rgb24, "", &error));
    EXPECT_EQ(error, "decoder already open");
    core.close();
    ASSERT_TRUE(core.open(utf8(path("cenc")), KxVideoOutputFormat::Rgb24, MediaFixtures::kTestKey));
    EXPECT_EQ(core.lastOpenOptionNames(), (std::vector<std::string>{"decryption_key", "protocol_whitelist"}));
}

TEST(VideoDecoderCore, ViewfinderSizesAndLimits)
{
    KxVideoDecoderCore core;
    std::string error;
    // The viewfinder depends on an open file, so before open() even a valid size is refused.
    EXPECT_FALSE(core.setViewfinder(480, 272, 0, 0, 0, &error));
    EXPECT_EQ(error, "decoder not open");
    ASSERT_TRUE(core.open(utf8(path("h264_25")), KxVideoOutputFormat::Rgb24, ""));
    ASSERT_TRUE(core.setViewfinder(480, 272, 0, 0, 0));
    // 480 * 272 pixels of 3 bytes each: 391680, with no padding at the row ends.
    EXPECT_EQ(core.currentOutputBytes(), 391680u);
    for (const auto &size : {std::pair{0, 272}, std::pair{65536, 272}, std::pair{480, 0}}) {
        EXPECT_FALSE(core.setViewfinder(size.first, size.second, 0, 0, 0, &error));
        EXPECT_EQ(error, "invalid canvas size");
    }
    EXPECT_FALSE(core.setVideoRect(0, 0, 0, 10, &error));
    EXPECT_EQ(error, "invalid video rect");
    // With the viewfinder cleared, even a valid rectangle is refused, since it is placed relative
    // to the canvas.
    core.clearViewfinder();
    EXPECT_FALSE(core.setVideoRect(0, 0, 10, 10, &error));
    EXPECT_EQ(error, "viewfinder not set");
    core.close();
    ASSERT_TRUE(core.open(utf8(path("h264_25")), KxVideoOutputFormat::Rgba, ""));
    // Each side passes the size check on its own; the total is what is refused. 16384 * 16384
    // pixels of 4 bytes make 1073741824 bytes, which is why the file is reopened as RGBA first.
    EXPECT_FALSE(core.setViewfinder(16384, 16384, 0, 0, 0, &error));
    EXPECT_EQ(error, "canvas too large");
}

// canvasWindow() is plain arithmetic and needs no open file. It takes the rectangle given to the
// whole picture on the canvas, and returns the part of the canvas that gets covered (x0 to y1) and
// the part of the picture that lands there (left to bottom).
TEST(VideoDecoderCore, CanvasWindowTable)
{
    struct Case
    {
        int rx, ry, rw, rh, canvasW, canvasH, pictureW, pictureH;
        KxCanvasWindow expected;
    };
    // First row traced: 1920 picture columns spread over 560 rectangle columns. The canvas starts
    // 40 columns in, at 40 * 1920 / 560 = 137.14, and ends at 520 * 1920 / 560 = 1782.86. The
    // expected edges are the even numbers just outside these, 136 and 1784, so no visible column
    // is lost.
    const Case cases[] = {
        // 40 rectangle columns on each side fall off the canvas.
        {-40, 0, 560, 272, 480, 272, 1920, 1080, {0, 0, 480, 272, 136, 0, 1784, 1080, true}},
        // The whole picture fills the canvas.
        {0, 0, 1024, 600, 1024, 600, 1920, 1080, {0, 0, 1024, 600, 0, 0, 1920, 1080, true}},
        // Odd picture sizes are used as even ones.
        {0, 0, 100, 100, 100, 100, 321, 241, {0, 0, 100, 100, 0, 0, 320, 240, true}},
        // Letterbox: the rectangle lies inside the canvas.
        {0, 60, 854, 480, 854, 600, 1920, 1080, {0, 60, 854, 540, 0, 0, 1920, 1080, true}},
    };
    for (const Case &c : cases) {
        const KxCanvasWindow w = KxVideoDecoderCore::canvasWindow(c.rx, c.ry, c.rw, c.rh, c.canvasW, c.canvasH,
                                                                   c.pictureW, c.pictureH);
        EXPECT_EQ(w.visible, c.expected.visible);
        // Comparing all eight edges as one list prints the whole window when a single edge is
        // wrong.
        EXPECT_EQ((std::vector<int64_t>{w.x0, w.y0, w.x1, w.y1, w.left, w.top, w.right, w.bottom}),
                  (std::vector<int64_t>{c.expected.x0, c.expected.y0, c.expected.x1, c.expected.y1, c.expected.left,
                                        c.expected.top, c.expected.right, c.expected.bottom}))
            << c.rx << "," << c.ry;
    }
    // The rectangle begins at column 500, past the last canvas column 479, so nothing is visible.
    // The edges are not compared in this case.
    EXPECT_FALSE(KxVideoDecoderCore::canvasWindow(500, 0, 100, 100, 480, 272, 1920, 1080).visible);
}

TEST(VideoDecoderCore, CanvasKeepsTheFillColourOutsideThePicture)
{
    KxVideoDecoderCore core;
    ASSERT_TRUE(core.open(utf8(path("h264_30_1080")), KxVideoOutputFormat::Rgb24, ""));
    ASSERT_TRUE(core.setViewfinder(480, 272, 10, 20, 30));
    // The picture covers rows 100 to 199 over the full width, leaving bands of fill colour above
    // and below.
    ASSERT_TRUE(core.setVideoRect(0, 100, 480, 100));
    KxFramePtr frame;
    ASSERT_EQ(core.decodeNext(frame), KxDecodeStatus::Frame);
    EXPECT_EQ(frame->width(), 480);
    EXPECT_EQ(frame->height(), 272);
    EXPECT_EQ(frame->stride(), 1440);
    // Rows 99 and 200 touch the picture from outside, so a picture drawn one row too high or too
    // low is caught; 0 and 271 are the canvas ends.
    for (int y : {0, 99, 200, 271}) {
        const RgbPixel p = pixelAt(*frame, 240, y);
        EXPECT_EQ((std::vector<int>{p.r, p.g, p.b}), (std::vector<int>{10, 20, 30})) << "row " << y;
    }
    // The picture's own colours depend on scaling and decoding, so the test only asks that the
    // fill colour was replaced.
    const RgbPixel inside = pixelAt(*frame, 240, 150);
    EXPECT_FALSE(inside.r == 10 && inside.g == 20 && inside.b == 30);

    // A rectangle wholly outside the canvas leaves only the fill colour.
    ASSERT_TRUE(core.setVideoRect(1000, 1000, 100, 100));
    // The frame holds the pool slot; without this reset the next decodeNext() would report
    // NoFreeSlot.
    frame.reset();
    ASSERT_EQ(core.decodeNext(frame), KxDecodeStatus::Frame);
    const RgbPixel p = pixelAt(*frame, 479, 271);
    EXPECT_EQ((std::vector<int>{p.r, p.g, p.b}), (std::vector<int>{10, 20, 30}));
}

TEST(VideoDecoderCore, SeekDrainAndBackPressure)
{
    KxVideoDecoderCore core;
    ASSERT_TRUE(core.open(utf8(path("h264_25")), KxVideoOutputFormat::Rgb24, ""));
    ASSERT_TRUE(core.seekMs(5000));
    KxFramePtr frame;
    ASSERT_EQ(core.decodeNext(frame), KxDecodeStatus::Frame);
    // At 25 frames a second 5000 ms is exactly picture 125, so the seek has to land on it and not
    // on a neighbour.
    EXPECT_EQ(frame->ptsMs(), 5000);
    EXPECT_EQ(frame->durationMs(), 40);

    // The only pool slot is lent out: nothing is read.
    EXPECT_EQ(core.decodeNext(frame), KxDecodeStatus::NoFreeSlot);
    frame.reset();

    int frames = 0;
    KxDecodeStatus status;
    while ((status = core.decodeNext(frame)) == KxDecodeStatus::Frame) {
        ++frames;
        frame.reset();
    }
    EXPECT_EQ(status, KxDecodeStatus::EndOfStream);
    // Pictures are numbered 0 to 149 and 125 was taken above, which leaves 126 to 149, or 24. The
    // refused call in between must not have used one up, or the count would be 23.
    EXPECT_EQ(frames, 24) << "every remaining picture comes out, the decoder's last ones by draining";
    EXPECT_EQ(core.decodeNext(frame), KxDecodeStatus::EndOfStream);

    // A seek also has to lift the end-of-stream state, which otherwise repeats on each call.
    ASSERT_TRUE(core.seekMs(0));
    frame.reset();
    EXPECT_EQ(core.decodeNext(frame), KxDecodeStatus::Frame);
    EXPECT_EQ(frame->ptsMs(), 0);

    frame.reset();
    // The slot is free and more pictures follow, so the abort request is the only reason left for
    // the call to end.
    core.setAbortRequested(true);
    EXPECT_EQ(core.decodeNext(frame), KxDecodeStatus::Interrupted);
}

TEST(VideoDecoderCore, EncryptedFileDecodesOnlyWithTheKey)
{
    std::string error;
    KxFramePtr plain = KxVideoDecoder::decodeOneFrame(utf8(path("h264_25")), KxVideoOutputFormat::Rgb24, "", 0);
    KxFramePtr keyed = KxVideoDecoder::decodeOneFrame(utf8(path("cenc")), KxVideoOutputFormat::Rgb24,
                                                      MediaFixtures::kTestKey, 0, &error);
    ASSERT_TRUE(plain);
    ASSERT_TRUE(keyed) << error;
    ASSERT_EQ(plain->sizeBytes(), keyed->sizeBytes());
    // The encrypted fixture is a stream copy of the plain one, so with the right key both decode
    // to the same bytes.
    EXPECT_EQ(0, memcmp(plain->data(), keyed->data(), plain->sizeBytes()));

    KxFramePtr unkeyed = KxVideoDecoder::decodeOneFrame(utf8(path("cenc")), KxVideoOutputFormat::Rgb24, "", 0);
    KxFramePtr wrong = KxVideoDecoder::decodeOneFrame(utf8(path("cenc")), KxVideoOutputFormat::Rgb24,
                                                      "ffeeddccbbaa99887766554433221100", 0);
    // Without the right key the decoder may give no picture or a garbled one. Both are accepted;
    // only the correct picture is not.
    for (KxFramePtr *other : {&unkeyed, &wrong}) {
        if (*other) {
            EXPECT_NE(0, memcmp(plain->data(), (*other)->data(), plain->sizeBytes()));
        }
    }
}

namespace {

// A FIFO held open for writing by the test, so reads from it wait for data.
struct HeldFifo
{
    QString path;
    int writer = -1;
    HeldFifo()
    {
        path = TestEnvironment::currentHome() + "/stall.fifo";
        EXPECT_EQ(::mkfifo(path.toUtf8().constData(), 0600), 0);
        // Opening a FIFO for reading and writing does not wait for a reader on Linux. As this
        // descriptor also counts as a writer, a reader with nothing to read waits instead of
        // seeing the end of the file.
        writer = ::open(path.toUtf8().constData(), O_RDWR);
        EXPECT_GE(writer, 0);
    }
    ~HeldFifo()
    {
        if (writer >= 0)
            ::close(writer);
    }
    // Loops because a pipe may take only part of the bytes. It blocks while the pipe is full, so
    // more than the pipe holds needs a reader at work on another thread. An error ends the write
    // without a report.
    void write(const QByteArray &bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(writer, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (n <= 0)
                return;
            done += n;
        }
    }
};

// Steps the manual clock a second at a time until the operation ends; returns the clock's
// advance when it ended.
template<typename Result>
int64_t stepUntilReady(TestClock &clock, std::future<Result> &future)
{
    int64_t advanced = 0;
    while (future.wait_for(std::chrono::milliseconds(30)) != std::future_status::ready) {
        clock.advance(1000);
        advanced += 1000;
        if (advanced > 120000)
            break;
    }
    return advanced;
}

} // namespace

TEST(VideoDecoderCore, WatchdogEndsAnOpenThatNeverGetsData)
{
    HeldFifo fifo;
    auto clock = std::make_shared<TestClock>(false);
    KxVideoDecoderCore core;
    core.setClock(clock);
    std::string error;
    // The open blocks on the empty FIFO, so it runs on its own thread while this one moves the
    // clock.
    auto opened = std::async(std::launch::async, [&] {
        return core.open(utf8(fifo.path), KxVideoOutputFormat::Rgb24, "", &error);
    });
    const int64_t advanced = stepUntilReady(*clock, opened);
    ASSERT_EQ(opened.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_FALSE(opened.get());
    EXPECT_GE(advanced, 15000);
    // The room above 15000 is for clock steps added while the other thread is still on its way
    // out.
    EXPECT_LE(advanced, 17000);
    EXPECT_NE(error.find("(watchdog: possible malformed/huge file)"), std::string::npos) << error;
}

// A plain blocking open of a FIFO waits until a writer appears. No test clock is set and nobody
// moves time here, so the core has to return by itself.
TEST(VideoDecoderCore, FifoWithoutWriterEndsAtOnce)
{
    const QString fifo = TestEnvironment::currentHome() + "/empty.fifo";
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    KxVideoDecoderCore core;
    std::string error;
    EXPECT_FALSE(core.open(utf8(fifo), KxVideoOutputFormat::Rgb24, "", &error));
    EXPECT_EQ(error.rfind("avformat_open_input: ", 0), 0u);
}

TEST(VideoDecoderCore, WatchdogEndsAStalledReadAndTheNextReadGoesOn)
{
    // An MPEG-TS clip fed into a FIFO: the first part opens and decodes, then the data stops.
    const QByteArray clip = TestEnvironment::readFile(path("ts_90k"));
    // Two thirds of more than 100000 bytes is over 66666, more than the 65536 a Linux pipe holds
    // by default. The first write therefore finishes only while the decoder reads.
    ASSERT_GT(clip.size(), 100000);
    const qsizetype firstPart = clip.size() * 2 / 3;
    HeldFifo fifo;
    std::thread writer([&] { fifo.write(clip.left(firstPart)); });
    auto clock = std::make_shared<TestClock>(false);
    KxVideoDecoderCore core;
    core.setClock(clock);
    std::string error;
    auto opened = std::async(std::launch::async, [&] {
        return core.open(utf8(fifo.path), KxVideoOutputFormat::Rgb24, "", &error);
    });
    stepUntilReady(*clock, opened);
    ASSERT_TRUE(opened.get()) << error;

    KxFramePtr frame;
    auto decodeUntilStall = [&] {
        KxDecodeStatus status;
        // Each frame is given back at once, so the loop can end only for a reason other than a
        // full pool.
        while ((status = core.decodeNext(frame)) == KxDecodeStatus::Frame)
            frame.reset();
        return status;
    };
    auto stalled = std::async(std::launch::async, decodeUntilStall);
    const int64_t advanced = stepUntilReady(*clock, stalled);
    // Joined after the stall, when the decoder has emptied the pipe and the writer can finish.
    writer.join();
    ASSERT_EQ(stalled.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(stalled.get(), KxDecodeStatus::Failed);
    EXPECT_EQ(core.lastError(), "av_read_frame: watchdog timeout (malformed input?)");
    EXPECT_GE(advanced, 10000);

    // Less than the pipe holds, so the write never waits for the reader.
    fifo.write(clip.mid(firstPart, 48 * 1024));
    frame.reset();
    // Same core, with no reopen and no seek: a timeout must not leave it in a failed state.
    auto resumed = std::async(std::launch::async, [&] { return core.decodeNext(frame); });
    stepUntilReady(*clock, resumed);
    EXPECT_EQ(resumed.get(), KxDecodeStatus::Frame) << core.lastError();
}
