#include "os/usbhotplugmonitor.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

TEST(UsbHotplugMonitor, HidIdsAreReadAsHex)
{
    int vendor = 0, product = 0;
    ASSERT_TRUE(UsbHotplugMonitor::parseHidId(QStringLiteral("0003:00005548:00001028"), &vendor, &product));
    EXPECT_EQ(vendor, 0x5548);
    EXPECT_EQ(product, 0x1028);
    for (const char *bad : {"", "0003:5548", "0003:zz:1028", "0003:00100000:00001028"})
        EXPECT_FALSE(UsbHotplugMonitor::parseHidId(QString::fromLatin1(bad), &vendor, &product)) << bad;
}

TEST(UsbHotplugMonitor, ArrivalIsToldOnceAndRemovalCarriesTheArrivalsIds)
{
    UsbHotplugMonitor monitor;
    QList<UsbHotplugEvent> arrived, removed;
    QObject::connect(&monitor, &UsbHotplugMonitor::sigUsbDeviceArrived, [&](const UsbHotplugEvent &e) { arrived << e; });
    QObject::connect(&monitor, &UsbHotplugMonitor::sigUsbDeviceRemoved, [&](const UsbHotplugEvent &e) { removed << e; });
    const QString path = QStringLiteral("/devices/pci0000:00/usb1/1-2/1-2:1.0/0003:5548:1028.0001/hidraw/hidraw3");
    const QMap<QString, QString> properties{
        {QStringLiteral("DEVNAME"), QStringLiteral("/dev/hidraw3")},
        {QStringLiteral("HID_ID"), QStringLiteral("0003:00005548:00001028")},
        {QStringLiteral("HID_UNIQ"), QString()},
        {QStringLiteral("USB_SERIAL"), QStringLiteral("A1B2C3")},
    };
    monitor.processEvent(QStringLiteral("add"), path, properties);
    monitor.processEvent(QStringLiteral("add"), path, properties);
    monitor.processEvent(QStringLiteral("change"), path, properties);
    ASSERT_EQ(arrived.size(), 1);
    EXPECT_EQ(arrived.at(0).vendorId, 0x5548);
    EXPECT_EQ(arrived.at(0).productId, 0x1028);
    EXPECT_EQ(arrived.at(0).serialNumber, QStringLiteral("A1B2C3"));
    EXPECT_EQ(arrived.at(0).deviceNode, QStringLiteral("/dev/hidraw3"));

    monitor.processEvent(QStringLiteral("remove"), QStringLiteral("/devices/unknown/hidraw9"), {});
    monitor.processEvent(QStringLiteral("remove"), path, {});
    monitor.processEvent(QStringLiteral("remove"), path, {});
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.at(0).serialNumber, QStringLiteral("A1B2C3"));
    EXPECT_EQ(removed.at(0).productId, 0x1028);

    // A node without HID ids (not a HID device we can name) is ignored.
    monitor.processEvent(QStringLiteral("add"), QStringLiteral("/devices/x/hidraw5"), {{QStringLiteral("DEVNAME"), QStringLiteral("/dev/hidraw5")}});
    EXPECT_EQ(arrived.size(), 1);
}

TEST(UsbHotplugMonitor, StartsOrSaysWhyNot)
{
    UsbHotplugMonitor monitor;
    const bool started = monitor.start();
    EXPECT_EQ(started, monitor.isRunning());
    EXPECT_EQ(started, monitor.errorText().isEmpty());
    monitor.stop();
    EXPECT_FALSE(monitor.isRunning());
}
