// Animated keys of a Tazmer that the window shows at start, counted by the device: over a
// whole-screen background video only the first ten animated keys of the view move.
#include "mainwindowfixture.h"
#include "animatedscene.h"

#include "deviceview/kxdevicedisplaywidget.h"

#include <QElapsedTimer>
#include <QSignalSpy>

TEST_F(MainWindowTest, OverABackgroundVideoTheFirstTenAnimatedKeysMoveAndTheEleventhStaysStill)
{
    const QString serial = QStringLiteral("ANI10");
    ASSERT_TRUE(AnimatedScene::makeCurrent(serial, 11, true)) << "ffmpeg makes the pictures";
    Utilities::setShowQueryMotionGraphTipsDialogFlag(false);
    pad = attach(AnimatedScene::kModel, serial);
    Utilities::saveCurrentDevice(AnimatedScene::kModel);
    Utilities::saveCurrentSerialNumber(serial);
    makeWindow();
    QSignalSpy ready(window->canvas(), &KXActionCanvasWidget::sigDeviceReady);
    window->connectToDevices();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return ready.count() >= 1; }, kWaitMs));
    KXDeviceDisplayWidget *view = window->canvas()->getDeviceWidget(AnimatedScene::kModel, serial);
    ASSERT_TRUE(view);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return view->playsFullScreenVideo(); }, kWaitMs));

    const QList<int> locations = AnimatedScene::firstKeyLocations(11);
    // Settled: every start of the connection is done.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    pad->clearRequests();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] {
        for (int i = 0; i < 10; ++i) {
            if (AnimatedScene::framesFor(*pad, locations[i]) < 3)
                return false;
        }
        return true;
    }, kWaitMs)) << "the first ten keys of the view move, the first among them";
    EXPECT_EQ(AnimatedScene::framesFor(*pad, locations[10]), 0) << "the eleventh stays still";
}
