// A press of the Hadrix dial pod's key that holds the action ring, reported by the simulated
// device, opens the ring: through the driver, the controller and the canvas to the key's
// one-step execution and the view's ring.
#include "canvastestsupport.h"

#include "devicepanels/hadrixwidget.h"
#include "devicepanels/orvohadrixactionringwidget.h"
#include "devicepanels/rotarywidget.h"
#include "keys/kxactioncanvaslabel.h"

class DialPadRingTest : public CanvasFixture
{
protected:
    KXActionCanvasLabel *dialPodKey(int location) const
    {
        for (KXActionCanvasLabel *key : view->getActionCanvasLabelListRef()) {
            if (key->getLocation() == location)
                return key;
        }
        return nullptr;
    }

    // One physical press: the device reports the press and then the release.
    void pressOnDevice(int code)
    {
        simulated->injectKeyEvent(code, 1);
        simulated->injectKeyEvent(code, 0);
    }

    int reports() const { return handled; }

    // The first key of the dial pod (location 1, reported as code 1), holding the ring.
    KXActionCanvasLabel *ringKey() const
    {
        KXActionCanvasLabel *key = dialPodKey(1);
        if (!key)
            return nullptr;
        ActionData action;
        action.UUID = QString::fromLatin1(KXDeviceDisplayWidget::kActionRingAction);
        action.ActionID = QStringLiteral("ring-1");
        key->setActionData(action);
        return key;
    }

    void countReports()
    {
        QObject::connect(device(), &KXDevice::sigHandleKeyEvents, [this] { ++handled; });
    }

    int handled = 0;
};

TEST_F(DialPadRingTest, ADevicePressOfTheRingKeyShowsTheRingAndTheNextPressReturnsToTheDialPod)
{
    // The window is shown: the ring is the dial pad's page inside it.
    mainWindow.show();
    ASSERT_TRUE(show("Orvo-Hadrix-Dialpod"));
    auto *dialPad = view->findChild<HadrixWidget *>();
    ASSERT_TRUE(dialPad);
    KXActionCanvasLabel *key = ringKey();
    ASSERT_TRUE(key);
    countReports();
    ASSERT_FALSE(dialPad->isActionRingPageCurrent());

    pressOnDevice(1);
    ASSERT_TRUE(processUntil([this] { return reports() == 2; }));
    // A second run for the release would have turned back to the dial pod.
    EXPECT_TRUE(dialPad->isActionRingPageCurrent());
    EXPECT_EQ(dialPad->currentActionId(), "ring-1");
    EXPECT_TRUE(lines.contains("[KEY 1 trigger], UUID = 'com.quenby.trevix.actionRing', keyEvent = '1--Down'"))
        << lines.join('\n').toStdString();

    pressOnDevice(1);
    ASSERT_TRUE(processUntil([this] { return reports() == 4; }));
    EXPECT_FALSE(dialPad->isActionRingPageCurrent());
}

TEST_F(DialPadRingTest, WithTheWindowAwayADevicePressOpensTheRingWindow)
{
    ASSERT_TRUE(show("Orvo-Hadrix-Dialpod"));
    auto *dialPad = view->findChild<HadrixWidget *>();
    ASSERT_TRUE(dialPad);
    OrvoHadrixActionRingWidget *ring = dialPad->RACtionWidget();
    ASSERT_TRUE(ring && ring->rotaryWidget());
    ASSERT_TRUE(ringKey());
    countReports();
    ASSERT_TRUE(mainWindow.isHidden());
    ASSERT_FALSE(ring->RRotaryWidgetIsShow());

    pressOnDevice(1);
    ASSERT_TRUE(processUntil([this] { return reports() == 2; }));
    ASSERT_TRUE(processUntil([ring] { return ring->RRotaryWidgetIsShow(); }));
    EXPECT_TRUE(ring->rotaryWidget()->isWindow());
    EXPECT_EQ(ring->ringActionId(), "ring-1");
}
