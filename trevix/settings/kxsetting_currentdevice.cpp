// The device the window shows, the refresh the main window asks for, the update relays and
// the language list one edition rebuilds per device.
#include "settings/kxsetting_p.h"

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "devicecontrol/devicecontroller.h"
#include "settings/settingswindowservices.h"
#include "store/updates/updater.h"
#include "store/updates/updaterfirmware.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTreeWidgetItem>

QPointer<DeviceController> KXSetting::currentDevice() const { return QPointer<DeviceController>(d->m_currentDevice); }

void KXSetting::setCurrentDevice(DeviceController *device)
{
    if (d->m_currentDevice && d->m_currentDevice != device)
        disconnect(d->m_currentDevice, &QObject::destroyed, this, &KXSetting::onCurrentDeviceDestroyed);
    d->m_currentDevice = device;
    // The rows hold this pointer by reference: a device that goes before the next binding
    // must not leave it dangling.
    if (device)
        connect(device, &QObject::destroyed, this, &KXSetting::onCurrentDeviceDestroyed, Qt::UniqueConnection);
    if (device) {
        d->m_currentModelKey = device->modelKey();
        d->m_currentSerialNumber = device->serialNumber();
    } else {
        d->m_currentModelKey = Utilities::getCurrentDevice();
        d->m_currentSerialNumber = Utilities::getCurrentSerialNumber();
    }
    d->m_connected = device && device->isOpen();
    refreshDeviceNameRow();
    const DeviceOriginType family = DeviceDatasheet::getOriginType(d->m_currentModelKey);
    if (family != DeviceOriginType::OriginVarnok && family != DeviceOriginType::OriginTolvane)
        showStoredScreenOffTime();
}

void KXSetting::onCurrentDeviceDestroyed(QObject *device)
{
    if (device == d->m_currentDevice) {
        d->m_currentDevice = nullptr;
        d->m_connected = false;
    }
}

void KXSetting::closeUpdateWindow()
{
    if (!d->m_updater)
        return;
    d->m_updater->releaseWebView();
    d->m_updater->close();
}

QString KXSetting::langNameToPathName(const QString &name)
{
    if (name == QLatin1String("zh_CN"))
        return QStringLiteral("zh");
    return name;
}

void KXSetting::onUpdateLanguageCombox()
{
    ++d->m_languageComboRefreshes;
    if (KXCoreConfiguration::getSoftwareUUID() != QLatin1String("Bexlin"))
        return;
    disconnect(d->m_languageComboBox, &QComboBox::currentIndexChanged, this, &KXSetting::switchLanguage);
    d->m_languageComboBox->clear();
    if (DeviceModelRecords::of(Utilities::getCurrentDevice()).offersKoreanDisplayLanguage())
        d->m_languageComboBox->addItems({QStringLiteral("한국어"), QStringLiteral("English")});
    else
        d->m_languageComboBox->addItem(QStringLiteral("English"));
    connect(d->m_languageComboBox, &QComboBox::currentIndexChanged, this, &KXSetting::switchLanguage);
    d->m_languageComboBox->blockSignals(true);
    d->m_languageComboBox->setCurrentIndex(0);
    d->m_languageComboBox->blockSignals(false);
    // Storing index 0 restarts the program: only when the language in use is another one,
    // or every scene-bar refresh after the restart would restart again.
    if (d->m_languageIndex != 0)
        storeLanguageAndRestart(0);
}

void KXSetting::checkForUpdatesInBackground()
{
    if (d->m_updater)
        d->m_updater->checkForUpdates(true, 1);
}

void KXSetting::checkForUpdatesInBackground2(int mode)
{
    if (d->m_updater)
        d->m_updater->checkForUpdates(true, mode);
}

void KXSetting::checkForUpdaterFirmwaresInBackground(const QString &modelKey, const QString &firmwareVersion,
                                                     int vendorId, int productId, DeviceController *device)
{
    if (!d->m_updaterFirmware)
        return;
    // Keyboards of the Varnok and Tolvane families and the interfaces the catalogue marks are
    // always checked; others only once their firmware is recent enough for the upgrade tool.
    const DeviceOriginType family = DeviceDatasheet::getOriginType(modelKey);
    if (!GetDevUpdateToolCanUpdate_Version(modelKey, firmwareVersion)
        && !DeviceModelRecords::usbInterface(quint32(vendorId), quint32(productId)).checksFirmwareAtAnyVersion
        && family != DeviceOriginType::OriginVarnok && family != DeviceOriginType::OriginTolvane)
        return;
    d->m_firmwareChecks.append(QStringLiteral("%1;%2;%3;%4").arg(modelKey, firmwareVersion).arg(vendorId).arg(productId));
    // Remembered for the upgrade's hold.
    if (device)
        d->m_firmwareCheckDevices.insert(KXCoreConfiguration::firmwareUpgraderName(modelKey), device);
    d->m_updaterFirmware->checkForUpdates(true, 1, modelKey, firmwareVersion, vendorId, productId);
}
