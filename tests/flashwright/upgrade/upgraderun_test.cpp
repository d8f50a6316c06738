// Whole runs from the start button on a controller and the simulated bus: the ArtInChip road
// with a local image and with the document and image from a loopback server, and the
// refusals before any worker starts.
#include "upgraderunfixture.h"

namespace {

const QStringList kAllComponents{"image.updater.psram", "image.updater.spl", "image.target.spl", "image.target.os",
                                 "image.target.data"};

}

TEST_F(UpgradeRun, TheStartButtonTakesADeviceToALocalImage)
{
    auto device = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {2});
    start(false, false);
    controller->refreshConnectedDevices();
    const KXAicImageBuilder image = KXAicImageBuilder::typical(100000);
    controller->enableLocalImageMode();
    controller->setFirmwareImagePath(writeImage(image));
    window->startButton->click();
    EXPECT_FALSE(controller->isDeviceCheckRunning());
    EXPECT_FALSE(window->startButton->isEnabled());
    waitForTheRun();
    // A Lubrec keeps its data partition; the rest of the image is burned.
    expectFlashHolds(*device, image, {"image.updater.psram", "image.updater.spl", "image.target.spl", "image.target.os"});
    EXPECT_FALSE(device->flash().contains(QStringLiteral("image.target.data")));
    EXPECT_TRUE(device->isApplication());
    EXPECT_TRUE(controller->isDeviceCheckRunning()); // re-armed in the window
    EXPECT_TRUE(window->startButton->isEnabled());
}

TEST_F(UpgradeRun, HiddenLaunchDownloadsChecksAndBurns)
{
    const KXAicImageBuilder image = KXAicImageBuilder::typical(100000);
    FirmwareServer server(image.build());
    auto device = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {2});
    start(true, true, server.documentUrl());
    controller->refreshConnectedDevices(); // picks the launch device and presses start
    waitForTheRun();

    const QJsonObject line = result();
    EXPECT_EQ(line.value(QStringLiteral("code")).toString(), QStringLiteral("SUCCESS")) << QJsonDocument(line).toJson().toStdString();
    EXPECT_TRUE(line.value(QStringLiteral("success")).toBool());
    expectFlashHolds(*device, image, kAllComponents);
    EXPECT_EQ(exitCodes, QList<int>{0});
    QStringList types;
    for (const QJsonObject &l : lines)
        types << l.value(QStringLiteral("type")).toString();
    EXPECT_TRUE(types.contains(QStringLiteral("PullFimwareStart")));
    EXPECT_TRUE(types.contains(QStringLiteral("PullFimwareEnd")));
    EXPECT_TRUE(types.contains(QStringLiteral("BurnFimwareStart")));
}

TEST_F(UpgradeRun, RefusalsBeforeAnyWorker)
{
    start(false, true);
    window->startButton->setEnabled(true);
    window->startButton->click();
    EXPECT_EQ(result().value(QStringLiteral("code")).toString(), QStringLiteral("NO_DEVICE"));
    EXPECT_FALSE(controller->isStepRunning());

    lines.clear();
    application(0x6603, 0x1008, QStringLiteral("LUB1"), {2});
    usbBootloader({3});
    start(false, true);
    controller->refreshConnectedDevices();
    window->startButton->click();
    EXPECT_EQ(result().value(QStringLiteral("code")).toString(), QStringLiteral("BOOTLOADER_CONFLICT"));
    EXPECT_TRUE(controller->isDeviceCheckRunning());
}

TEST_F(UpgradeRun, AMissingDocumentIsFirmwareUnavailable)
{
    auto device = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {2});
    start(true, true);
    controller->refreshConnectedDevices();
    waitForTheRun();
    EXPECT_EQ(result().value(QStringLiteral("code")).toString(), QStringLiteral("FIRMWARE_UNAVAILABLE"));
    EXPECT_TRUE(device->applicationReports().isEmpty());
    EXPECT_EQ(exitCodes, QList<int>{2});
}

TEST_F(UpgradeRun, AMidBurnFaultFailsAndTheNextLaunchBurnsFromTheBootLoader)
{
    const KXAicImageBuilder image = KXAicImageBuilder::typical(200000);
    FirmwareServer server(image.build());
    auto device = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {2});
    KXSimulatedAicFault fault;
    fault.kind = KXSimulatedAicFault::Kind::Unplug;
    fault.atByte = 100000;
    device->setFault(fault);
    start(true, true, server.documentUrl());
    controller->refreshConnectedDevices();
    waitForTheRun();
    EXPECT_EQ(result().value(QStringLiteral("code")).toString(), QStringLiteral("FLASH_FAILED"));
    EXPECT_EQ(exitCodes, QList<int>{2});

    // A second launch finds only the boot loader the fault left, names it by the launch and burns.
    KXSimulatedUsbBus::instance().enumerate();
    lines.clear();
    exitCodes.clear();
    start(true, true, server.documentUrl());
    controller->refreshConnectedDevices();
    waitForTheRun();
    EXPECT_EQ(result().value(QStringLiteral("code")).toString(), QStringLiteral("SUCCESS"));
    EXPECT_EQ(exitCodes, QList<int>{0});
    expectFlashHolds(*device, image, kAllComponents);
    EXPECT_TRUE(device->isApplication());
}
