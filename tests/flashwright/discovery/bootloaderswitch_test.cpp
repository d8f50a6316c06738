// The switch report to application devices on the simulated bus, which answer it by
// returning as their boot loader on the same port.
#include "discoveryfixture.h"

#include "discovery/bootloaderswitch.h"

namespace {

const QByteArray kCommand("CRT\0\0APPNEW", 11);

class BootloaderSwitchTest : public DiscoveryTest
{
protected:
    bool trySwitch(const BootloaderSwitch::Target &target)
    {
        return BootloaderSwitch(m_access, [this](const QString &line) { logs << line; }).tryToBootloader(target, duo);
    }

    static BootloaderSwitch::Target target(const char *model, quint16 vendorId, quint16 productId, const QString &path)
    {
        return {QString::fromLatin1(model), vendorId, productId, path, false};
    }

    bool logged(const QString &fragment) const
    {
        return std::any_of(logs.cbegin(), logs.cend(), [&](const QString &line) { return line.contains(fragment); });
    }

    QStringList logs;
    BootloaderSwitch::DuoHandle duo;
};

}

TEST_F(BootloaderSwitchTest, APlainModelGetsTheUnnumbered513ByteReportAndComesBackAsItsBootLoader)
{
    auto device = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {2});
    const QString path = QString::fromUtf8(device->description().hidPath());
    EXPECT_TRUE(trySwitch(target("Lubrec", 0x6603, 0x1008, path)));
    ASSERT_EQ(device->applicationReports().size(), 1);
    const QByteArray report = device->applicationReports().first();
    EXPECT_EQ(report.size(), 513);
    EXPECT_EQ(report.left(11), kCommand);
    EXPECT_TRUE(logged(QStringLiteral("start hid_write... Report ID=0x43, length=513")));
    EXPECT_TRUE(logged(QStringLiteral("write res: 513CommandKind: 4IsDuoDev: 3")));

    // Off the bus for one enumeration, then the USB boot loader on the same port.
    KXSimulatedUsbBus::instance().enumerate();
    KXSimulatedUsbBus::instance().enumerate();
    EXPECT_FALSE(device->isApplication());
    EXPECT_EQ(device->description().productId, 0x6677);
    EXPECT_EQ(device->description().portPath(), QStringLiteral("1:2"));
}

TEST_F(BootloaderSwitchTest, KeyboardAndDockModelsUseTheirReportIds)
{
    KXSimulatedAicBootloader::Options keyboard;
    keyboard.startInApplication = true;
    keyboard.applicationVendorId = 0x6603;
    keyboard.applicationProductId = 0x1015;
    keyboard.applicationInterface = 1;
    keyboard.portNumbers = {3};
    auto varnok = KXSimulatedAicBootloader::attachToBus(keyboard);
    EXPECT_TRUE(trySwitch(target("VarnokPro", 0x6603, 0x1015, QString::fromUtf8(varnok->description().hidPath()))));
    ASSERT_EQ(varnok->applicationReports().size(), 1);
    EXPECT_EQ(varnok->applicationReports().first().size(), 1025);
    EXPECT_EQ(varnok->applicationReports().first().at(0), 0x04);
    EXPECT_EQ(varnok->applicationReports().first().mid(1, 11), kCommand);
    EXPECT_TRUE(logged(QStringLiteral("HID access of this process=")));
    EXPECT_TRUE(logged(QStringLiteral("VarnokPro HID interface: selected=yes, interface=1")));

    KXSimulatedAicBootloader::Options dock = keyboard;
    dock.applicationVendorId = 0x6602;
    dock.applicationProductId = 0x1001;
    dock.applicationInterface = 0;
    dock.applicationReportDescriptor = outputDescriptor(1, 64) + outputDescriptor(4, 32);
    dock.portNumbers = {4};
    auto pirrel = KXSimulatedAicBootloader::attachToBus(dock);
    EXPECT_TRUE(trySwitch(target("Orvo-Pirrel", 0x6602, 0x1001, QString::fromUtf8(pirrel->description().hidPath()))));
    ASSERT_EQ(pirrel->applicationReports().size(), 1);
    EXPECT_EQ(pirrel->applicationReports().first().size(), 33);
    EXPECT_EQ(pirrel->applicationReports().first().at(0), 0x04);
    EXPECT_TRUE(logged(QStringLiteral("Orvo-Pirrel switch command: Report ID=0x04, payload 32 bytes, hid_write buffer 33 bytes.")));
}

TEST_F(BootloaderSwitchTest, RefusalsWriteNothing)
{
    // A dock model without a path or a duo handle.
    EXPECT_FALSE(trySwitch(target("Orvo-Pirrel", 0x6602, 0x1001, QString())));
    EXPECT_TRUE(logged(QStringLiteral("Orvo-Pirrel: no HID output interface found; the bootloader switch command cannot be sent.")));

    // A dock model whose output reports are all too small.
    auto small = application(0x6602, 0x1001, QString(), {5}, 0, 0, outputDescriptor(2, 8));
    EXPECT_FALSE(trySwitch(target("Orvo-Pirrel", 0x6602, 0x1001, QString::fromUtf8(small->description().hidPath()))));
    EXPECT_TRUE(logged(QStringLiteral("Orvo-Pirrel: no valid HID output report found; the bootloader switch command was not sent. Path=sim-hid:1:5:0")));

    EXPECT_FALSE(trySwitch(target("", 0x6603, 0x1008, QString())));
    EXPECT_TRUE(logged(QStringLiteral("return becu no pvid!")));

    logs.clear();
    EXPECT_FALSE(trySwitch(target("Lubrec", 0x6603, 0x1008, QStringLiteral("sim-hid:9:9:0"))));
    EXPECT_TRUE(logged(QStringLiteral("Opening the HID device failed: no system error details; path=sim-hid:9:9:0; VID=0x6603 PID=0x1008")));
}

TEST_F(BootloaderSwitchTest, WithoutAPathOnlyALoneDeviceOfTheModelIsSwitched)
{
    auto first = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {2}, QStringLiteral("A1"));
    auto second = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {3}, QStringLiteral("A2"));
    EXPECT_FALSE(trySwitch(target("Lubrec", 0x6603, 0x1008, QString())));
    EXPECT_TRUE(first->applicationReports().isEmpty());
    EXPECT_TRUE(second->applicationReports().isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("2 devices share VID=0x6603 PID=0x1008; none is selected, the bootloader switch command is not sent.")));

    KXSimulatedUsbBus::instance().detach(second);
    EXPECT_TRUE(trySwitch(target("Lubrec", 0x6603, 0x1008, QString())));
    EXPECT_EQ(first->applicationReports().size(), 1);
    EXPECT_TRUE(logged(QStringLiteral("hid_open...")));
}

TEST_F(BootloaderSwitchTest, TheDuoHandleIsClosedAfterTheWrite)
{
    auto device = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {2});
    duo.path = device->description().hidPath();
    duo.handle = m_access.hidOpen(duo.path);
    ASSERT_TRUE(duo.handle);
    BootloaderSwitch::Target t = target("Lubrec", 0x6603, 0x1008, QString());
    t.duoDevice = true;
    EXPECT_TRUE(trySwitch(t));
    EXPECT_FALSE(duo.handle);
    EXPECT_TRUE(logged(QStringLiteral("IsDuoDev: 1")));

    // Duo without a handle: refused.
    KXSimulatedUsbBus::instance().detachAll();
    switchableDevice(KXSimulatedAicBootloader::Link::Usb, {2});
    EXPECT_FALSE(trySwitch(t));
    EXPECT_TRUE(logged(QStringLiteral("Duo device HID handle is not available.")));
}
