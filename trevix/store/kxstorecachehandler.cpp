#include "store/kxstorecachehandler.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSaveFile>

#include "common/utilities.h"

namespace {
// Read, change and write of the cache file run one at a time.
QRecursiveMutex g_fileMutex;
const QString kPlugins = QStringLiteral("plugins");
const QString kFileName = QStringLiteral("fileName");
const QString kDevice = QStringLiteral("device");
} // namespace

QString KXStoreCacheHandler::storeCacheFilePath()
{
    return Utilities::getTrevixStoreCachePath() + QStringLiteral("/StoreCache.json");
}

QJsonObject KXStoreCacheHandler::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QStringList KXStoreCacheHandler::devicesOfEntry(const QJsonObject &root, const QString &folderName, bool *found)
{
    if (found)
        *found = false;
    for (const QJsonValue &entry : root.value(kPlugins).toArray()) {
        const QJsonObject object = entry.toObject();
        if (object.value(kFileName).toString() != folderName)
            continue;
        if (found)
            *found = true;
        QStringList devices;
        for (const QJsonValue &device : object.value(kDevice).toArray()) {
            if (device.isString())
                devices.append(device.toString());
        }
        return devices;
    }
    return {};
}

QStringList KXStoreCacheHandler::getDeviceArrayByPluginName2(const QString &folderName)
{
    QMutexLocker locker(&g_fileMutex);
    return devicesOfEntry(readFile(storeCacheFilePath()), folderName);
}

QStringList KXStoreCacheHandler::getDeviceArrayByPluginName(const QString &folderName)
{
    const QStringList devices = getDeviceArrayByPluginName2(folderName);
    if (!devices.isEmpty())
        return devices;
    return devicesOfEntry(readFile(QStringLiteral(":/CoreConfiguration/pluginConfig.json")), folderName);
}

bool KXStoreCacheHandler::hasPluginEntry(const QString &folderName)
{
    QMutexLocker locker(&g_fileMutex);
    bool found = false;
    devicesOfEntry(readFile(storeCacheFilePath()), folderName, &found);
    return found;
}

bool KXStoreCacheHandler::changePluginDevices(const QString &folderName,
                                              const std::function<bool(QJsonArray &devices)> &change)
{
    QMutexLocker locker(&g_fileMutex);
    const QString path = storeCacheFilePath();
    QJsonObject root = readFile(path);
    QJsonArray plugins = root.value(kPlugins).toArray();
    for (int i = 0; i < plugins.size(); ++i) {
        QJsonObject entry = plugins.at(i).toObject();
        if (entry.value(kFileName).toString() != folderName)
            continue;
        QJsonArray devices = entry.value(kDevice).toArray();
        if (!change(devices))
            return false;
        entry.insert(kDevice, devices);
        plugins.replace(i, entry);
        root.insert(kPlugins, plugins);
        // Written whole or not at all, so a failed write never loses the other entries.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
        return file.commit();
    }
    return false;
}

bool KXStoreCacheHandler::addDeviceToPluginCache(const QString &folderName, const QString &deviceUUID)
{
    return changePluginDevices(folderName, [&deviceUUID](QJsonArray &devices) {
        if (!devices.contains(deviceUUID))
            devices.append(deviceUUID);
        return true;
    });
}

int KXStoreCacheHandler::ensurePluginEnabledForDevice(const QString &pluginFolderPath, const QString &deviceUUID)
{
    if (pluginFolderPath.isEmpty() || deviceUUID.isEmpty())
        return 0;
    QMutexLocker locker(&g_fileMutex);
    const QString folderName = QFileInfo(pluginFolderPath).fileName();
    bool found = false;
    const QStringList devices = devicesOfEntry(readFile(storeCacheFilePath()), folderName, &found);
    if (!found || devices.contains(deviceUUID))
        return 0;
    if (!devices.isEmpty())
        return 2;
    return addDeviceToPluginCache(folderName, deviceUUID) ? 1 : 3;
}

bool KXStoreCacheHandler::removeDeviceFromPluginCache(const QString &folderName, const QString &deviceUUID)
{
    return changePluginDevices(folderName, [&deviceUUID](QJsonArray &devices) {
        bool removed = false;
        for (int d = int(devices.size()) - 1; d >= 0; --d) {
            if (devices.at(d).toString() == deviceUUID) {
                devices.removeAt(d);
                removed = true;
            }
        }
        return removed;
    });
}

bool KXStoreCacheHandler::isDeletePluginDir(const QString &folderName)
{
    QMutexLocker locker(&g_fileMutex);
    bool found = false;
    const QStringList devices = devicesOfEntry(readFile(storeCacheFilePath()), folderName, &found);
    return !found || devices.isEmpty();
}
