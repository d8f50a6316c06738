#include "bringtoforeground.h"

#include "iap/iapupdate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <hidapi.h>
#include <libusb.h>

#include <algorithm>

#include "flashwrightpaths.h"
#include "language/languageutilities.h"
#include "widgets/customcombobox.h"
#include "widgets/textwindow.h"
#include "widgets/widgettab1.h"

static void initFlashwrightImageResources()
{
    Q_INIT_RESOURCE(flashwrightimages);
}

namespace {

void fillEnvironmentDefaults(ControllerEnvironment &env)
{
    if (!env.statusOutput)
        env.statusOutput = StatusLine::writeToStandardOutput;
    if (!env.exitRequest) {
        env.exitRequest = [](int code) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [code] { QCoreApplication::exit(code); },
                                      Qt::QueuedConnection);
        };
    }
    if (!env.clock)
        env.clock = [] { return QDateTime::currentDateTime(); };
    if (!env.usbInit)
        env.usbInit = [] { return libusb_init(nullptr); };
    if (!env.hidInit)
        env.hidInit = [] { return hid_init(); };
    if (env.systemLocaleName.isEmpty())
        env.systemLocaleName = QLocale::system().name();
    if (env.controlDeviceList.isEmpty())
        env.controlDeviceList = FlashwrightPaths::controlDeviceListPath();
    if (env.applicationFolder.isEmpty())
        env.applicationFolder = QCoreApplication::applicationDirPath();
}

} // namespace

bringToForeground::bringToForeground(QWidget *parent, bool lubrec, bool trevix, bool dovrin, qint32 pid, qint32 vid,
                                     const QString &device, const QString &launchSerial, const QString &launchLanguage,
                                     bool hiddenMode, ControllerEnvironment environment)
    : QWidget(parent)
    , env(std::move(environment))
{
    initFlashwrightImageResources();
    fillEnvironmentDefaults(env);
    supportedDevices = SupportedDeviceTable::rows();

    lubrecMode = lubrec;
    trevixMode = trevix;
    dovrinMode = dovrin;
    deviceName = device;
    serial = launchSerial.trimmed();
    language = launchLanguage;
    launchPid = pid;
    launchVid = vid;
    hidden = hiddenMode;
    lastFolderFile = FlashwrightPaths::lastFolderFilePath();

    if (dovrinMode) {
        trevixMode = true;
        const SupportedDeviceTable::Resolution resolution = SupportedDeviceTable::resolve(supportedDevices, pid, vid);
        deviceName = resolution.deviceName;
        pendingErrorCode = resolution.errorCode;
        pendingErrorMessage = resolution.errorMessage;
    }

    InitLanguage();
    InitOpenSSL();

    // Log lines cross threads with their window pointer.
    qRegisterMetaType<TextWindow *>("TextWindow*");
    // The worker re-enables the start button through a queued signal.
    qRegisterMetaType<QPushButton *>("QPushButton*");
    connect(this, &bringToForeground::sigSetBtnEnable, this, &bringToForeground::onSetBtnEnable);
    connect(this, &bringToForeground::sigStartCheckDeviceQTimer, this, &bringToForeground::onStartCheckDeviceQTimer);
    connect(this, &bringToForeground::sigSetprogressBarValue, this, &bringToForeground::onSetprogressBarValue,
            Qt::QueuedConnection);
    connect(this, &bringToForeground::sigAppendLog, this, &bringToForeground::AppendLog, Qt::QueuedConnection);
    connect(this, &bringToForeground::sigSetStateTitle, this, &bringToForeground::onSetStateTitle);
    connect(this, &bringToForeground::sigSetPVIDState, this, &bringToForeground::onSetPVIDState);

    stepWatcher = new QFutureWatcher<void>(this);
    connect(stepWatcher, &QFutureWatcher<void>::finished, this, &bringToForeground::onStepFinished);

    const QDir downloadFolder(FlashwrightPaths::downloadTempDirectoryPath());
    qDebug() << "Firmware download folder:" << downloadFolder.path();
    for (const char *name : {"dev.img", "dev.bin", "dev.jn"})
        QFile::remove(downloadFolder.filePath(QString::fromLatin1(name)));

    qDebug() << "Program folder:" << env.applicationFolder;
    flasherPath = env.applicationFolder + QStringLiteral("/Burnlet");
    hidFlasherPath = env.applicationFolder + QStringLiteral("/BurnletHid");

    if (!startLibraries())
        return;

    setMinimumSize(800, 490);
    setMaximumSize(800, 490);

    InitTabWidgetLayoutAndconnectTypeLabelUI();
    InitUseWirteType();
    InitcomboBoxUSBHIDCheckUI();
    InitDefault1Layout();
    InitCheckConnectTimer_textWindow_globalPos();
    InitDefaultImagePath(env.applicationFolder);
    ImgChoseFileBtnClick();

    connect(startButton, &QPushButton::clicked, this, &bringToForeground::onStartClicked, Qt::DirectConnection);
    connect(logCheckBox, &QCheckBox::stateChanged, this, [this](int state) {
        if (state == Qt::Checked) {
            qDebug() << "Checkbox is checked.";
            logWindow->show();
        } else {
            qDebug() << "Checkbox is unchecked.";
            logWindow->hide();
        }
    }, Qt::DirectConnection);

    createIapDialog();

    if (isLaunchMode())
        applyReducedFace();
}

void bringToForeground::createIapDialog()
{
    auto *dialog = new IAPUpDate(-1, -1, QString(), parentWidget() ? parentWidget() : this, this, logWindow);
    dialog->hide();
    IAPUpDate::MainWindowHooks hooks;
    hooks.setProgress = [this](int value) { onSetprogressBarValue(value); };
    hooks.setStateTitle = [this](const QString &title) { onSetStateTitle(title); };
    hooks.reportTerminalBurnStart = [this] { reportTerminalBurnStart(); };
    hooks.startCheckConnectTimer = [this] { StartCheckConnectTimer(); };
    hooks.translate = [](const QString &english, const QString &chinese) {
        return LanguageUtilities::instance()->getTranslation(english, chinese);
    };
    hooks.hiddenMode = hidden;
    dialog->setMainWindowHooks(hooks);
    connect(dialog, &IAPUpDate::iapFinished, this, &bringToForeground::onIapFinished);
    iapDialog = dialog;
}

bringToForeground::~bringToForeground()
{
    delete logWindow;
    if (hidStarted)
        hid_exit();
    if (usbStarted)
        libusb_exit(nullptr);
}

bool bringToForeground::startLibraries()
{
    // A library that does not start is a failure, also to a hidden caller: exit code 2.
    const int usbResult = env.usbInit();
    qDebug() << "libusb_initRET: " << usbResult;
    if (usbResult != 0) {
        startupFailureCode = QStringLiteral("USB_INIT_FAILED");
        startupFailureMessage = QStringLiteral("The USB library could not be initialised.");
        showWarningDialog(QStringLiteral("libusb could not be initialised."), this);
        return false;
    }
    usbStarted = true;
    if (env.hidInit() != 0) {
        qDebug() << "Failed to initialize HID library.";
        startupFailureCode = QStringLiteral("HID_INIT_FAILED");
        startupFailureMessage = QStringLiteral("The HID library could not be initialised.");
        showWarningDialog(QStringLiteral("HIDAPI could not be initialised."), this);
        return false;
    }
    hidStarted = true;
    return true;
}

void bringToForeground::onSetBtnEnable(QPushButton *button, bool enable)
{
    if (button)
        button->setEnabled(enable);
}

void bringToForeground::onStartCheckDeviceQTimer(bool on)
{
    deviceCheckRunning = on;
    if (deviceSelector)
        deviceSelector->setEnabled(on && !detectedDevices.isEmpty());
    if (!deviceCheckTimer)
        return;
    if (on)
        deviceCheckTimer->start(3000);
    else
        deviceCheckTimer->stop();
}

void bringToForeground::onSetprogressBarValue(int value)
{
    const int clamped = std::clamp(value, 0, 100);
    if (progressBar)
        progressBar->setValue(clamped);
    if (devicePicturePage)
        devicePicturePage->onSetPicJD(clamped);

    bool burning = false;
    {
        QMutexLocker locker(&terminalMutex);
        burning = reportedStages.contains(QStringLiteral("BurnFimwareStart"));
    }
    if (!burning)
        return;
    QJsonObject payload{{QStringLiteral("value"), clamped},
                        {QStringLiteral("stage"), QStringLiteral("upgrading")},
                        {QStringLiteral("device"), terminalDeviceDisplayName()}};
    if (!serial.isEmpty())
        payload.insert(QStringLiteral("serial"), serial);
    writeTerminalEvent(QStringLiteral("progress"), payload, true);
}

void bringToForeground::onSetDownloadProgressValue(int value)
{
    const int clamped = std::clamp(value, 0, 100);
    QString device;
    {
        QMutexLocker locker(&terminalMutex);
        if (!hidden || !terminalActive || terminalFinished || clamped == lastDownloadProgress)
            return;
        lastDownloadProgress = clamped;
        device = terminalDevice;
    }
    QJsonObject payload{{QStringLiteral("value"), clamped},
                        {QStringLiteral("stage"), QStringLiteral("downing")},
                        {QStringLiteral("device"), device}};
    if (!serial.isEmpty())
        payload.insert(QStringLiteral("serial"), serial);
    writeTerminalEvent(QStringLiteral("progress"), payload, true);
}

void bringToForeground::onSetStateTitle(const QString &title)
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    const QString key = texts->translationKeyForText(title);
    const QString shown = key.isEmpty() ? title : texts->getTranslation(key, title);
    if (!statusTitle)
        return;
    statusTitle->setProperty("statusTranslationKey", key);
    statusTitle->setText(flashwrightText("Current Status", QStringLiteral("Status: ")) + shown);
}

void bringToForeground::onSetPVIDState(const QString &text)
{
    if (upgradeMethodLabel)
        upgradeMethodLabel->setText(text);
    qDebug() << "Text set: " << text;
}

void bringToForeground::AppendLog(TextWindow *window, const QString &text)
{
    if (window)
        window->showEntry(text);
    appendToFile(FlashwrightPaths::writableLogFilePath(QStringLiteral("UPDLog.txt")),
                 TextWindow::fileLine(env.clock(), text));
}

void bringToForeground::StopCheckConnectTimer()
{
    emit sigAppendLog(logWindow, QStringLiteral("StopCheckConnectTimer."));
    emit sigSetprogressBarValue(0);
    deviceCheckRunning = false;
    if (deviceCheckTimer)
        deviceCheckTimer->stop();
    if (startButton)
        startButton->setEnabled(false);
    if (deviceSelector)
        deviceSelector->setEnabled(false);
}

void bringToForeground::onHidOtaStageChanged(const QString &key, const QString &text)
{
    if (key == QLatin1String("Status.EraseStart"))
        reportTerminalBurnStart();
    onSetStateTitle(LanguageUtilities::instance()->getTranslation(key, text));
}

void bringToForeground::onIapFinished(bool ok)
{
    finishTerminalUpgrade(ok, ok ? QStringLiteral("SUCCESS") : QStringLiteral("IAP_FAILED"),
                          ok ? QStringLiteral("IAP firmware upgrade completed.") : QStringLiteral("IAP firmware upgrade failed."));
    scheduleHiddenTerminalExit(ok ? 0 : 2);
}

bool isHidDeviceExist(quint16 vendorId, quint16 productId)
{
    hid_device_info *devices = hid_enumerate(vendorId, productId);
    const bool found = devices != nullptr;
    hid_free_enumeration(devices);
    return found;
}

void bringToForeground::onStartClicked()
{
    if (upgradeStarter)
        upgradeStarter->startUpgrade(*this);
    else
        AppendLog(logWindow, QStringLiteral("No upgrade run is available in this build."));
}
