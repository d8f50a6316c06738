#include "discovery/flashwrightdiscovery.h"

#include "deviceaccess/deviceaccess.h"
#include "discovery/connectioncheck.h"
#include "discovery/controldevicelist.h"
#include "discovery/devicescanner.h"
#include "discovery/modelfamilies.h"
#include "language/languageutilities.h"

#include <QDebug>

namespace {

bool isAnyBootloader(const DetectedDevice &device)
{
    return device.isIapBootloader || device.bootloaderType >= 0;
}

}

bool FlashwrightDiscovery::trevixAdmits(const QString &requestedModel, const QString &rowName)
{
    return SupportedDeviceTable::launchNameAdmits(requestedModel, rowName);
}

bool FlashwrightDiscovery::perrexOldPresent(DeviceAccess &access)
{
    for (const HidDeviceEntry &entry : access.hidEnumerate(0x5548, 0x1031))
        if (entry.releaseNumber != 0x0200 && entry.releaseNumber != 0x0002)
            return true;
    return false;
}

bool FlashwrightDiscovery::isProfileAllowed(DiscoveryControl &controller, const SupportedDeviceRow &row)
{
    const LaunchSettings &launch = controller.launch();
    if (launch.lubrecMode)
        return row.name == QLatin1String("Lubrec");
    if (launch.dovrinMode)
        return row.pid == launch.launchPid && row.vid == launch.launchVid && row.name == launch.deviceName;
    if (launch.trevixMode)
        return trevixAdmits(launch.deviceName, row.name);
    if (row.name == QLatin1String("Perrex_L_old") && !perrexOldPresent(controller.deviceAccess()))
        return false;
    ControlDeviceList list(controller.controlDeviceListPath(),
                           [&controller](const QString &text) { controller.logDeviceCheck(text); });
    return list.isModelOn(row.name);
}

QList<DetectedDevice> FlashwrightDiscovery::scanConnectedDevices(DiscoveryControl &controller)
{
    // The Lubrec launch settles on its device through the connection check instead.
    const LaunchSettings &launch = controller.launch();
    if (launch.lubrecMode && !launch.dovrinMode && !launch.trevixMode)
        return {};
    DeviceScanner scanner(controller.deviceAccess(), controller.supportedDeviceRows(),
                          [this, &controller](const SupportedDeviceRow &row) { return isProfileAllowed(controller, row); });
    return scanner.scan();
}

void FlashwrightDiscovery::updateAfterScan(DiscoveryControl &controller, const QList<DetectedDevice> &devices)
{
    const LaunchSettings &launch = controller.launch();
    if (!launch.isLaunchMode()) {
        updateDeviceSelector(controller, devices);
        refreshSelectedDeviceStatus(controller);
        return;
    }
    if (launch.lubrecMode && !launch.dovrinMode && !launch.trevixMode) {
        ConnectionCheck(controller, controller.deviceAccess()).UpDateConnectAndTitle();
        return;
    }
    selectCommandLineDevice(controller, devices);
}

void FlashwrightDiscovery::reportMissingSerial(DiscoveryControl &controller)
{
    const QString message = QStringLiteral("DovrinUpDate requires a device serial number.");
    controller.setStateTitle(flashwrightText("Status.ConfigurationError", QStringLiteral("Configuration error")));
    controller.AppendLog(message);
    controller.writeTerminalEvent(QStringLiteral("result"),
                                  QJsonObject{{QStringLiteral("success"), false},
                                              {QStringLiteral("code"), QStringLiteral("MISSING_SERIAL")},
                                              {QStringLiteral("message"), message}},
                                  false);
    if (controller.launch().hidden)
        controller.scheduleHiddenTerminalExit(2);
    else
        controller.showWarning(message);
}

void FlashwrightDiscovery::selectCommandLineDevice(DiscoveryControl &controller, const QList<DetectedDevice> &devices)
{
    const LaunchSettings &launch = controller.launch();
    DeviceSelection &selection = controller.selection();
    if (launch.dovrinMode && launch.serial.isEmpty()) {
        selection.commandLineDeviceSelected = true;
        selection.detectedDevices.clear();
        reportMissingSerial(controller);
        return;
    }
    const DetectedDevice *match = nullptr;
    for (const DetectedDevice &device : devices) {
        if (!launch.serial.isEmpty() ? device.serialNumber.compare(launch.serial, Qt::CaseInsensitive) == 0
                                         : !isAnyBootloader(device) && isProfileAllowed(controller, device.profile)) {
            match = &device;
            break;
        }
    }
    // A device a failed burn left in its boot loader would never be started again: with no
    // running candidate and exactly one boot loader, the run starts from that boot loader.
    if (!match && launch.serial.isEmpty()) {
        const DetectedDevice *lone = nullptr;
        int bootloaders = 0;
        for (const DetectedDevice &device : devices) {
            if (isAnyBootloader(device)) {
                ++bootloaders;
                lone = &device;
            }
        }
        if (bootloaders == 1) {
            match = lone;
        } else if (bootloaders > 1) {
            selection.selectedDeviceKey.clear();
            updateDeviceSelector(controller, {});
            ConnectionCheck(controller, controller.deviceAccess()).UpDateConnectAndTitle();
            return;
        }
    }
    selection.selectedDeviceKey = match ? match->key : QString();
    updateDeviceSelector(controller, match ? devices : QList<DetectedDevice>());
    refreshSelectedDeviceStatus(controller);
    if (!match)
        return;
    selection.commandLineDeviceSelected = true;
    const QString line = QStringLiteral("Selected command-line device: %1; serial: %2; HID path: %3")
                             .arg(selection.selectedProfile.name, selection.selectedSerial, selection.selectedHidPath);
    qInfo().noquote() << line;
    controller.AppendLog(line);
    controller.requestUpgradeStart();
}

void FlashwrightDiscovery::updateDeviceSelector(DiscoveryControl &controller, const QList<DetectedDevice> &devices)
{
    // The remembered key stays chosen while its device is there; else the first device.
    DeviceSelection &selection = controller.selection();
    const QString remembered = selection.selectedDeviceKey;
    selection.detectedDevices = devices;
    selection.selectedDeviceKey.clear();
    if (!devices.isEmpty()) {
        selection.selectedDeviceKey = devices.first().key;
        for (const DetectedDevice &device : devices)
            if (device.key == remembered)
                selection.selectedDeviceKey = remembered;
    }
    controller.showDetectedDevices();
}

bool FlashwrightDiscovery::applySelectedDevice(DiscoveryControl &controller)
{
    DeviceSelection &selection = controller.selection();
    const DetectedDevice *found = selection.selectedDevice();
    if (found) {
        selection.selectedProfile = found->profile;
        selection.selectedBootloaderState = found->bootloaderType;
        selection.selectedIsIapBootloader = found->isIapBootloader;
        selection.selectedSerial = found->serialNumber.isEmpty() ? found->hidPath : found->serialNumber;
        selection.selectedHidPath = found->hidPath;
        selection.bootloaderFound = found->bootloaderType >= 0;
        selection.isFindIapBootloader = found->isIapBootloader;
        selection.duo.close();
        selection.duoDevice = false;
        if (found->profile.method == SupportedDeviceRow::Iap)
            controller.setIapDevice(found->profile.vid, found->profile.pid);
    } else {
        selection.selectedProfile = SupportedDeviceRow();
        selection.selectedBootloaderState = -1;
        selection.selectedIsIapBootloader = false;
        selection.bootloaderFound = false;
        selection.isFindIapBootloader = false;
        selection.selectedSerial.clear();
        selection.selectedHidPath.clear();
    }
    controller.selectionApplied();
    return found != nullptr;
}

void FlashwrightDiscovery::refreshSelectedDeviceStatus(DiscoveryControl &controller)
{
    const bool selected = applySelectedDevice(controller);
    QString title;
    Qt::GlobalColor color = Qt::darkGreen;
    QString model;
    const DeviceSelection &selection = controller.selection();
    const SupportedDeviceRow &row = selection.selectedProfile;
    if (!selected) {
        title = flashwrightText("Device not detected", QStringLiteral("No device found"));
        color = Qt::blue;
    } else if (selection.selectedIsIapBootloader) {
        title = flashwrightText("Find IAP Bootloader", QStringLiteral("IAP bootloader found"));
        color = Qt::red;
        model = QStringLiteral("IAP Bootloader");
    } else if (selection.selectedBootloaderState >= 0) {
        title = flashwrightText("FindBootloader", QStringLiteral("Bootloader found"));
        color = Qt::red;
        model = row.name;
    } else if (row.method == SupportedDeviceRow::Iap) {
        title = flashwrightText("IAP Device Detected", QStringLiteral("IAP device found"));
        model = ModelFamilies::displayModelName(row.name);
    } else {
        title = flashwrightText("Device Detected", QStringLiteral("Device found"));
        model = ModelFamilies::displayModelName(row.name);
    }
    controller.setDeviceStatus(title, color);
    controller.setDeviceModel(model);
    if (selected && (selection.selectedIsIapBootloader || row.method == SupportedDeviceRow::Iap))
        controller.prepareIapDevice();
    controller.setUpgradeReady(selected);
}

bool FlashwrightDiscovery::hasUnselectedBootloader(const DeviceSelection &selection)
{
    for (const DetectedDevice &device : selection.detectedDevices)
        if (isAnyBootloader(device) && device.key != selection.selectedDeviceKey)
            return true;
    return false;
}
