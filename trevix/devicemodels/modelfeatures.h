#pragma once

#include <QString>
#include <QStringList>

// Which optional features a model has. The lists are fixed sets of model keys; callers only
// test membership. Each list query returns a new list.
class ModelFeatures
{
public:
    ModelFeatures() = delete;

    static bool isSupportDisplayLogoAfterUpload(const QString &modelKey);
    static QStringList supportAdjustLED();
    static QStringList supportAdjustBrightnessDevices();
    static QStringList supportGetDeviceVersionDevices();
    // Whether the device is asked its versions when it opens: the models of the version-query
    // list, and the screens whose firmware generation decides how their keys read (their
    // second version text names it; unasked, it stays empty and every key is dropped).
    static bool asksVersionAtOpen(const QString &modelKey);
    static QStringList supportPagesDevices();
    static QStringList unsupportedPagesDevices();

    // Whether the model plays animated key pictures with the given firmware version. For the
    // Dunvel line the recorded firmware of the device decides (serialNumber empty: the device
    // recorded last).
    static bool isSupportMotionGraphDevices(const QString &modelKey, const QString &firmwareVersion,
                                            const QString &serialNumber = QString());
};
