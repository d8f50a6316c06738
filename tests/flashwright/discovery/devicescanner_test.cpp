// The device scan on the simulated bus: one entry per device or interface, merged by key,
// named and sorted.
#include "discoveryfixture.h"

#include "discovery/devicescanner.h"

#include <QHashFunctions>

namespace {

class DeviceScan : public DiscoveryTest
{
protected:
    QList<DetectedDevice> scan(DeviceScanner::ProfileFilter allowed = [](const SupportedDeviceRow &) { return true; })
    {
        return DeviceScanner(m_access, rows, std::move(allowed), [this](const QString &text) { warnings << text; }).scan();
    }

    QStringList warnings;
};

}

TEST_F(DeviceScan, OneEntryPerSerialWithThePreferredInterfacesPath)
{
    auto second = application(0x6603, 0x1008, QStringLiteral(" LUB0042 "), {4}, 1);
    auto first = application(0x6603, 0x1008, QStringLiteral("LUB0042"), {4}, 0);
    const QList<DetectedDevice> devices = scan();
    ASSERT_EQ(devices.size(), 1);
    const DetectedDevice &device = devices.first();
    EXPECT_EQ(device.profile.name, QStringLiteral("Lubrec"));
    EXPECT_EQ(device.serialNumber, QStringLiteral("LUB0042"));
    EXPECT_EQ(device.key, QStringLiteral("device:6603:1008:lub0042"));
    EXPECT_EQ(device.displayName, QStringLiteral("Lubrec_0042"));
    // Lubrec is represented by interface 0, listed second: its path replaces the first one.
    EXPECT_EQ(device.hidPath, QString::fromUtf8(first->description().hidPath()));
    EXPECT_EQ(device.bootloaderType, -1);
    EXPECT_TRUE(device.usbPortPath.isEmpty());
}

TEST_F(DeviceScan, WithoutSerialEachInterfaceIsADeviceNamedByItsKeysHash)
{
    application(0x5548, 0x6667, QString(), {5}, 0);
    application(0x5548, 0x6667, QString(), {5}, 1);
    const QList<DetectedDevice> devices = scan();
    ASSERT_EQ(devices.size(), 2);
    for (const DetectedDevice &device : devices) {
        EXPECT_TRUE(device.key.startsWith(QStringLiteral("device:5548:6667:sim-hid:1:5:"))) << device.key.toStdString();
        const QString hash = QStringLiteral("%1").arg(qHash(device.key, size_t(0)), 8, 16, QLatin1Char('0'));
        EXPECT_EQ(device.displayName, QStringLiteral("Mundrik_") + hash.right(4));
    }
    EXPECT_NE(devices.at(0).key, devices.at(1).key);

    // A short serial number is used whole.
    KXSimulatedUsbBus::instance().detachAll();
    application(0x5548, 0x6667, QStringLiteral("A1"), {5});
    EXPECT_EQ(scan().first().displayName, QStringLiteral("Mundrik_A1"));
}

TEST_F(DeviceScan, VarnokProIsKeyedByItsUsbDeviceAndDroppedWhenAmbiguous)
{
    application(0x6603, 0x1015, QStringLiteral("VP01"), {6}, 0);
    auto upgrade = application(0x6603, 0x1015, QStringLiteral("VP01"), {6}, 1);
    QList<DetectedDevice> devices = scan();
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices.first().key, QStringLiteral("device:6603:1015:usb-registry-1:6"));
    EXPECT_EQ(devices.first().hidPath, QString::fromUtf8(upgrade->description().hidPath()));

    // Interface 1 twice under one USB device, on two nodes: not listed, and the key named.
    application(0x6603, 0x1015, QStringLiteral("VP01"), {6}, 1, 7);
    devices = scan();
    EXPECT_TRUE(devices.isEmpty());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings.first(), QStringLiteral("More than one VarnokPro upgrade interface; device ignored: device:6603:1015:usb-registry-1:6"));
}

TEST_F(DeviceScan, VarnokProWithoutAKnownUsbDeviceIsPassedOver)
{
    m_access.setKnowsHidPorts(false);
    application(0x6603, 0x1015, QStringLiteral("VP01"), {6}, 1);
    // The passed-over interface leaves no trace, so libusb lists the device without a HID path.
    const QList<DetectedDevice> devices = scan();
    ASSERT_EQ(devices.size(), 1);
    EXPECT_TRUE(devices.first().hidPath.isEmpty());
    EXPECT_EQ(devices.first().key, QStringLiteral("device:6603:1015:vp01"));
    EXPECT_EQ(devices.first().usbPortPath, QStringLiteral("1:6"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().startsWith(QStringLiteral("Cannot tell which USB device the VarnokPro HID interface belongs to: ")));
    m_access.setKnowsHidPorts(true);
}

TEST_F(DeviceScan, DockModelsNeedAnOutputReportAndShareTheirUsbKey)
{
    application(0x6602, 0x1001, QString(), {7}, 0, 0, outputDescriptor(0, 8));
    // Too small an output report: only libusb lists it, by bus and address, without HID path.
    QList<DetectedDevice> small = scan();
    ASSERT_EQ(small.size(), 1);
    EXPECT_TRUE(small.first().hidPath.isEmpty());
    EXPECT_EQ(small.first().key, QStringLiteral("device:6602:1001:1-7"));

    KXSimulatedUsbBus::instance().detachAll();
    application(0x6602, 0x1001, QString(), {7}, 0, 0, outputDescriptor(4, 64));
    application(0x6602, 0x1001, QString(), {7}, 1, 0, outputDescriptor(4, 64));
    const QList<DetectedDevice> devices = scan();
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices.first().key, QStringLiteral("device:6602:1001:usb-registry-1:7"));
}

TEST_F(DeviceScan, BootLoadersAndTheIapBootLoader)
{
    application(0x5548, 0x1031, QStringLiteral("IAPBOOT"), {8}, 0, 0, QByteArray(), 0x0200);
    // The IAP run's own boot loader id: listed as the IAP boot loader too.
    application(0x5548, 0x1019, QStringLiteral("IAPRUN"), {9}, 0, 0, QByteArray(), 0x0200);
    // The same ids with another release are the table's "Perrex_L_old".
    application(0x5548, 0x1031, QStringLiteral("OLD1"), {10}, 0, 0, QByteArray(), 0x0100);
    hidBootloader({11});
    usbBootloader({12});
    const QList<DetectedDevice> devices = scan();
    ASSERT_EQ(devices.size(), 5);

    int iap = 0;
    for (const DetectedDevice &device : devices) {
        if (!device.isIapBootloader)
            continue;
        ++iap;
        EXPECT_EQ(device.profile.name, QStringLiteral("IAP Bootloader"));
        EXPECT_EQ(device.profile.method, int(SupportedDeviceRow::Iap));
        EXPECT_TRUE(device.key.startsWith(QStringLiteral("iap-boot:5548:10"))) << device.key.toStdString();
        EXPECT_EQ(device.bootloaderType, -1);
    }
    EXPECT_EQ(iap, 2);
    const DetectedDevice *old = byName(devices, QStringLiteral("Perrex_L_old"));
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->isIapBootloader);

    // The HID boot loader comes from the HID pass alone; the USB one from libusb, with its port.
    const DetectedDevice *hid = byName(devices, QStringLiteral("HID Bootloader"));
    ASSERT_TRUE(hid);
    EXPECT_EQ(hid->bootloaderType, 0);
    EXPECT_FALSE(hid->hidPath.isEmpty());
    EXPECT_TRUE(hid->usbPortPath.isEmpty());
    const DetectedDevice *usb = byName(devices, QStringLiteral("USB2"));
    ASSERT_TRUE(usb);
    EXPECT_EQ(usb->bootloaderType, 1);
    EXPECT_EQ(usb->usbPortPath, QStringLiteral("1:12"));
    EXPECT_EQ(usb->key, QStringLiteral("boot:33c3:6677:1-12"));
    EXPECT_TRUE(usb->hidPath.isEmpty());

    // Sorted by display name.
    for (int i = 1; i < devices.size(); ++i)
        EXPECT_LE(QString::localeAwareCompare(devices.at(i - 1).displayName, devices.at(i).displayName), 0);
}

TEST_F(DeviceScan, TheLaunchModeFilterDecidesWhichRowsCount)
{
    application(0x6603, 0x1008, QStringLiteral("LUB1"), {4});
    application(0x5548, 0x6667, QStringLiteral("MUN1"), {5});
    const QList<DetectedDevice> devices =
        scan([](const SupportedDeviceRow &row) { return row.name == QLatin1String("Lubrec"); });
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices.first().profile.name, QStringLiteral("Lubrec"));
}

TEST(DeviceScanRules, PreferredInterface)
{
    HidDeviceEntry zero;
    zero.interfaceNumber = 0;
    HidDeviceEntry one;
    one.interfaceNumber = 1;
    const auto row = [](const char *name, int method = SupportedDeviceRow::Burn) {
        SupportedDeviceRow r;
        r.name = QString::fromLatin1(name);
        r.method = method;
        return r;
    };
    EXPECT_FALSE(DeviceScanner::isPreferredHidInterface(row("Lubrec"), nullptr));
    EXPECT_TRUE(DeviceScanner::isPreferredHidInterface(row("Lubrec"), &zero));
    EXPECT_TRUE(DeviceScanner::isPreferredHidInterface(row("VarnokPro"), &one));
    EXPECT_FALSE(DeviceScanner::isPreferredHidInterface(row("VarnokPro"), &zero));
    EXPECT_TRUE(DeviceScanner::isPreferredHidInterface(row("Bimrose"), &zero));
    EXPECT_TRUE(DeviceScanner::isPreferredHidInterface(row("Orvo-Pirrel"), &zero));
    EXPECT_FALSE(DeviceScanner::isPreferredHidInterface(row("Mundrik"), &zero));
    HidDeviceEntry ota;
    ota.interfaceNumber = 3;
    EXPECT_TRUE(DeviceScanner::isPreferredHidInterface(row("Hadrix", SupportedDeviceRow::HidOta), &ota));
    EXPECT_FALSE(DeviceScanner::isPreferredHidInterface(row("Hadrix", SupportedDeviceRow::HidOta), &zero));
}
