#pragma once

#include <QString>

// Which rows of the settings window a model shows, and the firmware each model must run
// beyond before the upgrade tool may take it. Keys are compared exactly, case-sensitive.
class SettingsWindowModels
{
public:
    SettingsWindowModels() = delete;

    // The models whose Plug-ins tab and OBS Studio switch are shown.
    static bool hasPluginPage(const QString &modelKey);
    // The models with the touch-strip slide and click options.
    static bool hasTouchOptions(const QString &modelKey);
    // The models (and families) whose Device tab shows the firmware version row.
    static bool showsFirmwareRow(const QString &modelKey);
    // The models with knob sensitivity and action ring rows (the dial pad and its key pad).
    static bool isDialPadModel(const QString &modelKey);
    // The models with magnetic keys: sensitivity level and calibration.
    static bool hasKeySensitivity(const QString &modelKey);
    // The models with the toggle switch (besides the Tazmer family).
    static bool hasToggleSwitch(const QString &modelKey);
    // The model with the rotation choice.
    static bool hasRotationChoice(const QString &modelKey);
    // The models with the large-icons option.
    static bool hasLargeIconsOption(const QString &modelKey);
    // The model without the Device tab button.
    static bool hidesDeviceTab(const QString &modelKey);
    // The model with the device address page.
    static bool hasDeviceAddressPage(const QString &modelKey);
    // The simulated device: no screen-off, serial number or firmware rows.
    static bool isVirtualDevice(const QString &modelKey);
    // The dial pad whose knobs have a rotation sensitivity each.
    static bool hasKnobRotationSensitivity(const QString &modelKey);
    // The model whose firmware row shows the device's version without the upgrade button.
    static bool showsFirmwareWithoutUpgrade(const QString &modelKey);

    // The version the upgrade tool needs a device of the model to run beyond before it may
    // take it (the firmware decides for one keyboard); empty: the tool may always take it.
    static QString upgradeToolReferenceVersion(const QString &modelKey, const QString &firmwareVersion);
};
