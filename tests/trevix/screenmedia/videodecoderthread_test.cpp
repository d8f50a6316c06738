// The background video decoder thread on real clips: the span it plays, the thinning of fast
// sources, the size and position of its frames, the generation that makes the view drop the
// frames of a replaced background, and every refusal with its log line.
#include "mediafixtures.h"
#include "mediatools.h"

#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "logcapture.h"
#include "screenmedia/videodecoderthread.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMutex>

#include <memory>

namespace {

// One record for each frame signal, filled by the handler in SetUp and read by the tests through
// waitFor.
struct Emitted
{
    // Time on the fixture's clock when the frame was signalled; the tests use only differences
    // between these values.
    int64_t atMs;
    QSize size;
    float x, y;
    quint64 generation;
    // Grey level, 0 to 255, of the pixel in the middle of the picture, enough for clips of one
    // even shade.
    int grey;
};

// A Tazmer view on a simulated device, whose frame signal the test also listens to (on the
// decoder's delivery thread).
class DecoderThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KXSimulatedDeviceModel model = SimulatedDeviceStartup::descriptionForModel("Tazmer").value();
        model.modelKey = "Tazmer";
        model.serialNumber = "SER0001";
        simulated = KXSimulatedDeviceHub::instance().attach(model);
        view = std::make_unique<KXDeviceDisplayWidget>("Tazmer", model.serialNumber);
        view->openDevice(model.vendorId, model.productId, model.serialNumber, model.usagePage, model.usage, 0);
        ASSERT_TRUE(view->isDeviceOpen());
        // The direct connection runs the handler in the emitting thread, so the clock is read at
        // the moment of delivery and not when the test's event loop gets round to it. That is also
        // why the list needs the mutex.
        QObject::connect(view.get(), &KXDeviceDisplayWidget::sigSendData2Dev_Vedio, view.get(),
                         [this](const QImage &image, float x, float y, DeviceController *, quint64 generation) {
                             QMutexLocker locker(&mutex);
                             emitted.append({clock->nowMs(), image.size(), x, y, generation,
                                             qGray(image.pixel(image.width() / 2, image.height() / 2))});
                         },
                         Qt::DirectConnection);
        // Opening the device causes traffic of its own; waiting for it to end before clearing
        // leaves only what the test itself brings about.
        TestEnvironment::processEventsUntil([this] { return !view->currentController()->isBusy(); }, 10000);
        simulated->clearRequests();
    }

    void TearDown() override
    {
        // The thread works with the view's controller, so it is stopped and waited for before the
        // view goes away.
        if (thread) {
            thread->SetDone(true);
            thread->wait();
        }
        thread.reset();
        view.reset();
        KXSimulatedDeviceHub::instance().detachAll();
    }

    // Clipping and scaled size are equal, so the picture is not resized. left and right are
    // percentages of the clip's length: 25 and 50 of a 10 s clip play 2.5 s to 5 s.
    static VedioFloatPair wholeClip(int width, int height, int left = 0, int right = 100)
    {
        VedioFloatPair pair;
        pair.clippingW = width;
        pair.clippingH = height;
        pair.scaleW = width;
        pair.scaleH = height;
        pair.leftValue = left;
        pair.rightValue = right;
        pair.decoderValue = -1;
        return pair;
    }

    // Assigning the new thread destroys the previous one, and a QThread must not be destroyed
    // while running, so a test that plays again first waits for the old thread to end. The clock
    // is set before the start so that it paces the first frame as well.
    void play(const QString &path, const VedioFloatPair &placement)
    {
        thread = std::make_unique<VideoDecoderThread>(path, 2, view->currentController(), placement);
        thread->setClock(clock);
        thread->start();
    }

    // Also returns when the thread ends early, so callers check the number of frames themselves.
    // The list is a copy made under the lock and may hold more than was asked for, because the
    // thread goes on playing.
    QList<Emitted> waitFor(int frames)
    {
        EXPECT_TRUE(TestEnvironment::processEventsUntil(
            [&] {
                QMutexLocker locker(&mutex);
                return emitted.size() >= frames || thread->isFinished();
            },
            60000));
        QMutexLocker locker(&mutex);
        return emitted;
    }

    // A clip whose picture grows lighter with time (luma 20 a second), to read off where in
    // the file a frame came from.
    static QString rampClip()
    {
        const QString out = MediaFixtures::outputDir() + "/ramp.mp4";
        // Made once and then reused from the output folder. Luma runs from 16 to 216 over the ten
        // seconds, inside the video range of 16 to 235, so no part of the ramp is cut off.
        if (!QFileInfo::exists(out)) {
            EXPECT_TRUE(MediaTools::ffmpeg({"-f", "lavfi", "-i", "nullsrc=s=64x64:d=10:r=25,geq=lum='16+T*20':cb=128:cr=128",
                                                  "-c:v", "mpeg4", "-q:v", "2", "-pix_fmt", "yuv420p", out}));
        }
        return out;
    }

    // Shared by the decoder and the frame handler, so the recorded times are those the thread
    // paces itself by.
    std::shared_ptr<KxEngineClock> clock = std::make_shared<TestClock>(true);
    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<KXDeviceDisplayWidget> view;
    std::unique_ptr<VideoDecoderThread> thread;
    QMutex mutex;
    QList<Emitted> emitted;
};

} // namespace

TEST_F(DecoderThreadTest, PlaysTheChosenSpanOfTheVideoInALoop)
{
    // 25 % to 50 % of 10 s: 2.5 s to 5 s, luma 66 to 116 (grey about 58 to 116).
    play(rampClip(), wholeClip(64, 64, 25, 50));
    const QList<Emitted> frames = waitFor(100);
    ASSERT_GE(frames.size(), 100);
    int lightest = 0;
    for (const Emitted &frame : frames)
        lightest = qMax(lightest, frame.grey);
    // Video luma 16 to 235 covers 219 steps that become grey 0 to 255, so luma 66 gives 50 * 255 /
    // 219 = 58 and luma 116 gives 116. The margin of 6 takes up coding loss and the frame step of
    // 0.8 luma.
    EXPECT_NEAR(frames.first().grey, (66 - 16) * 255 / 219, 6);
    EXPECT_NEAR(lightest, (116 - 16) * 255 / 219, 6);
    // It looped: after the first pass (about 62 frames) the picture is as dark as at first.
    int darkestLater = 255;
    // Frame 50 of the first pass is at 4.5 s, grey about 104, so a value near 58 from there on can
    // only come from a second pass.
    for (int i = 50; i < frames.size(); ++i)
        darkestLater = qMin(darkestLater, frames.at(i).grey);
    EXPECT_NEAR(darkestLater, frames.first().grey, 3);
}

TEST_F(DecoderThreadTest, FastSourcesAreThinnedToTwentyFourFramesASecond)
{
    // Each clip comes with the most frames it may show in a second: the first is thinned to 24,
    // while the second keeps its 25.
    for (const auto &[clip, expected] : {std::pair{QStringLiteral("mpeg4_30_480"), 24}, {QStringLiteral("h264_25"), 25}}) {
        SCOPED_TRACE(clip.toStdString());
        {
            QMutexLocker locker(&mutex);
            // Frames of the previous clip would count towards the forty and supply the wrong first
            // time.
            emitted.clear();
        }
        const QString path = MediaFixtures::path(clip);
        play(path, clip == "h264_25" ? wholeClip(320, 240) : wholeClip(854, 480));
        const QList<Emitted> frames = waitFor(40);
        thread->SetDone(true);
        thread->wait();
        ASSERT_GE(frames.size(), 30);
        int inFirstSecond = 0;
        // Counts frames less than 1000 ms after the first, which is itself included: at 25 a
        // second they fall at 0, 40 and so on to 960, making 25. One fewer is accepted for
        // rounding. Forty frames last well over a second at either rate.
        for (const Emitted &frame : frames)
            inFirstSecond += frame.atMs - frames.first().atMs < 1000 ? 1 : 0;
        EXPECT_LE(inFirstSecond, expected);
        EXPECT_GE(inFirstSecond, expected - 1);
    }
}

TEST_F(DecoderThreadTest, FramesComeAtTheAreaSizeAndPositionWithTheGenerationOfTheirStart)
{
    VedioFloatPair placement = wholeClip(320, 240);
    placement.clippingX = 160; // the right half of the source fills the area
    placement.clippingW = 160;
    placement.scaleW = 200;
    placement.scaleH = 100;
    placement.devPosX = 12;
    placement.devPosY = 34;
    // Read before the start, so the comparison below shows that the frames carry the number in
    // force when their thread was made.
    const quint64 generation = view->backgroundGeneration();
    play(MediaFixtures::path("h264_25"), placement);
    const QList<Emitted> frames = waitFor(3);
    ASSERT_GE(frames.size(), 3);
    EXPECT_EQ(frames.first().size, QSize(200, 100));
    EXPECT_EQ(frames.first().x, 12.0f);
    EXPECT_EQ(frames.first().y, 34.0f);
    EXPECT_EQ(frames.first().generation, generation);
    EXPECT_EQ(thread->GetVedioFloatPairData().clippingX, 160);
    // The view wrote them as layer-0 pictures.
    EXPECT_TRUE(TestEnvironment::processEventsUntil(
        [this] {
            // The length 10 is given because the marker contains two zero bytes; built from a
            // plain C string it would end after "CRT" and match far more. The search is repeated
            // because a frame is recorded at its signal, while its request may reach the device
            // later.
            for (const KXSimulatedRequest &request : simulated->requests())
                if (request.record.payload.startsWith(QByteArray("CRT\0\0BGPIC", 10)))
                    return true;
            return false;
        },
        10000));
}

TEST_F(DecoderThreadTest, FramesOfAReplacedBackgroundNeverReachTheDevice)
{
    play(MediaFixtures::path("h264_25"), wholeClip(320, 240));
    // The view moves on to a new background before the thread delivers anything.
    view->raiseBackgroundGeneration();
    const QList<Emitted> frames = waitFor(10);
    // Ten signalled frames prove that the decoder was delivering, so the missing pictures below
    // are due to the view dropping them and not to an idle thread.
    ASSERT_GE(frames.size(), 10);
    thread->SetDone(true);
    thread->wait();
    // Writes already under way finish first; otherwise one could arrive after the check.
    TestEnvironment::processEventsUntil([this] { return !view->currentController()->isBusy(); }, 10000);
    for (const KXSimulatedRequest &request : simulated->requests())
        EXPECT_FALSE(request.record.payload.startsWith(QByteArray("CRT\0\0BGPIC", 10)));
}

TEST_F(DecoderThreadTest, StoppingEndsAPlayingThreadPromptly)
{
    // Replaced before the thread exists, because the frame handler reads this member from the
    // delivery thread.
    clock = KxEngineClock::steady(); // real pacing
    thread = std::make_unique<VideoDecoderThread>(MediaFixtures::path("h264_25"), 2, view->currentController(),
                                                  wholeClip(320, 240));
    thread->start();
    // Waiting for a first frame makes the stop meet a thread in the middle of playing, not one
    // still opening its file.
    ASSERT_TRUE(TestEnvironment::processEventsUntil(
        [this] {
            QMutexLocker locker(&mutex);
            return !emitted.isEmpty();
        },
        30000));
    thread->SetDone(true);
    // This wait has no time limit, so a thread that ignored SetDone would hang here rather than
    // fail an expectation.
    EXPECT_TRUE(thread->wait());
    EXPECT_TRUE(thread->isFinished());
}

TEST_F(DecoderThreadTest, RefusedSourcesAndPlacementsEndTheThreadWithTheirLogLine)
{
    const QString dir = MediaFixtures::outputDir();
    // Odd sizes need a picture format without chroma subsampling: made one larger, cut.
    const auto make = [&](const QString &name, int width, int height) {
        const QString out = dir + "/" + name + ".mkv";
        // For 1921x1080 the source is made 1922x1080 and cropped by one column; 320x15 starts as
        // 320x16. The format change stands before the crop, since subsampled chroma could not be
        // cut at an odd size. 0.4 s at 5 frames a second is two frames.
        const QString filter = QStringLiteral("color=c=gray:s=%1x%2:d=0.4:r=5,format=yuv444p,crop=%3:%4:0:0")
                                   .arg(width + width % 2).arg(height + height % 2).arg(width).arg(height);
        EXPECT_TRUE(MediaTools::ffmpeg({"-f", "lavfi", "-i", filter, "-c:v", "ffv1", out}));
        return out;
    };
    const QString wide = make("wide", 1921, 1080);
    const QString tall = make("tall", 1080, 1920);
    const QString flat = make("flat", 320, 15);
    const QString fullHd = make("fullhd", 1920, 1080);
    const QString clip = MediaFixtures::path("h264_25");
    VedioFloatPair narrowClipping = wholeClip(320, 240);
    narrowClipping.clippingW = 1;
    VedioFloatPair noHeight = wholeClip(320, 240);
    noHeight.scaleH = 0;
    struct Case
    {
        QString path;
        VedioFloatPair placement;
        QString line;
    };
    // Equal slider ends leave nothing to play, wherever they stand. The size limit applies to
    // width and height separately: 1080x1920 is refused although it has as many pixels as the
    // 1920x1080 clip accepted at the end.
    const QList<Case> cases = {
        {clip, wholeClip(320, 240, 50, 50), "slider module CustomProgressBarHandle value error"},
        {clip, wholeClip(320, 240, 0, 0), "slider module CustomProgressBarHandle value error"},
        {clip, narrowClipping, "initial geometry invalid, frames will not be delivered"},
        {clip, noHeight, "initial geometry invalid, frames will not be delivered"},
        {wide, wholeClip(100, 100), "background video resolution exceeds 1080p, reject loading 1921x1080"},
        {tall, wholeClip(100, 100), "background video resolution exceeds 1080p, reject loading 1080x1920"},
        {flat, wholeClip(100, 15), "resolution too small"},
        {dir + "/missing.mp4", wholeClip(100, 100), "VideoDecoderThread: open failed:"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.line.toStdString());
        // Renewed for each case, because some cases expect the same line and each must log it
        // exactly once.
        LogCapture log;
        play(test.path, test.placement);
        // Nobody calls SetDone here: a refused thread has to end by itself.
        ASSERT_TRUE(thread->wait(60000));
        EXPECT_EQ(LogCapture::linesWith(test.line).size(), 1);
        QMutexLocker locker(&mutex);
        EXPECT_TRUE(emitted.isEmpty());
    }
    // The largest accepted source plays.
    play(fullHd, wholeClip(1920, 1080));
    // waitFor also returns when the thread ends, so it is the recorded frame that shows the clip
    // was accepted. The list was still empty after the refusals.
    EXPECT_FALSE(waitFor(1).isEmpty());
}

TEST_F(DecoderThreadTest, TheScreenMediaGivesTheViewItsDecoders)
{
    const auto &create = DeviceViewServices::instance().createBackgroundDecoder;
    // The factory is a callable that can be unset, so it is checked before the call.
    ASSERT_TRUE(create);
    // The decoder is never started, so its path need not exist. The unique_ptr owns it, and the
    // cast pointer below only borrows it.
    std::unique_ptr<FrameDecoderThread> made(create("/x.mp4", 1, view->currentController(), wholeClip(10, 10)));
    auto *decoder = dynamic_cast<VideoDecoderThread *>(made.get());
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->area(), 1);
    EXPECT_EQ(decoder->videoPath(), "/x.mp4");
    EXPECT_EQ(decoder->generation(), view->backgroundGeneration());
}
