// Controls of the device view that open other windows: the error box, the upload windows
// of the screen pads (made once, re-bound to the device of the moment) and the web page size.
#include "devicecontrol/devicecontroller.h"
#include "deviceview/deviceuploadwindow.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/simulateddevicestartup.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxsimulateddevice.h"
#include "simulatedviewtest.h"
#include "testenvironment.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// Stands in for the screensaver and boot-animation windows: records the device it is given.
class FakeUploadWindow : public QWidget, public DeviceUploadWindow
{
    Q_OBJECT

public:
    // One entry is added per binding, in call order, so a window that is made once and bound twice
    // holds two entries. The pointers are only compared, never owned.
    QList<DeviceController *> devices;

    void setCurrentDevice(DeviceController *device) override { devices.append(device); }
};

// The view and openView() come from the base fixture. A test has to call openView() before
// button(), which searches the current view.
class ViewControls : public SimulatedViewTest<>
{
protected:
    // Finds a button anywhere below the view by its object name. The result is null when the
    // model's view has no such button, which is why one test asserts on it before the first click.
    QPushButton *button(const char *name)
    {
        return view->findChild<QPushButton *>(QString::fromLatin1(name));
    }

};

} // namespace

TEST_F(ViewControls, TheErrorBoxLooksAsTheViewsOwn)
{
    openView(QStringLiteral("DunvelV3"));
    QMessageBox *box = view->createErrorMessageBox(QStringLiteral("Upload"), QStringLiteral("Failed"));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Upload"));
    EXPECT_EQ(box->text(), QStringLiteral("Failed"));
    EXPECT_EQ(box->parentWidget(), view.get());
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(box->styleSheet(), QStringLiteral("QLabel { color: white; }"));
    EXPECT_TRUE(box->button(QMessageBox::Ok)->styleSheet().startsWith(QStringLiteral("QPushButton { background-color: #2D2D2D;")));
    EXPECT_TRUE(box->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    // The box is a child of the view and would otherwise live as long as it does. Deleting it here
    // keeps it out of the top-level widgets searched below.
    delete box;

    // Posted from another thread, shown modally on the GUI thread: a timer inside the box's
    // own event loop finds it and presses OK.
    bool shown = false;
    // The timer repeats because the box may not exist yet on the first ticks. It belongs to the
    // GUI thread, so the box's nested event loop keeps serving it while the box blocks its caller.
    QTimer finder;
    finder.setInterval(5);
    QObject::connect(&finder, &QTimer::timeout, [&shown] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            // The text singles out the posted box, so no other message box that happens to be open
            // is clicked.
            if (box && box->isVisible() && box->text() == QLatin1String("from a thread")) {
                shown = true;
                box->button(QMessageBox::Ok)->click();
            }
        }
    });
    finder.start();
    std::thread poster([this] { view->tickMessageError(QStringLiteral("T"), QStringLiteral("from a thread")); });
    // The GUI thread is stuck in join() and runs no events here, so tickMessageError has to return
    // without waiting for the box. A call that blocked until OK was pressed would hang the test at
    // this line.
    poster.join();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&shown] { return shown; }, 10000));
}

TEST_F(ViewControls, AnUploadWindowIsMadeOnceAndReboundToTheDeviceOfTheMoment)
{
    QList<DeviceViewServices::UploadWindow> made;
    // A QPointer turns null when its window is destroyed, so the end of the test can watch for the
    // deletion without touching a dead object.
    QPointer<FakeUploadWindow> window;
    DeviceViewServices::instance().createUploadWindow = [&](DeviceViewServices::UploadWindow kind) -> QWidget * {
        made.append(kind);
        auto *created = new FakeUploadWindow;
        // Only the screensaver window is tracked. The boot-animation window made later goes
        // through the same factory and must not replace the pointer.
        if (kind == DeviceViewServices::UploadWindow::Screensaver)
            window = created;
        return created;
    };
    openView(QStringLiteral("DunvelV3"));
    ASSERT_NE(button("EditScreensaver"), nullptr);
    button("EditScreensaver")->click();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->devices, QList<DeviceController *>{view->currentController()});

    // Hiding the window first gives the later visibility check a meaning: the second click has to
    // show it again, not merely find it still open.
    window->hide();
    // The shared pointer in the test keeps the second controller alive beyond view.reset(), while
    // the view is handed a plain pointer.
    const QSharedPointer<DeviceController> secondController = view->createController();
    KXDevice *second = secondController->device();
    view->setCurrentController(secondController.data());
    button("EditScreensaver")->click();
    // Still a single entry after two clicks, so the second click used the existing window and did
    // not call the factory.
    EXPECT_EQ(made, QList<DeviceViewServices::UploadWindow>{DeviceViewServices::UploadWindow::Screensaver});
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(window->devices.size(), 2);
    // The lookup goes from the device back to its controller, which shows that the window got the
    // controller registered for the second device.
    EXPECT_EQ(window->devices.last(), DeviceController::forDevice(second));

    button("EditGif")->click();
    EXPECT_EQ(made.last(), DeviceViewServices::UploadWindow::BootAnimation);

    // The windows go with the view.
    view.reset();
    // The deletion may need a pass of the event loop, so the test polls until the pointer clears.
    EXPECT_TRUE(TestEnvironment::processEventsUntil([&window] { return window.isNull(); }, 5000));
}

TEST_F(ViewControls, TheObrechScreensaverHasItsOwnWindowAndNoFactoryOpensNothing)
{
    openView(QStringLiteral("KeldrunDevice"));
    // Without a factory (the screen media installs one at start) nothing opens.
    DeviceViewServices::instance().createUploadWindow = nullptr;
    // The method takes the window kind as an int, hence the cast. With an empty factory it returns
    // null and does not call through it.
    EXPECT_EQ(view->openUploadWindow(int(DeviceViewServices::UploadWindow::ObrechScreensaver)), nullptr);
    QList<DeviceViewServices::UploadWindow> made;
    DeviceViewServices::instance().createUploadWindow = [&](DeviceViewServices::UploadWindow kind) -> QWidget * {
        made.append(kind);
        return new FakeUploadWindow;
    };
    // The button has the same object name as on the DunvelV3 view, but the model decides the kind
    // of window that is asked for. The list holds exactly one entry, for the click alone.
    button("EditScreensaver")->click();
    EXPECT_EQ(made, QList<DeviceViewServices::UploadWindow>{DeviceViewServices::UploadWindow::ObrechScreensaver});
}

TEST_F(ViewControls, TheKeyboardWebPageFollowsTheViewsSize)
{
    openView(QStringLiteral("VarnokProWUS"));
    // The page lives on the test's stack and is destroyed before the fixture's view, so it is
    // taken away from the view again further down.
    QWidget page;
    view->setKeyboardWebWidget(&page);
    view->resize(900, 500);
    view->show();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return page.size() == view->size(); }, 5000));
    view->setKeyboardWebWidget(nullptr);
    const QSize before = page.size();
    // Both dimensions grow, for example from 900 by 500 to 950 by 530, so a page that still
    // followed in either direction would fail the last check.
    const QSize larger = view->size() + QSize(50, 30);
    view->resize(larger);
    ASSERT_TRUE(TestEnvironment::processEventsUntil([&] { return view->size() == larger; }, 5000));
    // One more pass of the event loop delivers a resize of the page that might still be queued.
    // Without it the comparison could succeed simply by being too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(page.size(), before);
}

TEST_F(ViewControls, TheHelpButtonReopensTheDeviceOrShowsTheConnectionHelp)
{
    int helps = 0;
    DeviceViewServices::instance().showConnectionHelp = [&helps](KXDeviceDisplayWidget *) { ++helps; };
    openView(QStringLiteral("VelkorV3"));
    // A child widget counts as visible only when its window is shown, so the checks on the help
    // button depend on this call.
    view->show();
    view->closeDevice();
    ASSERT_FALSE(view->isDeviceOpen());
    // The button is brought up by the periodic device check, and the short interval spares the
    // test the normal wait.
    view->deviceCheckTimer()->setInterval(1);
    view->deviceCheckTimer()->start();
    ASSERT_TRUE(TestEnvironment::processEventsUntil([this] { return view->helpButton()->isVisible(); }, 5000));

    // The simulated device is still attached, so the click opens it again, hides the button and
    // leaves the help count at 0.
    view->helpButton()->click();
    EXPECT_TRUE(view->isDeviceOpen());
    EXPECT_FALSE(view->helpButton()->isVisible());
    EXPECT_EQ(helps, 0);

    // Unplugged: opening fails, the help wizard comes instead.
    view->deviceCheckTimer()->stop();
    view->closeDevice();
    KXSimulatedDeviceHub::instance().detach(simulated);
    // The check timer is stopped and cannot bring the button up any more, so the test shows it by
    // hand.
    view->helpButton()->show();
    view->helpButton()->click();
    EXPECT_FALSE(view->isDeviceOpen());
    EXPECT_EQ(helps, 1);
    // The button stays after a failed attempt and can be clicked again once the device is back.
    EXPECT_TRUE(view->helpButton()->isVisible());
}

#include "controls_test.moc"
