#include "upgrade/flashwrightupgradestarter.h"
#include "upgrade/upgradereporting.h"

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
#include "widgets/chosefirmwarewidget.h"
#include "widgets/customcombobox.h"

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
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
            upgradeStatus(c, "Status.DeviceConflict", QStringLiteral("Device conflict"));
            upgradeLog(c, QStringLiteral("Upgrade blocked: an unselected Bootloader device is connected."));
            c.finishTerminalUpgrade(false, QStringLiteral("BOOTLOADER_CONFLICT"), QStringLiteral("Another Bootloader device is connected."));
            c.scheduleHiddenTerminalExit(2);
            c.showWarningDialog(flashwrightText("Another Bootloader device is connected. Disconnect it before upgrading the selected device.",
                                                QStringLiteral("Another Bootloader device is connected. Disconnect it before upgrading the selected device.")),
                                &c);
            return;
        }
    } else {
        snapshot.bootloaderState = BootloaderWait::connectedBootloaderState(DeviceAccess::instance());
        if (snapshot.bootloaderState != -1)
            c.bootloaderFound = true;
    }
    if (c.selectedProfile.name.isEmpty() && !c.bootloaderFound && !gIsFindIapBootloader) {
        upgradeStatus(c, "Current Status: Start Failed - No Device Detected", QStringLiteral("No device detected"));
        upgradeLog(c, QStringLiteral("click UpdateBtn ERROR - Not Check Dev!"));
        c.finishTerminalUpgrade(false, QStringLiteral("NO_DEVICE"), QStringLiteral("No upgradeable device was detected."));
        c.scheduleHiddenTerminalExit(2);
        // The window says why nothing happens (a hidden run reports through its lines).
        if (!c.hidden)
            c.showWarningDialog(flashwrightText("NoDeviceToUpgrade",
                                                QStringLiteral("No device to upgrade was found. Connect the device and try again.")),
                                &c);
        return;
    }
    emit c.sigSetprogressBarValue(0);
    c.StopCheckConnectTimer();

    // A boot loader cannot say which model it is: in the window the user picks it.
    if (c.firmwareChooser)
        c.firmwareChooser->deleteLater();
    c.firmwareChooser = nullptr;
    if (!c.dovrinMode && !c.hidden && (c.bootloaderFound || gIsFindIapBootloader) && m_chooserFactory) {
        c.firmwareChooser = m_chooserFactory();
        if (c.firmwareChooser)
            c.firmwareChooser->hide();
    }

    const bool usbChoice = snapshot.bootloaderState < 0 ? (c.writeTypeBox && c.writeTypeBox->currentText() == QLatin1String("USB"))
                                                        : snapshot.bootloaderState == 1;
    snapshot.row = c.selectedProfile;
    snapshot.localImage = c.localImageMode;
    snapshot.target = AicBurnFlow::freezeTarget(c, usbChoice);
    snapshot.target.usbTransport = usbChoice;
    snapshot.selectedHidPath = c.selectedHidPath;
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

void FlashwrightUpgradeStarter::runWorker(bringToForeground &c, const Snapshot &snapshot)
{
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
        const HidOtaUpgrader::Result result = m_hidOta->upgrade(request);
        upgradeLog(c, result.message);
        if (firmware.downloaded)
            QFile::remove(QDir(FlashwrightPaths::downloadTempDirectoryPath()).filePath(QStringLiteral("dev.bin")));
        endRun(c, result.success, result.code, result.message);
        return;
    }
    if (c.selectedProfile.method == SupportedDeviceRow::Iap && (!c.selectedProfile.name.isEmpty() || gIsFindIapBootloader)) {
        upgradeLog(c, QStringLiteral("IAP Dev - Run IAPUpDate Mode!"));
        auto *dialog = qobject_cast<IAPUpDate *>(c.iapDialog.data());
        if (dialog && dialog->startButton()) {
            c.firmwareImagePath = firmware.path;
            emit dialog->sigStartClicked();
            return;
        }
        finish(c, false, QStringLiteral("IAP_UNAVAILABLE"), QStringLiteral("IAP upgrade cannot be started."));
        rearm(c);
        return;
    }
    runAicRoad(c, snapshot, firmware);
}

void FlashwrightUpgradeStarter::endRun(bringToForeground &c, bool success, const QString &code, const QString &message)
{
    if (success)
        upgradeStatus(c, "Current Status: Upgrade Successful", QStringLiteral("Complete"));
    else
        upgradeStatus(c, "Current Status: Upgrade Failed!", QStringLiteral("Failed"));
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
