// The boot-loader listing check on real child processes and the access probe's explanation.
#include "discoveryfixture.h"

#include "aicrun/driverhelpers.h"

#include <QFile>

namespace {

class DriverHelpersTest : public DiscoveryTest
{
protected:
    // A stand-in flasher: a shell script that prints its output and ends.
    QString flasher(const QByteArray &body)
    {
        const QString path = TestEnvironment::writeFile(TestEnvironment::currentHome() + QStringLiteral("/flasher"),
                                                        "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    DriverHelpers::Log log = [this](const QString &line) { logs << line; };
    QStringList logs;
};

}

TEST_F(DriverHelpersTest, TheListingDecides)
{
    EXPECT_EQ(DriverHelpers::checkSingleBootloader(flasher("echo 'There are 1 USB device in list'"), log), 0);
    EXPECT_EQ(logs, (QStringList{"check APP dead dev...", "find dead dev.", "Device count:1", "Find dead dev."}));
    logs.clear();
    EXPECT_EQ(DriverHelpers::checkSingleBootloader(flasher("echo 'There are 2 USB device in list'"), log), -2);
    EXPECT_EQ(logs.last(), QStringLiteral("Device count err(not only one)"));
    EXPECT_EQ(DriverHelpers::checkSingleBootloader(flasher("true"), log), -5);
    EXPECT_EQ(DriverHelpers::checkSingleBootloader(TestEnvironment::currentHome() + "/missing", log), -3);
    EXPECT_EQ(DriverHelpers::checkSingleBootloader(flasher("sleep 5"), log, 30000, 100), -4);
}

TEST_F(DriverHelpersTest, PiecesOfOutput)
{
    // A number before the count is taken; the two phrases in different pieces give nothing.
    EXPECT_EQ(DriverHelpers::readListing(QStringLiteral("12:00 There are 1 USB device in list"), -5, log), -2);
    EXPECT_EQ(DriverHelpers::readListing(QStringLiteral("There are"), -5, log), -5);
    EXPECT_EQ(DriverHelpers::readListing(QStringLiteral("USB device in list"), -5, log), -5);
    EXPECT_EQ(DriverHelpers::readListing(QStringLiteral("There are no USB device in list"), -5, log), -1);
}

TEST_F(DriverHelpersTest, TheAccessProbeFindsTheBootLoader)
{
    EXPECT_EQ(DriverHelpers::checkDriverAccess(m_access, log), QStringLiteral("USB_BOOTLOADER_NOT_FOUND"));
    usbBootloader({2});
    EXPECT_EQ(DriverHelpers::checkDriverAccess(m_access, log), QStringLiteral("USB_ACCESS_OK"));
    EXPECT_FALSE(logs.join('\n').contains(QStringLiteral("udev rule")));
}
