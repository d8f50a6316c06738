#pragma once

#include <QString>
#include <QStringList>

// The up to nine entries that name a device's background files (editor picture, device
// picture and device video of the top area, the bottom area and the whole screen), and
// their removal together with the files they name. Two storage forms: top-level members of
// the device's current scene manifest (file names in the scene's Images folder) or keys of
// the settings store under the group "<model key><serial number>" (complete paths).
// A file is deleted only when it lies where such files belong: a bare name inside the
// scene's Images folder, or a path inside the program's own data folder; an edited scene or
// settings file can never make this delete anything else.
class DeviceBackgroundEntries
{
public:
    DeviceBackgroundEntries() = delete;

    // The nine entry keys, in the order they are handled.
    static const QStringList &entryKeys();

    // Removes the entries of the scene the device shows and deletes their files; saves the
    // scene. False when the device has no loaded current scene.
    static bool clearSceneForm(const QString &modelKey, const QString &serialNumber);
    // Removes the settings-store entries of the device and deletes their files.
    static void clearSettingsForm(const QString &modelKey, const QString &serialNumber);
};
