// The periodic device check and the selection of a device, around the discovery seam.
#include "bringtoforeground.h"

#include <QLabel>
#include <QTimer>

#include "language/languageutilities.h"
#include "widgets/textwindow.h"

bool gIsFindIapBootloader = false;

void bringToForeground::StartCheckConnectTimer()
{
    AppendLog(logWindow, QStringLiteral("StartCheckConnectTimer."));
    emit sigStartCheckDeviceQTimer(true);
    emit sigSetBtnEnable(startButton, true);
}

void bringToForeground::scheduleDeviceRefresh()
{
    if (deviceCheckRunning && deviceCheckTimer && !deviceCheckTimer->isActive())
        deviceCheckTimer->start(3000);
}

void bringToForeground::refreshConnectedDevices()
{
    if (!deviceCheckRunning || selectorRefilling)
        return;
    if (dovrinMode && !pendingErrorCode.isEmpty()) {
        if (!configurationErrorReported)
            reportConfigurationError();
        return;
    }
    // The launch device is picked once: the run it started owns the device from then on.
    if (isLaunchMode() && commandLineDeviceSelected)
        return;
    if (!deviceDiscovery)
        return;
    selectorRefilling = true;
    const QList<DetectedDevice> devices = deviceDiscovery->scanConnectedDevices(*this);
    selectorRefilling = false;
    detectedDevices = devices;
    deviceDiscovery->updateAfterScan(*this, devices);
    refreshLaunchNotice();
}

void bringToForeground::reportConfigurationError()
{
    configurationErrorReported = true;
    onSetStateTitle(flashwrightText("Status.ConfigurationError", QStringLiteral("Configuration error")));
    AppendLog(logWindow, pendingErrorMessage);
    writeTerminalEvent(QStringLiteral("result"), QJsonObject{{QStringLiteral("success"), false},
                                                            {QStringLiteral("code"), pendingErrorCode},
                                                            {QStringLiteral("message"), pendingErrorMessage},
                                                            {QStringLiteral("usb_pid"), QString::number(launchPid)},
                                                            {QStringLiteral("usb_vid"), QString::number(launchVid)}},
                       false);
    if (hidden)
        scheduleHiddenTerminalExit(2);
    else
        showWarningDialog(pendingErrorMessage, this);
}

bool bringToForeground::applySelectedDevice()
{
    if (deviceDiscovery)
        return deviceDiscovery->applySelectedDevice(*this);
    selectedProfile = VPID();
    selectedBootloaderState = -1;
    bootloaderFound = false;
    selectedIsIapBootloader = false;
    selectedSerial.clear();
    selectedHidPath.clear();
    refreshUpgradeMethodUi();
    return false;
}

void bringToForeground::refreshSelectedDeviceStatus()
{
    if (deviceDiscovery) {
        deviceDiscovery->refreshSelectedDeviceStatus(*this);
        return;
    }
    if (deviceStatusLabel)
        deviceStatusLabel->setText(flashwrightText("Device not detected", QStringLiteral("No device found")));
    setDeviceStatusColor(Qt::blue);
}
