#pragma once

#include <QDateTime>
#include <QFuture>
#include <QFutureWatcher>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

#include "controllerseams.h"
#include "controllerstate.h"
#include "statusline.h"
#include "supporteddevicetable.h"

class DeviceAccess;
class QTimer;

// Whether the HID enumeration lists a device with these ids.
bool isHidDeviceExist(quint16 vendorId, quint16 productId);

// What the controller takes from its surroundings; tests replace single entries.
struct ControllerEnvironment
{
    // Receives each status line (hidden mode only).
    StatusLine::Sink statusOutput = StatusLine::writeToStandardOutput;
    // Ends the event loop with an exit code; queued to the application object by default.
    std::function<void(int)> exitRequest;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    // Start the USB and HID libraries; 0 means success.
    std::function<int()> usbInit;
    std::function<int()> hidInit;
    // The user's locale name as it was before start-up switched the process to C.UTF-8.
    QString systemLocaleName;
    // The control-device list file; the one beside the executable by default.
    QString controlDeviceList;
    // The folder whose "qmake/" holds the default firmware image; the executable's by default.
    QString applicationFolder;
    // The period of the device check.
    int deviceCheckIntervalMs = 3000;
    // How long a hidden launch looks for its device before it reports none.
    int launchDeviceWaitMs = 30000;
    // The HID and USB access that discovery and the upgrade run use; it must outlive the
    // controller. Null: the controller makes its own, as the environment selects.
    DeviceAccess *deviceAccess = nullptr;
};

// Flashwright's upgrade controller: the launch parameters, the supported-device table, the
// device check and selection, the upgrade run's state and the hidden-mode status lines. It
// holds no control of the window: every change the window shows leaves as a signal, and the
// window's requests come in as calls. One exists per process.
class FlashwrightController : public QObject, public DiscoveryControl, public UpgradeControl
{
    Q_OBJECT
public:
    using VPID = SupportedDeviceRow;

    FlashwrightController(bool lubrecMode, bool trevixMode, bool dovrinMode, qint32 pid, qint32 vid,
                          const QString &device, const QString &serial, const QString &language, bool hidden,
                          ControllerEnvironment environment = ControllerEnvironment());
    ~FlashwrightController() override;

    // Set when the USB or HID library could not start: the program ends with exit code 2.
    QString startupFailureCode() const { return m_startupFailureCode; }
    QString startupFailureMessage() const { return m_startupFailureMessage; }
    // What the window says about that failure.
    QString startupFailureWarning() const { return m_startupFailureWarning; }

    // Seams filled by device discovery and the upgrade run.
    void setDeviceDiscovery(DeviceDiscovery *discovery) { deviceDiscovery = discovery; }
    void setUpgradeStarter(UpgradeStarter *starter) { upgradeStarter = starter; }

    // --- Launch, table, selection ---
    const LaunchSettings &launch() const override { return m_launch; }
    bool isLaunchMode() const { return m_launch.isLaunchMode(); }
    bool isHidden() const { return m_launch.hidden; }
    const QVector<VPID> &supportedDeviceRows() const override { return supportedDevices; }
    QString controlDeviceListPath() const override { return env.controlDeviceList; }
    DeviceSelection &selection() override { return m_selection; }
    // A launch whose last device check saw several boot loaders, none of which can be told to
    // be the launch device; the text that says so, in the window's language.
    bool launchBootloadersAmbiguous() const;
    QString tooManyBootloadersText() const;
    QString GetSelectedDeviceSerialOrPath() const { return m_selection.selectedSerial; }
    QObject *context() override { return this; }
    DeviceAccess &deviceAccess() override { return *env.deviceAccess; }

    // --- Status lines (hidden mode) ---
    void writeTerminalEvent(const QString &type, const QJsonObject &payload, bool onlyWhileActive) override;
    void beginTerminalUpgrade() override;
    void reportTerminalStage(const QString &stage, const QJsonObject &payload) override;
    void reportTerminalBurnStart() override;
    void finishTerminalFirmwarePullFailure(const QString &code, const QString &message) override;
    void finishTerminalUpgrade(bool success, const QString &code, const QString &message) override;
    void scheduleHiddenTerminalExit(int exitCode) override;
    // Ends the program now with the code, in the window too; callable from any thread.
    void requestImmediateExit(int exitCode) override;
    // A run in a launch mode ends held in the window: the start button and the device check
    // stay off until the user closes the window.
    void holdRun() override;
    bool isRunHeld() const { return runHeld; }
    QString terminalDeviceDisplayName() const;
    void Printargv();
    // Hands the run's worker job to the step watcher; an exit waits until it has ended.
    void watchStep(const QFuture<void> &future) override;
    bool isStepRunning() const { return stepRunning; }

    // --- Files and folders ---
    static bool appendToFile(const QString &filePath, const QString &content);
    QString loadLastDir() const;
    void saveLastDir(const QString &folder);
    QString lastFolderFilePath() const { return lastFolderFile; }

    // --- The window's requests and what it shows ---
    QString firmwareImagePath() const override { return m_firmwareImagePath; }
    void setFirmwareImagePath(const QString &path) override;
    // The user's choice of a local image, typed or picked: taken when it names a readable
    // file, otherwise refused as an image (showImageRefused) with a log line; false when refused.
    bool takeFirmwareImagePath(const QString &path);
    bool isLocalImageMode() const override { return localImageMode; }
    void enableLocalImageMode();
    QString writeTypeText() const override { return m_writeTypeText; }
    void setWriteTypeText(const QString &text) { m_writeTypeText = text; }
    QString flasherPath() const override { return m_flasherPath; }
    QString hidFlasherPath() const override { return m_hidFlasherPath; }
    bool isUsbWriteTypeEnabled() const { return usbWriteTypeEnabled; }
    bool isHidWriteTypeEnabled() const { return hidWriteTypeEnabled; }
    bool isDeviceCheckRunning() const override { return deviceCheckRunning; }
    bool isSelectorRefilling() const { return selectorRefilling; }
    Qt::GlobalColor deviceStatusColor() const { return statusColor; }
    bool isDeviceCheckTimerActive() const;
    int deviceCheckInterval() const;
    // The user picked another entry of the device selector.
    void selectDevice(const QString &key);
    void setIapRunAvailable(bool available) { iapRunAvailable = available; }
    bool isIapRunAvailable() const override { return iapRunAvailable; }

    // --- Device check; discovery itself is the DeviceDiscovery seam ---
    void StopCheckConnectTimer() override;
    // Hands the window back to its periodic device check and enables the start button.
    void StartCheckConnectTimer();
    // Starts the device check timer when the check is on and the timer is idle.
    void scheduleDeviceRefresh();
    bool applySelectedDevice() override;
    void refreshSelectedDeviceStatus();

    // --- DiscoveryControl and UpgradeControl: what discovery and the run report ---
    void log(const QString &text) override { emit sigAppendLog(text); }
    void logDeviceCheck(const QString &text) override;
    void setStateTitle(const QString &title) override { emit sigSetStateTitle(title); }
    void setProgress(int value) override { emit sigSetprogressBarValue(value); }
    void setUpgradeMethodText(const QString &text) override { emit sigSetPVIDState(text); }
    void showImageRefused(const QString &reason) override;
    void rearm() override;
    void showWarning(const QString &text) override;
    void showDetectedDevices() override;
    void selectionApplied() override { emit sigSelectionChanged(); }
    void setDeviceStatus(const QString &title, Qt::GlobalColor color) override;
    void setDeviceStatusColor(Qt::GlobalColor color) override;
    void setDeviceModel(const QString &model) override { emit sigDeviceModelChanged(model); }
    void setUpgradeReady(bool ready) override;
    void setIapDevice(int vendorId, int productId) override { emit sigIapDeviceChanged(vendorId, productId); }
    void prepareIapDevice() override { emit sigIapDevicePrepared(); }
    void requestUpgradeStart() override;
    void startIapRun() override { emit sigIapStartRequested(); }

    // --- Language ---
    void InitLanguage();
    static void InitOpenSSL();
    // The user chose another language: it is saved and the window re-translates.
    void setLanguage(const QString &code);

signals:
    void sigSetBtnEnable(bool enable);
    void sigStartCheckDeviceQTimer(bool on);
    void sigSetprogressBarValue(int value);
    void sigAppendLog(const QString &text);
    void sigSetStateTitle(const QString &title);
    void sigSetPVIDState(const QString &text);

    // To the window.
    void sigLogEntry(const QString &text);
    void sigProgressChanged(int value);
    void sigStartEnabledChanged(bool enabled);
    void sigDeviceCheckChanged(bool running);
    void sigDetectedDevicesChanged();
    void sigSelectionChanged();
    void sigDeviceStatusChanged(const QString &title, Qt::GlobalColor color);
    void sigDeviceStatusColorChanged(Qt::GlobalColor color);
    void sigDeviceModelChanged(const QString &model);
    void sigUpgradeReadyChanged(bool ready);
    void sigDevicesScanned();
    void sigLocalImageModeChanged(bool on);
    void sigFirmwareImagePathChanged(const QString &path);
    void sigWarning(const QString &text);
    void sigIapDeviceChanged(int vendorId, int productId);
    void sigIapDevicePrepared();
    void sigIapStartRequested();
    void sigLanguageChanged();

public slots:
    void onSetBtnEnable(bool enable);
    void onStartCheckDeviceQTimer(bool on);
    void onSetprogressBarValue(int value) override;
    void onSetDownloadProgressValue(int value) override;
    void AppendLog(const QString &text) override;
    void refreshConnectedDevices();
    // Handlers for the HID OTA engine's stage reports and the end of an IAP upgrade; the
    // engines connect their signals here (queued for the HID OTA engine).
    void onHidOtaStageChanged(const QString &key, const QString &text) override;
    void onIapFinished(bool ok);
    // The start button's click.
    void onStartClicked();

private:
    void reportConfigurationError();
    void reportNoLaunchDevice();
    // The model the launch upgrades, as its messages name it.
    QString launchDeviceName() const;
    void onStepFinished();
    void InitUseWirteType();
    void InitDefaultImagePath(const QString &appDir);
    void InitCheckConnectTimer();
    bool startLibraries();

    ControllerEnvironment env;
    // The device access made here when the environment brought none.
    std::unique_ptr<DeviceAccess> ownDeviceAccess;
    LaunchSettings m_launch;
    QVector<VPID> supportedDevices;
    DeviceSelection m_selection;
    DeviceDiscovery *deviceDiscovery = nullptr;
    UpgradeStarter *upgradeStarter = nullptr;

    QString m_startupFailureCode;
    QString m_startupFailureMessage;
    QString m_startupFailureWarning;
    QString pendingErrorCode;
    QString pendingErrorMessage;
    bool configurationErrorReported = false;
    bool deviceCheckRunning = true;
    bool selectorRefilling = false;
    bool startEnabled = true;
    bool iapRunAvailable = false;
    QTimer *deviceCheckTimer = nullptr;

    QString m_flasherPath;
    QString m_hidFlasherPath;
    QString m_firmwareImagePath;
    // The lines the running and the previous device check logged.
    QStringList m_deviceCheckLines;
    QStringList m_previousDeviceCheckLines;
    bool m_imageRefused = false;
    QTimer *launchDeviceWait = nullptr;
    QString lastFolderFile;
    QString m_writeTypeText;
    bool usbWriteTypeEnabled = false;
    bool hidWriteTypeEnabled = false;
    bool localImageMode = false;
    Qt::GlobalColor statusColor = Qt::blue;

    // Status-line state, guarded by terminalMutex.
    QMutex terminalMutex;
    bool terminalActive = false;
    bool terminalFinished = false;
    int lastDownloadProgress = -1;
    QSet<QString> reportedStages;
    QString terminalDevice;

    QFutureWatcher<void> *stepWatcher = nullptr;
    bool stepRunning = false;
    bool exitPending = false;
    bool runHeld = false;
    int pendingExitCode = 0;
    bool usbStarted = false;
    bool hidStarted = false;
};
