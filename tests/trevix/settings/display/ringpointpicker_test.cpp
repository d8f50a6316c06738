// The action ring's point picked on screen (under Xvfb): the overlay paints the screen it
// covered, dimmed, and a double-click stores the point for the dial pad.
#include "devicecontrol/devicecontroller.h"
#include "../settingsfixture.h"

#include "settings/coordinatesinfowidget.h"
#include "settings/getscreencoordinateswidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>

class RingPointPickerTest : public SettingsWindowTest
{
protected:
    void TearDown() override
    {
        // The grabber is static and outlives the test. Clearing it keeps the next picker from
        // showing this test's image.
        GetScreenCoordinatesWidget::setScreenGrabber({});
        SettingsWindowTest::TearDown();
    }
};

TEST_F(RingPointPickerTest, ADoubleClickStoresTwiceEndingOnThePoint)
{
    KXDevice *device = open(QStringLiteral("Orvo-Hadrix-Dialpod"));
    Utilities::saveCurrentDevice(QStringLiteral("Orvo-Hadrix-Dialpod"));
    Utilities::saveCurrentSerialNumber(QStringLiteral("Orvo-Hadrix-Dialpod-1"));
    // The old point has to be stored before updateDisplay runs, since the form takes its starting
    // value from there. Its y of 20 shows up again in the first signal below.
    Utilities::saveDevicePoint("Orvo-Hadrix-Dialpod", "Orvo-Hadrix-Dialpod-1", QPoint(10, 20));
    QImage screen(64, 48, QImage::Format_RGB32);
    screen.fill(Qt::white);
    // The image is captured by value, so the grabber stays valid even after the local image is
    // gone.
    GetScreenCoordinatesWidget::setScreenGrabber([screen] { return screen; });
    makeWindow();
    window->setCurrentDevice(DeviceController::forDevice(device));
    window->updateDisplay("Orvo-Hadrix-Dialpod", "Orvo-Hadrix-Dialpod-1");
    auto *form = window->findChild<CoordinatesInfoWidget *>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->point(), QPoint(10, 20));
    // The spy starts after the form has loaded the old point, so it counts only what the
    // double-click causes.
    QSignalSpy stored(window.get(), &KXSetting::sigActionRingShowPos);

    form->pickButton()->click();
    GetScreenCoordinatesWidget *picker = form->picker();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([picker] { return picker->isVisible(); }, 5000));
    EXPECT_EQ(picker->background(), screen);

    // The overlay darkens what it shows: white becomes a grey of 255 * 205 / 255.
    const QImage painted = picker->grab().toImage();
    const QColor middle = painted.pixelColor(painted.width() / 2, painted.height() - 2);
    EXPECT_NEAR(middle.red(), 205, 3);

    const QPoint global(321, 123);
    // The local position is derived from the global one so that the event is consistent. The
    // stored point is the global position.
    const QPointF local = picker->mapFromGlobal(QPointF(global));
    QMouseEvent click(QEvent::MouseButtonDblClick, local, QPointF(global), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The event goes to the text label, not to the picker, so a double-click on the text has to
    // pick the point as well.
    QCoreApplication::sendEvent(picker->textLabel(), &click);

    // The coordinates change one after the other and each change emits the signal: first the new x
    // with the old y, (321, 20), then the full point (321, 123). The last one stays in the
    // settings.
    ASSERT_EQ(stored.count(), 2);
    EXPECT_EQ(stored.at(0).at(0).toPoint(), QPoint(321, 20));
    EXPECT_EQ(stored.at(1).at(0).toPoint(), QPoint(321, 123));
    EXPECT_EQ(Utilities::getDevicePoint("Orvo-Hadrix-Dialpod", "Orvo-Hadrix-Dialpod-1"), QPoint(321, 123));
    // The picker need not be hidden as soon as the event returns, so the event loop runs for up to
    // five seconds.
    EXPECT_TRUE(TestEnvironment::processEventsUntil([picker] { return !picker->isVisible(); }, 5000));
}

TEST_F(RingPointPickerTest, MovingShowsTheCursorPositionInTheText)
{
    GetScreenCoordinatesWidget picker;
    // The fractional position shows that the text rounds and does not truncate: 10.5 becomes 11
    // and 7.4 becomes 7.
    QMouseEvent move(QEvent::MouseMove, QPointF(10.5, 7.4), QPointF(10.5, 7.4), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&picker, &move);
    EXPECT_EQ(picker.textLabel()->text(),
              QStringLiteral("Please select the Action Ring callout coordinates: 11 , 7\n\tDetermine the position, double "
                             "click to exit!"));
}
