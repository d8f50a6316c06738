// A press of the Hadrix dial pod's knob that holds the action ring, reported by the simulated
// device, opens the ring: through the driver, the controller and the canvas to the knob's
// press, the one-step execution and the view's ring.
#include "canvastestsupport.h"

#include "devicepanels/hadrixwidget.h"
#include "devicepanels/orvohadrixactionringwidget.h"
#include "devicepanels/rotarywidget.h"
#include "keys/kxactioncanvaslabel.h"

class DialPadRingTest : public CanvasFixture
{
protected:
    static constexpr int kRingKnob = 4;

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

    // The dial pod's pressable knob (its key 3: location 4, reported as code 4), holding the
    // ring: the action list offers the ring for knobs only.
    KXActionCanvasLabel *ringKey() const
    {
        KXActionCanvasLabel *key = dialPodKey(kRingKnob);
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
    EXPECT_EQ(key->getController(), "Knob");
    countReports();
    ASSERT_FALSE(dialPad->isActionRingPageCurrent());

    pressOnDevice(kRingKnob);
    ASSERT_TRUE(processUntil([this] { return reports() == 2; }));
    // A second run for the release would have turned back to the dial pod.
    EXPECT_TRUE(dialPad->isActionRingPageCurrent());
    EXPECT_EQ(dialPad->currentActionId(), "ring-1");
    EXPECT_TRUE(lines.contains("[KEY 4 trigger], UUID = 'com.quenby.trevix.actionRing', keyEvent = '1--Down'"))
        << lines.join('\n').toStdString();

    pressOnDevice(kRingKnob);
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

    pressOnDevice(kRingKnob);
    ASSERT_TRUE(processUntil([this] { return reports() == 2; }));
    ASSERT_TRUE(processUntil([ring] { return ring->RRotaryWidgetIsShow(); }));
    EXPECT_TRUE(ring->rotaryWidget()->isWindow());
    EXPECT_EQ(ring->ringActionId(), "ring-1");
}
