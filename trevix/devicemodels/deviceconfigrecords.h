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

    // A stored scene path outside the current scene root (a data folder copied or moved from
    // elsewhere) is looked up under the current root by its folder names, and the record
    // follows when the scene is found there; otherwise the stored path is given as it is.
    static bool read(const QString &modelKey, QString &profileName, QString &profilePath, const QString &serialNumber);
    // Where a stored scene path lies under the current scene root: the path itself when it
    // lies there, else the same scene folder (by the folder names after a "profiles" folder,
    // then by the scene's folder name) under the root; empty when it is not there.
    static QString sceneUnderCurrentRoot(const QString &storedPath, const QString &folderName);
    static bool save(const QString &modelKey, const QString &profileName, const QString &profilePath,
                     QString serialNumber, const QString &sceneKind);
};
