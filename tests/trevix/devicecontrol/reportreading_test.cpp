// The reports besides key events that a device's family reads as input: the controller hands
// them to its driver's reader, and the key reports made of them are decoded and come out as
// the device's own do (keyEvent), each device with its own touch.
#include "devicecontrol/devicecontroller.h"
#include "kxlibrary/kxdevice.h"
#include "pirrelstripreports.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using PirrelStripReports::touch;

// A device object that tells its serial number and firmware without being opened.
class StandingDevice : public KXDevice
{
public:
    StandingDevice(const QString &serial, const QString &firmware) : m_serial(serial), m_firmware(firmware) {}
    QString getSerialNumber() const override { return m_serial; }
    QString getFirmwareVersion() const override { return m_firmware; }

private:
    QString m_serial;
    QString m_firmware;
};

class ReportReading : public ::testing::Test
{
protected:
    // A controller of a device of the model, whose delays wait for the test.
    DeviceController *add(const QString &model, const QString &serial, const QString &firmware = QStringLiteral("V3.0.1.2"),
                          bool controlBar = true)
    {
        QSharedPointer<KXDevice> device(new StandingDevice(serial, firmware));
        device->setCurrentDeviceUUID(model);
        controllers.push_back(std::make_unique<DeviceController>(device));
        DeviceController *controller = controllers.back().get();
        controller->setReportSchedule([this](int, std::function<void()> run) { delayed.push_back(std::move(run)); });
        // The strip's mode, as the device's view tells it.
        DeviceInputModes modes;
        modes.stripControlBar = controlBar;
        controller->setInputModes(modes);
        QObject::connect(controller, &DeviceController::keyEvent, controller, [this, serial](const DeviceKeyEvent &event) {
            events << QStringLiteral("%1 %2:%3").arg(serial).arg(event.code).arg(event.reportedValue);
        });
        return controller;
    }

    static void report(DeviceController *controller, const QByteArray &bytes)
    {
        emit controller->device()->sigReadData(bytes);
    }

    void runDelayed()
    {
        std::vector<std::function<void()>> due;
        due.swap(delayed);
        for (auto &run : due)
            run();
    }

    std::vector<std::unique_ptr<DeviceController>> controllers;
    std::vector<std::function<void()>> delayed;
    QStringList events;
};

} // namespace

TEST_F(ReportReading, TwoDevicesInTouchBarModeKeepTheirTouchesApart)
{
    const QString model = QStringLiteral("PirrelPro");
    DeviceController *first = add(model, QStringLiteral("SER0001"));
    DeviceController *second = add(model, QStringLiteral("SER0002"));
    report(first, touch(1, 5));
    report(second, touch(1, 5));
    report(second, touch(0, 5));
    report(first, touch(0, 5));
    runDelayed();
    EXPECT_EQ(events.join(", ").toStdString(),
              "SER0001 151:5, SER0002 151:5, SER0002 152:5, SER0001 152:5, SER0002 153:5, SER0001 153:5");
}

TEST_F(ReportReading, OtherDevicesAndOtherModesMakeNoKeyReports)
{
    struct Case
    {
        const char *model;
        const char *firmware;
        bool touchBarMode;
    };
    const Case cases[] = {
        {"PirrelPro", "V3.0.1.2", false}, // knob mode
        {"PirrelPro", "V3.0.1.16", true}, // the touch firmware reports touches instead
        {"Tazmer", "V3.0.1.2", true},     // a family without strip reports
    };
    for (const Case &c : cases) {
        const QString serial = QStringLiteral("SER-%1-%2").arg(QLatin1String(c.model), QLatin1String(c.firmware));
        DeviceController *controller = add(QLatin1String(c.model), serial, QLatin1String(c.firmware), c.touchBarMode);
        report(controller, touch(1, 5));
        report(controller, touch(0, 5));
        runDelayed();
        EXPECT_TRUE(events.isEmpty()) << c.model << " " << c.firmware << " " << events.join(", ").toStdString();
    }
}

// The device's model changes (the dial pad's view switches it): the reader made for the old
// one goes, and a step it had scheduled runs into nothing.
TEST_F(ReportReading, AReplacedReaderLeavesItsScheduledStepsEmpty)
{
    const QString model = QStringLiteral("PirrelPro");
    const QString serial = QStringLiteral("SER0003");
    const QString other = QStringLiteral("PirrelProE");
    DeviceController *controller = add(model, serial);
    report(controller, touch(1, 5)); // the press; its hold step waits
    report(controller, touch(0, 5)); // a quick release: the hold now, the lift after a gap
    ASSERT_EQ(delayed.size(), 2u);
    controller->device()->setCurrentDeviceUUID(other);
    report(controller, touch(1, 0)); // read by a reader of the new model, which has no touch
    runDelayed();
    // The lift was the old reader's: it went with it.
    EXPECT_EQ(events.join(", ").toStdString(), "SER0003 151:5, SER0003 152:5");
}
