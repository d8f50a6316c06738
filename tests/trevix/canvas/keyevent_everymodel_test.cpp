// A press of the first key of every simulated model, reported by the device's view, reaches
// the key's action through the device controller's keyEvent.
#include "canvastestsupport.h"

#include "common/utilities.h"
#include "devicemodels/devicefirmwareflags.h"
#include "devicemodels/drivers/devicedrivers.h"
#include "devicemodels/utilities_devicemodels.h"
#include "keys/kxactioncanvaslabel.h"

#include <QSignalSpy>
#include <QThread>

#include <thread>

class EveryModelTest : public CanvasFixture
{
};

TEST_F(EveryModelTest, APressOnTheFirstKeyReachesItsActionThroughTheController)
{
    QStringList reached;
    QStringList missed;
    for (const QString &model : SimulatedDeviceStartup::offeredModels()) {
        SCOPED_TRACE(model.toStdString());
        const DeviceDriver *driver = DeviceDrivers::forModel(model);
        // Views of devices without key reports (the light strips, the network screens), and
        // the Tolvane keyboard whose keys are typed, not reported.
        if (!driver || driver->familyName() == QLatin1String("Tolvane keyboards")
            || KXActionCanvasWidget::classifyModel(model).group == KXActionCanvasWidget::ViewGroup::Unsupported)
            continue;
        // The Dunvel screens report keys from their current firmware on.
        Utilities::Dev_firmware_Ver.recordDevice(model, QStringLiteral("SER0001"),
                                                 driver->familyName() == QLatin1String("Dunvel screens"));
        ASSERT_TRUE(show(model));
        DeviceController *deviceController = controller();
        ASSERT_TRUE(deviceController);
        const QList<KXActionCanvasLabel *> labels = canvas->getAllActionCanvasLabel();
        // The code the model's driver reads as the first key: by its location or by its place.
        const int firstLocation = labels.isEmpty() ? -1 : labels.first()->getLocation();
        int code = -1;
        for (int candidate = 0; candidate < 256 && code < 0; ++candidate) {
            for (const DeviceKeyEvent &event : deviceController->decodeReport(candidate, 1)) {
                const bool first = (event.target == DeviceKeyEvent::Key && event.location == firstLocation)
                    || (event.target == DeviceKeyEvent::KeyAtPosition && event.location == 0);
                // The window's settings as they start: touch slides off, the screen unlocked.
                const bool passes = event.gate == DeviceKeyEvent::Always || event.gate == DeviceKeyEvent::ScreenUnlocked
                    || event.gate == DeviceKeyEvent::TouchSlideOff;
                if (first && passes && event.kind == DeviceKeyEvent::Press)
                    code = candidate;
            }
        }
        if (code < 0) {
            missed << model;
        } else {
            addKey("K", firstLocation);
            QSignalSpy events(deviceController, &DeviceController::keyEvent);
            press(code, 1);
            press(code, 0);
            EXPECT_GE(events.count(), 1);
            EXPECT_TRUE(log.contains("K once") || log.contains("K down") || log.contains("K look+"))
                << log.join(", ").toStdString();
            reached << model;
        }
        DeviceFirmwareFlags::instance().forgetDevice(model, QStringLiteral("SER0001"));
        DeviceFirmwareFlags::instance().setModelFlag(DeviceFirmwareFlags::lineEntryKey(), false);
        TearDown();
        SetUp();
    }
    // Every model with reported keys reaches one.
    EXPECT_TRUE(missed.isEmpty()) << missed.join(", ").toStdString();
    EXPECT_GT(reached.size(), 20);
}

// A report the device sends on another thread is decoded and delivered on the controller's (GUI)
// thread, where the key runs.
TEST_F(EveryModelTest, AReportFromAnotherThreadArrivesOnTheGuiThread)
{
    ASSERT_TRUE(show("Tazmer"));
    addKey("K", Utilities::mapToSoftwareLocation("Tazmer", 5));
    DeviceController *deviceController = controller();
    ASSERT_TRUE(deviceController);
    QList<QThread *> threads;
    QObject::connect(deviceController, &DeviceController::keyEvent, deviceController,
                     [&](const DeviceKeyEvent &) { threads << QThread::currentThread(); });
    KXDevice *reporting = device();
    std::thread reporter([reporting] {
        emit reporting->sigHandleKeyEvents(5, 1);
        emit reporting->sigHandleKeyEvents(5, 0);
    });
    reporter.join();
    EXPECT_TRUE(log.isEmpty()); // nothing ran on the reporting thread
    ASSERT_TRUE(processUntil([&] { return log.size() == 4; }));
    EXPECT_EQ(log, (QStringList{"K down", "K look+", "K look-", "K up"}));
    EXPECT_EQ(threads, (QList<QThread *>{qApp->thread(), qApp->thread()}));
}
