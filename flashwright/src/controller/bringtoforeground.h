#pragma once

#include <QColor>
#include <QDateTime>
#include <QFuture>
#include <QFutureWatcher>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

#include "controllerseams.h"
#include "discovery/bootloaderswitch.h"
#include "detecteddevice.h"
#include "statusline.h"
#include "supporteddevicetable.h"
#include "widgets/chosefirmwarewidget.h"

class CustomComboBox;
class CustomTabWidget;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QVBoxLayout;
class TextWindow;
class WidgetTab1;

// True when the last connection check or device selection found the IAP boot loader.
extern bool gIsFindIapBootloader;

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
};

// Flashwright's window and upgrade controller in one object: the launch parameters, the
// supported-device table, device selection state, every control of the window and the
// state of the hidden-mode status lines. One exists per process.
class bringToForeground : public QWidget
{
    Q_OBJECT
public:
    using VPID = SupportedDeviceRow;
    using DetectedDevice = ::DetectedDevice;

    bringToForeground(QWidget *parent, bool lubrecMode, bool trevixMode, bool dovrinMode, qint32 pid, qint32 vid,
                      const QString &device, const QString &serial, const QString &language, bool hidden,
                      ControllerEnvironment environment = ControllerEnvironment());
    ~bringToForeground() override;

    // Set when the USB or HID library could not start: the program ends with exit code 2.
    QString startupFailureCode;
    QString startupFailureMessage;

    // Seams filled by device discovery and the upgrade run.
    void setDeviceDiscovery(DeviceDiscovery *discovery) { deviceDiscovery = discovery; }
    void setUpgradeStarter(UpgradeStarter *starter) { upgradeStarter = starter; }

    // --- Status lines (hidden mode) ---
    void writeTerminalEvent(const QString &type, const QJsonObject &payload, bool onlyWhileActive);
    void beginTerminalUpgrade();
    void reportTerminalStage(const QString &stage, const QJsonObject &payload);
    void reportTerminalBurnStart();
    void finishTerminalFirmwarePullFailure(const QString &code, const QString &message);
    void finishTerminalUpgrade(bool success, const QString &code, const QString &message);
    void scheduleHiddenTerminalExit(int exitCode);
    // Ends the program now with the code, in the window too; callable from any thread.
    void requestImmediateExit(int exitCode);
    // A run in a launch mode ends held in the window: the start button and the device check
    // stay off until the user closes the window.
    void holdRun();
    bool isRunHeld() const { return runHeld; }
    QString terminalDeviceDisplayName() const;
    void Printargv();
    // Hands the run's worker job to the step watcher; an exit waits until it has ended.
    void watchStep(const QFuture<void> &future);
    bool isStepRunning() const { return stepRunning; }

    // --- Files and folders ---
    static bool appendToFile(const QString &filePath, const QString &content);
    bool ensurePath(const QString &folder);
    QString loadLastDir() const;
    void saveLastDir(const QString &folder);

    // --- Window ---
    void InitTabWidgetLayoutAndconnectTypeLabelUI();
    void InitUseWirteType();
    void InitcomboBoxUSBHIDCheckUI();
    void InitDefault1Layout();
    void InitCheckConnectTimer_textWindow_globalPos();
    void InitDefaultImagePath(const QString &appDir);
    void ImgChoseFileBtnClick();
    void InitMainLayout();
    void ApplyStartButtonStyle();
    void refreshUpgradeMethodUi();
    void InitLanguageComboBoxUI();
    void RefreshLanguageUI();
    void showWarningDialog(const QString &text, QWidget *parent);
    void enableLocalImageMode();
    void setDeviceStatusColor(Qt::GlobalColor color);
    void StopCheckConnectTimer();
    // Hands the window back to its periodic device check and enables the start button.
    void StartCheckConnectTimer();
    bool isLaunchMode() const { return lubrecMode || trevixMode || dovrinMode; }
    QString controlDeviceListPath() const { return env.controlDeviceList; }
    // Starts the device check timer when the check is on and the timer is idle.
    void scheduleDeviceRefresh();

    // --- Language ---
    void InitLanguage();
    static void InitOpenSSL();

    // Device check; discovery itself is the DeviceDiscovery seam.
    bool applySelectedDevice();
    void refreshSelectedDeviceStatus();

    // Launch values.
    bool lubrecMode = false;
    bool trevixMode = false;
    bool dovrinMode = false;
    QString deviceName;
    QString serial;
    QString language;
    qint32 launchPid = -1;
    qint32 launchVid = -1;
    bool hidden = false;

    QVector<VPID> supportedDevices;
    VPID selectedProfile;
    QList<DetectedDevice> detectedDevices;
    QString selectedDeviceKey;
    QString selectedHidPath;
    // The chosen device's serial number, or its HID path when it has none.
    QString selectedSerial;
    QString GetSelectedDeviceSerialOrPath() const { return selectedSerial; }
    // The HID interface the connection check keeps open for models driven through HID.
    bool duoDevice = false;
    BootloaderSwitch::DuoHandle duo;
    int selectedBootloaderState = -1;
    bool bootloaderFound = false;
    bool selectedIsIapBootloader = false;
    bool commandLineDeviceSelected = false;
    bool configurationErrorReported = false;
    QString pendingErrorCode;
    QString pendingErrorMessage;
    bool deviceCheckRunning = true;
    bool selectorRefilling = false;

    QString flasherPath;
    QString hidFlasherPath;
    QString firmwareImagePath;
    QString lastFolderFile;
    bool usbWriteTypeEnabled = false;
    bool hidWriteTypeEnabled = false;
    QString savedWriteTypeText;
    bool localImageMode = false;
    Qt::GlobalColor statusColor = Qt::blue;
    QPoint windowPosition;

    // Controls (created by the init methods).
    CustomTabWidget *tabWidget = nullptr;
    WidgetTab1 *devicePicturePage = nullptr;
    QLabel *connectTypeLabel = nullptr;
    CustomComboBox *writeTypeBox = nullptr;
    QLabel *languageLabel = nullptr;
    CustomComboBox *languageBox = nullptr;
    QLabel *deviceLabel = nullptr;
    CustomComboBox *deviceSelector = nullptr;
    QCheckBox *partitionCheckBox = nullptr;
    QCheckBox *splBox = nullptr;
    QCheckBox *envBox = nullptr;
    QCheckBox *osBox = nullptr;
    QCheckBox *rodataBox = nullptr;
    QCheckBox *dataBox = nullptr;
    QFrame *partitionRule = nullptr;
    QLabel *noticeLabel = nullptr;
    QLabel *upgradeMethodLabel = nullptr;
    QLabel *deviceStatusLabel = nullptr;
    QCheckBox *restartCheckBox = nullptr;
    QCheckBox *iapCheckBox = nullptr;
    QLabel *modelLabel = nullptr;
    QLabel *serverVersionLabel = nullptr;
    QLabel *statusTitle = nullptr;
    QCheckBox *logCheckBox = nullptr;
    QPushButton *startButton = nullptr;
    QLineEdit *imagePathField = nullptr;
    QPushButton *imageChooserButton = nullptr;
    QProgressBar *progressBar = nullptr;
    QTimer *deviceCheckTimer = nullptr;
    TextWindow *logWindow = nullptr;
    // The IAP dialog: hidden and shown by the window; made by the IAP engine.
    QPointer<QWidget> iapDialog;
    // The model chooser of a window run that starts from a boot loader; made by the run.
    QPointer<ChosefirmwareWidget> firmwareChooser;

signals:
    void sigSetBtnEnable(QPushButton *button, bool enable);
    void sigStartCheckDeviceQTimer(bool on);
    void sigSetprogressBarValue(int value);
    void sigAppendLog(TextWindow *window, const QString &text);
    void sigSetStateTitle(const QString &title);
    void sigSetPVIDState(const QString &text);

public slots:
    void onSetBtnEnable(QPushButton *button, bool enable);
    void onStartCheckDeviceQTimer(bool on);
    void onSetprogressBarValue(int value);
    void onSetDownloadProgressValue(int value);
    void onSetStateTitle(const QString &title);
    void onSetPVIDState(const QString &text);
    void AppendLog(TextWindow *window, const QString &text);
    void refreshConnectedDevices();
    void onIAPStateChanged(int state);
    // Handlers for the HID OTA engine's stage reports and the end of an IAP upgrade; the
    // engines connect their signals here (queued for the HID OTA engine).
    void onHidOtaStageChanged(const QString &key, const QString &text);
    void onIapFinished(bool ok);

protected:
    // The Upgrade button shows its caption only while it is grey (its pictures carry it).
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void reportConfigurationError();
    void createIapDialog();
    void onStepFinished();
    void onDeviceSelectionChanged(int index);
    void onStartClicked();
    void chooseLocalImage();
    void fillWriteTypeBox();
    void applyReducedFace();
    QString noticeText() const;
    // The reduced face's notice, again after each device scan (it names what was found).
    void refreshLaunchNotice();
    bool startLibraries();

    ControllerEnvironment env;
    DeviceDiscovery *deviceDiscovery = nullptr;
    UpgradeStarter *upgradeStarter = nullptr;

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

    QHBoxLayout *tabRow = nullptr;
    QVBoxLayout *ruleColumn = nullptr;
};
