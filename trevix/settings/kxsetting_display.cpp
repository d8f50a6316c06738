// The per-model refresh: which rows, tabs and pages the window shows for one device, the
// values its rows load (some are sent to the device again so the two agree), and the
// firmware row with the rule that decides when the upgrade tool may take a device.
#include "settings/kxsetting.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/settingswindowmodels.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "actions/keyboardlayoutsetting.h"
#include "devicecontrol/devicecontroller.h"
#include "settings/coordinatesinfowidget.h"
#include "store/kxstorecachehandler.h"
#include "store/updates/updaterfirmware.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace {

const char kObsPluginTitle[] = "OBS Studio";
const char kObsPluginFile[] = "com.quenby.trevix.obsstudio.doVideva";

void setShown(std::initializer_list<QWidget *> widgets, bool shown)
{
    for (QWidget *widget : widgets)
        if (widget)
            widget->setVisible(shown);
}

bool isFamily(const QString &modelKey, std::initializer_list<DeviceOriginType> families)
{
    const DeviceOriginType family = DeviceDatasheet::getOriginType(modelKey);
    return std::find(families.begin(), families.end(), family) != families.end();
}

bool missingVersion(const QString &version) { return version.isEmpty() || version == QLatin1String("0"); }

} // namespace

bool KXSetting::isCurrentDeviceOpen() const { return m_currentDevice && m_currentDevice->isOpen(); }

bool KXSetting::refreshIsForSelectedDevice(const QString &modelKey, const QString &serialNumber) const
{
    return Utilities::getCurrentDevice() == modelKey || serialNumber == m_currentSerialNumber;
}

void KXSetting::leaveTabForGeneral(QToolButton *tab)
{
    if (!tab || !tab->isChecked())
        return;
    // An exclusive group keeps one button checked: General takes over.
    m_generalButton->click();
}

void KXSetting::updateDisplay(const QString &modelKey, const QString &serialNumber)
{
    m_model = modelKey;
    m_serialNumber = serialNumber;
    m_currentModelKey = modelKey;
    m_currentSerialNumber = serialNumber;
    refreshDeviceNameRow();
    if (m_themeCardsCheckBox)
        m_themeCardsCheckBox->setVisible(isFamily(modelKey, {DeviceOriginType::OriginTolvane}));

    // Start at login, read back from the autostart entry: it must start this program. The
    // hidden start may be chosen before the start itself (written once that is checked).
    if (m_powerOnItem) {
        m_minimizeItem->setCheckState(0, Qt::Unchecked);
        m_minimizeItem->setFlags(m_minimizeItem->flags() | Qt::ItemIsEnabled);
        if (m_bootUpTree)
            m_bootUpTree->setFixedHeight(60);
        m_powerOnItem->setCheckState(0, Qt::Unchecked);
        const QString application = QCoreApplication::applicationName();
        bool hidden = false;
        if (isAppAutoLaunchSet(application) && autostartStartsThisProgram(application, &hidden)) {
            m_powerOnItem->setCheckState(0, Qt::Checked);
            m_minimizeItem->setCheckState(0, hidden ? Qt::Checked : Qt::Unchecked);
        }
    }

    setShown({m_rotateLabel, m_rotateComboBox, m_osLabel, m_osComboBox, m_largeIconsCheckBox, m_bootLogoButton,
              m_backgroundMenu, m_lightStripMenu, m_wheelSensitivityLabel, m_wheelSensitivitySlider,
              m_dialSensitivityLabel, m_dialSensitivitySlider, m_followMouseRadio, m_fixedPositionRadio,
              m_coordinatesWidget},
             false);

    const QString model = modelKey.isEmpty() ? Utilities::getCurrentDevice() : modelKey;
    const QString serial = serialNumber.isEmpty() ? Utilities::getCurrentSerialNumber() : serialNumber;

    updateDeviceBrightDisplay(model, serial);
    updateDeviceLightBrightDisplay(model, serial);
    updataDeviceRotaSensitivity(model, serial);
    updataDeviceActionRingPoint(model, serial);

    refreshBootLogoButton(model);
    setShown({m_rotateLabel, m_rotateComboBox}, SettingsWindowModels::hasRotationChoice(model));
    setShown({m_largeIconsCheckBox}, SettingsWindowModels::hasLargeIconsOption(model));
    setShown({m_osLabel, m_osComboBox}, isFamily(model, {DeviceOriginType::OriginVarnok, DeviceOriginType::OriginTolvane}));

    if (SettingsWindowModels::hidesDeviceTab(model))
        m_deviceButton->hide();

    if (SettingsWindowModels::hasPluginPage(model)) {
        setShown({m_pluginTipsLabel}, false);
        if (m_obsPluginCheckBox) {
            m_obsPluginCheckBox->setChecked(
                KXStoreCacheHandler::isPluginEnabled(QLatin1String(kObsPluginTitle), QLatin1String(kObsPluginFile)));
            m_obsPluginCheckBox->show();
        }
        m_pluginsButton->show();
    } else {
        // An Obrech pad always runs the OBS plug-in: switched on once, while the model is not
        // yet listed for it (every refresh would rewrite the cache and rebuild the action list).
        if (m_obsPluginCheckBox && isFamily(model, {DeviceOriginType::OriginObrech})
            && !KXStoreCacheHandler::isPluginEnabled(QLatin1String(kObsPluginTitle), QLatin1String(kObsPluginFile)))
            emit m_obsPluginCheckBox->clicked(true);
        setShown({m_obsPluginCheckBox}, false);
        m_pluginsButton->hide();
    }

    if (!SettingsWindowModels::hasDeviceAddressPage(model)) {
        const bool wasOpen = m_deviceAddressButton->isChecked();
        m_deviceAddressButton->hide();
        m_deviceAddressPage->hide();
        if (wasOpen) {
            m_tabButtonGroup->setExclusive(false);
            m_deviceAddressButton->setChecked(false);
            m_tabButtonGroup->setExclusive(true);
            m_generalButton->setChecked(true);
            m_generalPage->show();
        }
    }

    applyBootLogoFirmwareGate(model);

    QString serialText = LanguageUtilities::text("DeviceNotDetected", QStringLiteral("未检测到设备！"));
    QString firmware;
    if (isCurrentDeviceOpen()) {
        serialText = m_currentDevice->serialNumber();
        firmware = m_currentDevice->firmwareVersion();
    }
    updateSerialNumberDisplay(serialText);
    updateFirmwareVersionDisplay(firmware);

    const int rotation = Utilities::getRotationAngleDevice(model, serial) / 90;
    m_deviceRotateComboBox->setCurrentIndex(rotation >= 0 && rotation < m_deviceRotateComboBox->count() ? rotation : 0);

    updateAutomaticallyDetectState();
    setShown({m_touchSlideCheckBox, m_touchClickCheckBox}, SettingsWindowModels::hasTouchOptions(model));
    setShown({m_vibrationCheckBox, m_lightControlComboBox, m_lightControlLabel, m_backgroundMenu, m_lightStripMenu},
             isFamily(model, {DeviceOriginType::OriginPirrelPro}));

    if (isCurrentDeviceOpen()) {
        const QString version = m_currentDevice->firmwareVersion();
        const QString selected = Utilities::getCurrentDevice();
        m_updateFirmwareButton->setVisible(KXCoreConfiguration::GetDevNameFromUpdateTool(selected)
                                               != QLatin1String("UnKnow")
                                           && GetDevUpdateToolCanUpdate_Version(selected, version));
        if (m_updateDeviceRows)
            m_updateDeviceRows();
    } else {
        m_updateFirmwareButton->hide();
        for (QWidget *row : m_lightRows)
            row->hide();
    }

    if (m_keycapSkinButton) {
        const bool skins = isFamily(model, {DeviceOriginType::OriginVarnok}) && isCurrentDeviceOpen();
        m_keycapSkinButton->setVisible(skins);
        if (!skins)
            leaveTabForGeneral(m_keycapSkinButton);
    }

    setShown({m_toggleSwitchLabel, m_toggleSwitchComboBox}, SettingsWindowModels::hasToggleSwitch(model));

    if (SettingsWindowModels::isVirtualDevice(model)) {
        setShown({m_screenOffLabel, m_screenOffComboBox, m_serialTitleLabel, m_serialLabel, m_updateFirmwareButton},
                 false);
    } else if (isFamily(model, {DeviceOriginType::OriginVarnok, DeviceOriginType::OriginTolvane})) {
        setShown({m_screenOffLabel, m_screenOffComboBox}, false);
    } else {
        setShown({m_screenOffLabel, m_screenOffComboBox, m_serialTitleLabel, m_serialLabel}, true);
    }

    const bool sensitivity = SettingsWindowModels::hasKeySensitivity(model);
    setShown({m_calibrateButton, m_keySensitivityLabel, m_keySensitivityComboBox}, sensitivity);
    if (sensitivity)
        m_keySensitivityComboBox->setCurrentIndex(Utilities::getSensitivityValue(model, serial));

    if (m_fontStyleWidget)
        QMetaObject::invokeMethod(m_fontStyleWidget, "getFontStyleGlobal");

    setShown({m_deviceRotateLabel, m_deviceRotateComboBox}, !isFamily(model, {DeviceOriginType::OriginTolvane}));
}

void KXSetting::updateDeviceBrightDisplay(QString modelKey, QString serialNumber)
{
    m_brightnessDevice = modelKey + QLatin1Char(';') + serialNumber;
    const QString selected = Utilities::getCurrentDevice();
    if (isFamily(modelKey, {DeviceOriginType::OriginPirrelPro}))
        m_brightnessLabel->setText(LanguageUtilities::text("ScreenBrightness_", QStringLiteral("屏幕亮度：")));
    else
        m_brightnessLabel->setText(LanguageUtilities::text("Brightness_", QStringLiteral("亮度：")));
    if (!refreshIsForSelectedDevice(modelKey, serialNumber))
        return;
    if (Utilities::getSupportAdjustBrightnessDevices().contains(selected)) {
        m_brightnessLabel->show();
        m_brightnessSlider->setValue(
            Utilities::getDeviceBrightness(KXCoreConfiguration::getSoftwareUUID(), selected, serialNumber));
        m_brightnessSlider->show();
    } else {
        if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("GRAVOS_DECK")) {
            // This edition's pads without a brightness row always run at full brightness.
            m_brightnessSlider->setValue(100);
            if (m_currentDevice)
                m_currentDevice->applyBrightness(100);
        }
        setShown({m_brightnessLabel, m_brightnessSlider}, false);
    }
    // After the value: a stored value past the model's maximum ends at the maximum.
    m_brightnessSlider->setMaximum(KeyBrightnessLimits::maximumKeyBrightness(selected));
}

void KXSetting::updateDeviceBrightnessDisplay(int deviceBrightness) { m_brightnessSlider->setValue(deviceBrightness); }

void KXSetting::updateDeviceLightBrightDisplay(QString modelKey, QString serialNumber)
{
    if (!refreshIsForSelectedDevice(modelKey, serialNumber))
        return;
    if (!isFamily(modelKey, {DeviceOriginType::OriginPirrelPro})) {
        setShown({m_lightBrightnessLabel, m_lightBrightnessSlider}, false);
        return;
    }
    const int value = Utilities::getDeviceLightBrightness(KXCoreConfiguration::getSoftwareUUID(),
                                                          Utilities::getCurrentDevice(), serialNumber);
    m_lightBrightnessSlider->setValue(value);
    setShown({m_lightBrightnessLabel, m_lightBrightnessSlider}, true);
    if (!m_currentDevice)
        return;
    m_currentDevice->setLightBrightness(value);
    Utilities::saveDeviceLightBrightness(m_currentDevice->modelKey(), value,
                                         m_currentDevice->serialNumber());
}

void KXSetting::updataDeviceRotaSensitivity(QString modelKey, QString serialNumber)
{
    if (!SettingsWindowModels::isDialPadModel(modelKey) || !refreshIsForSelectedDevice(modelKey, serialNumber))
        return;
    if (!SettingsWindowModels::hasKnobRotationSensitivity(modelKey))
        return;
    const QString selected = Utilities::getCurrentDevice();
    for (int knob : {2, 1}) {
        QSlider *slider = knob == 2 ? m_dialSensitivitySlider : m_wheelSensitivitySlider;
        QLabel *label = knob == 2 ? m_dialSensitivityLabel : m_wheelSensitivityLabel;
        const int value = Utilities::getDeviceRotaSensitivity(selected, serialNumber, knob);
        setShown({label, slider}, true);
        slider->setValue(value);
        setDeviceRotaSensitivity(value, knob);
    }
    setShown({m_followMouseRadio, m_fixedPositionRadio, m_coordinatesWidget}, true);
}

void KXSetting::updataDeviceActionRingPoint(QString modelKey, QString serialNumber)
{
    Q_UNUSED(serialNumber)
    if (!SettingsWindowModels::isDialPadModel(modelKey) || !m_currentDevice)
        return;
    const QPoint point =
        Utilities::getDevicePoint(m_currentDevice->modelKey(), m_currentDevice->serialNumber());
    if (point == QPoint(-1, -1) || point == QPoint(0, 0)) {
        m_followMouseRadio->click();
        return;
    }
    m_fixedPositionRadio->click();
    m_coordinatesWidget->SetPoint(point);
}

void KXSetting::updateSerialNumberDisplay(const QString &text)
{
    if (m_serialLabel)
        m_serialLabel->setText(text);
}

void KXSetting::updateFirmwareVersionDisplay(const QString &firmwareVersion)
{
    const QString selected = Utilities::getCurrentDevice();
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    if (!SettingsWindowModels::showsFirmwareRow(selected)) {
        setShown({m_firmwareTitleLabel, m_firmwareLabel, m_updateFirmwareButton, m_tutorialButton}, false);
        return;
    }
    m_firmwareVersion = firmwareVersion;
    setShown({m_firmwareTitleLabel, m_firmwareLabel}, true);
    const QString notFound = LanguageUtilities::text("DeviceNotFound", QStringLiteral("未找到设备"));
    if (!m_currentDevice) {
        m_firmwareLabel->setText(notFound);
        setShown({m_updateFirmwareButton, m_tutorialButton}, false);
    } else if (SettingsWindowModels::showsFirmwareWithoutUpgrade(selected)) {
        if (m_currentDevice->isOpen()) {
            if (missingVersion(m_firmwareVersion))
                m_firmwareVersion = m_currentDevice->deviceVersion();
            if (missingVersion(m_firmwareVersion))
                m_firmwareVersion = QStringLiteral("1.0.0.0");
            m_firmwareLabel->setText(m_firmwareVersion);
        }
        setShown({m_updateFirmwareButton, m_tutorialButton}, false);
    } else {
        m_updateFirmwareButton->show();
        if (!m_currentDevice->isOpen()) {
            m_firmwareLabel->setText(notFound);
        } else {
            if (missingVersion(m_firmwareVersion))
                m_firmwareVersion = m_currentDevice->firmwareVersion();
            if (missingVersion(m_firmwareVersion))
                m_firmwareVersion = QStringLiteral("1.0.0.0");
        }
        // The label keeps "not found" for a closed device; an open one shows its version.
        if (m_currentDevice->isOpen()) {
            const QString prefix = edition == QLatin1String("QUEMO") ? edition.left(1) : QString();
            m_firmwareLabel->setText(prefix + m_firmwareVersion);
        }
        m_tutorialButton->hide();
    }
    m_firmwareLabel->adjustSize();
}

bool KXSetting::GetDevUpdateToolCanUpdate_Version(const QString &modelKey, const QString &firmwareVersion)
{
    const QString reference = SettingsWindowModels::upgradeToolReferenceVersion(modelKey, firmwareVersion);
    return reference.isEmpty() || UpdaterFirmware::needToUpdateFirmware(firmwareVersion, reference);
}

void KXSetting::MandatoryFirmwareUpgrade(const QString &modelKey, const QString &firmwareVersion)
{
    if (m_updaterFirmware && GetDevUpdateToolCanUpdate_Version(modelKey, firmwareVersion))
        m_updaterFirmware->MandatoryFirmwareUpgrade(modelKey, firmwareVersion);
}

void KXSetting::updateAutomaticallyDetectState()
{
    if (m_autoDetectCheckBox)
        m_autoDetectCheckBox->setChecked(Utilities::isAutomaticallyDetect());
}
