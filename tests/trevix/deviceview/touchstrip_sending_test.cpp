#include "deviceviewfixture.h"

#include "deviceview/kxactiontouchbarwidget.h"
#include "common/utilities.h"
#include "deviceview/touchstripsendthrottle.h"
#include "kxlibrary/protocol/deviceprotocol.h"

#include <QRadioButton>

TEST(TouchStripThrottle, ABurstSendsOnceAtOnceThenTheNewestAfterTheInterval)
{
    qint64 now = 1000;
    bool ready = true;
    int sent = 0;
    TouchStripSendThrottle throttle([&] { return ready; }, [&] { ++sent; });
    throttle.setClock([&] { return now; });

    throttle.schedule();
    EXPECT_EQ(sent, 1);
    now += 5;
    throttle.schedule();
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(throttle.isTimerActive());
    EXPECT_EQ(throttle.timerInterval(), 28);
    now += 1;
    throttle.schedule();              // the running timer carries it
    EXPECT_EQ(throttle.timerInterval(), 28);
    now += 27;
    throttle.sendNow();               // the timer fires
    EXPECT_EQ(sent, 2);
    EXPECT_FALSE(throttle.isPending());
    throttle.sendNow();               // nothing pending
    EXPECT_EQ(sent, 2);

    now += 32;
    throttle.schedule();
    EXPECT_EQ(throttle.timerInterval(), 1);
    ready = false;                    // the strip can no longer be sent: nothing follows
    throttle.schedule();
    EXPECT_FALSE(throttle.isTimerActive());
    EXPECT_FALSE(throttle.isPending());
    ready = true;
    throttle.sendNow();
    EXPECT_EQ(sent, 2);
    now += 100;
    throttle.schedule();
    EXPECT_EQ(sent, 3);
}

class TouchStripSending : public DeviceViewTest
{
protected:
    void SetUp() override
    {
        Utilities::setTouchBarMode(QStringLiteral("PirrelPro"), QStringLiteral("SER0001"), false);
        openView(QStringLiteral("PirrelPro"));
        view->initWidget(QStringLiteral("PirrelPro"), 0);
        ASSERT_NE(view->touchStrip(), nullptr);
        view->touchStripThrottle()->setClock([this] { return now; });
        settle();
        simulated->clearRequests();
    }

    void TearDown() override
    {
        Utilities::setTouchBarMode(QStringLiteral("PirrelPro"), QStringLiteral("SER0001"), false);
        DeviceViewTest::TearDown();
    }

    qint64 now = 10000;
};

TEST_F(TouchStripSending, ControlBarModeSendsThrottledPicturesAndKnobModeClearsTheStrip)
{
    KXActionTouchBarWidget *strip = view->touchStrip();
    EXPECT_FALSE(strip->isSendImage());
    strip->showTouchBarWidget();
    settle();
    EXPECT_EQ(stripPictures(*simulated), 0); // knob mode sends nothing

    view->changePirrelProTouchbarMode(true);
    EXPECT_TRUE(Utilities::isTouchBarMode(QStringLiteral("PirrelPro"), QStringLiteral("SER0001")));
    EXPECT_TRUE(strip->isSendImage());
    EXPECT_TRUE(view->stripModeRadio(true)->isChecked());
    settle();
    EXPECT_EQ(stripPictures(*simulated), 1);

    simulated->clearRequests();
    now += 40;
    strip->showTouchBarWidget();
    now += 5;
    strip->showTouchBarWidget();
    // Held back at once (asked before the event loop turns, since on a busy machine the
    // throttle's timer may fire while the first picture is still being written).
    EXPECT_TRUE(view->touchStripThrottle()->isPending());
    // The second change goes out when the timer fires.
    ASSERT_TRUE(processUntil([&] { return !view->touchStripThrottle()->isPending(); }));
    settle();
    EXPECT_EQ(stripPictures(*simulated), 2);

    simulated->clearRequests();
    view->changePirrelProTouchbarMode(false);
    EXPECT_FALSE(strip->isSendImage());
    const QByteArray clear = DeviceProtocol::clearTouchStrip();
    EXPECT_EQ(clear, QByteArray::fromHex("435254000042474" "34c4500ff"));
    ASSERT_TRUE(processUntil([&] {
        for (const KXSimulatedRequest &request : simulated->requests())
            if (request.record.payload == clear)
                return true;
        return false;
    }));
    EXPECT_EQ(stripPictures(*simulated), 0);
}

// The strip's gestures are its driver's: what they mean goes by the input modes the view tells
// the device's controller, whenever the user changes them (a mode the device reports, a radio
// button) and as stored when the controller is made.
TEST_F(TouchStripSending, TheViewTellsItsDeviceTheStripModeAndWhatASwipeStepsWhenTheyChange)
{
    DeviceController *controller = view->currentController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->inputModes(), DeviceInputModes{});

    view->changePirrelProTouchbarMode(true);
    EXPECT_TRUE(controller->inputModes().stripControlBar);
    view->stripModeRadio(false)->click();
    EXPECT_FALSE(controller->inputModes().stripControlBar);
    EXPECT_FALSE(Utilities::isTouchBarMode(QStringLiteral("PirrelPro"), QStringLiteral("SER0001")));

    view->slideSwitchRadio(true)->click();
    EXPECT_TRUE(controller->inputModes().swipeTurnsPages);
    EXPECT_EQ(Utilities::getSlideSwitchMode(QStringLiteral("SER0001")), 1);
    view->slideSwitchRadio(false)->click();
    EXPECT_FALSE(controller->inputModes().swipeTurnsPages);

    // A second interface's controller starts with the modes stored.
    view->changePirrelProTouchbarMode(true);
    const QSharedPointer<DeviceController> second = view->createController();
    EXPECT_TRUE(second->inputModes().stripControlBar);
}
