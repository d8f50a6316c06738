// The per-model refresh: which rows, tabs and pages the window shows for one device, the
// values its rows load (some are sent to the device again so the two agree), and the
// firmware row with the rule that decides when the upgrade tool may take a device.
#include "settings/settingsstylepage.h"
#include "settings/kxsetting_p.h"

#include "settings/pluginspage.h"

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

#include <QSignalBlocker>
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

// A model Flashwright cannot take is not offered an update it would refuse: the button is
// greyed and says why before it is pressed.
void offerFirmwareUpdate(QPushButton *button, const QString &modelKey)
{
    const bool upgradable = KXCoreConfiguration::canUpgradeFirmwareHere(modelKey);
    button->setEnabled(upgradable);
    // The tooltip is cleared for a model that can be upgraded, or the reason given for the
    // previous model would stay on an enabled button.
    button->setToolTip(upgradable ? QString()
                                  : LanguageUtilities::text("FirmwareNotUpdatableHere",
                                                            QStringLiteral("此型号的固件无法在此更新。")));
}

const char kObsPluginTitle[] = "OBS Studio";
const char kObsPluginFile[] = "com.quenby.trevix.obsstudio.doVideva";

// Null entries are skipped, so callers can list rows that some windows never create, such as the
// optional menus of the Device page.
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

// An empty text and a bare "0" both count as no version, and the callers then try the next source.
// A text such as "0.0" counts as a version.
bool missingVersion(const QString &version) { return version.isEmpty() || version == QLatin1String("0"); }

} // namespace

bool KXSetting::isCurrentDeviceOpen() const { return d->m_currentDevice && d->m_currentDevice->isOpen(); }

// Either match is enough. updateDisplay records its serial number as the current one before it
// refreshes the rows, so the refreshes it starts with a serial number pass by that alone. A call
// from elsewhere for another model and another serial number is turned away.
bool KXSetting::refreshIsForSelectedDevice(const QString &modelKey, const QString &serialNumber) const
{
    return Utilities::getCurrentDevice() == modelKey || serialNumber == d->m_currentSerialNumber;
}

// A tab that is about to be hidden must not stay the open one. If another tab is open, nothing
// happens and the user stays where they are.
void KXSetting::leaveTabForGeneral(QToolButton *tab)
{
    if (!tab || !tab->isChecked())
        return;
    // An exclusive group keeps one button checked: General takes over.
    d->m_generalButton->click();
}

// Refreshes the whole window for one device. The order counts, because later steps overrule
// earlier ones: model-dependent rows are hidden together, the row refreshes then show what
// applies, and the checks for an open or a virtual device come last. Several rows run their
// handlers while loading, so a refresh can also send values to the device.
void KXSetting::updateDisplay(const QString &modelKey, const QString &serialNumber)
{
    d->m_model = modelKey;
    d->m_serialNumber = serialNumber;
    d->m_currentModelKey = modelKey;
    d->m_currentSerialNumber = serialNumber;
    refreshDeviceNameRow();
    if (d->m_themeCardsCheckBox)
        d->m_themeCardsCheckBox->setVisible(isFamily(modelKey, {DeviceOriginType::OriginTolvane}));

    // Start at login, read back from the autostart entry: it must start this program. The
    // hidden start may be chosen before the start itself (written once that is checked).
    if (d->m_powerOnItem) {
        // Both ticks are cleared first, so an autostart entry that is missing or starts another
        // program leaves none behind from the previous refresh.
        d->m_minimizeItem->setCheckState(0, Qt::Unchecked);
        d->m_minimizeItem->setFlags(d->m_minimizeItem->flags() | Qt::ItemIsEnabled);
        if (d->m_bootUpTree)
            d->m_bootUpTree->setFixedHeight(60);
        d->m_powerOnItem->setCheckState(0, Qt::Unchecked);
        const QString application = QCoreApplication::applicationName();
        bool hidden = false;
        if (isAppAutoLaunchSet(application) && autostartStartsThisProgram(application, &hidden)) {
            d->m_powerOnItem->setCheckState(0, Qt::Checked);
            d->m_minimizeItem->setCheckState(0, hidden ? Qt::Checked : Qt::Unchecked);
        }
    }

    // Clears what the previous model showed. The knob refresh below leaves early for models
    // without knobs and hides nothing itself, so without this step its rows would remain after
    // switching away from a dial pad.
    setShown({d->m_rotateLabel, d->m_rotateComboBox, d->m_osLabel, d->m_osComboBox, d->m_largeIconsCheckBox, d->m_bootLogoButton,
              d->m_backgroundMenu, d->m_lightStripMenu, d->m_wheelSensitivityLabel, d->m_wheelSensitivitySlider,
              d->m_dialSensitivityLabel, d->m_dialSensitivitySlider, d->m_followMouseRadio, d->m_fixedPositionRadio,
              d->m_coordinatesWidget},
             false);

    // An empty argument means the selected device. The two parts are replaced separately, so a
    // model key given alone is combined with the selected serial number.
    const QString model = modelKey.isEmpty() ? Utilities::getCurrentDevice() : modelKey;
    const QString serial = serialNumber.isEmpty() ? Utilities::getCurrentSerialNumber() : serialNumber;

    updateDeviceBrightDisplay(model, serial);
    updateDeviceLightBrightDisplay(model, serial);
    // Has to run before the ring point is loaded. It shows the coordinates widget together with
    // the two radio buttons, and the next call hides the widget again if the ring follows the
    // mouse; in the opposite order the widget would stay visible.
    updataDeviceRotaSensitivity(model, serial);
    updataDeviceActionRingPoint(model, serial);

    refreshBootLogoButton(model);
    setShown({d->m_rotateLabel, d->m_rotateComboBox}, SettingsWindowModels::hasRotationChoice(model));
    setShown({d->m_largeIconsCheckBox}, SettingsWindowModels::hasLargeIconsOption(model));
    setShown({d->m_osLabel, d->m_osComboBox}, isFamily(model, {DeviceOriginType::OriginVarnok, DeviceOriginType::OriginTolvane}));

    if (SettingsWindowModels::hidesDeviceTab(model))
        d->m_deviceButton->hide();

    if (SettingsWindowModels::hasPluginPage(model)) {
        setShown({d->m_pluginsPage->tips()}, false);
        if (d->m_pluginsPage->obsBox()) {
            // setChecked does not emit clicked, so showing the state does not trigger the
            // switching that the Obrech branch below starts by emitting that signal.
            d->m_pluginsPage->obsBox()->setChecked(
                KXStoreCacheHandler::isPluginEnabled(QLatin1String(kObsPluginTitle), QLatin1String(kObsPluginFile)));
            d->m_pluginsPage->obsBox()->show();
        }
        d->m_pluginsButton->show();
    } else {
        // An Obrech pad always runs the OBS plug-in: switched on once, while the model is not
        // yet listed for it (every refresh would rewrite the cache and rebuild the action list).
        if (d->m_pluginsPage->obsBox() && isFamily(model, {DeviceOriginType::OriginObrech})
            && !KXStoreCacheHandler::isPluginEnabled(QLatin1String(kObsPluginTitle), QLatin1String(kObsPluginFile)))
            emit d->m_pluginsPage->obsBox()->clicked(true);
        setShown({d->m_pluginsPage->obsBox()}, false);
        d->m_pluginsButton->hide();
    }

    if (!SettingsWindowModels::hasDeviceAddressPage(model)) {
        const bool wasOpen = d->m_deviceAddressButton->isChecked();
        d->m_deviceAddressButton->hide();
        d->m_deviceAddressPage->hide();
        if (wasOpen) {
            // An exclusive button group ignores an attempt to uncheck its checked button, so
            // exclusivity is lifted for a moment.
            d->m_tabButtonGroup->setExclusive(false);
            d->m_deviceAddressButton->setChecked(false);
            d->m_tabButtonGroup->setExclusive(true);
            // setChecked does not emit clicked, so the General page is shown by hand on the next
            // line.
            d->m_generalButton->setChecked(true);
            d->m_generalPage->show();
        }
    }

    applyBootLogoFirmwareGate(model);

    QString serialText = LanguageUtilities::text("DeviceNotDetected", QStringLiteral("未检测到设备！"));
    QString firmware;
    // Without an open device the serial row says that none was detected, and the version stays
    // empty, which updateFirmwareVersionDisplay treats as missing.
    if (isCurrentDeviceOpen()) {
        serialText = d->m_currentDevice->serialNumber();
        firmware = d->m_currentDevice->firmwareVersion();
    }
    updateSerialNumberDisplay(serialText);
    updateFirmwareVersionDisplay(firmware);

    // Turns the angle back into a position: 270 gives 3. A stored 360 would give 4, past the four
    // entries, and falls back to 0. If the position changes, onDeviceRotateChanged runs and saves
    // the angle for the selected device.
    const int rotation = Utilities::getRotationAngleDevice(model, serial) / 90;
    d->m_deviceRotateComboBox->setCurrentIndex(rotation >= 0 && rotation < d->m_deviceRotateComboBox->count() ? rotation : 0);

    updateAutomaticallyDetectState();
    setShown({d->m_touchSlideCheckBox, d->m_touchClickCheckBox}, SettingsWindowModels::hasTouchOptions(model));
    setShown({d->m_vibrationCheckBox, d->m_lightControlComboBox, d->m_lightControlLabel, d->m_backgroundMenu, d->m_lightStripMenu},
             isFamily(model, {DeviceOriginType::OriginPirrelPro}));

    if (isCurrentDeviceOpen()) {
        const QString version = d->m_currentDevice->firmwareVersion();
        const QString selected = Utilities::getCurrentDevice();
        // Replaces the visibility that updateFirmwareVersionDisplay has just set. The button needs
        // both a model known to the upgrade tool and a version that passes
        // GetDevUpdateToolCanUpdate_Version.
        d->m_updateFirmwareButton->setVisible(KXCoreConfiguration::GetDevNameFromUpdateTool(selected)
                                               != QLatin1String("UnKnow")
                                           && GetDevUpdateToolCanUpdate_Version(selected, version));
        offerFirmwareUpdate(d->m_updateFirmwareButton, selected);
        if (d->m_updateDeviceRows)
            d->m_updateDeviceRows();
    } else {
        // updateFirmwareVersionDisplay may have shown the button for a device that is present but
        // closed, so it is hidden here, after that call.
        d->m_updateFirmwareButton->hide();
        for (QWidget *row : d->m_lightRows)
            row->hide();
    }

    if (d->m_keycapSkinButton) {
        // The skin tab needs an open device as well as the right family. If it is lost while open,
        // leaveTabForGeneral moves the window to General.
        const bool skins = isFamily(model, {DeviceOriginType::OriginVarnok}) && isCurrentDeviceOpen();
        d->m_keycapSkinButton->setVisible(skins);
        if (!skins)
            leaveTabForGeneral(d->m_keycapSkinButton);
    }

    setShown({d->m_toggleSwitchLabel, d->m_toggleSwitchComboBox}, SettingsWindowModels::hasToggleSwitch(model));

    // Placed after the firmware block so that it has the last word: a virtual device ends up
    // without the update button whatever was decided above.
    if (SettingsWindowModels::isVirtualDevice(model)) {
        setShown({d->m_screenOffLabel, d->m_screenOffComboBox, d->m_serialTitleLabel, d->m_serialLabel, d->m_updateFirmwareButton},
                 false);
    } else if (isFamily(model, {DeviceOriginType::OriginVarnok, DeviceOriginType::OriginTolvane})) {
        // These families get no time from onScreenOffTimeChanged, so a visible box would have no
        // effect on them.
        setShown({d->m_screenOffLabel, d->m_screenOffComboBox}, false);
    } else {
        setShown({d->m_screenOffLabel, d->m_screenOffComboBox, d->m_serialTitleLabel, d->m_serialLabel}, true);
    }

    const bool sensitivity = SettingsWindowModels::hasKeySensitivity(model);
    setShown({d->m_calibrateButton, d->m_keySensitivityLabel, d->m_keySensitivityComboBox}, sensitivity);
    // Selecting a different index runs onKeySensitivityChanged, which sends the stored value to
    // the current device.
    if (sensitivity)
        d->m_keySensitivityComboBox->setCurrentIndex(Utilities::getSensitivityValue(model, serial));

    if (auto *style = dynamic_cast<SettingsStylePage *>(d->m_fontStyleWidget))
        style->getFontStyleGlobal();

    setShown({d->m_deviceRotateLabel, d->m_deviceRotateComboBox}, !isFamily(model, {DeviceOriginType::OriginTolvane}));
}

// The full refresh: the slider keeps its signals, so a changed value is sent to the device and
// saved by onBrightnessChanged.
void KXSetting::updateDeviceBrightDisplay(QString modelKey, QString serialNumber)
{
    refreshBrightnessRow(modelKey, serialNumber, true);
}

// For a brightness the device already has. The slider is moved with its signals blocked, so the
// value is not sent back.
void KXSetting::showReportedBrightness(const QString &modelKey, const QString &serialNumber)
{
    refreshBrightnessRow(modelKey, serialNumber, false);
}

void KXSetting::refreshBrightnessRow(const QString &modelKey, const QString &serialNumber, bool sendAgain)
{
    // Recorded before the check for the selected device, so it names the last device a refresh was
    // asked for, even if the row was then left alone.
    d->m_brightnessDevice = modelKey + QLatin1Char(';') + serialNumber;
    const QString selected = Utilities::getCurrentDevice();
    if (isFamily(modelKey, {DeviceOriginType::OriginPirrelPro}))
        d->m_brightnessLabel->setText(LanguageUtilities::text("ScreenBrightness_", QStringLiteral("屏幕亮度：")));
    else
        d->m_brightnessLabel->setText(LanguageUtilities::text("Brightness_", QStringLiteral("亮度：")));
    if (!refreshIsForSelectedDevice(modelKey, serialNumber))
        return;
    if (Utilities::getSupportAdjustBrightnessDevices().contains(selected)) {
        d->m_brightnessLabel->show();
        {
            // The slider's handler sends its value to the device: not the value the device
            // itself has just taken.
            const QSignalBlocker quiet(sendAgain ? nullptr : d->m_brightnessSlider);
            // A blocker made on null blocks nothing, which is the case when sending is wanted. The
            // inner braces release it before the maximum is set at the end, so a clamp there is
            // heard: a stored 100 with a maximum of 80 moves the slider to 80, and the handler
            // sends 80.
            d->m_brightnessSlider->setValue(
                Utilities::getDeviceBrightness(KXCoreConfiguration::getSoftwareUUID(), selected, serialNumber));
        }
        d->m_brightnessSlider->show();
    } else {
        if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("GRAVOS_DECK")) {
            // This edition's pads without a brightness row always run at full brightness.
            d->m_brightnessSlider->setValue(100);
            // Sent directly, because a slider that already stands at 100 emits nothing.
            if (d->m_currentDevice)
                d->m_currentDevice->applyBrightness(100);
        }
        setShown({d->m_brightnessLabel, d->m_brightnessSlider}, false);
    }
    // After the value: a stored value past the model's maximum ends at the maximum.
    d->m_brightnessSlider->setMaximum(KeyBrightnessLimits::maximumKeyBrightness(selected));
}

// Signals are not blocked here, unlike in showReportedBrightness, so a changed value also goes to
// the current device and into storage.
void KXSetting::updateDeviceBrightnessDisplay(int deviceBrightness) { d->m_brightnessSlider->setValue(deviceBrightness); }

void KXSetting::updateDeviceLightBrightDisplay(QString modelKey, QString serialNumber)
{
    if (!refreshIsForSelectedDevice(modelKey, serialNumber))
        return;
    if (!isFamily(modelKey, {DeviceOriginType::OriginPirrelPro})) {
        setShown({d->m_lightBrightnessLabel, d->m_lightBrightnessSlider}, false);
        return;
    }
    const int value = Utilities::getDeviceLightBrightness(KXCoreConfiguration::getSoftwareUUID(),
                                                          Utilities::getCurrentDevice(), serialNumber);
    d->m_lightBrightnessSlider->setValue(value);
    setShown({d->m_lightBrightnessLabel, d->m_lightBrightnessSlider}, true);
    if (!d->m_currentDevice)
        return;
    // The slider's handler sends the value when it differs from the one shown; this call covers
    // the case where it does not, so a device that has just connected gets its light brightness
    // too.
    d->m_currentDevice->setLightBrightness(value);
    Utilities::saveDeviceLightBrightness(d->m_currentDevice->modelKey(), value,
                                         d->m_currentDevice->serialNumber());
}

void KXSetting::updataDeviceRotaSensitivity(QString modelKey, QString serialNumber)
{
    if (!SettingsWindowModels::isDialPadModel(modelKey) || !refreshIsForSelectedDevice(modelKey, serialNumber))
        return;
    if (!SettingsWindowModels::hasKnobRotationSensitivity(modelKey))
        return;
    const QString selected = Utilities::getCurrentDevice();
    // The numbers are those buildDevicePage gave the sliders: 1 for the wheel, 2 for the dial.
    for (int knob : {2, 1}) {
        QSlider *slider = knob == 2 ? d->m_dialSensitivitySlider : d->m_wheelSensitivitySlider;
        QLabel *label = knob == 2 ? d->m_dialSensitivityLabel : d->m_wheelSensitivityLabel;
        const int value = Utilities::getDeviceRotaSensitivity(selected, serialNumber, knob);
        setShown({label, slider}, true);
        slider->setValue(value);
        // Called directly because setValue is silent when the slider already shows the value.
        // Out-of-range values are refused there.
        setDeviceRotaSensitivity(value, knob);
    }
    setShown({d->m_followMouseRadio, d->m_fixedPositionRadio, d->m_coordinatesWidget}, true);
}

void KXSetting::updataDeviceActionRingPoint(QString modelKey, QString serialNumber)
{
    Q_UNUSED(serialNumber)
    if (!SettingsWindowModels::isDialPadModel(modelKey) || !d->m_currentDevice)
        return;
    const QPoint point =
        Utilities::getDevicePoint(d->m_currentDevice->modelKey(), d->m_currentDevice->serialNumber());
    // Both points mean that the ring follows the mouse. click() runs the button's slot, which
    // hides the coordinates and emits (-1, -1), so a stored (0, 0) is saved as (-1, -1) from then
    // on.
    if (point == QPoint(-1, -1) || point == QPoint(0, 0)) {
        d->m_followMouseRadio->click();
        return;
    }
    // The click makes onFixedPositionClicked load the point and show the widget, which setChecked
    // alone would not do.
    d->m_fixedPositionRadio->click();
    d->m_coordinatesWidget->SetPoint(point);
}

void KXSetting::updateSerialNumberDisplay(const QString &text)
{
    if (d->m_serialLabel)
        d->m_serialLabel->setText(text);
}

void KXSetting::updateFirmwareVersionDisplay(const QString &firmwareVersion)
{
    const QString selected = Utilities::getCurrentDevice();
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    if (!SettingsWindowModels::showsFirmwareRow(selected)) {
        setShown({d->m_firmwareTitleLabel, d->m_firmwareLabel, d->m_updateFirmwareButton, d->m_tutorialButton}, false);
        return;
    }
    d->m_firmwareVersion = firmwareVersion;
    setShown({d->m_firmwareTitleLabel, d->m_firmwareLabel}, true);
    const QString notFound = LanguageUtilities::text("DeviceNotFound", QStringLiteral("未找到设备"));
    if (!d->m_currentDevice) {
        d->m_firmwareLabel->setText(notFound);
        setShown({d->m_updateFirmwareButton, d->m_tutorialButton}, false);
    } else if (SettingsWindowModels::showsFirmwareWithoutUpgrade(selected)) {
        if (d->m_currentDevice->isOpen()) {
            if (missingVersion(d->m_firmwareVersion))
                d->m_firmwareVersion = d->m_currentDevice->deviceVersion();
            if (missingVersion(d->m_firmwareVersion))
                d->m_firmwareVersion = QStringLiteral("1.0.0.0");
            d->m_firmwareLabel->setText(d->m_firmwareVersion);
        }
        setShown({d->m_updateFirmwareButton, d->m_tutorialButton}, false);
    } else {
        d->m_updateFirmwareButton->show();
        // Runs each time the button is shown, as its enabled state and tooltip may still be those
        // of another model.
        offerFirmwareUpdate(d->m_updateFirmwareButton, selected);
        if (!d->m_currentDevice->isOpen()) {
            d->m_firmwareLabel->setText(notFound);
        } else {
            if (missingVersion(d->m_firmwareVersion))
                d->m_firmwareVersion = d->m_currentDevice->firmwareVersion();
            if (missingVersion(d->m_firmwareVersion))
                d->m_firmwareVersion = QStringLiteral("1.0.0.0");
        }
        // The label keeps "not found" for a closed device; an open one shows its version.
        if (d->m_currentDevice->isOpen()) {
            const QString prefix = edition == QLatin1String("QUEMO") ? edition.left(1) : QString();
            d->m_firmwareLabel->setText(prefix + d->m_firmwareVersion);
        }
        d->m_tutorialButton->hide();
    }
    d->m_firmwareLabel->adjustSize();
}

bool KXSetting::GetDevUpdateToolCanUpdate_Version(const QString &modelKey, const QString &firmwareVersion)
{
    // An empty reference means that the model has no version condition, and the answer is yes.
    // Otherwise the two versions are compared by UpdaterFirmware. The update button, the
    // background check and the mandatory upgrade all use this rule, so a change here affects the
    // three together.
    const QString reference = SettingsWindowModels::upgradeToolReferenceVersion(modelKey, firmwareVersion);
    return reference.isEmpty() || UpdaterFirmware::needToUpdateFirmware(firmwareVersion, reference);
}

void KXSetting::MandatoryFirmwareUpgrade(const QString &modelKey, const QString &firmwareVersion)
{
    // A version the upgrade tool cannot take is dropped silently, as is a call made before there
    // is a firmware updater.
    if (d->m_updaterFirmware && GetDevUpdateToolCanUpdate_Version(modelKey, firmwareVersion))
        d->m_updaterFirmware->MandatoryFirmwareUpgrade(modelKey, firmwareVersion);
}

void KXSetting::updateAutomaticallyDetectState()
{
    if (d->m_autoDetectCheckBox)
        d->m_autoDetectCheckBox->setChecked(Utilities::isAutomaticallyDetect());
}
