// The on-screen action ring of a simulated dial pod under a real X server: it opens at the
// cursor or a fixed point, knob turns step the highlight, a press runs the highlighted slot
// and the close steps return everything to the ring page.
#include "devicecontrol/devicecontroller.h"
#include "../dialpadfixture.h"

#include "devicemodels/utilities_devicemodels.h"
#include "common/utilities.h"
#include "kxlibrary/protocol/deviceprotocol.h"
#include "settings/coordinatesinfowidget.h"
#include "settings/getscreencoordinateswidget.h"
#include "settings/kxsetting.h"

#include <QCursor>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

constexpr int kWaitMs = 10000;

bool waitFor(const std::function<bool()> &condition)
{
    return TestEnvironment::processEventsUntil(condition, kWaitMs);
}

} // namespace

class ActionRingTest : public DialPadTest
{
protected:
    // The dial pod's first key holds the ring action; pressing it runs that action.
    void pressRingKey() { dialKey(0)->performAction(true, true, 50, QString(), -1); }

    // The main window away (minimised or hidden), the ring key pressed: the ring opens.
    void openRing()
    {
        mainWindow->hide();
        if (dialKey(0)->getActionData().UUID.isEmpty())
            dialKey(0)->setActionData(ringAction());
        pressRingKey();
        ASSERT_TRUE(ring->RRotaryWidgetIsShow());
        // Open: the settle timer has run and slot 0 has grown.
        ASSERT_TRUE(waitFor([this] { return !ring->stepTimer().isActive() && slotKey(0)->height() == 54; }));
    }

    // Knob events as the device reports them (location 96 or 97), through the view.
    void turn(int location, int times)
    {
        for (int i = 0; i < times; ++i)
            simulated->injectKnobEvent(location, 1);
        // Each report reaches the view as one key event; wait until all are handled.
        ASSERT_TRUE(waitFor([this, times] { return handled >= times; }));
        handled = 0;
    }

    void SetUp() override
    {
        DialPadTest::SetUp();
        connect = QObject::connect(view.get(), &KXDeviceDisplayWidget::sigDeviceKeyEvent, view.get(),
                                   [this](const QPointer<DeviceController> &, const DeviceKeyEvent &event) {
                                       if (event.code == 96 || event.code == 97)
                                           ++handled;
                                   });
    }

    int handled = 0;
    QMetaObject::Connection connect;
};

TEST_F(ActionRingTest, OpensCentredOnTheCursorWithSlotZeroHighlightedAndItsBarLit)
{
    QCursor::setPos(700, 450);
    ASSERT_TRUE(waitFor([] { return QCursor::pos() == QPoint(700, 450); }));
    openRing();
    RotaryWidget *panel = ring->rotaryWidget();
    EXPECT_EQ(panel->pos(), QPoint(700 - 135, 450 - 135));
    EXPECT_TRUE(ring->ringMode());
    // The slots sit on the panel at the ring layout.
    const QList<QPoint> home = {{113, 15}, {46, 37}, {24, 104}, {46, 173}, {113, 195}, {180, 173}, {202, 104}, {180, 37}};
    EXPECT_EQ(ring->homePositions(), home);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(slotKey(i)->parentWidget(), panel) << i;
    EXPECT_EQ(slotKey(0)->geometry(), QRect(home[0] - QPoint(5, 5), QSize(54, 54)));
    EXPECT_EQ(ring->selectedSlot(), slotKey(0));
    ASSERT_TRUE(waitFor([this] { return ring->dots().at(0)->color() == OrvoHadrixActionRingWidget::kDotLit; }));
    EXPECT_EQ(ring->dots().at(0)->geometry(), QRect(113, 15 + 45 + 8, 45, 4));
    // Fully grown and no longer animating: the shadow is drawn.
    slotKey(0)->repaint();
    EXPECT_TRUE(slotKey(0)->shadowEffect()->isEnabled());

    const QString shots = qEnvironmentVariable("TREVIX_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        // Only for a look at the picture: let the last frames reach the X server first.
        QTest::qWait(200);
        QGuiApplication::primaryScreen()->grabWindow(0).save(shots + QStringLiteral("/actionring-open.png"));
    }
}

TEST_F(ActionRingTest, OpensOnTheFixedPointChosenInTheSettings)
{
    dialPad->setActionRingShowPos(QPoint(400, 300));
    openRing();
    EXPECT_EQ(ring->rotaryWidget()->pos(), QPoint(400 - 135, 300 - 135));
}

TEST_F(ActionRingTest, ThreeTurnsMakeOneStepAndATurnBackRestartsTheCount)
{
    openRing();
    turn(97, 3);
    EXPECT_EQ(ring->highlightedIndex(), 7);
    EXPECT_EQ(ring->selectedSlot(), slotKey(7));
    ASSERT_TRUE(waitFor([this] { return slotKey(7)->height() == 54 && slotKey(0)->height() == 45; }));
    EXPECT_EQ(slotKey(7)->geometry(), QRect(ring->homePositions().at(7) - QPoint(5, 5), QSize(54, 54)));

    turn(97, 2);
    turn(96, 1);
    EXPECT_EQ(ring->highlightedIndex(), 7);
    EXPECT_EQ(ring->turnCount(), -1);
    turn(96, 2);
    EXPECT_EQ(ring->highlightedIndex(), 0);

    // Eight steps one way come back to the start; the step stays within -7..7.
    for (int step = 0; step < 8; ++step) {
        turn(96, 3);
        EXPECT_GE(ring->selectionStep(), -7);
        EXPECT_LE(ring->selectionStep(), 7);
    }
    EXPECT_EQ(ring->highlightedIndex(), 0);
}

TEST_F(ActionRingTest, APressRunsTheHighlightedSlotOnceAndTheCloseStepsFollowAfterNinetyMilliseconds)
{
    // Slot 7 puts the device to sleep: a built-in action whose command reaches the device.
    ActionData sleep;
    sleep.UUID = QStringLiteral("com.quenby.trevix.device.devsleep");
    sleep.ActionID = QStringLiteral("up");
    slotKey(7)->setActionData(sleep);
    openRing();
    turn(97, 3);
    ASSERT_EQ(ring->selectedSlot(), slotKey(7));
    simulated->clearRequests();

    pressRingKey();
    EXPECT_EQ(ring->stepTimer().interval(), 90);
    ASSERT_TRUE(waitFor([this] { return !ring->RRotaryWidgetIsShow(); }));
    ASSERT_TRUE(simulated->waitForRequests(1, 10000));
    settle();
    int sleeps = 0;
    for (const KXSimulatedRequest &request : simulated->requests())
        sleeps += request.record.payload == DeviceProtocol::screenOff() ? 1 : 0;
    EXPECT_EQ(sleeps, 1);
    // Back on the ring page at the editing layout, the dial pod's page shown, the mask off.
    EXPECT_FALSE(ring->ringMode());
    EXPECT_TRUE(ring->ringActionId().isEmpty());
    EXPECT_EQ(dialPad->GetCurrentShowWidget(), dialPad->dialpodPage());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(slotKey(i)->parentWidget(), ring) << i;
        EXPECT_EQ(slotKey(i)->size(), QSize(45, 45)) << i;
    }
    EXPECT_EQ(slotKey(0)->pos(), QPoint(262, 42));
}

TEST_F(ActionRingTest, APressWhileTheRingOpensRunsSlotZeroNotTheSlotOfThePreviousOpening)
{
    ActionData sleep;
    sleep.UUID = QStringLiteral("com.quenby.trevix.device.devsleep");
    sleep.ActionID = QStringLiteral("up");
    slotKey(7)->setActionData(sleep);
    openRing();
    turn(97, 3);
    ring->closeActionRingWidgetSteps();
    // Opening again: before the settle timer has run, the selected slot is already slot 0.
    mainWindow->hide();
    pressRingKey();
    EXPECT_EQ(ring->selectedSlot(), slotKey(0));
    EXPECT_EQ(ring->dots().at(7)->color(), OrvoHadrixActionRingWidget::kDotHidden);
}

TEST_F(ActionRingTest, ShowingTheMainWindowClosesTheRingAtOnceWithoutRunningASlot)
{
    openRing();
    dialPad->onMainWindowShown();
    EXPECT_FALSE(ring->RRotaryWidgetIsShow());
    EXPECT_FALSE(ring->ringMode());
    EXPECT_EQ(slotKey(3)->parentWidget(), ring);
}

TEST_F(ActionRingTest, TheMainWindowsShowClosesTheRingAtOnce)
{
    openRing();
    mainWindow->show();
    EXPECT_FALSE(ring->RRotaryWidgetIsShow());
    EXPECT_FALSE(ring->ringMode());
    EXPECT_EQ(slotKey(0)->parentWidget(), ring);
}

TEST_F(ActionRingTest, TheAnimationsAndTheSettleTimerFollowTheTimeScale)
{
    ring->setTimeScale(4);
    openRing();
    ring->closeActionRingWidgetAnimation();
    EXPECT_EQ(ring->stepTimer().interval(), 4 * 90);
    ASSERT_TRUE(waitFor([this] { return !ring->RRotaryWidgetIsShow(); }));
}

TEST_F(ActionRingTest, ARightClickOnThePanelClosesTheRingAndALeftDragMovesItOnly)
{
    openRing();
    RotaryWidget *panel = ring->rotaryWidget();
    const QPoint before = panel->pos();
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(10, 135));
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 150), panel->mapToGlobal(QPointF(30, 150)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &move);
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(30, 150));
    EXPECT_EQ(panel->pos(), before + QPoint(20, 15));
    EXPECT_EQ(ring->ringShowPos(), QPoint(-1, -1));
    QTest::mousePress(panel, Qt::RightButton, Qt::NoModifier, QPoint(135, 40));
    ASSERT_TRUE(waitFor([this] { return !ring->RRotaryWidgetIsShow(); }));
}

TEST_F(ActionRingTest, AViewGoneWithTheRingOpenTakesThePanelAlong)
{
    openRing();
    QPointer<RotaryWidget> panel = ring->rotaryWidget();
    QPointer<HadrixActionRingActionCanvasLabel> slot = slotKey(0);
    view.reset();
    EXPECT_TRUE(panel.isNull());
    EXPECT_TRUE(slot.isNull());
}


// The settings window made before the dial pod's view, as the main window does: the point
// picked on screen in its Device page is stored for the device and the ring opens there.
class ActionRingWithSettingsTest : public ActionRingTest
{
protected:
    void SetUp() override
    {
        GetScreenCoordinatesWidget::setScreenGrabber([] {
            QImage screen(64, 48, QImage::Format_RGB32);
            screen.fill(Qt::gray);
            return screen;
        });
        settings = std::make_unique<KXSetting>();
        ActionRingTest::SetUp();
    }

    void TearDown() override
    {
        ActionRingTest::TearDown();
        settings.reset();
        GetScreenCoordinatesWidget::setScreenGrabber({});
    }

    std::unique_ptr<KXSetting> settings;
};

TEST_F(ActionRingWithSettingsTest, APointPickedInTheSettingsIsStoredAndTheRingOpensThere)
{
    DeviceController *device = view->currentController();
    ASSERT_TRUE(device);
    Utilities::saveCurrentDevice(device->modelKey());
    Utilities::saveCurrentSerialNumber(device->serialNumber());
    settings->setCurrentDevice(device);
    settings->updateDisplay(device->modelKey(), device->serialNumber());
    auto *form = settings->findChild<CoordinatesInfoWidget *>();
    ASSERT_TRUE(form);

    form->pickButton()->click();
    GetScreenCoordinatesWidget *picker = form->picker();
    ASSERT_TRUE(waitFor([picker] { return picker->isVisible(); }));
    const QPoint global(520, 380);
    QMouseEvent click(QEvent::MouseButtonDblClick, picker->mapFromGlobal(QPointF(global)), QPointF(global),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picker, &click);
    EXPECT_EQ(Utilities::getDevicePoint(device->modelKey(), device->serialNumber()), global);

    openRing();
    EXPECT_EQ(ring->rotaryWidget()->pos(), global - QPoint(135, 135));
}
