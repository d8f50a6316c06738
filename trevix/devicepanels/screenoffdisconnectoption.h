#pragma once

#include <QStringList>
#include <QWidget>

#include "devicemodels/lightstripmodels.h"

class DeviceController;
class QCheckBox;

// The sleep-follow row of the settings window: checked, the light strip sleeps with the
// computer's screen ("QUCMD" follow-system), else it stays on.
class ScreenOffDisconnectOption : public QWidget
{
    Q_OBJECT

public:
    ScreenOffDisconnectOption(DeviceController *&device, QWidget *parent = nullptr);

    void Update();
    bool loadState();
    void saveState(bool checked);
    void setChecked(bool checked);
    bool isChecked() const;
    void registerToggle();
    QCheckBox *checkBox() const { return m_checkBox; }

    static QStringList supportedDeviceNames();
    static QList<LightStripModels::VendorProduct> supportedDeviceVpids();
    static bool screenOffCheckBoxSupported(const QString &modelKey);
    static bool screenOffCheckBoxSupported(quint32 vendorId, quint32 productId);
    // False for a model without the option; else the stored value, false when none.
    static bool currentChecked(const QString &modelKey, const QString &serialNumber);

signals:
    void optionChanged(bool checked);

private:
    DeviceController *&m_device;
    QCheckBox *m_checkBox = nullptr;
};

class ToggleSwitch;

// The LED on/off row; no model has the switch, so it never shows.
class LightStripToggleSwitch : public QWidget
{
    Q_OBJECT

public:
    LightStripToggleSwitch(DeviceController *&device, QWidget *parent = nullptr);

    void Update();
    bool loadCurrentDeviceLedSwitchOn() const;
    void saveCurrentDeviceLedSwicthOn();
    void setToggleValue();
    void registerToggleSwitch();
    void switchLightState();

    static QStringList supportedDeviceNames();
    static QList<LightStripModels::VendorProduct> supportedDeviceVpids();
    static bool LightStripToggleSwitchSupported(const QString &modelKey);
    static bool LightStripToggleSwitchSupported(quint32 vendorId, quint32 productId);

private:
    DeviceController *&m_device;
    ToggleSwitch *m_switch = nullptr;
    bool m_on = false;
};
