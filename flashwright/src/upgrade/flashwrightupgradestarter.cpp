#include "upgrade/flashwrightupgradestarter.h"
#include "upgrade/upgradereporting.h"

#include "builtinaic/usbupgrader.h"
#include "controller/controllerseams.h"
#include "controller/flashwrightpaths.h"
#include "deviceaccess/deviceaccess.h"
#include "discovery/flashwrightdiscovery.h"
#include "download/threadfiledownloader.h"
#include "firmware/firmwaredocument.h"
#include "firmware/firmwareversion.h"
#include "language/languageutilities.h"
#include "versionreader.h"
#include "widgets/chosefirmwarewidget.h"

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QMessageBox>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

QString FlashwrightUpgradeStarter::defaultDocumentUrl()
{
    return QStringLiteral("https://download.trevix.example/Trevix/firmware/firmware-version-trevix.json");
}

QString FlashwrightUpgradeStarter::documentUrlSetting()
{
    return QSettings(QStringLiteral("RuRoziZuderUv"), QStringLiteral("Flashwright"))
        .value(QStringLiteral("firmwareInfoUrl"), defaultDocumentUrl())
        .toString();
}

FlashwrightUpgradeStarter::FlashwrightUpgradeStarter(QString documentUrl)
    : m_documentUrl(std::move(documentUrl))
    , m_hidOta(std::make_unique<HidOtaUpgrader>())
    , m_chooserFactory([] { return new ChosefirmwareWidget(nullptr, ChosefirmwareWidget::listAddressSetting()); })
    , m_sleep([](int ms) { QThread::msleep(ulong(ms)); })
    , m_accessoryPrompt([] {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("tip"),
                        flashwrightText("Tips1", QStringLiteral("mac book \nPlease allow accessory connections; otherwise, the upgrade will not be possible.")),
                        QMessageBox::Ok);
        box.exec();
    })
{
}

FlashwrightUpgradeStarter::~FlashwrightUpgradeStarter()
{
    // The model chooser is a window of its own (no parent): it goes with the starter that made it.
    delete m_firmwareChooser.data();
}

void FlashwrightUpgradeStarter::finish(UpgradeControl &c, bool success, const QString &code, const QString &message)
{
    c.finishTerminalUpgrade(success, code, message);
    QMetaObject::invokeMethod(c.context(), [&c, success] { c.scheduleHiddenTerminalExit(success ? 0 : 2); }, Qt::QueuedConnection);
}

void FlashwrightUpgradeStarter::startUpgrade(UpgradeControl &c)
{
    const LaunchSettings &launch = c.launch();
    DeviceSelection &selection = c.selection();
    // The logs of the runs up to a successful burn go with the next run's start: by then
    // every line of that burn has been written.
    if (m_logsStartAfresh.exchange(false)) {
        QFile::remove(FlashwrightPaths::writableLogFilePath(QStringLiteral("UPDLog.txt")));
        QFile::remove(FlashwrightPaths::writableLogFilePath(QStringLiteral("log.txt")));
    }
    c.beginTerminalUpgrade();
    Snapshot snapshot;
    const bool selectedDevice = (launch.trevixMode && !selection.selectedDeviceKey.isEmpty()) || !launch.isLaunchMode();
    snapshot.targeted = launch.trevixMode && !selection.selectedDeviceKey.isEmpty();
    if (selectedDevice) {
        c.applySelectedDevice();
        snapshot.bootloaderState = selection.selectedBootloaderState;
        if (selection.selectedProfile.method != SupportedDeviceRow::HidOta && !selection.selectedIsIapBootloader && !selection.detectedDevices.isEmpty()
            && FlashwrightDiscovery::hasUnselectedBootloader(selection)) {
            upgradeStatus(c, "Status.DeviceConflict", QStringLiteral("Device conflict"));
            upgradeLog(c, QStringLiteral("Upgrade blocked: an unselected Bootloader device is connected."));
            c.finishTerminalUpgrade(false, QStringLiteral("BOOTLOADER_CONFLICT"), QStringLiteral("Another Bootloader device is connected."));
            c.scheduleHiddenTerminalExit(2);
            c.showWarning(flashwrightText("Another Bootloader device is connected. Disconnect it before upgrading the selected device.",
                                          QStringLiteral("Another Bootloader device is connected. Disconnect it before upgrading the selected device.")));
            return;
        }
    } else {
        snapshot.bootloaderState = BootloaderWait::connectedBootloaderState(c.deviceAccess());
        if (snapshot.bootloaderState != -1)
            selection.bootloaderFound = true;
    }
    if (selection.selectedProfile.name.isEmpty() && !selection.bootloaderFound && !selection.isFindIapBootloader) {
        upgradeStatus(c, "Current Status: Start Failed - No Device Detected", QStringLiteral("No device detected"));
        upgradeLog(c, QStringLiteral("click UpdateBtn ERROR - Not Check Dev!"));
        c.finishTerminalUpgrade(false, QStringLiteral("NO_DEVICE"), QStringLiteral("No upgradeable device was detected."));
        c.scheduleHiddenTerminalExit(2);
        // The window says why nothing happens (a hidden run reports through its lines).
        if (!launch.hidden)
            c.showWarning(flashwrightText("NoDeviceToUpgrade",
                                          QStringLiteral("No device to upgrade was found. Connect the device and try again.")));
        return;
    }
    c.setProgress(0);
    c.StopCheckConnectTimer();

    // A boot loader cannot say which model it is: in the window the user picks it.
    if (m_firmwareChooser)
        m_firmwareChooser->deleteLater();
    m_firmwareChooser = nullptr;
    if (!launch.dovrinMode && !launch.hidden && (selection.bootloaderFound || selection.isFindIapBootloader) && m_chooserFactory) {
        m_firmwareChooser = m_chooserFactory();
        if (m_firmwareChooser)
            m_firmwareChooser->hide();
    }

    const bool usbChoice = snapshot.bootloaderState < 0 ? c.writeTypeText() == QLatin1String("USB")
                                                        : snapshot.bootloaderState == 1;
    snapshot.row = selection.selectedProfile;
    snapshot.localImage = c.isLocalImageMode();
    snapshot.target = AicBurnFlow::freezeTarget(c.deviceAccess(), selection, usbChoice);
    snapshot.target.usbTransport = usbChoice;
    snapshot.selectedHidPath = selection.selectedHidPath;
    HidOtaUpgrader::Request &ota = snapshot.hidOtaRequest;
    ota.firmwarePath = c.firmwareImagePath();
    ota.vendorId = quint16(snapshot.row.vid);
    ota.productId = quint16(snapshot.row.pid);
    ota.serialNumber = launch.serial;
    for (const DetectedDevice &device : selection.detectedDevices)
        if (device.key == selection.selectedDeviceKey)
            ota.serialNumber = device.serialNumber;
    ota.path = selection.selectedHidPath;
    ota.endpoint = snapshot.row.endpoint;
    snapshot.selectedSerial = ota.serialNumber;

    UpgradeControl *controller = &c;
    c.watchStep(QtConcurrent::run(QThreadPool::globalInstance(), [this, controller, snapshot] { runWorker(*controller, snapshot); }));
}

void FlashwrightUpgradeStarter::runWorker(UpgradeControl &c, const Snapshot &snapshot)
{
    DeviceSelection &selection = c.selection();
    const int method = snapshot.row.method;
    if (method == SupportedDeviceRow::HidOta || method == SupportedDeviceRow::Iap)
        c.reportTerminalStage(QStringLiteral("UpgradeTransport"),
                              QJsonObject{{QStringLiteral("method"), method == SupportedDeviceRow::HidOta ? "HID_OTA" : "IAP"},
                                          {QStringLiteral("vid"), upgradeHex4(snapshot.row.vid)},
                                          {QStringLiteral("pid"), upgradeHex4(snapshot.row.pid)}});
    const Firmware firmware = obtainFirmware(c, snapshot);
    if (firmware.failed)
        return;

    if (method == SupportedDeviceRow::HidOta) {
        HidOtaUpgrader::Request request = snapshot.hidOtaRequest;
        request.firmwarePath = firmware.path;
        const HidOtaUpgrader::Result result = m_hidOta->upgrade(c.deviceAccess(), request);
        upgradeLog(c, result.message);
        if (firmware.downloaded)
            QFile::remove(QDir(FlashwrightPaths::downloadTempDirectoryPath()).filePath(QStringLiteral("dev.bin")));
        endRun(c, result.success, result.code, result.message);
        return;
    }
    if (selection.selectedProfile.method == SupportedDeviceRow::Iap && (!selection.selectedProfile.name.isEmpty() || selection.isFindIapBootloader)) {
        upgradeLog(c, QStringLiteral("IAP Dev - Run IAPUpDate Mode!"));
        if (c.isIapRunAvailable()) {
            c.setFirmwareImagePath(firmware.path);
            c.startIapRun();
            return;
        }
        upgradeStatus(c, "Current Status: Upgrade Failed!", QStringLiteral("Failed"));
        finish(c, false, QStringLiteral("IAP_UNAVAILABLE"), QStringLiteral("IAP upgrade cannot be started."));
        c.rearm();
        return;
    }
    runAicRoad(c, snapshot, firmware);
}

void FlashwrightUpgradeStarter::endRun(UpgradeControl &c, bool success, const QString &code, const QString &message)
{
    // The engine refuses an image it cannot read or use before it writes to the device.
    const bool refused = code == QLatin1String("FIRMWARE_OPEN_FAILED") || code == QLatin1String("FIRMWARE_READ_FAILED")
        || code == QLatin1String("INVALID_FIRMWARE");
    if (success)
        upgradeStatus(c, "Current Status: Upgrade Successful", QStringLiteral("Complete"));
    else if (refused)
        c.showImageRefused(message);
    else
        upgradeStatus(c, "Current Status: Upgrade Failed!", QStringLiteral("Failed"));
    if (!c.launch().hidden)
        c.rearm();
    finish(c, success, code, message);
}

void FlashwrightUpgradeStarter::connectTo(UpgradeControl &c)
{
    UpgradeControl *controller = &c;
    QObject::connect(m_hidOta.get(), &HidOtaUpgrader::progressChanged, c.context(),
                     [controller](int value) { controller->onSetprogressBarValue(value); }, Qt::QueuedConnection);
    QObject::connect(m_hidOta.get(), &HidOtaUpgrader::stageChanged, c.context(),
                     [controller](const QString &key, const QString &text) { controller->onHidOtaStageChanged(key, text); },
                     Qt::QueuedConnection);
    QObject::connect(m_hidOta.get(), &HidOtaUpgrader::logMessage, c.context(),
                     [controller](const QString &text) { controller->AppendLog(text); }, Qt::QueuedConnection);
}
