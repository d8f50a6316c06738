// The device the window shows, the refresh the main window asks for, the update relays and
// the language list one edition rebuilds per device.
#include "settings/kxsetting.h"

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxdevice.h"
#include "settings/settingswindowservices.h"
#include "store/updates/updater.h"
#include "store/updates/updaterfirmware.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTreeWidgetItem>

QPointer<KXDevice> KXSetting::currentDevice() const { return QPointer<KXDevice>(m_currentDevice); }

void KXSetting::setCurrentDevice(KXDevice *device)
{
    if (m_currentDevice && m_currentDevice != device)
        disconnect(m_currentDevice, &QObject::destroyed, this, &KXSetting::onCurrentDeviceDestroyed);
    m_currentDevice = device;
    // The rows hold this pointer by reference: a device that goes before the next binding
    // must not leave it dangling.
    if (device)
        connect(device, &QObject::destroyed, this, &KXSetting::onCurrentDeviceDestroyed, Qt::UniqueConnection);
    if (device) {
        m_currentModelKey = device->getCurrentDeviceUUID();
        m_currentSerialNumber = device->getSerialNumber();
    } else {
        m_currentModelKey = Utilities::getCurrentDevice();
        m_currentSerialNumber = Utilities::getCurrentSerialNumber();
    }
    m_connected = device && device->isHidDeviceOpen();
    refreshDeviceNameRow();
    const DeviceOriginType family = DeviceDatasheet::getOriginType(m_currentModelKey);
    if (family != DeviceOriginType::OriginVarnok && family != DeviceOriginType::OriginTolvane)
        m_screenOffComboBox->setCurrentIndex(getDefaultScreenOffTimeIndex());
}

void KXSetting::onCurrentDeviceDestroyed(QObject *device)
{
    if (device == m_currentDevice) {
        m_currentDevice = nullptr;
        m_connected = false;
    }
}

void KXSetting::updateDisplay(const QString &modelKey, const QString &serialNumber)
{
    // Which rows each model shows comes with the per-model refresh; the light rows, the
    // serial number and the Style page follow the device already.
    m_model = modelKey;
    m_serialNumber = serialNumber;
    if (m_serialLabel)
        m_serialLabel->setText(serialNumber);
    if (m_updateDeviceRows && m_currentDevice && m_currentDevice->isHidDeviceOpen())
        m_updateDeviceRows();
    if (m_fontStyleWidget)
        QMetaObject::invokeMethod(m_fontStyleWidget, "getFontStyleGlobal");
    if (m_powerOnItem) {
        bool hidden = false;
        const bool starts = autostartStartsThisProgram(QCoreApplication::applicationName(), &hidden);
        m_powerOnItem->setCheckState(0, starts ? Qt::Checked : Qt::Unchecked);
        m_minimizeItem->setCheckState(0, starts && hidden ? Qt::Checked : Qt::Unchecked);
        m_minimizeItem->setFlags(starts ? (m_minimizeItem->flags() | Qt::ItemIsEnabled)
                                        : (m_minimizeItem->flags() & ~Qt::ItemIsEnabled));
    }
}

void KXSetting::closeUpdateWindow()
{
    if (!m_updater)
        return;
    m_updater->releaseWebView();
    m_updater->close();
}

QString KXSetting::langNameToPathName(const QString &name)
{
    if (name == QLatin1String("zh_CN"))
        return QStringLiteral("zh");
    return name;
}

void KXSetting::onUpdateLanguageCombox()
{
    ++m_languageComboRefreshes;
    if (KXCoreConfiguration::getSoftwareUUID() != QLatin1String("Bexlin"))
        return;
    disconnect(m_languageComboBox, &QComboBox::currentIndexChanged, this, &KXSetting::switchLanguage);
    m_languageComboBox->clear();
    if (Utilities::getCurrentDevice() == QLatin1String("WistroLorvaV25"))
        m_languageComboBox->addItems({QStringLiteral("한국어"), QStringLiteral("English")});
    else
        m_languageComboBox->addItem(QStringLiteral("English"));
    connect(m_languageComboBox, &QComboBox::currentIndexChanged, this, &KXSetting::switchLanguage);
    m_languageComboBox->blockSignals(true);
    m_languageComboBox->setCurrentIndex(0);
    m_languageComboBox->blockSignals(false);
    // Storing index 0 restarts the program: only when the language in use is another one,
    // or every scene-bar refresh after the restart would restart again.
    if (m_languageIndex != 0)
        switchLanguage(0);
}

void KXSetting::checkForUpdatesInBackground()
{
    if (m_updater)
        m_updater->checkForUpdates(true, 1);
}

void KXSetting::checkForUpdatesInBackground2(int mode)
{
    if (m_updater)
        m_updater->checkForUpdates(true, mode);
}

void KXSetting::checkForUpdaterFirmwaresInBackground(const QString &modelKey, const QString &firmwareVersion,
                                                     int vendorId, int productId, KXDevice *device)
{
    m_firmwareChecks.append(QStringLiteral("%1;%2;%3;%4").arg(modelKey, firmwareVersion).arg(vendorId).arg(productId));
    if (!m_updaterFirmware)
        return;
    // Remembered for the upgrade's hold. (Which models may be offered the tool is the
    // firmware row's table, still to come.)
    if (device)
        m_firmwareCheckDevices.insert(KXCoreConfiguration::GetDevNameFromUpdateTool(modelKey), device);
    m_updaterFirmware->checkForUpdates(true, 1, modelKey, firmwareVersion, vendorId, productId);
}

void KXSetting::updateDeviceBrightDisplay(QString modelKey, QString serialNumber)
{
    m_brightnessDevice = modelKey + QLatin1Char(';') + serialNumber;
}
