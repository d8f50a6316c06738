// Scenes a plug-in installed with itself, found again by the plug-in's name for them.
#include "kxprofilemanager.h"

#include <QMutexLocker>

bool KXProfileManager::findPluginProfile(const QString &manifestUUID, const QString &profileName,
                                         ProfileInformation *found, const QString &deviceUUID,
                                         const QString &serialNumber)
{
    const QString plugin = manifestUUID.trimmed();
    if (plugin.isEmpty() || profileName.isEmpty())
        return false;
    QList<ProfileInformation> candidates;
    {
        QMutexLocker locker(&m_mutex);
        if (!deviceUUID.isEmpty()) {
            for (const ProfileInformation &scene : m_manifestProfileNames.value(deviceUUID)) {
                if (scene.DeviceSerialNumber == serialNumber)
                    candidates.append(scene);
            }
        } else {
            for (auto it = m_manifestProfileNames.cbegin(); it != m_manifestProfileNames.cend(); ++it)
                candidates.append(it.value());
        }
    }
    for (const ProfileInformation &scene : std::as_const(candidates)) {
        const QJsonObject manifest = getProfileData(scene.folderName, scene.folderPath).manifest.object();
        if (manifest.value(QLatin1String("InstalledByPluginUUID")).toString().compare(plugin, Qt::CaseInsensitive) != 0
            || manifest.value(QLatin1String("PreconfiguredName")).toString().compare(profileName, Qt::CaseInsensitive)
                   != 0)
            continue;
        if (found)
            *found = scene;
        return true;
    }
    return false;
}
