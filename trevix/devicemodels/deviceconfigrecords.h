#pragma once

#include <QString>

// The scene each device shows, kept per device in the settings store under the group
// <record prefix><serial number>DeviceConfig. Models without a record prefix have no
// records: both operations then return false and touch nothing.
class DeviceConfigRecords
{
public:
    DeviceConfigRecords() = delete;

    // The record prefix of a model key; empty when the model has none.
    static QString recordPrefix(const QString &modelKey);

    static bool read(const QString &modelKey, QString &profileName, QString &profilePath, const QString &serialNumber);
    static bool save(const QString &modelKey, const QString &profileName, const QString &profilePath,
                     QString serialNumber, const QString &sceneKind);
};
