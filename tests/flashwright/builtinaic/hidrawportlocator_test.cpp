// The port of a hidraw node, read from a sysfs tree laid out as the kernel does it.
#include "deviceaccess/hidrawportlocator.h"
#include "builtinaic/usbupgrader.h"
#include "qstringprinter.h"
#include "testenvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>


namespace {

// QFile::link does not create directories, so the parent of the link is made first. A failed
// assertion leaves only this helper, not the calling test.
void link(const QString &target, const QString &at)
{
    QDir().mkpath(QFileInfo(at).path());
    ASSERT_TRUE(QFile::link(target, at)) << at.toStdString();
}

}

TEST(HidrawPortLocator, WalksUpFromTheNodeToItsUsbDevice)
{
    TestEnvironment::beginIsolatedTest(QStringLiteral("HidrawPortLocator"));
    const QString sys = TestEnvironment::currentHome() + QStringLiteral("/sys");
    const QString usbDevice = sys + QStringLiteral("/devices/pci0000:00/usb3/3-1/3-1.4");
    const QString hidDevice = usbDevice + QStringLiteral("/3-1.4:1.0/0003:33C3:8899.0007");
    // Creates every level above it as well, including the USB device directory that receives the
    // two files below.
    QDir().mkpath(hidDevice + QStringLiteral("/hidraw/hidraw5"));
    // The line feeds imitate sysfs attributes and must not reach the resulting port path.
    TestEnvironment::writeFile(usbDevice + QStringLiteral("/busnum"), "3\n");
    TestEnvironment::writeFile(usbDevice + QStringLiteral("/devpath"), "1.4\n");
    link(hidDevice, sys + QStringLiteral("/class/hidraw/hidraw5/device"));

    // A virtual HID device (uhid) has no USB device above it.
    const QString virtualDevice = sys + QStringLiteral("/devices/virtual/misc/uhid/0003:1234:5678.0001");
    QDir().mkpath(virtualDevice);
    link(virtualDevice, sys + QStringLiteral("/class/hidraw/hidraw6/device"));

    // The root is passed in, so the lookup stays inside the test's own tree.
    const HidrawPortLocator locator(sys);
    // Bus number, colon, device path: busnum 3 and devpath 1.4 give 3:1.4.
    EXPECT_EQ(locator.portPath(QStringLiteral("/dev/hidraw5")), QStringLiteral("3:1.4"));
    EXPECT_EQ(locator.portPath(QStringLiteral("/dev/hidraw6")), QString());
    EXPECT_EQ(locator.portPath(QStringLiteral("/dev/hidraw7")), QString());
    // A name that climbs out of the device directory yields an empty path, like an unknown node.
    EXPECT_EQ(locator.portPath(QStringLiteral("/dev/../etc/passwd")), QString());
    EXPECT_EQ(locator.portPath(QString()), QString());
}
