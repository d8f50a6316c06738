// The firmware of an upgrade run: the local file, or the model settled, the document
// resolved, the image downloaded and its MD5 checked.
#include "upgrade/flashwrightupgradestarter.h"

#include "controller/controllerseams.h"
#include "controller/flashwrightpaths.h"
#include "download/geturlfromhttps.h"
#include "download/threadfiledownloader.h"
#include "firmware/firmwaredocument.h"
#include "upgrade/upgradereporting.h"
#include "versionreader.h"
#include "widgets/chosefirmwarewidget.h"

#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QPointer>

namespace {

// The document in one GET on the worker thread; ends at once on a failed answer and after
// 20 s without one.
QJsonObject fetchDocument(const QString &url, QString &failure)
{
    GetUrlFromHttps fetcher{QUrl(url)};
    GetUrlFromHttps::Failure why;
    const QByteArray body = fetcher.fetchRaw(20000, &why);
    if (body.isEmpty() && why.timedOut) {
        failure = QStringLiteral("Download failed due to timeout.");
        return QJsonObject();
    }
    if (body.isEmpty() && !why.error.isEmpty()) {
        failure = QStringLiteral("Download finished with error:") + why.error;
        return QJsonObject();
    }
    const QJsonObject document = QJsonDocument::fromJson(body).object();
    if (document.isEmpty())
        failure = QStringLiteral("JSON Failed1!");
    return document;
}

// Shows the chooser and waits on this worker thread until it closes; the name picked, or
// empty when the user closed it or it went away.
QString waitForChoice(ChosefirmwareWidget *chooser)
{
    QPointer<ChosefirmwareWidget> guarded(chooser);
    QEventLoop loop;
    QObject::connect(chooser, &ChosefirmwareWidget::close, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QObject::connect(chooser, &QObject::destroyed, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    emit chooser->sigSetHide(false);
    loop.exec();
    QString name;
    // The chooser lives on the GUI thread: its name is read there.
    if (guarded)
        QMetaObject::invokeMethod(guarded.data(), [&name, guarded] { if (guarded) name = guarded->chosenName(); },
                                  Qt::BlockingQueuedConnection);
    return name;
}

} // namespace

bool FlashwrightUpgradeStarter::settleBootloaderModel(UpgradeControl &c, QString &modelName)
{
    const LaunchSettings &launch = c.launch();
    DeviceSelection &selection = c.selection();
    const bool inBootloader = selection.bootloaderFound || selection.isFindIapBootloader;
    ChosefirmwareWidget *chooser = m_firmwareChooser.data();
    if (inBootloader && !launch.dovrinMode && !launch.hidden) {
        upgradeLog(c, QStringLiteral("Find BootloaderMode.!, Show ChosefirmwareWidget."));
        if (!chooser) {
            upgradeLog(c, QStringLiteral("Firmware chooser is not available."));
            return false;
        }
        const QString chosen = waitForChoice(chooser);
        upgradeLog(c, QStringLiteral("ChoseDev: ") + chosen);
        if (chosen.isEmpty()) {
            upgradeLog(c, QStringLiteral("ChoseDev is null, return"));
            return false;
        }
        modelName = chosen;
        return true;
    }
    if (chooser)
        emit chooser->sigSetHide(true);
    if (inBootloader) {
        if (!launch.deviceName.isEmpty())
            modelName = launch.deviceName;
        upgradeLog(c, (launch.dovrinMode ? QStringLiteral("Dovrin mode selects firmware by the mapped device name: ")
                                    : QStringLiteral("Hide mode selects firmware by the requested device name: "))
                          + launch.deviceName);
    }
    return true;
}

FlashwrightUpgradeStarter::Firmware FlashwrightUpgradeStarter::obtainFirmware(UpgradeControl &c, const Snapshot &snapshot)
{
    const LaunchSettings &launch = c.launch();
    DeviceSelection &selection = c.selection();
    Firmware firmware;
    const bool local = snapshot.row.method == SupportedDeviceRow::HidOta ? snapshot.localImage : c.isLocalImageMode();
    if (local) {
        upgradeLog(c, QStringLiteral("Run LocalFile Update Model!"));
        upgradeStatus(c, "Current Status: Executing Local Flashing", QStringLiteral("Writing"));
        firmware.path = snapshot.row.method == SupportedDeviceRow::HidOta ? snapshot.hidOtaRequest.firmwarePath : c.firmwareImagePath();
        return firmware;
    }
    const QString folder = FlashwrightPaths::downloadTempDirectoryPath();
    upgradeLog(c, QStringLiteral("download temp path: ") + folder);
    if (!FlashwrightPaths::userTempFolderNote().isEmpty())
        upgradeLog(c, FlashwrightPaths::userTempFolderNote());
    const auto pullFailure = [&](const QString &code, const QString &message) {
        firmware.failed = true;
        c.finishTerminalFirmwarePullFailure(code, message);
        QMetaObject::invokeMethod(c.context(), [&c] { c.scheduleHiddenTerminalExit(2); }, Qt::QueuedConnection);
        c.rearm();
        return firmware;
    };
    if (!FlashwrightPaths::ensureDownloadFolder()) {
        upgradeLog(c, QStringLiteral("ensurePath Failed!"));
        upgradeStatus(c, "Current Status: ensurePath Failed!", QStringLiteral("Prepare failed"));
        return pullFailure(QStringLiteral("PREPARE_DIRECTORY_FAILED"), QStringLiteral("Unable to prepare the firmware download directory."));
    }
    FirmwareDocument::Device device;
    device.modelName = selection.selectedProfile.name;
    if (!settleBootloaderModel(c, device.modelName)) {
        upgradeStatus(c, "Current Status: No matching firmware was obtained.", QStringLiteral("No matching firmware"));
        return pullFailure(QStringLiteral("FIRMWARE_UNAVAILABLE"), QStringLiteral("Unable to resolve or obtain matching firmware."));
    }
    upgradeStatus(c, "Current Status: Trying to Parse Firmware Address from Server...", QStringLiteral("Fetching firmware"));
    upgradeLog(c, QStringLiteral("Try To Get File Address..."));
    QString failure;
    const QJsonObject json = fetchDocument(m_documentUrl, failure);
    if (!failure.isEmpty())
        upgradeLog(c, failure);
    FirmwareDocument::Launch documentLaunch{launch.dovrinMode, launch.launchVid, launch.launchPid, launch.deviceName};
    FirmwareDocument document(json, documentLaunch, [&c](const QString &text) { upgradeLog(c, text); });
    device.aicBurn = snapshot.row.method == SupportedDeviceRow::Burn;
    device.inBootloader = selection.bootloaderFound || selection.isFindIapBootloader || snapshot.bootloaderState >= 0;
    device.readVersion = [&snapshot](quint8 reportId, QString *error) {
        return readSelectedDeviceFirmwareVersion(snapshot.row.vid, snapshot.row.pid, snapshot.selectedHidPath,
                                                 snapshot.selectedSerial, reportId, error);
    };
    const FirmwareDocument::Resolution resolution = json.isEmpty() ? FirmwareDocument::Resolution() : document.resolve(device);
    if (resolution.address.isEmpty()) {
        upgradeStatus(c, "Current Status: No matching firmware was obtained.", QStringLiteral("No matching firmware"));
        upgradeLog(c, QStringLiteral("Get File Address Failed!"));
        return pullFailure(QStringLiteral("FIRMWARE_UNAVAILABLE"), QStringLiteral("Unable to resolve or obtain matching firmware."));
    }
    FirmwareDocument::clearFilesInDirectory(folder);
    const bool bin = snapshot.row.method != SupportedDeviceRow::Burn;
    ThreadFileDownloader downloader;
    downloader.url = resolution.address;
    downloader.targetPath = QDir(folder).filePath(bin ? QStringLiteral("dev.bin") : QStringLiteral("dev.img"));
    downloader.setLog([&c](const QString &text) { upgradeLog(c, text); });
    QObject::connect(&downloader, &ThreadFileDownloader::setProgressBarValue, c.context(),
                     [&c](int value) { c.onSetDownloadProgressValue(value); }, Qt::QueuedConnection);
    // Its steps (preparing, waiting for the server, downloading, merging) reach the status title.
    QObject::connect(&downloader, &ThreadFileDownloader::setStateLabel, c.context(),
                     [&c](const QString &text) { c.setStateTitle(text); }, Qt::QueuedConnection);
    c.reportTerminalStage(QStringLiteral("PullFimwareStart"), QJsonObject());
    if (!downloader.TestDownload(10)) {
        upgradeStatus(c, "Current Status: Error Occurred While Downloading File!", QStringLiteral("Download failed"));
        upgradeLog(c, QStringLiteral("Download ERROR!"));
        return pullFailure(QStringLiteral("DOWNLOAD_FAILED"), QStringLiteral("Firmware file download or merge failed."));
    }
    c.reportTerminalStage(QStringLiteral("PullFimwareEnd"), QJsonObject());
    upgradeStatus(c, "Current Status: File Downloaded Successfully", QStringLiteral("Downloaded"));
    if (!document.checkFileMd5(downloader.targetPath, device.modelName, resolution.variantKey)) {
        upgradeStatus(c, "Current Status: md5 failed!", QStringLiteral("MD5 failed"));
        firmware.failed = true;
        c.finishTerminalFirmwarePullFailure(QStringLiteral("MD5_FAILED"), QStringLiteral("Firmware file validation failed."));
        if (launch.hidden) {
            QMetaObject::invokeMethod(c.context(), [&c] { c.scheduleHiddenTerminalExit(2); }, Qt::QueuedConnection);
        } else if (launch.lubrecMode || launch.trevixMode) {
            upgradeLog(c, QStringLiteral("Burn Program Done Now blocking Program because In Lubrec|Trevix Mode.!"));
            c.holdRun();
        } else {
            c.rearm();
        }
        return firmware;
    }
    firmware.path = downloader.targetPath;
    firmware.downloaded = true;
    firmware.partitionsNotBurning = resolution.partitionsNotBurning;
    firmware.partitionPlanReady = resolution.partitionPlanReady;
    return firmware;
}
