/*
 * Provides two settings rows, one for the strip's sleep-follow mode and one for its on/off switch,
 * each backed by a setting stored per device. A user's toggle is saved first and then sent to the
 * device. Update is to be called when the device changes: it decides whether the row is visible
 * and, if so, reloads the stored value and sends it again. Both rows hold a reference to the
 * owner's device pointer, so they follow a switch and must not outlive that variable.
 */
#include "devicepanels/screenoffdisconnectoption.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicepanels/lightspripbrightness.h"
#include "devicepanels/lightspripcolor.h"
#include "devicepanels/specialbrightnessprocess.h"
#include "devicepanels/toggleswitch.h"
#include "devicecontrol/devicecontroller.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// Needs a non-null device; callers check first. Model key "M1" with serial "42" gives "M142", the
// tail of the settings key.
QString idOf(DeviceController *device)
{
    return device->modelKey() + device->serialNumber();
}

// The row needs a device, a firmware version that passes the check and a listed model. Callers
// work out the listed flag before the call, so they test the device for null themselves.
bool rowShown(DeviceController *&device, bool listed)
{
    return device && ShowStrategy::shouldShowByFirmwareVersion_QARNFendol(device) && listed;
}

} // namespace

QStringList ScreenOffDisconnectOption::supportedDeviceNames()
{
    return LightStripModels::sleepFollowModels();
}

QList<LightStripModels::VendorProduct> ScreenOffDisconnectOption::supportedDeviceVpids()
{
    return LightStripModels::sleepFollowIds();
}

bool ScreenOffDisconnectOption::screenOffCheckBoxSupported(const QString &modelKey)
{
    return LightStripModels::hasSleepFollow(modelKey);
}

bool ScreenOffDisconnectOption::screenOffCheckBoxSupported(quint32 vendorId, quint32 productId)
{
    return LightStripModels::hasSleepFollow(vendorId, productId);
}

bool ScreenOffDisconnectOption::currentChecked(const QString &modelKey, const QString &serialNumber)
{
    if (!LightStripModels::hasSleepFollow(modelKey))
        return false;
    return Utilities::settingsValue(QStringLiteral("DisconnectOnScreenOff/") + modelKey + serialNumber, false).toBool();
}

ScreenOffDisconnectOption::ScreenOffDisconnectOption(DeviceController *&device, QWidget *parent)
    : QWidget(parent), m_device(device)
{
    // Without a parent no controls are built and m_checkBox stays null, which loadState,
    // setChecked and isChecked allow for.
    if (!parent)
        return;
    auto *label = new QLabel(LanguageUtilities::text("LED Sleep Follow：", QStringLiteral("LED Sleep Follow：")), this);
    m_checkBox = new QCheckBox(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_checkBox);
    layout->addStretch();
    // Loaded before registerToggle, so restoring the stored state here is not taken for a user's
    // click.
    loadState();
    registerToggle();
    Update();
}

bool ScreenOffDisconnectOption::loadState()
{
    if (!m_device)
        return false;
    const bool state = Utilities::settingsValue(QStringLiteral("DisconnectOnScreenOff/") + idOf(m_device), true).toBool();
    // Signals are not blocked: once registerToggle has run, a value that differs from the box also
    // runs the toggle handler.
    if (m_checkBox)
        m_checkBox->setChecked(state);
    return state;
}

void ScreenOffDisconnectOption::saveState(bool checked)
{
    if (!m_device)
        return;
    Utilities::setSettingsValue(QStringLiteral("DisconnectOnScreenOff/") + idOf(m_device), checked);
}

void ScreenOffDisconnectOption::setChecked(bool checked)
{
    if (!m_checkBox)
        return;
    // Blocked, so a state set from code is neither saved nor sent and optionChanged is not
    // emitted.
    const QSignalBlocker blocker(m_checkBox);
    m_checkBox->setChecked(checked);
}

bool ScreenOffDisconnectOption::isChecked() const
{
    return m_checkBox && m_checkBox->isChecked();
}

// Needs the check box and is meant to run once; a second call would save, send and emit twice for
// each toggle.
void ScreenOffDisconnectOption::registerToggle()
{
    connect(m_checkBox, &QCheckBox::toggled, this, [this](bool checked) {
        saveState(checked);
        LightSpripColor::sendDeviceColorMode(m_device, checked ? LightSpripMode::FollowSystem : LightSpripMode::OnAllTime);
        emit optionChanged(checked);
    });
}

void ScreenOffDisconnectOption::Update()
{
    // The null test must come before modelKey() is called.
    const bool shown = rowShown(m_device, m_device && LightStripModels::hasSleepFollow(m_device->modelKey()));
    setVisible(shown);
    if (!shown)
        return;
    const bool follow = loadState();
    // Sent even if the box did not change, since a newly selected device may be in another mode.
    LightSpripColor::sendDeviceColorMode(m_device, follow ? LightSpripMode::FollowSystem : LightSpripMode::OnAllTime);
}

QStringList LightStripToggleSwitch::supportedDeviceNames()
{
    return LightStripModels::switchModels();
}

QList<LightStripModels::VendorProduct> LightStripToggleSwitch::supportedDeviceVpids()
{
    return LightStripModels::switchIds();
}

bool LightStripToggleSwitch::LightStripToggleSwitchSupported(const QString &modelKey)
{
    return LightStripModels::hasSwitch(modelKey);
}

bool LightStripToggleSwitch::LightStripToggleSwitchSupported(quint32 vendorId, quint32 productId)
{
    return LightStripModels::hasSwitch(vendorId, productId);
}

LightStripToggleSwitch::LightStripToggleSwitch(DeviceController *&device, QWidget *parent) : QWidget(parent), m_device(device)
{
    if (!parent)
        return;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(LanguageUtilities::text("Led Switch：", QStringLiteral("Led Switch：")), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedHeight(30);
    m_switch = new ToggleSwitch(20, this);
    setToggleValue();
    layout->addWidget(label);
    layout->addWidget(m_switch);
    layout->addStretch();
    registerToggleSwitch();
    Update();
}

bool LightStripToggleSwitch::loadCurrentDeviceLedSwitchOn() const
{
    if (!m_device)
        return false;
    return Utilities::settingsValue(QStringLiteral("DeviceLedOn/") + idOf(m_device), false).toBool();
}

// Writes m_on, not the switch's own state, so m_on has to be set beforehand.
void LightStripToggleSwitch::saveCurrentDeviceLedSwicthOn()
{
    if (!m_device)
        return;
    Utilities::setSettingsValue(QStringLiteral("DeviceLedOn/") + idOf(m_device), m_on);
}

void LightStripToggleSwitch::setToggleValue()
{
    m_on = loadCurrentDeviceLedSwitchOn();
    // Loading must not look like a user's toggle, which would save the value and switch the light.
    const QSignalBlocker blocker(m_switch);
    m_switch->setChecked(m_on);
}

void LightStripToggleSwitch::registerToggleSwitch()
{
    connect(m_switch, &ToggleSwitch::toggled, this, [this](bool on) {
        // Set first because both calls below read m_on.
        m_on = on;
        saveCurrentDeviceLedSwicthOn();
        switchLightState();
    });
}

void LightStripToggleSwitch::switchLightState()
{
    if (m_on)
        LightSpripBrightness::switchonLight(m_device);
    else
        LightSpripBrightness::switchOffLight(m_device);
}

void LightStripToggleSwitch::Update()
{
    const bool shown = rowShown(m_device, m_device && LightStripModels::hasSwitch(m_device->modelKey()));
    setVisible(shown);
    if (!shown)
        return;
    setToggleValue();
    // setToggleValue blocks the switch's signal, so the light has to be brought to the stored
    // state explicitly.
    switchLightState();
}
