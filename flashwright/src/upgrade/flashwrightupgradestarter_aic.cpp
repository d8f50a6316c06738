// The ArtInChip road of an upgrade run: the options the image decides, the boot loader
// (switch, wait, the keyboards' retry), the burn and reset, and the end by launch mode.
#include "upgrade/flashwrightupgradestarter.h"

#include "aicrun/aicburnoptions.h"
#include "builtinaic/firmwareimage.h"
#include "controller/controllerseams.h"
#include "controller/flashwrightpaths.h"
#include "deviceaccess/deviceaccess.h"
#include "language/languageutilities.h"
#include "upgrade/upgradereporting.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <exception>

namespace {

constexpr int kUsbBootloaderVid = 0x33C3;
constexpr int kUsbBootloaderPid = 0x6677;
constexpr int kHidBootloaderVid = 0x33C3;
constexpr int kHidBootloaderPid = 0x8899;

QString writeTypeStatus(int writeType)
{
    const QString label = flashwrightText("UpgradeMethod", QStringLiteral("    Upgrade method:"));
    if (writeType == 1)
        return label + QStringLiteral(" USB, VID/PID: %1 %2").arg(kUsbBootloaderVid, 0, 16).arg(kUsbBootloaderPid, 0, 16);
    if (writeType == 0)
        return label + QStringLiteral(" HID, VID/PID: %1 %2").arg(kHidBootloaderVid, 0, 16).arg(kHidBootloaderPid, 0, 16);
    return label;
}

void removeTemporaryImages()
{
    const QDir folder(FlashwrightPaths::downloadTempDirectoryPath());
    QFile::remove(folder.filePath(QStringLiteral("dev.img")));
    QFile::remove(folder.filePath(QStringLiteral("dev.bin")));
}

} // namespace

void FlashwrightUpgradeStarter::runAicRoad(UpgradeControl &c, const Snapshot &snapshot, const Firmware &firmware)
{
    const LaunchSettings &launch = c.launch();
    DeviceSelection &selection = c.selection();
    AicBurnFlow::Run run;
    run.firmwarePath = firmware.path;
    run.device = {snapshot.row.name, quint16(snapshot.row.vid), quint16(snapshot.row.pid), snapshot.selectedHidPath, selection.duoDevice};
    run.burn.hidFlasherPath = c.hidFlasherPath();
    run.burn.usbFlasherPath = c.flasherPath();
    run.burn.vendorResultChecks = snapshot.row.vid == 0x6603 && snapshot.row.pid == 0x1007;
    const auto refuse = [&](const QString &code, const QString &message) {
        upgradeLog(c, message);
        // The main window says that nothing was burnt and why, not only the log window.
        c.showImageRefused(message);
        finish(c, false, code, message);
        c.rearm();
    };

    // Every image is read and checked before the device is touched: a bad one never sends
    // the device into its boot loader.
    QString product;
    try {
        product = BuiltinAic::detail::FirmwareImage::fromFile(firmware.path).product;
    } catch (const std::exception &error) {
        refuse(QStringLiteral("INVALID_FIRMWARE"), QString::fromUtf8(error.what()));
        return;
    }
    if (!firmware.downloaded) {
        const QString model = selection.selectedProfile.name;
        const bool fromImage = snapshot.bootloaderState >= 0 && BuiltinAic::isGenericBootloaderRow(model);
        if (!fromImage)
            product.clear();
        run.burn.preserveData = BuiltinAic::preserveLovaskData(model, fromImage, product);
        run.burn.skipSpl = BuiltinAic::skipTargetSplForValidation(model, fromImage, product);
        if (run.burn.preserveData)
            upgradeLog(c, QStringLiteral("Keeping data: model=%1, image product=%2; image.target.data is not sent.").arg(model, product));
        if (run.burn.skipSpl)
            upgradeLog(c, QStringLiteral("[Skip SPL, trial] model=%1; image.target.spl is not sent, updater.spl is kept. Check a normal upgrade first: this option does not yet guarantee recovery after power loss.").arg(model));
    } else if (!firmware.partitionPlanReady) {
        refuse(QStringLiteral("PARTITION_POLICY_UNAVAILABLE"), QStringLiteral("The server's partition plan is not complete; flashing refused."));
        return;
    } else {
        run.burn.skippedPartitions = firmware.partitionsNotBurning;
    }

    upgradeStatus(c, "Current Status: Attempting to Upgrade...", QStringLiteral("Upgrading"));
    upgradeLog(c, QStringLiteral("try to bootloader..."));
    const BootloaderWait::Log flowLog = [&c](const QString &text) { upgradeLog(c, text); };
    AicBurnFlow flow = m_flowFactory ? m_flowFactory(flowLog) : AicBurnFlow(c.deviceAccess(), flowLog);
    UpgradeControl *controller = &c;
    flow.setReporters([controller](int value) { controller->setProgress(value); },
                      [controller] { controller->reportTerminalBurnStart(); });

    // In a launch mode without a chosen device the bus is read again: the device may have
    // gone into its boot loader since the start.
    run.bootloaderState = snapshot.bootloaderState;
    if ((launch.lubrecMode || launch.trevixMode) && !snapshot.targeted)
        run.bootloaderState = BootloaderWait::connectedBootloaderState(c.deviceAccess());
    if (run.bootloaderState >= 0)
        selection.bootloaderFound = true;
    run.bootloaderFound = selection.bootloaderFound;

    FrozenUpgradeTarget target = snapshot.target;
    bool switched = false;
    const int writeType = flow.bringUpBootloader(run, target, selection.duo, switched);
    const bool ready = writeType >= 0;
    if (ready) {
        const bool usb = writeType == 1;
        c.reportTerminalStage(QStringLiteral("UpgradeTransport"),
                              QJsonObject{{QStringLiteral("method"), usb ? "USB" : "HID"},
                                          {QStringLiteral("vid"), QStringLiteral("0x33c3")},
                                          {QStringLiteral("pid"), usb ? QStringLiteral("0x6677") : QStringLiteral("0x8899")}});
    } else {
        upgradeStatus(c, "Current Status: Upgrade Failed!", QStringLiteral("Failed"));
    }
    // Without a boot loader no method was used: the caption keeps the one the connection box
    // holds instead of claiming an unknown one.
    if (ready)
        QMetaObject::invokeMethod(controller->context(),
                                  [controller, writeType] { controller->setUpgradeMethodText(writeTypeStatus(writeType)); },
                                  Qt::QueuedConnection);

    // The keyboards' boot loader may wait for the user to allow the accessory: ask, and start
    // again, a bounded number of times (an endless retry would never report a result).
    if (BuiltinAic::isKeyboardRetryModel(selection.selectedProfile.name)) {
        m_sleep(kKeyboardSettleMs);
        if (!ready && ++m_keyboardRetries < kKeyboardRetryRuns) {
            const bool hidden = launch.hidden;
            std::function<void()> prompt = m_accessoryPrompt;
            QMetaObject::invokeMethod(
                controller->context(),
                [controller, hidden, prompt] {
                    if (!hidden && prompt)
                        prompt();
                    QTimer::singleShot(50, controller->context(), [controller] { controller->requestUpgradeStart(); });
                },
                Qt::QueuedConnection);
            c.rearm();
            return;
        }
    }
    m_keyboardRetries = 0;

    upgradeLog(c, QStringLiteral("Current writeType is: ") + (writeType == 1 ? QStringLiteral("USB") : QStringLiteral("HID")) + QLatin1Char('.'));
    bool burned = false;
    if (ready) {
        upgradeLog(c, writeType == 1 ? QStringLiteral("in usb write mode..") : QStringLiteral("in hid write mode.."));
        burned = flow.burn(run, target, writeType, switched);
    }
    const AicBurnFlow::Outcome outcome = AicBurnFlow::outcomeFor(ready, burned);
    if (burned) {
        upgradeLog(c, QStringLiteral("Burn Image Success"));
        upgradeStatus(c, "Current Status: Upgrade Successful", QStringLiteral("Complete"));
        m_logsStartAfresh = true;
        flow.reset(run);
        if (launch.trevixMode && !launch.hidden) {
            // Trevix started this window and reads status 1 as "upgraded, nothing to report".
            c.requestImmediateExit(1);
            return;
        }
    } else {
        upgradeLog(c, QStringLiteral("Burn Image Failed"));
        upgradeStatus(c, "Current Status: Upgrade Failed!", QStringLiteral("Failed"));
    }
    c.finishTerminalUpgrade(outcome.success, outcome.code, outcome.message);

    if (launch.lubrecMode || launch.trevixMode) {
        if (!launch.hidden) {
            upgradeLog(c, QStringLiteral("Burn Program Done Now blocking Program because In Lubrec|Trevix Mode.!"));
            c.holdRun();
        } else {
            QMetaObject::invokeMethod(controller->context(), [controller, burned] { controller->scheduleHiddenTerminalExit(burned ? 0 : 2); },
                                      Qt::QueuedConnection);
        }
        return;
    }
    removeTemporaryImages();
    c.rearm();
    // A hidden run without a launch mode still ends with its result.
    QMetaObject::invokeMethod(controller->context(), [controller, burned] { controller->scheduleHiddenTerminalExit(burned ? 0 : 2); },
                              Qt::QueuedConnection);
}
