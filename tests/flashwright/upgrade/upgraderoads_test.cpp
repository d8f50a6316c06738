// How runs end: the model chooser of a window run from a boot loader, the hold of launch
// windows, the immediate exit after a Trevix window burn, the keyboards' bounded retry and
// the burn options a local image decides; the status title through the firmware download.
#include "upgraderunfixture.h"

#include "kxlibrary/kxsimulatedbusenvironment.h"

#include <algorithm>

#include "aicrun/aicburnoptions.h"
#include "controller/flashwrightpaths.h"
#include "language/languageutilities.h"

#include <QLabel>
#include <QProgressBar>

#include <QLabel>

namespace {

const QStringList kWithoutData{"image.updater.psram", "image.updater.spl", "image.target.spl", "image.target.os"};

ChosefirmwareWidget *waitForChooser(FlashwrightUpgradeStarter &starter)
{
    if (!QTest::qWaitFor([&] { return starter.firmwareChooser() && starter.firmwareChooser()->isVisible(); }, 20000))
        return nullptr;
    return starter.firmwareChooser();
}

QPushButton *buttonNamed(QWidget *chooser, const QString &name)
{
    for (QPushButton *button : chooser->findChildren<QPushButton *>())
        if (button->text() == name)
            return button;
    return nullptr;
}

}

class ChooserRun : public UpgradeRun
{
protected:
    // A window run without a launch mode on a device waiting in its USB boot loader.
    void startFromBootloader(const FirmwareServer &server)
    {
        device = usbBootloader({2});
        start(Launch{}, server.documentUrl());
        const QString list = server.listUrl();
        starter->setChooserFactory([list] { return new ChosefirmwareWidget(nullptr, list, 5000); });
        controller->refreshConnectedDevices();
        ASSERT_FALSE(controller->selection().detectedDevices.isEmpty());
        window->startButton->click();
    }

    std::shared_ptr<KXSimulatedAicBootloader> device;
};

TEST_F(ChooserRun, TheModelPickedInTheChooserFindsTheFirmware)
{
    const KXAicImageBuilder image = KXAicImageBuilder::typical(60000);
    FirmwareServer server(image.build());
    startFromBootloader(server);
    ChosefirmwareWidget *chooser = waitForChooser(*starter);
    ASSERT_TRUE(chooser);
    // Names in character order, the node with variants left out.
    EXPECT_EQ(chooser->deviceNames(), (QStringList{"Bravo", "Lubrec"}));
    buttonNamed(chooser, "Lubrec")->click();
    waitForTheRun();

    EXPECT_FALSE(chooser->isVisible());
    EXPECT_TRUE(logText().contains("ChoseDev: Lubrec"));
    expectFlashHolds(*device, image, kWithoutData);
    // Without a launch mode the window is handed back and the downloaded image removed.
    EXPECT_TRUE(window->startButton->isEnabled());
    EXPECT_FALSE(QFile::exists(QDir(FlashwrightPaths::downloadTempDirectoryPath()).filePath("dev.img")));
}

TEST_F(ChooserRun, ClosingTheChooserEndsTheRunWithTheDeviceUntouched)
{
    FirmwareServer server(KXAicImageBuilder::typical(60000).build());
    startFromBootloader(server);
    ChosefirmwareWidget *chooser = waitForChooser(*starter);
    ASSERT_TRUE(chooser);
    chooser->close();
    waitForTheRun();

    EXPECT_TRUE(logText().contains("ChoseDev is null, return"));
    EXPECT_TRUE(device->flash().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->startButton->isEnabled(); }, 5000));
    EXPECT_FALSE(controller->isRunHeld());
}

TEST_F(UpgradeRun, AnMd5MismatchHoldsALaunchWindow)
{
    FirmwareServer server(KXAicImageBuilder::typical(60000).build(), QStringLiteral("00000000000000000000000000000000"));
    auto device = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {2});
    start(Launch{false, true, false}, server.documentUrl());
    controller->refreshConnectedDevices(); // picks the launch device and presses start
    waitForTheRun();
    QCoreApplication::processEvents();

    EXPECT_TRUE(controller->isRunHeld());
    EXPECT_FALSE(window->startButton->isEnabled());
    EXPECT_FALSE(controller->isDeviceCheckRunning());
    EXPECT_TRUE(logText().contains("File MD5 mismatch."));
    EXPECT_TRUE(device->applicationReports().isEmpty());
    EXPECT_TRUE(exitCodes.isEmpty());
}

// While the firmware comes from the server, the window's status title follows the downloader
// through its steps, each once it is reached, before the download is reported done.
TEST_F(UpgradeRun, TheStatusTitleFollowsTheFirmwareDownloadStepByStep)
{
    const KXAicImageBuilder image = KXAicImageBuilder::typical(60000);
    FirmwareServer server(image.build());
    auto device = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {2});
    start(Launch{false, true, false}, server.documentUrl());
    // What the title shows after each change the window hears.
    QStringList shown;
    QObject::connect(controller.get(), &FlashwrightController::sigSetStateTitle, window.get(),
                     [this, &shown] { shown << window->statusTitle->text(); });
    controller->refreshConnectedDevices(); // picks the launch device and presses start
    waitForTheRun();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !exitCodes.isEmpty(); }, 5000)) << logText().toStdString();
    expectFlashHolds(*device, image, kWithoutData);

    // Each step in the window's language after the status prefix, in the order reached.
    const QString prefix = flashwrightText("Current Status", QStringLiteral("当前状态: "));
    const QStringList steps{"Fetching firmware", "Preparing",  "Waiting for server", "Preparing",
                            "Downloading",       "Downloaded", "Merging",            "Downloaded"};
    qsizetype at = 0;
    for (const QString &step : steps) {
        const qsizetype found = shown.indexOf(prefix + step, at);
        ASSERT_GE(found, 0) << step.toStdString() << " not shown after title " << at << ": "
                            << shown.join(" | ").toStdString();
        at = found + 1;
    }
}

// In the window Trevix starts for a device, the progress bar follows the download and then
// the burn, each rising from 0, and stands at 100 when the upgrade is done.
TEST_F(UpgradeRun, TheProgressBarOfATrevixLaunchWindowFollowsTheDownloadAndTheBurn)
{
    const KXAicImageBuilder image = KXAicImageBuilder::typical(600000);
    FirmwareServer server(image.build());
    auto device = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {2});
    start(Launch{false, true, false}, server.documentUrl());
    ASSERT_FALSE(window->progressBar->isHidden());
    // Every value the bar takes, with the status shown at that moment.
    QList<QPair<int, QString>> taken;
    QObject::connect(window->progressBar, &QProgressBar::valueChanged, window.get(),
                     [this, &taken](int value) { taken.append({value, window->statusTitle->text()}); });
    controller->refreshConnectedDevices(); // picks the launch device and presses start
    waitForTheRun();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !exitCodes.isEmpty(); }, 5000)) << logText().toStdString();
    expectFlashHolds(*device, image, kWithoutData);

    const QString prefix = flashwrightText("Current Status", QStringLiteral("当前状态: "));
    QString trace;
    for (const auto &[value, status] : taken)
        trace += QStringLiteral("%1 (%2); ").arg(value).arg(status);
    // The download's values come before the burn's, which start once the status says so.
    const QString upgrading = prefix + QStringLiteral("Upgrading");
    const auto burnStart = std::find_if(taken.cbegin(), taken.cend(),
                                        [&](const QPair<int, QString> &entry) { return entry.second == upgrading; });
    const auto between = [](const QPair<int, QString> &entry) { return entry.first > 0 && entry.first < 100; };
    EXPECT_TRUE(std::any_of(taken.cbegin(), burnStart, between)) << "download: " << trace.toStdString();
    EXPECT_TRUE(std::any_of(taken.cbegin(), burnStart, [](const QPair<int, QString> &entry) { return entry.first == 100; }))
        << "download: " << trace.toStdString();
    EXPECT_TRUE(std::any_of(burnStart, taken.cend(), between)) << "burn: " << trace.toStdString();
    ASSERT_FALSE(taken.isEmpty());
    EXPECT_EQ(taken.last().first, 100) << trace.toStdString();
    EXPECT_EQ(window->progressBar->value(), 100);
}

// What a burn leaves behind, per launch mode in the window.
TEST_F(UpgradeRun, ABurnInALaunchWindowEndsByItsMode)
{
    struct Case
    {
        const char *what;
        Launch launch;
        QList<int> exitCodes;
        bool held;
    };
    const QList<Case> cases = {
        {"Trevix window: status 1 at once", {false, true, false}, {1}, false},
        {"Lubrec window: held after the reset", {true, false, false}, {}, true},
        {"hidden Trevix: the result and 0", {false, true, true}, {0}, false},
    };
    const KXAicImageBuilder image = KXAicImageBuilder::typical(60000);
    FirmwareServer server(image.build());
    int port = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        exitCodes.clear();
        auto device = switchableDevice(KXSimulatedAicBootloader::Link::Usb, {port}, QStringLiteral("LUB000%1").arg(port));
        ++port;
        start(c.launch, server.documentUrl());
        controller->refreshConnectedDevices();
        waitForTheRun();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !exitCodes.isEmpty() || controller->isRunHeld(); }, 5000)) << logText().toStdString();
        expectFlashHolds(*device, image, kWithoutData);
        EXPECT_EQ(exitCodes, c.exitCodes);
        EXPECT_EQ(controller->isRunHeld(), c.held);
        // The window of a Trevix launch reports nothing after its burn.
        EXPECT_EQ(result().isEmpty(), !c.launch.hidden);
        device.reset();
        KXSimulatedUsbBus::instance().detachAll();
    }
}

// A keyboard whose boot loader never appears starts again by itself, but not for ever.
TEST_F(UpgradeRun, AKeyboardWhoseBootLoaderNeverAppearsRetriesThenFails)
{
    FirmwareServer server(KXAicImageBuilder::typical(60000).build());
    auto keyboard = application(0x6603, 0x1015, QStringLiteral("VAR0001"), {2});
    start(Launch{false, true, true, QStringLiteral("VarnokPro")}, server.documentUrl());
    // Local image: the retry is about the boot loader, not the download.
    controller->enableLocalImageMode();
    controller->setFirmwareImagePath(writeImage(KXAicImageBuilder::typical(60000)));
    controller->refreshConnectedDevices();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !exitCodes.isEmpty(); }, 30000)) << logText().toStdString();

    EXPECT_EQ(result().value("code").toString(), QStringLiteral("BOOTLOADER_NOT_READY"));
    EXPECT_EQ(exitCodes, QList<int>{2});
    EXPECT_EQ(logText().count("try to bootloader..."), FlashwrightUpgradeStarter::kKeyboardRetryRuns);
    EXPECT_EQ(accessoryPrompts, 0); // hidden: no box
    // No boot loader, no method used: the caption keeps the connection box's, not "unknown".
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->upgradeMethodLabel->text().contains("unknown")) << window->upgradeMethodLabel->text().toStdString();
}

// A hidden Lubrec launch with two boot loaders connected cannot tell which one is the Lubrec:
// it ends saying that two are connected and only one may be, and burns neither.
TEST_F(UpgradeRun, AHiddenLubrecLaunchWithTwoBootLoadersSaysOnlyOneMayBeConnected)
{
    qputenv("TREVIX_SIMULATED_USB_BUS", "aic-usb@1:2;aic-hid@1:3.1");
    KXSimulatedBusEnvironment::attachListedDevices();
    qunsetenv("TREVIX_SIMULATED_USB_BUS");
    Launch launch;
    launch.lubrec = true;
    launch.hidden = true;
    launch.deviceWaitMs = 300;
    start(launch);
    controller->refreshConnectedDevices();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !exitCodes.isEmpty(); }, 10000));
    EXPECT_EQ(exitCodes, QList<int>{2});
    const QJsonObject line = result();
    EXPECT_EQ(line.value(QStringLiteral("code")).toString(), QStringLiteral("BOOTLOADER_AMBIGUOUS"));
    EXPECT_EQ(line.value(QStringLiteral("message")).toString(),
              QStringLiteral("2 boot loaders are connected, and only one may be while a Lubrec is upgraded. Disconnect "
                             "the others and try again."));
    EXPECT_FALSE(line.value(QStringLiteral("success")).toBool(true));
    EXPECT_FALSE(logText().contains(QStringLiteral("try to bootloader")));
}

TEST(AicBurnOptions, TheModelAndTheImageDecideDataAndSpl)
{
    struct Case
    {
        const char *model;
        bool fromImage;
        const char *product;
        bool preserve;
        bool skipSpl;
    };
    const QList<Case> cases = {
        {"USB", true, "Lovask-2", true, true},    {"USB2", true, "Lovask", true, true},
        {"Gwenlo", true, "Lovask-2", true, true}, {"Gwenlo", false, "", true, false},
        {"Lovask", false, "", true, true},        {"USB", true, "lovask-2", false, false},
        {"USB", true, "Lovasky", false, false},   {"USB", false, "Lovask", false, false},
        {"Lubrec", false, "", true, false},       {"VarnokPro", false, "", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(BuiltinAic::preserveLovaskData(c.model, c.fromImage, c.product), c.preserve) << c.model << " " << c.product;
        EXPECT_EQ(BuiltinAic::skipTargetSplForValidation(c.model, c.fromImage, c.product), c.skipSpl) << c.model << " " << c.product;
    }
    for (const char *row : {"", "USB", "USB2", "HID Bootloader"})
        EXPECT_TRUE(BuiltinAic::isGenericBootloaderRow(row)) << row;
    EXPECT_FALSE(BuiltinAic::isGenericBootloaderRow("usb"));
}

// A local Lovask image on a boot loader that cannot say what it is keeps data and the SPL.
TEST_F(UpgradeRun, ALocalLovaskImageOnAGenericBootLoaderKeepsDataAndSpl)
{
    auto device = usbBootloader({2});
    start(Launch{});
    controller->refreshConnectedDevices();
    KXAicImageBuilder image = KXAicImageBuilder::typical(60000);
    image.setProduct(QStringLiteral("Lovask-Mini"));
    controller->enableLocalImageMode();
    controller->setFirmwareImagePath(writeImage(image));
    window->startButton->click();
    waitForTheRun();
    expectFlashHolds(*device, image, {"image.updater.psram", "image.updater.spl", "image.target.os"});
    EXPECT_FALSE(device->flash().contains("image.target.data"));
    EXPECT_FALSE(device->flash().contains("image.target.spl"));
    EXPECT_TRUE(logText().contains("Keeping data: model=USB2, image product=Lovask-Mini"));
}
