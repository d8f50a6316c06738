// Animated key images on the simulated device: GIF and WebP fixtures made by ffmpeg, frames
// decoded and encoded once per start, the pacing table, one-frame and damaged animations,
// the animated-key limit of Tazmer screens with a background video, and starts from the
// key's own thread only.
#include "keyimagetestsupport.h"
#include "keys/keymodel.h"
#include "keys/keyimagecomposer.h"
#include "devicecontrollertestsupport.h"

#include "keyimages/keypacketcounter.h"
#include "keyimages/keystripanimationhost.h"
#include "deviceview/kxactioncanvasvirtualdevicelabel.h"

#include <QSignalSpy>

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <thread>

using namespace KeyImageTest;

namespace {

// Fixture for animated keys. The key's device hangs under a fake view whose timer supplies only
// the interval; the tests call the frame step themselves, so frames advance by counted ticks and
// not by elapsed time. The packet counter and the pacing level belong to classes and not to a key,
// so both are set again for each test.
class Animation : public OutputFixture
{
protected:
    static constexpr const char *kModel = "Trevix[VelkorSV3]";

    void SetUp() override
    {
        OutputFixture::SetUp();
        KeyPacketCounter::reset();
        KeyImageComposer::setPacingLevel(3);
        // With 10 ms per tick a 100 ms frame counts down from 10, and many expected numbers below
        // rest on this.
        view.timer.setInterval(10);
        // Four frames of 100 ms, one frame, and a WebP of three frames.
        ASSERT_TRUE(MediaTools::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=72x72:rate=10", "-frames:v", "4", imagesFolder + "/four.gif"}))
            << "ffmpeg makes the fixtures";
        ASSERT_TRUE(MediaTools::ffmpeg({"-f", "lavfi", "-i", "color=c=red:size=72x72:rate=10", "-frames:v", "1", imagesFolder + "/one.gif"}));
        // Not asserted, because ffmpeg may be built without a WebP encoder. The test that needs
        // the file checks for it and skips.
        MediaTools::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=72x72:rate=10", "-frames:v", "3", "-loop", "0", imagesFolder + "/three.webp"});
        QFile whole(imagesFolder + "/four.gif");
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        // Half of a good GIF: the header is intact and the data breaks off partway.
        ASSERT_TRUE(SceneTest::writeFile(imagesFolder + "/cut.gif", bytes.left(bytes.size() / 2)));
        ASSERT_TRUE(savePng(imagesFolder + "/still.png", filled({96, 96}, Qt::blue)));
    }

    void TearDown() override
    {
        // Deletes dialogs a test left open, so that the next test counts its own from zero.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(widget))
                delete widget;
        OutputFixture::TearDown();
    }

    // A key of the model on an open simulated device whose view is the fake one.
    void openAnimated(const QString &model, const QString &image)
    {
        openModel(model, 2);
        liveDevice->setParent(&view);
        install(*outputKey, {image});
        // Started explicitly after the image is installed; whether the start was accepted is left
        // to the caller to check through isMotionGraph().
        static_cast<DeviceViewSceneKey &>(*outputKey).tryToStartMotionGraphMovie();
    }

    // Runs the view's frame step that many times, then returns the key images the device got.
    // Each step waits for the writer as the view's real frame clock does: a key image still
    // waiting when its key's next one comes is replaced by it.
    QList<QByteArray> tickForImages(int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            outputKey->onViewFrameTick();
            processUntil([&] { return !liveDevice->isBusy(); });
        }
        // Nothing is cleared here, so images sent before the call are returned too. A test that
        // wants only new ones calls clearRequests() first.
        QList<QByteArray> payloads;
        for (const KXSimulatedRequest &request : imageRequests())
            payloads.append(request.record.payload);
        return payloads;
    }

    FakeView view;
};

} // namespace

TEST_F(Animation, EachFrameIsDecodedAndEncodedOncePerStart)
{
    openAnimated(kModel, "four.gif");
    ASSERT_TRUE(static_cast<const DeviceViewSceneKey &>(*outputKey).isMotionGraph());
    ASSERT_EQ(outputKey->model().image().frameCache().frameCount, 4);
    // A frame goes out at tick 1 and then every 11 ticks: one that sends and ten that count down.
    // The eighth goes out at 1 + 7 * 11 = 78, which is 8 * 11 - 10, so the run stops exactly
    // there.
    const QList<QByteArray> eight = tickForImages(8 * 11 - 10); // 1 + 10 ticks per 100 ms frame
    ASSERT_EQ(eight.size(), 8) << "two cycles of four frames";
    // Equal bytes one cycle apart show the repeat. The next check makes sure this is not because
    // all frames look alike.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(eight.at(i), eight.at(i + 4)) << "frame " << i << " is sent again from the cache";
    EXPECT_NE(eight.at(0), eight.at(1));
    // Taken while the animation still runs, because stopping it empties the cache.
    const DeviceImageFrameCache cache = outputKey->model().image().frameCache();
    for (const QByteArray &frame : cache.frameImages)
        EXPECT_FALSE(frame.isEmpty());
    EXPECT_NEAR(cache.frameValues.at(0), 100, 10) << "the file's delay, the decoding time given back";
    for (const QByteArray &payload : eight)
        EXPECT_LE(payload.size(), 3000) << "animation frames have the 3000-byte limit";

    static_cast<DeviceViewSceneKey &>(*outputKey).tryToStopMotionGraphMovie();
    EXPECT_FALSE(static_cast<const DeviceViewSceneKey &>(*outputKey).isMotionGraph());
    EXPECT_EQ(outputKey->model().image().frameCache().frameCount, 0) << "a stop frees the frames";
    // -2 means the key is not on the shared frame timer; 0 or more is a running countdown.
    EXPECT_EQ(outputKey->model().image().frameCountdown(), -2);
}

TEST_F(Animation, PacingTable)
{
    openAnimated(kModel, "four.gif");
    // The first tick sends frame 0 and sets its countdown: 100 ms / 10 ms = 10.
    outputKey->onViewFrameTick();
    EXPECT_EQ(outputKey->model().image().frameCountdown(), 10) << "100 ms on a 10 ms timer";
    // Ten ticks bring the countdown to 0 without changing the frame. Only the eleventh would move
    // on.
    for (int i = 0; i < 10; ++i)
        outputKey->onViewFrameTick();
    EXPECT_EQ(outputKey->model().image().frameCountdown(), 0);
    EXPECT_EQ(outputKey->currentFrameIndex(), 0) << "the countdown only counts ticks";

    struct Row
    {
        int level;
        int packets;
        int next;
    };
    // The rows stand on both sides of each threshold. Levels 3 and 4 rise above 2240 packets, and
    // level 3 jumps straight to 5 above 2800. Level 5 holds from 1600, falls to 4 from 1380 and to
    // 3 below that. The gap between 1600 and 2240 keeps the level from swinging back and forth.
    for (const Row &row : QList<Row>{{4, 2241, 5}, {4, 2240, 4}, {3, 2801, 5}, {3, 2241, 4}, {3, 2240, 3},
                                     {5, 1379, 3}, {5, 1380, 4}, {5, 1599, 4}, {5, 1600, 5}})
        EXPECT_EQ(KeyImageComposer::nextPacingLevel(row.level, row.packets), row.next)
            << row.level << " " << row.packets;
}

TEST_F(Animation, OneFrameIsSentOnce)
{
    openAnimated(kModel, "one.gif");
    ASSERT_TRUE(static_cast<const DeviceViewSceneKey &>(*outputKey).isMotionGraph());
    // 60 ticks cover more than five periods of 11, so a resend at the frame's delay would show up
    // as well.
    EXPECT_EQ(tickForImages(60).size(), 1) << "not resent at every step";
}

TEST_F(Animation, DamagedAnimationShowsAGoodFrameOrTheStaticImage)
{
    // The cut file may give some frames before it breaks off. How many is left open, but each
    // image sent must decode.
    openAnimated(kModel, "cut.gif");
    const QList<QByteArray> images = tickForImages(200);
    EXPECT_FALSE(images.isEmpty()) << "the first good frames, or the static image";
    for (const QByteArray &payload : images)
        EXPECT_FALSE(QImage::fromData(payload).isNull());

    // Has the GIF signature and nothing usable behind it, so the format is recognised by its start
    // and the failure comes later.
    SceneTest::writeFile(imagesFolder + "/broken.gif", "GIF89a nonsense");
    install(*outputKey, {"broken.gif"});
    static_cast<DeviceViewSceneKey &>(*outputKey).tryToStartMotionGraphMovie();
    for (int i = 0; i < 30; ++i)
        outputKey->onViewFrameTick();
    SUCCEED() << "no crash and the timer keeps running";
}

TEST_F(Animation, NamesWithoutDotAreLookedUpAsGif)
{
    // The name has no suffix, yet four.gif is found for it.
    openAnimated(kModel, "four");
    EXPECT_TRUE(static_cast<const DeviceViewSceneKey &>(*outputKey).isMotionGraph());
    // The same key was animating a moment ago, so this also shows that the earlier animation does
    // not carry over to a still picture.
    install(*outputKey, {"still.png"});
    static_cast<DeviceViewSceneKey &>(*outputKey).tryToStartMotionGraphMovie();
    EXPECT_FALSE(static_cast<const DeviceViewSceneKey &>(*outputKey).isMotionGraph()) << "a still picture does not animate";
}

// The plug-in's folder: what animates is decided by the name, and a link out of the folder
// is never followed, also when a still picture's key gets a new title at each call.
TEST_F(Animation, PluginFolderPicturesAnimateByNameAndStayInsideTheFolder)
{
    const QString outside = QFileInfo(pluginFolder).path() + "/outside.gif";
    ASSERT_TRUE(QFile::copy(imagesFolder + "/four.gif", outside));
    ASSERT_TRUE(QFile::copy(imagesFolder + "/four.gif", pluginFolder + "/moving.gif"));
    ASSERT_TRUE(savePng(pluginFolder + "/resting.png", filled({96, 96}, Qt::green)));
    // The link has a .gif name and leads to a real animation, so it differs from moving.gif only
    // in where it ends.
    ASSERT_TRUE(QFile::link(outside, pluginFolder + "/leaving.gif"));
    struct Row
    {
        const char *name;
        bool animates;
    };
    openModel(kModel, 2);
    liveDevice->setParent(&view);
    // moving.gif comes again after the refused link, to show that a refusal leaves nothing behind
    // that blocks the next picture.
    for (const Row &row : QList<Row>{{"moving.gif", true}, {"moving", true}, {"resting.png", false},
                                     {"leaving.gif", false}, {"moving.gif", true}}) {
        install(*outputKey, {row.name});
        DeviceViewSceneKey &key = *outputKey;
        for (int title = 0; title < 3; ++title) {
            // No start is called in this loop: installing the picture and setting a title must be
            // enough, and further titles must not change the answer.
            key.setTmpDisplayString(QString::number(title));
            EXPECT_EQ(key.isMotionGraph(), row.animates) << row.name << " title " << title;
        }
    }
    QFile::remove(outside);
}

TEST_F(Animation, ExplicitWebpSourceRunsOnItsOwnTimer)
{
    if (!QFileInfo::exists(imagesFolder + "/three.webp"))
        GTEST_SKIP() << "ffmpeg without WebP";
    openModel(kModel, 2);
    // The key's own picture is still, so the animation can only come from the source passed in
    // below.
    install(*outputKey, {"still.png"});
    QFile file(imagesFolder + "/three.webp");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole file travels inside the URI, so there is no file name to judge by, only the media
    // type.
    const QString uri = QStringLiteral("data:image/webp;base64,") + QString::fromLatin1(file.readAll().toBase64());
    outputKey->tryToStartMotionGraphMovieFrom(uri);
    ASSERT_TRUE(static_cast<const DeviceViewSceneKey &>(*outputKey).isMotionGraph());
    // The key's own timer steps it (not the view's): three frames arrive one after the other.
    ASSERT_TRUE(processUntil([&] {
        int images = 0;
        for (const KXSimulatedRequest &request : simulated->requests())
            images += request.record.command == ImageStructCommand::KeyImage ? 1 : 0;
        return images >= 3;
    }));
    EXPECT_GT(outputKey->model().image().ownFrameTimerInterval(), 0) << "waiting for the next frame's delay";
    EXPECT_EQ(outputKey->model().image().frameCountdown(), -2) << "not on the shared timer";
    // A start that is refused also ends the animation that was running.
    outputKey->tryToStartMotionGraphMovieFrom(QStringLiteral("data:image/png;base64,AAAA"));
    EXPECT_FALSE(static_cast<const DeviceViewSceneKey &>(*outputKey).isMotionGraph()) << "a PNG data URI does not animate";
}

TEST_F(Animation, TenAnimatedKeysAreTheLimitWithABackgroundVideo)
{
    // The limit needs both: a background video and ten keys already animated. The fake view simply
    // reports these values.
    view.video = true;
    view.animated = 10;
    // Allows the dialog that explains the limit; the count below expects it.
    Utilities::setShowQueryMotionGraphTipsDialogFlag(true);
    openAnimated(QStringLiteral("Tazmer"), "four.gif");
    EXPECT_FALSE(static_cast<const DeviceViewSceneKey &>(*outputKey).isMotionGraph()) << "the eleventh key stays static";
    int dialogs = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        dialogs += qobject_cast<QDialog *>(widget) ? 1 : 0;
    EXPECT_EQ(dialogs, 1);
    // The first dialog is still open, so a second refused start must not add another.
    static_cast<DeviceViewSceneKey &>(*outputKey).tryToStartMotionGraphMovie();
    int again = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        again += qobject_cast<QDialog *>(widget) ? 1 : 0;
    EXPECT_EQ(again, 1) << "one dialog at a time";

    // Below the limit the same key may start, so the earlier refusals were not remembered.
    view.animated = 3;
    static_cast<DeviceViewSceneKey &>(*outputKey).tryToStartMotionGraphMovie();
    EXPECT_TRUE(static_cast<const DeviceViewSceneKey &>(*outputKey).isMotionGraph());
    // The key counts as animated but the view no longer places it among the first ten. 30 ticks
    // would otherwise send three frames, at ticks 1, 12 and 23.
    view.amongFirst = false;
    simulated->clearRequests();
    EXPECT_TRUE(tickForImages(30).isEmpty()) << "keys past the first ten keep their frame";
}

// The Tolvane card strip as its cards see it.
class FakeCardStrip : public QWidget, public KeyStripAnimationHost
{
public:
    QTimer *stripFrameTimer() override { return &timer; }
    // Public so that a test can set the interval and fire the timer by hand; it is never started.
    QTimer timer;
};

TEST_F(Animation, CardsOfTheCardStripStepOnItsTimerAndAreEncodedNotSent)
{
    FakeCardStrip strip;
    strip.timer.setInterval(10);
    view.video = true;
    view.animated = 10; // the limit of view keys does not hold for cards
    openModel(QStringLiteral("Tazmer"), 2);
    liveDevice->setParent(&view);
    // With this host set, the key belongs to the strip and takes its timer from there instead of
    // from the view.
    outputKey->setManagementWidget(&strip);
    install(*outputKey, {"four.gif"});
    static_cast<DeviceViewSceneKey &>(*outputKey).tryToStartMotionGraphMovie();
    ASSERT_TRUE(static_cast<const DeviceViewSceneKey &>(*outputKey).isMotionGraph()) << "the virtual start hands over to the strip start";
    // 0 instead of -2: the card is on a shared timer and its first frame is due at the next tick.
    EXPECT_EQ(outputKey->model().image().frameCountdown(), 0);

    // Four frames of 100 ms on the strip's 10 ms timer.
    for (int i = 0; i < 4 * 11; ++i)
        QMetaObject::invokeMethod(&strip.timer, "timeout");
    const DeviceImageFrameCache cache = outputKey->model().image().frameCache();
    ASSERT_EQ(cache.frameCount, 4);
    for (const QByteArray &frame : cache.frameImages)
        EXPECT_FALSE(frame.isEmpty()) << "every frame encoded for the strip's send loop";
    EXPECT_TRUE(imageRequests().isEmpty()) << "cards never send themselves";

    // Pacing: the frame's delay D (100 ms, less the movie's decoding time, which grows on a
    // busy machine) rounded to ticks of the strip's interval, 3 when that is below 4.
    for (const int interval : {10, 25, 40, 100}) {
        // Declared before the card, so it is destroyed after it and the card never outlives its
        // timer.
        FakeCardStrip other;
        other.timer.setInterval(interval);
        KXActionCanvasLabel card(ControllerTest::controllerOf(liveDevice.get()));
        card.setCurrentProfileName(sceneName);
        card.setCurrentProfilePath(sceneFolder);
        card.setManagementWidget(&other);
        install(card, {"four.gif"});
        card.TolvaneTryToStartMotionGraphMovie();
        ASSERT_TRUE(static_cast<const DeviceViewSceneKey &>(card).isMotionGraph());
        QMetaObject::invokeMethod(&other.timer, "timeout");
        // Uses the delay the card really stored and not a fixed 100, since the decoding time taken
        // off varies from run to run.
        const int delay = card.model().image().frameCache().frameValues.at(0);
        ASSERT_GT(delay, 0);
        // Rounds delay / interval to the nearest whole number in integer arithmetic. With 100 ms:
        // 210 / 20 = 10 at an interval of 10, 225 / 50 = 4 at 25, 240 / 80 = 3 at 40, and 300 /
        // 200 = 1 at 100, which is raised to 3.
        const int ticks = (interval + 2 * delay) / (2 * interval);
        EXPECT_EQ(card.model().image().frameCountdown(), ticks < 4 ? 3 : ticks) << interval;
        // From 40 ms on, four ticks would take a delay of at least 140 ms, so the lower bound must
        // apply whatever the decoding took.
        if (interval >= 40) {
            EXPECT_EQ(card.model().image().frameCountdown(), 3) << "never fewer than 3 ticks";
        }
    }
}

TEST_F(Animation, StartsFromOtherThreadsRunOnTheKeysThread)
{
    openModel(kModel, 2);
    liveDevice->setParent(&view);
    install(*outputKey, {"four.gif"});
    // Lets any start still queued by the installation run first; the stop after it then gives a
    // known state.
    processEvents();
    static_cast<DeviceViewSceneKey &>(*outputKey).tryToStopMotionGraphMovie();
    std::thread worker([&] { static_cast<DeviceViewSceneKey &>(*outputKey).tryToStartMotionGraphMovie(); });
    // The key's thread waits here without handling events, so the start may only be queued. A
    // hand-over that waited for the key's thread would deadlock.
    worker.join();
    EXPECT_FALSE(static_cast<const DeviceViewSceneKey &>(*outputKey).isMotionGraph()) << "not started on the worker";
    // Delivers the queued start on the key's own thread.
    processEvents();
    EXPECT_TRUE(static_cast<const DeviceViewSceneKey &>(*outputKey).isMotionGraph());
}

TEST_F(Animation, WheelsAndClosedDevicesNeverAnimate)
{
    // Same model and same picture as in the other tests, but the key's device is not open.
    auto closed = makeKey(QString::fromLatin1(kModel), 1);
    install(*closed, {"four.gif"});
    static_cast<DeviceViewSceneKey &>(*closed).tryToStartMotionGraphMovie();
    EXPECT_FALSE(static_cast<const DeviceViewSceneKey &>(*closed).isMotionGraph());
    openModel(kModel, 2);
    ActionData wheel;
    wheel.UUID = QStringLiteral("com.quenby.trevix.multiactions.ActionWheel");
    // The picture is the one that animates elsewhere in this file and the device is open, so the
    // wheel action alone must prevent the start.
    wheel.States = QJsonArray{QJsonObject{{"Image", "four.gif"}}};
    outputKey->setActionData(wheel);
    static_cast<DeviceViewSceneKey &>(*outputKey).tryToStartMotionGraphMovie();
    EXPECT_FALSE(static_cast<const DeviceViewSceneKey &>(*outputKey).isMotionGraph());
}

TEST_F(Animation, VirtualKeyAnimatesOnItsOwnTimer)
{
    // WebP keeps a 10 ms frame duration (GIF readers take such short delays as 100 ms).
    if (!MediaTools::ffmpeg({"-f", "lavfi", "-i", "cellauto=size=72x72:rate=100", "-frames:v", "3", "-loop", "0", imagesFolder + "/fast.webp"}))
        GTEST_SKIP() << "ffmpeg without WebP";
    // Made without a controller, so nothing here can depend on a device.
    KXActionCanvasVirtualDeviceLabel virtualKey(nullptr);
    virtualKey.setLocation(4);
    virtualKey.setCurrentProfilePath(sceneFolder);
    install(virtualKey, {"fast.webp"});
    virtualKey.tryToStartMotionGraphMovie();
    ASSERT_TRUE(static_cast<const DeviceViewSceneKey &>(virtualKey).isMotionGraph()) << "any model, no device needed";
    ASSERT_GE(virtualKey.model().image().frameCache().frameCount, 2);
    // The first step is due almost at once, after 1 ms; the frame's own delay applies only from
    // then on.
    EXPECT_EQ(virtualKey.model().image().ownFrameTimerInterval(), 1);
    QSignalSpy icons(&virtualKey, &KXActionCanvasLabel::sigIconChanged);
    // Called directly, so the signal and the new interval can be checked without waiting for the
    // timer.
    virtualKey.stepAnimation();
    EXPECT_GE(icons.size(), 1) << "each frame goes to the window";
    EXPECT_EQ(virtualKey.model().image().ownFrameTimerInterval(), 16) << "a 10 ms frame is stretched to 16 ms";

    install(virtualKey, {"one.gif"});
    virtualKey.tryToStartMotionGraphMovie();
    EXPECT_TRUE(static_cast<const DeviceViewSceneKey &>(virtualKey).isMotionGraph());
    // -1 is a timer that does not run, in contrast to the 1 seen above after a start with several
    // frames.
    EXPECT_EQ(virtualKey.model().image().ownFrameTimerInterval(), -1) << "a one-frame GIF never starts the timer";
}
