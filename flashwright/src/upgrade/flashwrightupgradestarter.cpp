#include "upgrade/flashwrightupgradestarter.h"

#include "builtinaic/usbupgrader.h"
#include "controller/bringtoforeground.h"
#include "controller/flashwrightpaths.h"
#include "deviceaccess/deviceaccess.h"
#include "discovery/flashwrightdiscovery.h"
#include "download/threadfiledownloader.h"
#include "firmware/firmwaredocument.h"
#include "firmware/firmwareversion.h"
#include "iap/iapupdate.h"
#include "language/languageutilities.h"
#include "versionreader.h"
#include "widgets/customcombobox.h"

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QString hex4(int value)
{
    return QStringLiteral("0x%1").arg(value, 4, 16, QLatin1Char('0'));
}

void status(bringToForeground &c, const char *key, const QString &fallback)
{
    emit c.sigSetStateTitle(flashwrightText(key, fallback));
}

void log(bringToForeground &c, const QString &text)
{
    emit c.sigAppendLog(c.logWindow, text);
}

// The document in one GET on the worker thread; ends at once on a failed answer and after
// 20 s without one.
QJsonObject fetchDocument(const QString &url, QString &failure)
{
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(20000);
    loop.exec();
    QJsonObject document;
    if (!reply->isFinished()) {
        failure = QStringLiteral("Download failed due to timeout.");
        reply->abort();
    } else if (reply->error() != QNetworkReply::NoError) {
        failure = QStringLiteral("Download finished with error:") + reply->errorString();
    } else {
        document = QJsonDocument::fromJson(reply->readAll()).object();
        if (document.isEmpty())
            failure = QStringLiteral("JSON Failed1!");
    }
    delete reply;
    return document;
}

}

QString FlashwrightUpgradeStarter::defaultDocumentUrl()
{
    return QStringLiteral("https://download.trevix.app/Trevix/firmware/firmware-version-trevix.json");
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
{
}

void FlashwrightUpgradeStarter::rearm(bringToForeground &c)
{
    emit c.sigStartCheckDeviceQTimer(true);
    emit c.sigSetBtnEnable(c.startButton, true);
}

void FlashwrightUpgradeStarter::finish(bringToForeground &c, bool success, const QString &code, const QString &message)
{
    c.finishTerminalUpgrade(success, code, message);
    QMetaObject::invokeMethod(&c, [&c, success] { c.scheduleHiddenTerminalExit(success ? 0 : 2); }, Qt::QueuedConnection);
}

void FlashwrightUpgradeStarter::startUpgrade(bringToForeground &c)
{
    c.beginTerminalUpgrade();
    Snapshot snapshot;
    const bool selectedDevice = (c.trevixMode && !c.selectedDeviceKey.isEmpty()) || !c.isLaunchMode();
    snapshot.targeted = c.trevixMode && !c.selectedDeviceKey.isEmpty();
    if (selectedDevice) {
        c.applySelectedDevice();
        snapshot.bootloaderState = c.selectedBootloaderState;
        if (c.selectedProfile.method != SupportedDeviceRow::HidOta && !c.selectedIsIapBootloader && !c.detectedDevices.isEmpty()
            && FlashwrightDiscovery::hasUnselectedBootloader(c)) {
            status(c, "Status.DeviceConflict", QStringLiteral("设备冲突"));
            log(c, QStringLiteral("Upgrade blocked: an unselected Bootloader device is connected."));
            c.finishTerminalUpgrade(false, QStringLiteral("BOOTLOADER_CONFLICT"), QStringLiteral("Another Bootloader device is connected."));
            c.scheduleHiddenTerminalExit(2);
            c.showWarningDialog(flashwrightText("Another Bootloader device is connected. Disconnect it before upgrading the selected device.",
                                                QStringLiteral("检测到另一台 Bootloader 设备，请先断开该设备再升级当前选中的设备。")),
                                &c);
            return;
        }
    } else {
        snapshot.bootloaderState = BootloaderWait::connectedBootloaderState(DeviceAccess::instance());
        if (snapshot.bootloaderState != -1)
            c.bootloaderFound = true;
    }
    if (c.selectedProfile.name.isEmpty() && !c.bootloaderFound && !gIsFindIapBootloader) {
        status(c, "Current Status: Start Failed - No Device Detected", QStringLiteral("未发现设备"));
        log(c, QStringLiteral("click UpdateBtn ERROR - Not Check Dev!"));
        c.finishTerminalUpgrade(false, QStringLiteral("NO_DEVICE"), QStringLiteral("No upgradeable device was detected."));
        c.scheduleHiddenTerminalExit(2);
        return;
    }
    emit c.sigSetprogressBarValue(0);
    c.StopCheckConnectTimer();

    const bool usbChoice = snapshot.bootloaderState < 0 ? (c.writeTypeBox && c.writeTypeBox->currentText() == QLatin1String("USB"))
                                                        : snapshot.bootloaderState == 1;
    snapshot.row = c.selectedProfile;
    snapshot.localImage = c.localImageMode;
    snapshot.target = AicBurnFlow::freezeTarget(c, usbChoice);
    snapshot.target.usbTransport = usbChoice;
    snapshot.selectedHidPath = c.selectedHidPath;
    snapshot.bootloaderConnected = c.bootloaderFound || snapshot.bootloaderState >= 0;
    HidOtaUpgrader::Request &ota = snapshot.hidOtaRequest;
    ota.firmwarePath = c.firmwareImagePath;
    ota.vendorId = quint16(snapshot.row.vid);
    ota.productId = quint16(snapshot.row.pid);
    ota.serialNumber = c.serial;
    for (const DetectedDevice &device : c.detectedDevices)
        if (device.key == c.selectedDeviceKey)
            ota.serialNumber = device.serialNumber;
    ota.path = c.selectedHidPath;
    ota.endpoint = snapshot.row.endpoint;
    snapshot.selectedSerial = ota.serialNumber;

    bringToForeground *controller = &c;
    c.watchStep(QtConcurrent::run(QThreadPool::globalInstance(), [this, controller, snapshot] { runWorker(*controller, snapshot); }));
}

QString FlashwrightUpgradeStarter::obtainFirmware(bringToForeground &c, const Snapshot &snapshot, bool &failed)
{
    failed = false;
    const bool local = snapshot.row.method == SupportedDeviceRow::HidOta ? snapshot.localImage : c.localImageMode;
    if (local) {
        log(c, QStringLiteral("Run LocalFile Update Model!"));
        status(c, "Current Status: Executing Local Flashing", QStringLiteral("正在写入"));
        return snapshot.row.method == SupportedDeviceRow::HidOta ? snapshot.hidOtaRequest.firmwarePath : c.firmwareImagePath;
    }
    const QString folder = FlashwrightPaths::downloadTempDirectoryPath();
    log(c, QStringLiteral("download temp path: ") + folder);
    const auto pullFailure = [&](const QString &code, const QString &message) {
        failed = true;
        c.finishTerminalFirmwarePullFailure(code, message);
        QMetaObject::invokeMethod(&c, [&c] { c.scheduleHiddenTerminalExit(2); }, Qt::QueuedConnection);
        rearm(c);
        return QString();
    };
    if (!FlashwrightPaths::ensurePrivateFolder(folder)) {
        log(c, QStringLiteral("ensurePath Failed!"));
        status(c, "Current Status: ensurePath Failed!", QStringLiteral("准备失败"));
        return pullFailure(QStringLiteral("PREPARE_DIRECTORY_FAILED"), QStringLiteral("Unable to prepare the firmware download directory."));
    }
    FirmwareDocument::Device device;
    device.modelName = c.selectedProfile.name;
    // A boot loader cannot say what it is: the launch names the device.
    const bool inBootloader = c.bootloaderFound || gIsFindIapBootloader;
    if (inBootloader) {
        if (c.dovrinMode || c.hidden) {
            if (!c.deviceName.isEmpty())
                device.modelName = c.deviceName;
            log(c, (c.dovrinMode ? QStringLiteral("Dovrin mode selects firmware by the mapped device name: ")
                                 : QStringLiteral("Hide mode selects firmware by the requested device name: "))
                       + c.deviceName);
        } else {
            log(c, QStringLiteral("Find BootloaderMode.!, Show ChosefirmwareWidget."));
            log(c, QStringLiteral("Firmware chooser is not available."));
            return pullFailure(QStringLiteral("FIRMWARE_UNAVAILABLE"), QStringLiteral("Unable to resolve or obtain matching firmware."));
        }
    }
    status(c, "Current Status: Trying to Parse Firmware Address from Server...", QStringLiteral("获取固件"));
    log(c, QStringLiteral("Try To Get File Address..."));
    QString failure;
    const QJsonObject json = fetchDocument(m_documentUrl, failure);
    if (!failure.isEmpty())
        log(c, failure);
    FirmwareDocument::Launch launch{c.dovrinMode, c.launchVid, c.launchPid, c.deviceName};
    FirmwareDocument document(json, launch, [&c](const QString &text) { log(c, text); });
    device.aicBurn = snapshot.row.method == SupportedDeviceRow::Burn;
    device.inBootloader = c.bootloaderFound || gIsFindIapBootloader || snapshot.bootloaderState >= 0;
    device.readVersion = [&snapshot](quint8 reportId, QString *error) {
        return readSelectedDeviceFirmwareVersion(snapshot.row.vid, snapshot.row.pid, snapshot.selectedHidPath,
                                                 snapshot.selectedSerial, reportId, error);
    };
    const FirmwareDocument::Resolution resolution = json.isEmpty() ? FirmwareDocument::Resolution() : document.resolve(device);
    if (resolution.address.isEmpty()) {
        status(c, "Current Status: No matching firmware was obtained.", QStringLiteral("固件不匹配"));
        log(c, QStringLiteral("Get File Address Failed!"));
        return pullFailure(QStringLiteral("FIRMWARE_UNAVAILABLE"), QStringLiteral("Unable to resolve or obtain matching firmware."));
    }
    FirmwareDocument::clearFilesInDirectory(folder);
    const bool bin = snapshot.row.method != SupportedDeviceRow::Burn;
    ThreadFileDownloader downloader;
    downloader.url = resolution.address;
    downloader.targetPath = QDir(folder).filePath(bin ? QStringLiteral("dev.bin") : QStringLiteral("dev.img"));
    downloader.setLog([&c](const QString &text) { log(c, text); });
    QObject::connect(&downloader, &ThreadFileDownloader::setProgressBarValue, &c, &bringToForeground::onSetDownloadProgressValue,
                     Qt::QueuedConnection);
    c.reportTerminalStage(QStringLiteral("PullFimwareStart"), QJsonObject());
    if (!downloader.TestDownload(10)) {
        status(c, "Current Status: Error Occurred While Downloading File!", QStringLiteral("下载失败"));
        log(c, QStringLiteral("Download ERROR!"));
        return pullFailure(QStringLiteral("DOWNLOAD_FAILED"), QStringLiteral("Firmware file download or merge failed."));
    }
    c.reportTerminalStage(QStringLiteral("PullFimwareEnd"), QJsonObject());
    status(c, "Current Status: File Downloaded Successfully", QStringLiteral("下载完成"));
    if (!document.checkFileMd5(downloader.targetPath, device.modelName, resolution.variantKey)) {
        status(c, "Current Status: md5 failed!", QStringLiteral("MD5失败"));
        return pullFailure(QStringLiteral("MD5_FAILED"), QStringLiteral("Firmware file validation failed."));
    }
    return downloader.targetPath;
}

void FlashwrightUpgradeStarter::runWorker(bringToForeground &c, const Snapshot &snapshot)
{
    const int method = snapshot.row.method;
    if (method == SupportedDeviceRow::HidOta || method == SupportedDeviceRow::Iap)
        c.reportTerminalStage(QStringLiteral("UpgradeTransport"),
                              QJsonObject{{QStringLiteral("method"), method == SupportedDeviceRow::HidOta ? "HID_OTA" : "IAP"},
                                          {QStringLiteral("vid"), hex4(snapshot.row.vid)},
                                          {QStringLiteral("pid"), hex4(snapshot.row.pid)}});
    bool failed = false;
    const QString firmware = obtainFirmware(c, snapshot, failed);
    if (failed)
        return;

    if (method == SupportedDeviceRow::HidOta) {
        HidOtaUpgrader::Request request = snapshot.hidOtaRequest;
        request.firmwarePath = firmware;
        const HidOtaUpgrader::Result result = m_hidOta->upgrade(request);
        log(c, result.message);
        endRun(c, result.success, result.code, result.message);
        return;
    }
    if (c.selectedProfile.method == SupportedDeviceRow::Iap && (!c.selectedProfile.name.isEmpty() || gIsFindIapBootloader)) {
        log(c, QStringLiteral("IAP Dev - Run IAPUpDate Mode!"));
        auto *dialog = qobject_cast<IAPUpDate *>(c.iapDialog.data());
        if (dialog && dialog->startButton()) {
            c.firmwareImagePath = firmware;
            emit dialog->sigStartClicked();
            return;
        }
        finish(c, false, QStringLiteral("IAP_UNAVAILABLE"), QStringLiteral("IAP upgrade cannot be started."));
        rearm(c);
        return;
    }

    // The ArtInChip road.
    AicBurnFlow::Run run;
    run.firmwarePath = firmware;
    run.device = {snapshot.row.name, quint16(snapshot.row.vid), quint16(snapshot.row.pid), snapshot.selectedHidPath, c.duoDevice};
    run.bootloaderConnected = snapshot.bootloaderConnected;
    run.burn.hidFlasherPath = c.hidFlasherPath;
    run.burn.usbFlasherPath = c.flasherPath;
    run.burn.vendorResultChecks = snapshot.row.vid == 0x6603 && snapshot.row.pid == 0x1007;
    const BootloaderWait::Log flowLog = [&c](const QString &text) { log(c, text); };
    AicBurnFlow flow = m_flowFactory ? m_flowFactory(flowLog) : AicBurnFlow(DeviceAccess::instance(), flowLog);
    bringToForeground *controller = &c;
    flow.setReporters([controller](int value) { emit controller->sigSetprogressBarValue(value); },
                      [controller] { controller->reportTerminalBurnStart(); });
    FrozenUpgradeTarget target = snapshot.target;
    const AicBurnFlow::Outcome outcome = flow.run(run, target, c.duo);
    endRun(c, outcome.success, outcome.code, outcome.message);
}

void FlashwrightUpgradeStarter::endRun(bringToForeground &c, bool success, const QString &code, const QString &message)
{
    if (success)
        status(c, "Current Status: Upgrade Successful", QStringLiteral("升级成功"));
    else
        status(c, "Current Status: Upgrade Failed!", QStringLiteral("升级失败"));
    if (!c.hidden)
        rearm(c);
    finish(c, success, code, message);
}

void FlashwrightUpgradeStarter::connectTo(bringToForeground &c)
{
    QObject::connect(m_hidOta.get(), &HidOtaUpgrader::progressChanged, &c, &bringToForeground::onSetprogressBarValue,
                     Qt::QueuedConnection);
    QObject::connect(m_hidOta.get(), &HidOtaUpgrader::stageChanged, &c, &bringToForeground::onHidOtaStageChanged,
                     Qt::QueuedConnection);
    bringToForeground *controller = &c;
    QObject::connect(m_hidOta.get(), &HidOtaUpgrader::logMessage, &c,
                     [controller](const QString &text) { controller->AppendLog(controller->logWindow, text); }, Qt::QueuedConnection);
}
