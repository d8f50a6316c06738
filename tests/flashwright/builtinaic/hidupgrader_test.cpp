// The HID burn and reset against the simulated HID boot loader 33C3:8899, and the selection.
#include "simulatedbusfixture.h"

#include "builtinaic/hidupgrader.h"
#include "kxlibrary/kxsimulatedhidinterface.h"

using BuiltinAic::HidUpgrader;

namespace {

class HidUpgraderTest : public SimulatedBusTest
{
protected:
    // Sets only path and timeout, leaving data preservation and skipped partitions at their
    // defaults. The 60000 ms reappear in the timeout message that the fault test expects.
    HidUpgrader::Request request(const QString &firmware) const
    {
        HidUpgrader::Request r;
        r.firmwarePath = firmware;
        r.timeoutMs = 60000;
        return r;
    }
};

}

TEST(HidUpgraderSelection, PicksExactlyOneBootloaderAndNeverTheFirstOfSeveral)
{
    using E = HidUpgrader::Endpoint;
    using T = HidUpgrader::Target;
    struct Case
    {
        const char *what;
        QList<E> endpoints;
        T target;
        QString code;
        QString path;
    };
    // The choice is made on distinct paths: the same path listed twice still counts as one, while
    // two different paths without a target are ambiguous. An empty path is dropped before
    // counting. Paths are compared exactly and locations without regard to case. The third target
    // field demands a location, so a target that has none is refused even though only one boot
    // loader is present.
    const QList<Case> cases = {
        {"only one, any target", {{"/dev/hidraw1", ""}}, {}, "TARGET_SELECTED", "/dev/hidraw1"},
        {"same path twice counts once", {{"/dev/hidraw1", ""}, {"/dev/hidraw1", ""}}, {}, "TARGET_SELECTED", "/dev/hidraw1"},
        {"two present", {{"/dev/hidraw1", ""}, {"/dev/hidraw2", ""}}, {}, "BOOTLOADER_AMBIGUOUS", ""},
        {"path chooses", {{"/dev/hidraw1", ""}, {"/dev/hidraw2", ""}}, {"/dev/hidraw2", "", false}, "TARGET_SELECTED", "/dev/hidraw2"},
        {"path case matters", {{"/dev/hidraw1", ""}}, {"/DEV/HIDRAW1", "", false}, "BOOTLOADER_NOT_FOUND", ""},
        {"location case does not", {{"/dev/hidraw1", "usb-1-2"}}, {"", "USB-1-2", false}, "TARGET_SELECTED", "/dev/hidraw1"},
        {"location required but unknown", {{"/dev/hidraw1", ""}}, {"", "", true}, "TARGET_LOCATION_MISSING", ""},
        {"empty path skipped", {{"", ""}}, {}, "BOOTLOADER_NOT_FOUND", ""},
    };
    for (const Case &c : cases) {
        const HidUpgrader::Result result = HidUpgrader::selectEndpoint(c.endpoints, c.target);
        EXPECT_EQ(result.code, c.code) << c.what;
        EXPECT_EQ(result.bootloaderPath, c.path) << c.what;
        // Only a missing boot loader may be tried again; ambiguity or a missing location would not
        // change by waiting.
        EXPECT_EQ(result.retryable, c.code == QLatin1String("BOOTLOADER_NOT_FOUND")) << c.what;
    }
    // The location may be unknown, which is reported as an empty string.
    EXPECT_EQ(HidUpgrader::physicalUsbLocation(QStringLiteral("/dev/hidraw0")), QString());
}

TEST_F(HidUpgraderTest, BurnsTheImageAndResetsTheSameBootloader)
{
    auto device = hidBootloader();
    const KXAicImageBuilder image = KXAicImageBuilder::typical(200000);
    Recorder recorder;
    const HidUpgrader::Result result = HidUpgrader::upgrade(m_access, request(writeImage(image)), recorder.callbacks());
    ASSERT_EQ(result.code, QStringLiteral("FLASH_SUCCESS")) << result.message.toStdString();
    EXPECT_TRUE(result.success);
    EXPECT_TRUE(result.writeStarted);
    EXPECT_EQ(result.message, QStringLiteral("Built-in HID firmware written and component results checked."));
    // The result names the boot loader that was written, and the reset below uses this path to
    // reach the same one.
    EXPECT_EQ(result.bootloaderPath, QString::fromUtf8(device->description().hidPath()));
    // The updater components are checked along with the target ones, five in all, which is also
    // the number of status lines expected below.
    expectFlashHolds(*device, image, {"image.updater.psram", "image.updater.spl", "image.target.spl", "image.target.os", "image.target.data"});
    EXPECT_EQ(recorder.started, 1);
    EXPECT_EQ(recorder.progress.first(), 0);
    EXPECT_EQ(recorder.progress.last(), 100);
    EXPECT_EQ(recorder.statuses.size(), 5);
    EXPECT_TRUE(recorder.logs.first().startsWith(QStringLiteral("BUILTINUPG built-in HID upgrade: ") + result.bootloaderPath + "\nfirmware SHA-256: "));
    EXPECT_TRUE(recorder.logged(QStringLiteral("accepted as compatible")));  // the boot loader's residue quirk

    // Burning does not restart the device. The reset is a separate call that takes the path from
    // the burn result.
    const HidUpgrader::Result reset = HidUpgrader::reset(m_access, result.bootloaderPath, recorder.callbacks(), 5000);
    EXPECT_EQ(reset.code, QStringLiteral("RESET_SENT")) << reset.message.toStdString();
    // The bus is enumerated before the device is asked whether it now runs its application.
    KXSimulatedUsbBus::instance().enumerate();
    EXPECT_TRUE(device->isApplication());
    // The boot loader is gone: a second reset addresses no other device.
    const HidUpgrader::Result again = HidUpgrader::reset(m_access, result.bootloaderPath, {}, 5000);
    EXPECT_EQ(again.code, QStringLiteral("BOOTLOADER_NOT_FOUND"));
    // Unlike a burn that finds no boot loader, a reset that finds none is not offered for a retry.
    EXPECT_FALSE(again.retryable);
}

TEST_F(HidUpgraderTest, RefusalsBeforeAnyDeviceIsTouched)
{
    auto device = hidBootloader();
    const QString good = writeImage(KXAicImageBuilder::typical(1000));
    QByteArray corrupt = KXAicImageBuilder::typical(1000).build();
    // Flips the lowest bit of the file's last byte, which lies in the data component, the last one
    // in the image. The header and the META area stay valid, so only the checksum can refuse it.
    corrupt[corrupt.size() - 1] = char(corrupt[corrupt.size() - 1] ^ 1);
    const QString bad = TestEnvironment::writeFile(TestEnvironment::currentHome() + "/bad.fw", corrupt);

    // The file does not exist either, so getting INVALID_TIMEOUT shows that the timeout is judged
    // before the firmware is read.
    HidUpgrader::Request zero = request(QStringLiteral("/nonexistent"));
    zero.timeoutMs = 0;
    EXPECT_EQ(HidUpgrader::upgrade(m_access, zero, {}).code, QStringLiteral("INVALID_TIMEOUT"));

    HidUpgrader::Request mixed = request(good);
    // Either of the two settings may be used alone; setting both is refused, because they are
    // separate sources for what to leave out.
    mixed.preserveData = true;
    mixed.skippedPartitions = {QStringLiteral("os")};
    HidUpgrader::Result result = HidUpgrader::upgrade(m_access, mixed, {});
    EXPECT_EQ(result.code, QStringLiteral("BUILTIN_FLASH_FAILED"));
    EXPECT_EQ(result.message, QStringLiteral("The server partition plan cannot be combined with the local model exclusion rules."));
    EXPECT_FALSE(result.writeStarted);

    result = HidUpgrader::upgrade(m_access, request(bad), {});
    EXPECT_EQ(result.code, QStringLiteral("BUILTIN_FLASH_FAILED"));
    EXPECT_EQ(result.message, QStringLiteral("Partition image.target.data failed its local CRC32 check."));
    // The image is checked before a boot loader is chosen, so the result has no path.
    EXPECT_TRUE(result.bootloaderPath.isEmpty());
    // The device was attached during all the refusals so far, and the count proves that none of
    // them sent it anything.
    EXPECT_EQ(device->transactionCount(), 0);

    EXPECT_EQ(HidUpgrader::reset(m_access, QString(), {}, 5000).code, QStringLiteral("RESET_TARGET_MISSING"));

    KXSimulatedUsbBus::instance().detachAll();
    // The firmware is valid this time, so the missing device is what stops the burn.
    result = HidUpgrader::upgrade(m_access, request(good), {});
    EXPECT_EQ(result.code, QStringLiteral("BOOTLOADER_NOT_FOUND"));
    EXPECT_TRUE(result.retryable);
}

TEST_F(HidUpgraderTest, AFaultMidTransferLeavesTheBootloaderForARetry)
{
    const KXAicImageBuilder image = KXAicImageBuilder::typical(300000);
    const QString firmware = writeImage(image);
    struct Case
    {
        const char *what;
        KXSimulatedAicFault fault;
        // Compared as a prefix, since some messages end in values that depend on the transfer.
        QString message;
    };
    const QList<Case> cases = {
        {"no answer", {KXSimulatedAicFault::Kind::NoAnswer, -1, 150000}, QStringLiteral("Timed out waiting for the HID answer (60000 ms).")},
        {"bad status", {KXSimulatedAicFault::Kind::BadStatus, 40}, QStringLiteral("CSW check failed: ")},
        {"wrong CRC", {KXSimulatedAicFault::Kind::WrongCrc, -1, 200000}, QStringLiteral("Partition image.target.os CRC mismatch: ")},
        {"unplugged", {KXSimulatedAicFault::Kind::Unplug, -1, 150000, -4}, QStringLiteral("HID write failed: ")},
    };
    for (const Case &c : cases) {
        // Each case starts with a new boot loader as the only device, so neither a leftover fault
        // nor a second device can disturb the selection.
        KXSimulatedUsbBus::instance().detachAll();
        auto device = hidBootloader();
        device->setFault(c.fault);
        const HidUpgrader::Result failed = HidUpgrader::upgrade(m_access, request(firmware), {});
        EXPECT_EQ(failed.code, QStringLiteral("BUILTIN_FLASH_FAILED")) << c.what;
        EXPECT_TRUE(failed.message.startsWith(c.message)) << c.what << ": " << failed.message.toStdString();
        // Once writing has begun the failure is not marked retryable, although a new burn can
        // succeed as shown below. The caller has to tell this state from a boot loader that was
        // not found.
        EXPECT_TRUE(failed.writeStarted) << c.what;
        EXPECT_FALSE(failed.retryable) << c.what;
        EXPECT_FALSE(failed.bootloaderPath.isEmpty()) << c.what;
        KXSimulatedUsbBus::instance().enumerate(); // an unplugged device is plugged back in
        // A failed burn must leave the device in its boot loader, otherwise the second burn would
        // find nothing to write to.
        EXPECT_FALSE(device->isApplication()) << c.what;

        // The same device is burned again from the start, without a reset in between.
        const HidUpgrader::Result retry = HidUpgrader::upgrade(m_access, request(firmware), {});
        EXPECT_EQ(retry.code, QStringLiteral("FLASH_SUCCESS")) << c.what << ": " << retry.message.toStdString();
        expectFlashHolds(*device, image, {"image.target.os", "image.target.data"});
    }
}

TEST_F(HidUpgraderTest, OnlyInterfaceZeroOfTheBootloaderIdsIsListed)
{
    auto device = hidBootloader({3});
    KXSimulatedUsbDescription other;
    other.portNumbers = {4};
    other.vendorId = 0x33C3;
    other.productId = 0x8899;
    // Same vendor and product as the real boot loader, so only the interface number can keep this
    // device out of the list.
    other.hidInterfaceNumber = 1;
    KXSimulatedHidInterface::attachToBus(other);
    const QList<HidUpgrader::Endpoint> endpoints = HidUpgrader::enumerateEndpoints(m_access);
    // Ends the test on a wrong count, because first() below needs an element.
    ASSERT_EQ(endpoints.size(), 1);
    EXPECT_EQ(endpoints.first().path, QString::fromUtf8(device->description().hidPath()));
    // With no location known, a target that requires one would end in TARGET_LOCATION_MISSING, as
    // the selection table shows.
    EXPECT_TRUE(endpoints.first().location.isEmpty());
}
