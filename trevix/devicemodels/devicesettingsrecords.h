#pragma once

#include <QMap>
#include <QString>

// Small device records of the settings store: the selected model, the serial number last
// recorded per model, the key-cap skin, per-model and per-language action states, and the
// screen-state flag. Every call opens the store anew; nothing is cached.
class DeviceSettingsRecords
{
public:
    using ActionStates = QMap<QString, QMap<QString, int>>;

    DeviceSettingsRecords() = delete;

    static int skinCap();
    static void saveSkinCap(int index);

    static QString currentDevice(); // "UnknownDevice" when none is recorded
    static void saveCurrentDevice(const QString &modelKey);

    static QString deviceSerialNumber(const QString &modelKey);
    static QString currentSerialNumber();
    // Recorded under the current model: save the model first, then its serial number.
    static void saveCurrentSerialNumber(const QString &serialNumber);

    static void saveActionStates(const QString &modelKey, const ActionStates &states);
    static ActionStates loadActionStates(const QString &modelKey);

    static void saveScreenDeviceState(bool state);
    static bool screenDeviceState();

    // Setting names may not hold "/" or "\" (the store reads both as group separators).
    static QString escapeActionKey(QString key);
    static QString unescapeActionKey(QString key);
};
