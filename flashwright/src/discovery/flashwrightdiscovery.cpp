#include "discovery/flashwrightdiscovery.h"

#include "controller/bringtoforeground.h"
#include "deviceaccess/deviceaccess.h"
#include "discovery/connectioncheck.h"
#include "discovery/controldevicelist.h"
#include "discovery/devicescanner.h"
#include "discovery/modelfamilies.h"
#include "iap/iapupdate.h"
#include "language/languageutilities.h"
#include "widgets/customcombobox.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

bool isAnyBootloader(const DetectedDevice &device)
{
    return device.isIapBootloader || device.bootloaderType >= 0;
}

}

bool FlashwrightDiscovery::trevixAdmits(const QString &requestedModel, const QString &rowName)
{
    if (rowName == requestedModel)
        return true;
    static const QStringList varnok{QStringLiteral("Varnok"), QStringLiteral("VarnokPro"), QStringLiteral("QARNVarnokPro")};
    return varnok.contains(requestedModel, Qt::CaseInsensitive)
           && (rowName == QLatin1String("VarnokPro") || rowName == QLatin1String("QARNVarnokPro"));
}

bool FlashwrightDiscovery::perrexOldPresent(DeviceAccess &access)
{
    for (const HidDeviceEntry &entry : access.hidEnumerate(0x5548, 0x1031))
        if (entry.releaseNumber != 0x0200 && entry.releaseNumber != 0x0002)
            return true;
    return false;
}

FlashwrightDiscovery::FlashwrightDiscovery(DeviceAccess *access)
    : m_access(access)
{
}

DeviceAccess &FlashwrightDiscovery::access()
{
    return m_access ? *m_access : DeviceAccess::instance();
}

bool FlashwrightDiscovery::isProfileAllowed(const bringToForeground &controller, const SupportedDeviceRow &row)
{
    if (controller.lubrecMode)
        return row.name == QLatin1String("Lubrec");
    if (controller.dovrinMode)
        return row.pid == controller.launchPid && row.vid == controller.launchVid && row.name == controller.deviceName;
    if (controller.trevixMode)
        return trevixAdmits(controller.deviceName, row.name);
    if (row.name == QLatin1String("Perrex_L_old") && !perrexOldPresent(access()))
        return false;
    TextWindow *window = controller.logWindow;
    const bringToForeground *sender = &controller;
    ControlDeviceList list(controller.controlDeviceListPath(), [sender, window](const QString &text) {
        emit const_cast<bringToForeground *>(sender)->sigAppendLog(window, text);
    });
    return list.isModelOn(row.name);
}

QList<DetectedDevice> FlashwrightDiscovery::scanConnectedDevices(bringToForeground &controller)
{
    // The Lubrec launch settles on its device through the connection check instead.
    if (controller.lubrecMode && !controller.dovrinMode && !controller.trevixMode)
        return {};
    DeviceScanner scanner(access(), controller.supportedDevices,
                          [this, &controller](const SupportedDeviceRow &row) { return isProfileAllowed(controller, row); });
    return scanner.scan();
}

void FlashwrightDiscovery::updateAfterScan(bringToForeground &controller, const QList<DetectedDevice> &devices)
{
    if (!controller.isLaunchMode()) {
        updateDeviceSelector(controller, devices);
        refreshSelectedDeviceStatus(controller);
        return;
    }
    if (controller.lubrecMode && !controller.dovrinMode && !controller.trevixMode) {
        ConnectionCheck(controller, access()).UpDateConnectAndTitle();
        return;
    }
    selectCommandLineDevice(controller, devices);
}

void FlashwrightDiscovery::reportMissingSerial(bringToForeground &controller)
{
    const QString message = QStringLiteral("DovrinUpDate requires a device serial number.");
    controller.onSetStateTitle(flashwrightText("Status.ConfigurationError", QStringLiteral("Configuration error")));
    controller.AppendLog(controller.logWindow, message);
    controller.writeTerminalEvent(QStringLiteral("result"),
                                  QJsonObject{{QStringLiteral("success"), false},
                                              {QStringLiteral("code"), QStringLiteral("MISSING_SERIAL")},
                                              {QStringLiteral("message"), message}},
                                  false);
    if (controller.hidden)
        controller.scheduleHiddenTerminalExit(2);
    else
        controller.showWarningDialog(message, &controller);
}

void FlashwrightDiscovery::selectCommandLineDevice(bringToForeground &controller, const QList<DetectedDevice> &devices)
{
    if (controller.dovrinMode && controller.serial.isEmpty()) {
        controller.commandLineDeviceSelected = true;
        controller.detectedDevices.clear();
        reportMissingSerial(controller);
        return;
    }
    const DetectedDevice *match = nullptr;
    for (const DetectedDevice &device : devices) {
        if (!controller.serial.isEmpty() ? device.serialNumber.compare(controller.serial, Qt::CaseInsensitive) == 0
                                         : !isAnyBootloader(device) && isProfileAllowed(controller, device.profile)) {
            match = &device;
            break;
        }
    }
    // A device a failed burn left in its boot loader would never be started again: with no
    // running candidate and exactly one boot loader, the run starts from that boot loader.
    if (!match && controller.serial.isEmpty()) {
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
            controller.selectedDeviceKey.clear();
            updateDeviceSelector(controller, {});
            ConnectionCheck(controller, access()).UpDateConnectAndTitle();
            return;
        }
    }
    controller.selectedDeviceKey = match ? match->key : QString();
    updateDeviceSelector(controller, match ? devices : QList<DetectedDevice>());
    refreshSelectedDeviceStatus(controller);
    if (!match)
        return;
    controller.commandLineDeviceSelected = true;
    const QString line = QStringLiteral("Selected command-line device: %1; serial: %2; HID path: %3")
                             .arg(controller.selectedProfile.name, controller.selectedSerial, controller.selectedHidPath);
    qInfo().noquote() << line;
    controller.AppendLog(controller.logWindow, line);
    if (controller.startButton)
        controller.startButton->click();
}

void FlashwrightDiscovery::updateDeviceSelector(bringToForeground &controller, const QList<DetectedDevice> &devices)
{
    CustomComboBox *selector = controller.deviceSelector;
    if (!selector) {
        controller.detectedDevices = devices;
        return;
    }
    const QString remembered = controller.selectedDeviceKey;
    controller.selectorRefilling = true;
    {
        const QSignalBlocker blocker(selector);
        selector->clear();
        controller.detectedDevices = devices;
        if (!devices.isEmpty()) {
            int chosen = 0;
            for (int i = 0; i < devices.size(); ++i) {
                const DetectedDevice &device = devices.at(i);
                selector->addItem(device.displayName, device.key);
                selector->setItemData(i, device.displayName, Qt::ToolTipRole);
                if (device.key == remembered)
                    chosen = i;
            }
            selector->setPopupListHeight(int(qMin<qsizetype>(devices.size(), 8)) * 26);
            selector->setEnabled(controller.deviceCheckRunning);
            selector->setCurrentIndex(chosen);
            controller.selectedDeviceKey = devices.at(chosen).key;
        } else {
            selector->addItem(flashwrightText("No device", QStringLiteral("No device found")));
            selector->setEnabled(false);
            controller.selectedDeviceKey.clear();
        }
    }
    controller.selectorRefilling = false;
}

bool FlashwrightDiscovery::applySelectedDevice(bringToForeground &controller)
{
    const DetectedDevice *found = nullptr;
    for (const DetectedDevice &device : controller.detectedDevices) {
        if (device.key == controller.selectedDeviceKey) {
            found = &device;
            break;
        }
    }
    if (found) {
        controller.selectedProfile = found->profile;
        controller.selectedBootloaderState = found->bootloaderType;
        controller.selectedIsIapBootloader = found->isIapBootloader;
        controller.selectedSerial = found->serialNumber.isEmpty() ? found->hidPath : found->serialNumber;
        controller.selectedHidPath = found->hidPath;
        controller.bootloaderFound = found->bootloaderType >= 0;
        gIsFindIapBootloader = found->isIapBootloader;
        controller.duo.close();
        controller.duoDevice = false;
        if (auto *dialog = qobject_cast<IAPUpDate *>(controller.iapDialog.data());
            dialog && found->profile.method == SupportedDeviceRow::Iap) {
            dialog->productId = found->profile.pid;
            dialog->vendorId = found->profile.vid;
        }
    } else {
        controller.selectedProfile = SupportedDeviceRow();
        controller.selectedBootloaderState = -1;
        controller.selectedIsIapBootloader = false;
        controller.bootloaderFound = false;
        gIsFindIapBootloader = false;
        controller.selectedSerial.clear();
        controller.selectedHidPath.clear();
    }
    controller.refreshUpgradeMethodUi();
    return found != nullptr;
}

void FlashwrightDiscovery::refreshSelectedDeviceStatus(bringToForeground &controller)
{
    const bool selected = applySelectedDevice(controller);
    QString title;
    Qt::GlobalColor color = Qt::darkGreen;
    QString model;
    const SupportedDeviceRow &row = controller.selectedProfile;
    if (!selected) {
        title = flashwrightText("Device not detected", QStringLiteral("No device found"));
        color = Qt::blue;
    } else if (controller.selectedIsIapBootloader) {
        title = flashwrightText("Find IAP Bootloader", QStringLiteral("IAP bootloader found"));
        color = Qt::red;
        model = QStringLiteral("IAP Bootloader");
    } else if (controller.selectedBootloaderState >= 0) {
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
    if (controller.deviceStatusLabel)
        controller.deviceStatusLabel->setText(title);
    controller.setDeviceStatusColor(color);
    if (controller.modelLabel)
        controller.modelLabel->setText(flashwrightText("Device Model", QStringLiteral("Model: ")) + model);
    if (selected && (controller.selectedIsIapBootloader || row.method == SupportedDeviceRow::Iap)) {
        if (auto *dialog = qobject_cast<IAPUpDate *>(controller.iapDialog.data()))
            dialog->DefaultUsbProfileChose();
    }
    if (controller.deviceCheckRunning && controller.startButton) {
        controller.startButton->setEnabled(selected);
        // Hovering the grey button says what it waits for.
        controller.startButton->setToolTip(selected ? QString()
                                                    : flashwrightText("NoDeviceToUpgrade",
                                                                      QStringLiteral("No device to upgrade was found. Connect the device and try again.")));
    }
}

bool FlashwrightDiscovery::hasUnselectedBootloader(const bringToForeground &controller)
{
    for (const DetectedDevice &device : controller.detectedDevices)
        if (isAnyBootloader(device) && device.key != controller.selectedDeviceKey)
            return true;
    return false;
}
