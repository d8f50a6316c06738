// The periodic device check and the selection of a device, around the discovery seam.
#include "flashwrightcontroller.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "language/languageutilities.h"

void FlashwrightController::StartCheckConnectTimer()
{
    AppendLog(QStringLiteral("StartCheckConnectTimer."));
    emit sigStartCheckDeviceQTimer(true);
    emit sigSetBtnEnable(true);
}

void FlashwrightController::StopCheckConnectTimer()
{
    log(QStringLiteral("StopCheckConnectTimer."));
    setProgress(0);
    deviceCheckRunning = false;
    if (deviceCheckTimer)
        deviceCheckTimer->stop();
    startEnabled = false;
    emit sigStartEnabledChanged(false);
    emit sigDeviceCheckChanged(false);
}

void FlashwrightController::rearm()
{
    emit sigStartCheckDeviceQTimer(true);
    emit sigSetBtnEnable(true);
}

void FlashwrightController::onSetBtnEnable(bool enable)
{
    startEnabled = enable;
    emit sigStartEnabledChanged(enable);
}

void FlashwrightController::onStartCheckDeviceQTimer(bool on)
{
    deviceCheckRunning = on;
    emit sigDeviceCheckChanged(on);
    if (!deviceCheckTimer)
        return;
    if (on)
        deviceCheckTimer->start(env.deviceCheckIntervalMs);
    else
        deviceCheckTimer->stop();
}

bool FlashwrightController::isDeviceCheckTimerActive() const
{
    return deviceCheckTimer && deviceCheckTimer->isActive();
}

int FlashwrightController::deviceCheckInterval() const
{
    return deviceCheckTimer ? deviceCheckTimer->interval() : 0;
}

void FlashwrightController::scheduleDeviceRefresh()
{
    if (deviceCheckRunning && deviceCheckTimer && !deviceCheckTimer->isActive())
        deviceCheckTimer->start(env.deviceCheckIntervalMs);
}

void FlashwrightController::refreshConnectedDevices()
{
    if (!deviceCheckRunning || selectorRefilling)
        return;
    if (m_launch.trevixMode && !pendingErrorCode.isEmpty()) {
        if (!configurationErrorReported)
            reportConfigurationError();
        return;
    }
    // The launch device is picked once: the run it started owns the device from then on.
    if (isLaunchMode() && m_selection.commandLineDeviceSelected)
        return;
    // A hidden caller sees no window: a device that does not come is reported in the end.
    if (isLaunchMode() && m_launch.hidden && !launchDeviceWait) {
        launchDeviceWait = new QTimer(this);
        launchDeviceWait->setSingleShot(true);
        connect(launchDeviceWait, &QTimer::timeout, this, &FlashwrightController::reportNoLaunchDevice);
        launchDeviceWait->start(env.launchDeviceWaitMs);
    }
    if (!deviceDiscovery)
        return;
    selectorRefilling = true;
    m_previousDeviceCheckLines.swap(m_deviceCheckLines);
    m_deviceCheckLines.clear();
    const QList<DetectedDevice> devices = deviceDiscovery->scanConnectedDevices(*this);
    selectorRefilling = false;
    m_selection.detectedDevices = devices;
    deviceDiscovery->updateAfterScan(*this, devices);
    emit sigDevicesScanned();
}

void FlashwrightController::logDeviceCheck(const QString &text)
{
    if (!m_previousDeviceCheckLines.contains(text) && !m_deviceCheckLines.contains(text))
        log(text);
    m_deviceCheckLines.append(text);
}

void FlashwrightController::reportNoLaunchDevice()
{
    if (m_selection.commandLineDeviceSelected || isStepRunning() || configurationErrorReported)
        return;
    StopCheckConnectTimer();
    const QString name = m_launch.deviceName.isEmpty() ? QStringLiteral("Lubrec") : m_launch.deviceName;
    // Several boot loaders are there but none can be told to be the launch device: that is
    // what the caller must hear, not that nothing came.
    const bool ambiguous = m_selection.connectedBootloaders > 1;
    const QString message =
        ambiguous ? flashwrightText("TooManyBootloaders",
                                    QStringLiteral("%1 boot loaders are connected, and only one may be while a %2 is upgraded. "
                                                   "Disconnect the others and try again."))
                        .arg(m_selection.connectedBootloaders)
                        .arg(name)
                  : QStringLiteral("No %1 was found to upgrade within %2 s. Connect it and try again.")
                        .arg(name)
                        .arg(env.launchDeviceWaitMs / 1000);
    AppendLog(message);
    writeTerminalEvent(QStringLiteral("result"),
                       QJsonObject{{QStringLiteral("success"), false},
                                   {QStringLiteral("code"), ambiguous ? QStringLiteral("BOOTLOADER_AMBIGUOUS")
                                                                      : QStringLiteral("DEVICE_NOT_FOUND")},
                                   {QStringLiteral("message"), message},
                                   {QStringLiteral("device"), name},
                                   {QStringLiteral("serial"), m_launch.serial}},
                       false);
    scheduleHiddenTerminalExit(2);
}

void FlashwrightController::reportConfigurationError()
{
    configurationErrorReported = true;
    setStateTitle(flashwrightText("Status.ConfigurationError", QStringLiteral("Configuration error")));
    AppendLog(pendingErrorMessage);
    QJsonObject result{{QStringLiteral("success"), false},
                       {QStringLiteral("code"), pendingErrorCode},
                       {QStringLiteral("message"), pendingErrorMessage}};
    if (m_launch.dovrinMode) {
        result.insert(QStringLiteral("usb_pid"), QString::number(m_launch.launchPid));
        result.insert(QStringLiteral("usb_vid"), QString::number(m_launch.launchVid));
    } else {
        result.insert(QStringLiteral("device"), m_launch.deviceName);
        result.insert(QStringLiteral("serial"), m_launch.serial);
    }
    writeTerminalEvent(QStringLiteral("result"), result, false);
    if (m_launch.hidden)
        scheduleHiddenTerminalExit(2);
    else
        showWarning(pendingErrorMessage);
}

void FlashwrightController::showDetectedDevices()
{
    emit sigDetectedDevicesChanged();
}

void FlashwrightController::selectDevice(const QString &key)
{
    if (selectorRefilling)
        return;
    m_selection.selectedDeviceKey = key;
    applySelectedDevice();
    refreshSelectedDeviceStatus();
}

bool FlashwrightController::applySelectedDevice()
{
    if (deviceDiscovery)
        return deviceDiscovery->applySelectedDevice(*this);
    m_selection.selectedProfile = VPID();
    m_selection.selectedBootloaderState = -1;
    m_selection.bootloaderFound = false;
    m_selection.selectedIsIapBootloader = false;
    m_selection.selectedSerial.clear();
    m_selection.selectedHidPath.clear();
    selectionApplied();
    return false;
}

void FlashwrightController::refreshSelectedDeviceStatus()
{
    if (deviceDiscovery) {
        deviceDiscovery->refreshSelectedDeviceStatus(*this);
        return;
    }
    setDeviceStatus(flashwrightText("Device not detected", QStringLiteral("No device found")), Qt::blue);
}

void FlashwrightController::setDeviceStatus(const QString &title, Qt::GlobalColor color)
{
    statusColor = color;
    emit sigDeviceStatusChanged(title, color);
}

void FlashwrightController::setDeviceStatusColor(Qt::GlobalColor color)
{
    statusColor = color;
    emit sigDeviceStatusColorChanged(color);
}

void FlashwrightController::setUpgradeReady(bool ready)
{
    if (!deviceCheckRunning)
        return;
    startEnabled = ready;
    emit sigUpgradeReadyChanged(ready);
}

void FlashwrightController::requestUpgradeStart()
{
    // As a click on the start button: nothing while it is off.
    if (startEnabled)
        onStartClicked();
}

void FlashwrightController::onStartClicked()
{
    if (upgradeStarter)
        upgradeStarter->startUpgrade(*this);
    else
        AppendLog(QStringLiteral("No upgrade run is available in this build."));
}

void FlashwrightController::showWarning(const QString &text)
{
    if (!m_launch.hidden)
        emit sigWarning(text);
}

void FlashwrightController::setFirmwareImagePath(const QString &path)
{
    m_firmwareImagePath = path;
    emit sigFirmwareImagePathChanged(path);
}

bool FlashwrightController::takeFirmwareImagePath(const QString &path)
{
    // Firmware is where the wrong file does harm: only a file that can be read is taken, and
    // the refusal happens before any command reaches a device.
    const QFileInfo file(path);
    if (!path.isEmpty() && file.isFile() && file.isReadable()) {
        setFirmwareImagePath(path);
        // A refusal shown for an earlier path no longer holds.
        if (m_imageRefused) {
            m_imageRefused = false;
            setStateTitle(flashwrightText("Status.Ready", QStringLiteral("Ready")));
        }
        return true;
    }
    const QString reason = flashwrightText("ImageFileUnreadable", QStringLiteral("There is no readable firmware file at %1."))
                               .arg(QDir::toNativeSeparators(path));
    log(reason);
    showImageRefused(reason);
    return false;
}

void FlashwrightController::showImageRefused(const QString &reason)
{
    // The status line has no room for a reason: the warning box names it.
    m_imageRefused = true;
    setStateTitle(flashwrightText("Status.ImageRefused", QStringLiteral("Image refused")));
    setProgress(0);
    showWarning(reason);
}

void FlashwrightController::enableLocalImageMode()
{
    localImageMode = true;
    emit sigLocalImageModeChanged(true);
}
