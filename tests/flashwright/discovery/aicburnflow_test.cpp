// The ArtInChip road end to end on the simulated bus: a running device is switched, found
// again on its port as its boot loader, burned and reset into the new image.
#include "discoveryfixture.h"

#include "aicrun/aicburnflow.h"
#include "discovery/devicescanner.h"

using BuiltinAic::HidUpgrader;
using BuiltinAic::UsbUpgrader;

namespace {

const QStringList kAllComponents{"image.updater.psram", "image.updater.spl", "image.target.spl", "image.target.os",
                                 "image.target.data"};

class AicBurnFlowTest : public DiscoveryTest
{
protected:
    AicBurnFlow flow()
    {
        BootloaderWait::Clock clock{[this] { return now; }, [this](int ms) { now += ms; }};
        BurnRunner::Hooks hooks;
        hooks.sleep = [this](int ms) { now += ms; };
        hooks.clockMs = [this] { return now; };
        hooks.usbBurn = [this](const UsbUpgrader::Request &request, const HidUpgrader::Callbacks &callbacks) {
            return UsbUpgrader::upgrade(m_access, request, callbacks, &backend);
        };
        hooks.usbReset = [this](const QString &port, const HidUpgrader::Callbacks &callbacks, int timeoutMs) {
            return UsbUpgrader::reset(m_access, port, callbacks, timeoutMs, &backend);
        };
        return AicBurnFlow(m_access, [this](const QString &line) { logs << line; }, clock, hooks);
    }

    // What the window freezes for the scanned device when the run starts.
    FrozenUpgradeTarget frozen(const DetectedDevice &device)
    {
        FrozenUpgradeTarget target;
        target.usbTransport = device.bootloaderType == 1;
        target.usbTarget.requirePortPath = true;
        target.usbTarget.portPath =
            !device.usbPortPath.isEmpty() ? device.usbPortPath : UsbUpgrader::portForApplicationHid(m_access, device.hidPath);
        target.hidTarget.path = device.bootloaderType == 0 ? device.hidPath : QString();
        target.hidTarget.requireLocation = target.hidTarget.path.isEmpty();
        target.model = device.profile.name;
        target.vendorId = quint16(device.profile.vid);
        target.productId = quint16(device.profile.pid);
        return target;
    }

    AicBurnFlow::Run runFor(const DetectedDevice &device, const QString &firmware)
    {
        AicBurnFlow::Run run;
        run.firmwarePath = firmware;
        run.device = {device.profile.name, quint16(device.profile.vid), quint16(device.profile.pid), device.hidPath, false};
        run.bootloaderState = device.bootloaderType;
        run.burn.hidFlasherPath = QStringLiteral("/opt/flashwright/BurnletHid");
        run.burn.usbFlasherPath = QStringLiteral("/opt/flashwright/Burnlet");
        return run;
    }

    QList<DetectedDevice> scan()
    {
        return DeviceScanner(m_access, rows, [](const SupportedDeviceRow &) { return true; }).scan();
    }

    ClockedUsbBackend backend{m_access};
    BootloaderSwitch::DuoHandle duo;
    qint64 now = 0;
    QStringList logs;
};

}

TEST_F(AicBurnFlowTest, SwitchWaitBurnAndResetOverUsb)
{
    // Another device on another port stays untouched.
    auto bystander = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {5}, QStringLiteral("LUB0005"));
    auto device = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {2});
    const QList<DetectedDevice> devices = scan();
    ASSERT_EQ(devices.size(), 2);
    const DetectedDevice chosen = devices.at(devices.first().serialNumber == QLatin1String("LUB0001") ? 0 : 1);
    FrozenUpgradeTarget target = frozen(chosen);
    ASSERT_EQ(target.usbTarget.portPath, QStringLiteral("1:2"));

    const KXAicImageBuilder image = KXAicImageBuilder::typical(200000);
    const AicBurnFlow::Outcome outcome = flow().run(runFor(chosen, writeImage(image)), target, duo);
    ASSERT_TRUE(outcome.success) << outcome.code.toStdString() << " " << logs.join('\n').toStdString();
    EXPECT_EQ(outcome.code, QStringLiteral("SUCCESS"));
    expectFlashHolds(*device, image, kAllComponents);
    EXPECT_TRUE(device->isApplication());
    EXPECT_TRUE(bystander->applicationReports().isEmpty());
    EXPECT_TRUE(bystander->flash().isEmpty());
    EXPECT_TRUE(logs.contains(QStringLiteral("Bootloader switch command written; waiting for the device to re-enumerate to confirm it entered the bootloader.")));
    EXPECT_TRUE(std::any_of(logs.cbegin(), logs.cend(),
                            [](const QString &line) { return line.startsWith(QStringLiteral("[BUILTINUPG] USB_RESET_CONFIRMED: ")); }));
    // The device is listed as the application again.
    const QList<DetectedDevice> after = scan();
    EXPECT_EQ(after.size(), 2);
    EXPECT_FALSE(byName(after, QStringLiteral("USB2")));
}

TEST_F(AicBurnFlowTest, SwitchWaitBurnAndResetOverHid)
{
    auto device = switchableDevice(KXSimulatedAicBootloader::Link::Hid, {3});
    const QList<DetectedDevice> devices = scan();
    ASSERT_EQ(devices.size(), 1);
    FrozenUpgradeTarget target = frozen(devices.first());
    const KXAicImageBuilder image = KXAicImageBuilder::typical(50000);
    const AicBurnFlow::Outcome outcome = flow().run(runFor(devices.first(), writeImage(image)), target, duo);
    ASSERT_TRUE(outcome.success) << outcome.code.toStdString() << " " << logs.join('\n').toStdString();
    EXPECT_EQ(target.hidTarget.path, QStringLiteral("sim-hid:1:3:0"));
    EXPECT_TRUE(logs.contains(QStringLiteral("Detected HID bootloader: 33c3:8899.")));
    expectFlashHolds(*device, image, {QStringLiteral("image.target.os")});
    // The HID reset is not confirmed by a poll: the device restarts once the bus is read again.
    KXSimulatedUsbBus::instance().enumerate();
    KXSimulatedUsbBus::instance().enumerate();
    EXPECT_TRUE(device->isApplication());
}

TEST_F(AicBurnFlowTest, ABadImageLeavesTheDeviceAlone)
{
    auto device = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {2});
    const QList<DetectedDevice> devices = scan();
    ASSERT_EQ(devices.size(), 1);
    FrozenUpgradeTarget target = frozen(devices.first());
    const QString broken = TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/bad.FW"), "not an image");
    const AicBurnFlow::Outcome outcome = flow().run(runFor(devices.first(), broken), target, duo);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.code, QStringLiteral("INVALID_FIRMWARE"));
    EXPECT_TRUE(device->applicationReports().isEmpty());
    EXPECT_TRUE(device->isApplication());
}

TEST_F(AicBurnFlowTest, AFaultMidTransferLeavesTheBootLoaderAndTheNextRunStartsFromThere)
{
    auto device = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {2});
    QList<DetectedDevice> devices = scan();
    ASSERT_EQ(devices.size(), 1);
    FrozenUpgradeTarget target = frozen(devices.first());
    const KXAicImageBuilder image = KXAicImageBuilder::typical(200000);
    const QString firmware = writeImage(image);
    KXSimulatedAicFault fault;
    fault.kind = KXSimulatedAicFault::Kind::Unplug;
    fault.atByte = 100000;
    device->setFault(fault);
    AicBurnFlow::Outcome outcome = flow().run(runFor(devices.first(), firmware), target, duo);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.code, QStringLiteral("FLASH_FAILED"));

    // The scan now lists the boot loader on that port; the next run burns it without a switch.
    KXSimulatedUsbBus::instance().enumerate();
    devices = scan();
    const DetectedDevice *bootloader = byName(devices, QStringLiteral("USB2"));
    ASSERT_TRUE(bootloader);
    EXPECT_EQ(bootloader->usbPortPath, QStringLiteral("1:2"));
    const int reportsBefore = int(device->applicationReports().size());
    FrozenUpgradeTarget again = frozen(*bootloader);
    logs.clear();
    outcome = flow().run(runFor(*bootloader, firmware), again, duo);
    ASSERT_TRUE(outcome.success) << outcome.code.toStdString() << " " << logs.join('\n').toStdString();
    EXPECT_EQ(device->applicationReports().size(), reportsBefore);
    expectFlashHolds(*device, image, kAllComponents);
    EXPECT_TRUE(device->isApplication());
}

TEST(AicBurnFlowRules, WaitTimeOutPerModel)
{
    EXPECT_EQ(AicBurnFlow::waitTimeoutFor(QStringLiteral("Lovask")), 45000);
    EXPECT_EQ(AicBurnFlow::waitTimeoutFor(QStringLiteral("VarnokW")), 45000);
    EXPECT_EQ(AicBurnFlow::waitTimeoutFor(QStringLiteral("Lubrec")), 10000);
}
