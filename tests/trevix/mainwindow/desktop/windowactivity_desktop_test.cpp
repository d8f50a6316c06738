// A mouse click in the main window, made on the X server (XTest through xdotool), is user
// activity for the device shown: a pad whose screen went dark wakes and counts down to its
// screen-off again; a pad that follows the system's idle time is left alone, and a keyboard
// only gets its own wake-up packet.
#include "mainwindowfixture.h"

#include "desktoptestsupport.h"
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/devicemodelrecord.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "edition/kxapplication.h"
#include "kxlibrary/kxdevice.h"
#include "simulatedcommandtags.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

class WindowActivityTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        REQUIRE_X_DISPLAY();
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xdotool is needed to click on the X server";
        application = qobject_cast<KXApplication *>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr) << "the program's application object runs these tests";
        // Every click of a test counts: more than a second lies between any two.
        application->setUserActivityClock([this] { return now; });
    }
    void TearDown() override
    {
        if (application)
            application->setUserActivityClock({});
        MainWindowTest::TearDown();
    }

    // The window, on screen, shows the simulated device with the screen-off time given.
    void showDevice(const QString &model, const QString &serial, qint64 screenOffMs)
    {
        Utilities::setSettingsValue(QStringLiteral("ScreenOffTime/time"), screenOffMs);
        pad = attach(model, serial);
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
        makeWindow();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The window's own first scan opens the device: a scan of a device already open would
        // wake it again.
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [this] {
                KXDeviceDisplayWidget *view = window->canvas()->currentDeviceWidget();
                controller = view ? view->currentController() : nullptr;
                return controller && controller->isOpen();
            },
            kWaitMs));
        // The connection's own traffic has ended: nothing arrives for half a second.
        qint64 seen = -1;
        QElapsedTimer quiet;
        ASSERT_TRUE(TestEnvironment::processEventsUntil(
            [&] {
                if (pad->requestCount() != seen || controller->isBusy()) {
                    seen = pad->requestCount();
                    quiet.start();
                }
                return quiet.elapsed() >= 500;
            },
            kWaitMs));
        pad->clearRequests();
    }

    // A left click in the middle of the window, on the X server; true once the application
    // noticed it.
    bool clickInTheWindow()
    {
        now += 2000;
        QSignalSpy pressed(application, &KXApplication::pressedWindow);
        const QPoint at = window->mapToGlobal(window->rect().center());
        QProcess xdotool;
        // Without --sync: that waits for the pointer to move, and it may be there already.
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                                  QStringLiteral("click"), QStringLiteral("1")});
        if (!xdotool.waitForFinished(20000) || xdotool.exitCode() != 0)
            return false;
        return TestEnvironment::processEventsUntil([&] { return pressed.count() >= 1; }, kWaitMs);
    }

    bool received(const QString &tag) const
    {
        return TestEnvironment::processEventsUntil([&] { return commandTags(*pad).contains(tag); }, kWaitMs);
    }

    // What the device received once the events of the click have run.
    QStringList tagsAfterTheClick()
    {
        QTest::qWait(200);
        return commandTags(*pad);
    }

    KXApplication *application = nullptr;
    DeviceController *controller = nullptr;
    qint64 now = 0;
};

} // namespace

TEST_F(WindowActivityTest, AClickWakesAPadWhoseScreenWentOffAndStartsItsCountdownAgain)
{
    ASSERT_NO_FATAL_FAILURE(showDevice(QStringLiteral("Tazmer"), QStringLiteral("WAKE1"), 60000));
    // The minute runs out: the screen goes dark and the countdown stops.
    controller->device()->onScreenOffTimeout();
    ASSERT_TRUE(received(QStringLiteral("HAN")));
    ASSERT_FALSE(controller->device()->isScreenOffTimerActive());
    pad->clearRequests();

    ASSERT_TRUE(clickInTheWindow());
    ASSERT_TRUE(received(QStringLiteral("DIS"))) << commandTags(*pad).join(' ').toStdString();
    EXPECT_FALSE(controller->device()->isScreenOff());
    EXPECT_TRUE(controller->device()->isScreenOffTimerActive()) << "the countdown runs again from the click";
}

TEST_F(WindowActivityTest, APadFollowingTheSystemAndAKeyboardTakeNoScreenWake)
{
    // A pad whose screen follows the system's idle time.
    ASSERT_NO_FATAL_FAILURE(showDevice(QStringLiteral("Tazmer"), QStringLiteral("WAKE2"), DeviceController::kScreenOffFollowSystem));
    ASSERT_TRUE(clickInTheWindow());
    EXPECT_FALSE(tagsAfterTheClick().contains("DIS")) << commandTags(*pad).join(' ').toStdString();
    EXPECT_FALSE(controller->device()->isScreenOffTimerActive());
    quitWindow();

    // A keyboard: only its own wake-up packet.
    const QStringList keyboards = DeviceModelRecords::keysOfFamily(OriginVarnok);
    ASSERT_FALSE(keyboards.isEmpty());
    ASSERT_NO_FATAL_FAILURE(showDevice(keyboards.first(), QStringLiteral("WAKE3"), 60000));
    ASSERT_TRUE(clickInTheWindow());
    ASSERT_TRUE(received(QStringLiteral("wak"))) << commandTags(*pad).join(' ').toStdString();
    EXPECT_FALSE(tagsAfterTheClick().contains("DIS")) << commandTags(*pad).join(' ').toStdString();
}
