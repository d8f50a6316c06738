#include "flashwrightcontroller.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSettings>
#include <QSslSocket>
#include <QTimer>

#include <hidapi.h>
#include <libusb.h>

#include <algorithm>

#include "deviceaccess/deviceaccess.h"
#include "flashwrightpaths.h"
#include "language/languageutilities.h"
#include "widgets/textwindow.h"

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
    if (env.deviceCheckIntervalMs <= 0)
        env.deviceCheckIntervalMs = 3000;
}

} // namespace

FlashwrightController::FlashwrightController(bool lubrec, bool trevix, bool dovrin, qint32 pid, qint32 vid,
                                             const QString &device, const QString &launchSerial,
                                             const QString &launchLanguage, bool hiddenMode,
                                             ControllerEnvironment environment)
    : env(std::move(environment))
{
    fillEnvironmentDefaults(env);
    if (!env.deviceAccess) {
        ownDeviceAccess = DeviceAccess::fromEnvironment();
        env.deviceAccess = ownDeviceAccess.get();
    }
    supportedDevices = SupportedDeviceTable::rows();

    m_launch.lubrecMode = lubrec;
    m_launch.trevixMode = trevix;
    m_launch.dovrinMode = dovrin;
    m_launch.deviceName = device;
    m_launch.serial = launchSerial.trimmed();
    m_launch.language = launchLanguage;
    m_launch.launchPid = pid;
    m_launch.launchVid = vid;
    m_launch.hidden = hiddenMode;
    lastFolderFile = FlashwrightPaths::lastFolderFilePath();

    if (m_launch.dovrinMode) {
        m_launch.trevixMode = true;
        const SupportedDeviceTable::Resolution resolution = SupportedDeviceTable::resolve(supportedDevices, pid, vid);
        m_launch.deviceName = resolution.deviceName;
        pendingErrorCode = resolution.errorCode;
        pendingErrorMessage = resolution.errorMessage;
    } else if (m_launch.trevixMode) {
        // A name no model has would be looked for in vain: it is reported on the first check.
        const SupportedDeviceTable::Resolution resolution = SupportedDeviceTable::resolveName(supportedDevices, device);
        pendingErrorCode = resolution.errorCode;
        pendingErrorMessage = resolution.errorMessage;
    }

    InitLanguage();
    InitOpenSSL();

    connect(this, &FlashwrightController::sigSetBtnEnable, this, &FlashwrightController::onSetBtnEnable);
    connect(this, &FlashwrightController::sigStartCheckDeviceQTimer, this, &FlashwrightController::onStartCheckDeviceQTimer);
    connect(this, &FlashwrightController::sigSetprogressBarValue, this, &FlashwrightController::onSetprogressBarValue,
            Qt::QueuedConnection);
    // Log lines may come from any thread; the file and the window take them on this one.
    connect(this, &FlashwrightController::sigAppendLog, this, &FlashwrightController::AppendLog, Qt::QueuedConnection);

    stepWatcher = new QFutureWatcher<void>(this);
    connect(stepWatcher, &QFutureWatcher<void>::finished, this, &FlashwrightController::onStepFinished);

    FlashwrightPaths::removeFinishedRunFolders();
    const QDir downloadFolder(FlashwrightPaths::downloadTempDirectoryPath());
    qDebug() << "Firmware download folder:" << downloadFolder.path();
    for (const char *name : {"dev.img", "dev.bin", "dev.jn"})
        QFile::remove(downloadFolder.filePath(QString::fromLatin1(name)));

    qDebug() << "Program folder:" << env.applicationFolder;
    m_flasherPath = env.applicationFolder + QStringLiteral("/Burnlet");
    m_hidFlasherPath = env.applicationFolder + QStringLiteral("/BurnletHid");

    if (!startLibraries())
        return;

    InitUseWirteType();
    InitCheckConnectTimer();
    InitDefaultImagePath(env.applicationFolder);
}

FlashwrightController::~FlashwrightController()
{
    if (hidStarted)
        hid_exit();
    if (usbStarted)
        libusb_exit(nullptr);
}

bool FlashwrightController::startLibraries()
{
    // A library that does not start is a failure, also to a hidden caller: exit code 2.
    const int usbResult = env.usbInit();
    qDebug() << "libusb_initRET: " << usbResult;
    if (usbResult != 0) {
        m_startupFailureCode = QStringLiteral("USB_INIT_FAILED");
        m_startupFailureMessage = QStringLiteral("The USB library could not be initialised.");
        m_startupFailureWarning = QStringLiteral("libusb could not be initialised.");
        return false;
    }
    usbStarted = true;
    if (env.hidInit() != 0) {
        qDebug() << "Failed to initialize HID library.";
        m_startupFailureCode = QStringLiteral("HID_INIT_FAILED");
        m_startupFailureMessage = QStringLiteral("The HID library could not be initialised.");
        m_startupFailureWarning = QStringLiteral("HIDAPI could not be initialised.");
        return false;
    }
    hidStarted = true;
    return true;
}

void FlashwrightController::InitUseWirteType()
{
    const QString path = env.controlDeviceList;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Failed to open file";
        qWarning() << "Failed to open device list:" << path << file.errorString();
        return;
    }
    const QJsonArray types = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("WriteType")).toArray();
    for (const QJsonValue &value : types) {
        const QJsonObject entry = value.toObject();
        const QString id = entry.value(QStringLiteral("id")).toString();
        const bool on = entry.value(QStringLiteral("is_on")).toBool(false);
        if (id == QLatin1String("USB"))
            usbWriteTypeEnabled = on;
        else if (id == QLatin1String("HID"))
            hidWriteTypeEnabled = on;
    }
}

void FlashwrightController::InitCheckConnectTimer()
{
    deviceCheckTimer = new QTimer(this);
    deviceCheckTimer->setInterval(env.deviceCheckIntervalMs);
    connect(deviceCheckTimer, &QTimer::timeout, this, &FlashwrightController::refreshConnectedDevices);
    deviceCheckTimer->start();
    QMetaObject::invokeMethod(this, &FlashwrightController::refreshConnectedDevices, Qt::QueuedConnection);
}

void FlashwrightController::InitDefaultImagePath(const QString &appDir)
{
    const QString folder = appDir + QStringLiteral("/qmake/");
    QStringList images;
    const QDir dir(folder);
    if (dir.exists()) {
        images = dir.entryList({QStringLiteral("*.img")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString &name : std::as_const(images))
            qDebug() << "File path:" << dir.absoluteFilePath(name);
    } else {
        qDebug() << "The path given is not valid";
    }
    log(images.isEmpty() ? QStringLiteral("not find default img file!") : QStringLiteral("find default img file"));
    log(m_launch.lubrecMode ? QStringLiteral("IsLubrecUseMe?: true") : QStringLiteral("IsLubrecUseMe?: false"));
    // Without an image there the field starts empty: a folder is nothing to burn.
    m_firmwareImagePath = images.isEmpty() ? QString() : folder + images.first();
}

void FlashwrightController::onSetprogressBarValue(int value)
{
    const int clamped = std::clamp(value, 0, 100);
    emit sigProgressChanged(clamped);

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
    payload.insert(QStringLiteral("serial"), m_launch.serial);
    writeTerminalEvent(QStringLiteral("progress"), payload, true);
}

void FlashwrightController::onSetDownloadProgressValue(int value)
{
    const int clamped = std::clamp(value, 0, 100);
    // The window's bar follows the download as it follows the burn.
    emit sigProgressChanged(clamped);
    QString device;
    {
        QMutexLocker locker(&terminalMutex);
        if (!m_launch.hidden || !terminalActive || terminalFinished || clamped == lastDownloadProgress)
            return;
        lastDownloadProgress = clamped;
        device = terminalDevice;
    }
    QJsonObject payload{{QStringLiteral("value"), clamped},
                        {QStringLiteral("stage"), QStringLiteral("downing")},
                        {QStringLiteral("device"), device}};
    payload.insert(QStringLiteral("serial"), m_launch.serial);
    writeTerminalEvent(QStringLiteral("progress"), payload, true);
}

void FlashwrightController::AppendLog(const QString &text)
{
    emit sigLogEntry(text);
    appendToFile(FlashwrightPaths::writableLogFilePath(QStringLiteral("UPDLog.txt")),
                 TextWindow::fileLine(env.clock(), text));
}

void FlashwrightController::onHidOtaStageChanged(const QString &key, const QString &text)
{
    if (key == QLatin1String("Status.EraseStart"))
        reportTerminalBurnStart();
    setStateTitle(LanguageUtilities::instance()->getTranslation(key, text));
}

void FlashwrightController::onIapFinished(bool ok)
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

namespace {

QSettings languageSettings()
{
    return QSettings(QStringLiteral("RuRoziZuderUv"), QStringLiteral("Flashwright"));
}

} // namespace

void FlashwrightController::InitLanguage()
{
    LanguageUtilities *texts = LanguageUtilities::instance();
    texts->initLanguage();
    const QString saved = languageSettings().value(QStringLiteral("language")).toString();
    texts->setLanguageString(LanguageUtilities::chooseStartupLanguage(m_launch.trevixMode, m_launch.language, saved,
                                                                      env.systemLocaleName, texts->languageCodes()));
}

void FlashwrightController::setLanguage(const QString &code)
{
    LanguageUtilities *table = LanguageUtilities::instance();
    if (code.isEmpty() || code == table->languageString())
        return;
    table->setLanguageString(code);
    languageSettings().setValue(QStringLiteral("language"), code);
    emit sigLanguageChanged();
}

void FlashwrightController::InitOpenSSL()
{
    qDebug() << "QSslSocket=" << QSslSocket::sslLibraryBuildVersionString();
    qDebug() << QSslSocket::supportsSsl() << QSslSocket::sslLibraryBuildVersionString()
             << QSslSocket::sslLibraryVersionString();
    if (QSslSocket::supportsSsl())
        qDebug() << "SSL is supported!";
    else
        qCritical() << "SSL is not supported!";
}
