#pragma once

#include <QFuture>
#include <qnamespace.h>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

#include "controllerstate.h"

class DeviceAccess;
class QObject;

// What device discovery may read and change of the controller: the launch, the table, the
// selection, the log and the status shown for the selection. Callers on the GUI thread only,
// except `log`.
class DiscoveryControl
{
public:
    virtual ~DiscoveryControl() = default;

    virtual const LaunchSettings &launch() const = 0;
    virtual const QVector<SupportedDeviceRow> &supportedDeviceRows() const = 0;
    virtual QString controlDeviceListPath() const = 0;
    virtual DeviceSelection &selection() = 0;
    virtual bool isDeviceCheckRunning() const = 0;
    // The HID and USB access the scan and the checks enumerate and open devices through.
    virtual DeviceAccess &deviceAccess() = 0;

    // A log line, from any thread.
    virtual void log(const QString &text) = 0;
    // A line of the periodic device check: logged when the previous check did not log it, so a
    // device that stays connected is named once, not every few seconds.
    virtual void logDeviceCheck(const QString &text) = 0;
    // A log line written now (GUI thread).
    virtual void AppendLog(const QString &text) = 0;
    virtual void setStateTitle(const QString &title) = 0;
    virtual void writeTerminalEvent(const QString &type, const QJsonObject &payload, bool onlyWhileActive) = 0;
    virtual void scheduleHiddenTerminalExit(int exitCode) = 0;
    virtual void showWarning(const QString &text) = 0;

    // The scan's devices with the chosen one (selection().detectedDevices, selectedDeviceKey).
    virtual void showDetectedDevices() = 0;
    // The selection was applied: the upgrade-method choice follows its profile.
    virtual void selectionApplied() = 0;
    virtual void setDeviceStatus(const QString &title, Qt::GlobalColor color) = 0;
    virtual void setDeviceStatusColor(Qt::GlobalColor color) = 0;
    virtual void setDeviceModel(const QString &model) = 0;
    // Whether a device is there to upgrade (only while the device check runs).
    virtual void setUpgradeReady(bool ready) = 0;
    // The IAP dialog's device ids, and its form prepared for the selected IAP device.
    virtual void setIapDevice(int vendorId, int productId) = 0;
    virtual void prepareIapDevice() = 0;
    // Starts an upgrade as the start button does (nothing while it is off).
    virtual void requestUpgradeStart() = 0;
};

// Device discovery and selection as the controller uses them: the periodic device check
// hands its scan, the selector refill, the status refresh and the launch-device start to
// this object; the selection handler asks it to apply the chosen entry.
class DeviceDiscovery
{
public:
    virtual ~DeviceDiscovery() = default;

    virtual QList<DetectedDevice> scanConnectedDevices(DiscoveryControl &controller) = 0;
    // Refills the selector, refreshes the selected device's status and, in a launch mode,
    // starts the run for the launch device once it appears.
    virtual void updateAfterScan(DiscoveryControl &controller, const QList<DetectedDevice> &devices) = 0;
    // Copies the selected entry into the controller's selection; false when none matches.
    virtual bool applySelectedDevice(DiscoveryControl &controller) = 0;
    virtual void refreshSelectedDeviceStatus(DiscoveryControl &controller) = 0;
};

// What an upgrade run may read and change of the controller. The reporting calls are safe
// from the worker thread; the others run on the GUI thread unless said otherwise.
class UpgradeControl
{
public:
    virtual ~UpgradeControl() = default;

    virtual const LaunchSettings &launch() const = 0;
    virtual DeviceSelection &selection() = 0;
    // The context object of the controller's thread, for queued calls and connections.
    virtual QObject *context() = 0;
    // The HID and USB access of the run (also used from the worker thread).
    virtual DeviceAccess &deviceAccess() = 0;
    virtual bool applySelectedDevice() = 0;
    virtual void StopCheckConnectTimer() = 0;

    virtual QString firmwareImagePath() const = 0;
    virtual void setFirmwareImagePath(const QString &path) = 0;
    virtual bool isLocalImageMode() const = 0;
    // The text of the upgrade-method choice ("USB", "HID", "IAP", "HID OTA").
    virtual QString writeTypeText() const = 0;
    virtual QString flasherPath() const = 0;
    virtual QString hidFlasherPath() const = 0;

    // Reporting (any thread).
    virtual void log(const QString &text) = 0;
    virtual void setStateTitle(const QString &title) = 0;
    virtual void setProgress(int value) = 0;
    virtual void setUpgradeMethodText(const QString &text) = 0;
    // The firmware was refused before the device was touched: the status says so, a warning box
    // (in the window) gives the reason and the progress bar starts again from nothing.
    virtual void showImageRefused(const QString &reason) = 0;
    // The window takes its device check and start button back.
    virtual void rearm() = 0;
    virtual void showWarning(const QString &text) = 0;

    // Status lines and the end of the run.
    virtual void beginTerminalUpgrade() = 0;
    virtual void reportTerminalStage(const QString &stage, const QJsonObject &payload) = 0;
    virtual void reportTerminalBurnStart() = 0;
    virtual void finishTerminalFirmwarePullFailure(const QString &code, const QString &message) = 0;
    virtual void finishTerminalUpgrade(bool success, const QString &code, const QString &message) = 0;
    virtual void scheduleHiddenTerminalExit(int exitCode) = 0;
    virtual void requestImmediateExit(int exitCode) = 0;
    virtual void holdRun() = 0;
    virtual void watchStep(const QFuture<void> &future) = 0;

    // Progress of the HID OTA engine, the download and the engine's stage reports (GUI thread).
    virtual void onSetprogressBarValue(int value) = 0;
    virtual void onSetDownloadProgressValue(int value) = 0;
    virtual void onHidOtaStageChanged(const QString &key, const QString &text) = 0;
    virtual void AppendLog(const QString &text) = 0;

    // Starts an upgrade as the start button does (nothing while it is off; GUI thread).
    virtual void requestUpgradeStart() = 0;
    // The IAP dialog's run: whether the window has one, and its start (any thread).
    virtual bool isIapRunAvailable() const = 0;
    virtual void startIapRun() = 0;
};

// The upgrade run behind the start button: checks the preconditions on the GUI thread and
// starts one worker, whose future goes to UpgradeControl::watchStep.
class UpgradeStarter
{
public:
    virtual ~UpgradeStarter() = default;
    virtual void startUpgrade(UpgradeControl &controller) = 0;
};
