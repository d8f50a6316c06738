// Animated keys on a real device view: the view's shared frame timer drives every animated
// key (its interval injectable), closing the view or its device stops them, and the view
// removes a device background for its keys (decoders, strip picture, clear command).
#include "devicecontrollertestsupport.h"
#include "keys/keydeviceoutput.h"
#include "keys/keymodel.h"
#include "keys/keyimagecomposer.h"
#include "keyimagetestsupport.h"

#include "deviceview/backgroundframesender.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "kxlibrary/protocol/deviceprotocol.h"

#include <QElapsedTimer>

using namespace KeyImageTest;

namespace {

// Runs a real view widget against a simulated device that records the requests it receives. Tests
// open a view with openView, start GIF keys with animatedKey, and then read progress either from
// the view and its keys or by counting recorded key images with framesFor. The event loop has to
// run for frames to arrive, through processUntil when something is expected and idleFor when
// nothing is.
class ViewAnimation : public ImageFixture
{
protected:
    static constexpr const char *kModel = "Trevix[VelkorSV3]";

    void SetUp() override
    {
        ImageFixture::SetUp();
        KeyImageComposer::setPacingLevel(3);
        // The hub is a shared instance, so devices left attached by an earlier test are removed
        // before this one attaches its own.
        KXSimulatedDeviceHub::instance().detachAll();
        // Four frames of 100 ms.
        ASSERT_TRUE(MediaTools::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=72x72:rate=10", "-frames:v", "4", imagesFolder + "/four.gif"}))
            << "ffmpeg makes the fixture";
    }

    void TearDown() override
    {
        // The view goes first, while its device is still attached, and the hub is emptied after
        // that.
        view.reset();
        KXSimulatedDeviceHub::instance().detachAll();
        // The delays are static and outlive the fixture. Without this, the zeros set by the
        // background test would carry over into later tests.
        KeyDeviceOutput::setBackgroundClearDelays(200, 100);
        ImageFixture::TearDown();
    }

    // A view of the model, built and open on its simulated device.
    void openView(const QString &model, int frameIntervalMs)
    {
        // The ASSERT macros return from the enclosing function, which is why this helper returns
        // void and stores its results in members.
        const std::optional<KXSimulatedDeviceModel> description = SimulatedDeviceStartup::descriptionForModel(model);
        ASSERT_TRUE(description.has_value()) << model.toStdString();
        // The device must be attached before openDevice looks for it with the same ids and serial
        // number.
        simulated = KXSimulatedDeviceHub::instance().attach(*description);
        view = std::make_unique<KXDeviceDisplayWidget>(model, description->serialNumber);
        view->setSharedFrameInterval(frameIntervalMs);
        view->initWidget(model, 2);
        ASSERT_TRUE(view->openDevice(description->vendorId, description->productId, description->serialNumber,
                                     description->usagePage, description->usage, 0));
        // Opening causes traffic of its own. The helper waits until the device is idle and then
        // clears the record, so later counts start at zero and hold just what the test itself
        // caused.
        ASSERT_TRUE(processUntil([&] { return !device()->isBusy(); }));
        // Tests take keys 0 and 1 by index.
        ASSERT_GE(view->getActionCanvasLabelListRef().size(), 2);
        simulated->clearRequests();
    }

    KXDevice *device() const { return ControllerTest::deviceOf(view->currentController()); }

    KXActionCanvasLabel *animatedKey(int index)
    {
        KXActionCanvasLabel *key = view->getActionCanvasLabelListRef().at(index);
        // The scene's name and path are set before the GIF is installed, since four.gif is stored
        // in that scene's images folder.
        key->setCurrentProfileName(sceneName);
        key->setCurrentProfilePath(sceneFolder);
        key->setCurrentMainProfileName(sceneName);
        key->setCurrentMainProfilePath(sceneFolder);
        install(*key, {QStringLiteral("four.gif")});
        // Installing the picture is followed by an explicit start, after which the key counts as
        // animated in the view.
        static_cast<DeviceViewSceneKey &>(*key).tryToStartMotionGraphMovie();
        return key;
    }

    // Key images the device received for a key location.
    int framesFor(int location) const
    {
        // Counts since the last clearRequests, so tests compare two readings or wait for a
        // minimum.
        int count = 0;
        for (const KXSimulatedRequest &request : simulated->requests())
            count += request.record.command == ImageStructCommand::KeyImage && request.record.keyIndex == location ? 1 : 0;
        return count;
    }

    // Runs the event loop for a while to show that nothing more arrives.
    void idleFor(int ms)
    {
        // Events are processed instead of sleeping, because a sleeping thread would run no timers
        // and the silence would prove nothing.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // Members are destroyed in reverse order, so the view declared below goes before this handle
    // to its device.
    std::shared_ptr<KXSimulatedDevice> simulated;
    std::unique_ptr<KXDeviceDisplayWidget> view;
};

} // namespace

TEST_F(ViewAnimation, AnimatedKeysOfAShownViewStepOnItsSharedTimerUntilTheViewCloses)
{
    openView(kModel, 2);
    view->show();
    QTimer *shared = view->sharedFrameTimer();
    ASSERT_TRUE(shared->isActive());
    EXPECT_EQ(shared->interval(), 2) << "the injected interval";
    EXPECT_FALSE(shared->isSingleShot());
    EXPECT_EQ(shared->timerType(), Qt::PreciseTimer);

    KXActionCanvasLabel *first = animatedKey(0);
    KXActionCanvasLabel *second = animatedKey(1);
    ASSERT_TRUE(static_cast<const DeviceViewSceneKey &>(*first).isMotionGraph() && static_cast<const DeviceViewSceneKey &>(*second).isMotionGraph());
    EXPECT_EQ(first->model().image().ownFrameTimerInterval(), -1) << "device keys have no timer of their own";
    EXPECT_EQ(view->animatedKeyCount(), 2);
    EXPECT_TRUE(view->isAmongFirstAnimatedKeys(second));

    // Three images per key go beyond a first still picture and show that both keys really step.
    ASSERT_TRUE(processUntil([&] { return framesFor(first->getLocation()) >= 3 && framesFor(second->getLocation()) >= 3; }))
        << "both keys step on the one timer";
    // The timer is what drives them: stopped, no key steps on.
    shared->stop();
    const int stoppedAt = framesFor(first->getLocation());
    // 300 ms is the length of three frames, enough for a running animation to show itself.
    idleFor(300);
    EXPECT_EQ(framesFor(first->getLocation()), stoppedAt);

    // A 100 ms frame lasts about 50 ticks of the 2 ms timer (10 of the default 10 ms one).
    const auto ticksToNextFrame = [&] {
        // The timer is stopped at this point, so its timeout is raised by hand and the ticks are
        // counted independently of the speed of the machine. The limit of 200 ends the loop if the
        // frame never changes.
        const int index = first->currentFrameIndex();
        int ticks = 0;
        while (first->currentFrameIndex() == index && ticks < 200) {
            QMetaObject::invokeMethod(shared, "timeout");
            ++ticks;
        }
        return ticks;
    };
    // The first call uses up what is left of the current frame, so that the second one measures a
    // whole frame from its start.
    ticksToNextFrame();
    const int frameTicks = ticksToNextFrame();
    // At 2 ms a frame of 100 ms takes about 100 / 2 = 50 ticks. The lower bound rules out a
    // countdown that still assumes 10 ms, which would give about 10.
    EXPECT_GT(frameTicks, 20);
    EXPECT_LE(frameTicks, 52);
    shared->start();
    ASSERT_TRUE(processUntil([&] { return framesFor(first->getLocation()) > stoppedAt; }));

    view->close();
    EXPECT_FALSE(shared->isActive());
    EXPECT_FALSE(static_cast<const DeviceViewSceneKey &>(*first).isMotionGraph());
    EXPECT_FALSE(static_cast<const DeviceViewSceneKey &>(*second).isMotionGraph());
    EXPECT_EQ(first->model().image().frameCache().frameCount, 0) << "the frames are freed";
    EXPECT_EQ(view->animatedKeyCount(), 0);
    // Images already on their way may still arrive after the close. The count is taken once the
    // device is idle, so they are not mistaken for new frames.
    ASSERT_TRUE(processUntil([&] { return !device()->isBusy(); }));
    const int closedAt = framesFor(first->getLocation()) + framesFor(second->getLocation());
    idleFor(300);
    EXPECT_EQ(framesFor(first->getLocation()) + framesFor(second->getLocation()), closedAt);

    view->show();
    // The keys were stopped by the close, yet the timer runs again: it depends on the view being
    // shown, not on animated keys.
    EXPECT_TRUE(shared->isActive()) << "a view shown again ticks again";
}

TEST_F(ViewAnimation, KeysStopWhenTheViewsDeviceCloses)
{
    openView(kModel, 10);
    KXActionCanvasLabel *key = animatedKey(0);
    // Waits for a first image, so that the key is known to be running when its device closes.
    ASSERT_TRUE(processUntil([&] { return framesFor(key->getLocation()) >= 1; }));
    EXPECT_TRUE(view->sharedFrameTimer()->isActive());
    ASSERT_TRUE(view->closeDevice());
    // The stop is awaited through the event loop, as it need not have happened by the time
    // closeDevice returns.
    ASSERT_TRUE(processUntil([&] { return !static_cast<const DeviceViewSceneKey &>(*key).isMotionGraph(); }));
    EXPECT_EQ(key->model().image().frameCountdown(), -2);
}

TEST_F(ViewAnimation, TheFirstTenAnimatedKeysOfTheViewAreAmongTheFirst)
{
    openView(QStringLiteral("Tazmer"), 10);
    const QList<KXActionCanvasLabel *> keys = view->getActionCanvasLabelListRef();
    // Twelve keys are needed, ten within the limit and two beyond it.
    ASSERT_GE(keys.size(), 12);
    for (int i = 0; i < 12; ++i)
        animatedKey(i);
    EXPECT_EQ(view->animatedKeyCount(), 12) << "without a background video every key animates";
    EXPECT_FALSE(view->playsFullScreenVideo());
    EXPECT_TRUE(view->isAmongFirstAnimatedKeys(keys.at(0)));
    EXPECT_TRUE(view->isAmongFirstAnimatedKeys(keys.at(9)));
    // Indexes 0 to 9 fill the ten places, so index 10 is the first one outside.
    EXPECT_FALSE(view->isAmongFirstAnimatedKeys(keys.at(10)));
    EXPECT_FALSE(view->isAmongFirstAnimatedKeys(keys.at(11)));
    // With key 3 stopped, the running keys 0 to 2 and 4 to 10 make ten, which moves key 10 inside
    // the limit.
    static_cast<DeviceViewSceneKey &>(*keys.at(3)).tryToStopMotionGraphMovie();
    EXPECT_TRUE(view->isAmongFirstAnimatedKeys(keys.at(10))) << "a stopped key makes room";
    EXPECT_FALSE(view->isAmongFirstAnimatedKeys(keys.at(3)));
}

TEST_F(ViewAnimation, RemovingTheBackgroundOfAViewsKeySendsTheClearCommand)
{
    // Zero delays let the clear command go out without the usual waiting time.
    KeyDeviceOutput::setBackgroundClearDelays(0, 0);
    openView(QStringLiteral("Tazmer"), 10);
    KXActionCanvasLabel *key = view->getActionCanvasLabelListRef().at(0);
    // The previews give the key a background to remove; their content does not matter.
    key->setBackgroundPreviews(QPixmap(8, 8), QPixmap(8, 8));
    key->ClearLoactionImage();
    // The last byte is the area code, and 3 is the code that area 2 has in the table below.
    const QByteArray clear = QByteArray::fromHex("43525400004247434c45") + QByteArray(1, char(3));
    ASSERT_TRUE(processUntil([&] {
        // The whole payload is compared, so other requests sent around the same time do not count
        // as a match.
        for (const KXSimulatedRequest &request : simulated->requests())
            if (request.record.payload == clear)
                return true;
        return false;
    })) << "the whole screen is cleared";

    struct Row
    {
        int area;
        char code;
    };
    // The codes do not follow the area numbers: 0 gives 2 and 1 gives 1. Area 7 gets the same code
    // as area 2.
    for (const Row &row : QList<Row>{{0, 2}, {1, 1}, {2, 3}, {7, 3}})
        EXPECT_EQ(DeviceProtocol::clearBackground(row.area).right(1), QByteArray(1, row.code)) << row.area;

    // A closed device is sent nothing.
    ASSERT_TRUE(view->closeDevice());
    // Cleared after closing, so requests caused by the close itself are not counted against the
    // call below.
    simulated->clearRequests();
    view->SendClear_BackGround(2, view->currentController());
    EXPECT_TRUE(simulated->requests().isEmpty());
}

TEST_F(ViewAnimation, KeyEffectsWakeTheFrameLoopOfAGrelpViewAndLetItRunOut)
{
    openView(QStringLiteral("Grelp"), 10);
    BackgroundFrameSender *loop = view->backgroundFrameSender();
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->isIdle()) << "idle from the start";
    KXActionCanvasLabel *key = view->getActionCanvasLabelListRef().at(0);
    // No event loop runs between these calls and checks, so the loop has to leave its idle state
    // and return to it within onKeyDown itself.
    key->onKeyDown(true);
    EXPECT_FALSE(loop->isIdle());
    key->onKeyDown(false);
    EXPECT_TRUE(loop->isIdle());
}
