#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <QString>
#include <QStringList>

// The download cache StoreCache.json in the store-cache folder: for every plug-in the store
// or an import installed, the device models it is enabled for. Only the calls the plug-in
// manager makes are here; every other member of the file is kept as it was.
class KXStoreCacheHandler
{
public:
    // Device models the plug-in's entry is enabled for; when the cache names none, those of
    // the built-in list ":/CoreConfiguration/pluginConfig.json". Empty when neither does.
    static QStringList getDeviceArrayByPluginName(const QString &folderName);
    // Device models of the plug-in's entry in the cache file alone.
    static QStringList getDeviceArrayByPluginName2(const QString &folderName);
    static bool hasPluginEntry(const QString &folderName);
    // Adds the device to the plug-in's entry and rewrites the file; false when the entry is
    // missing or the file cannot be written.
    static bool addDeviceToPluginCache(const QString &folderName, const QString &deviceUUID);
    // 0: nothing to do (empty argument, no entry, device already listed); 1: the device was
    // added; 2: the entry is enabled for other devices only; 3: adding the device failed.
    static int ensurePluginEnabledForDevice(const QString &pluginFolderPath, const QString &deviceUUID);

    static QString storeCacheFilePath();

    // ---- Uninstalls
    // Takes the device off the plug-in's entry and rewrites the file; false when the entry is
    // missing, does not list the device or the file cannot be written.
    static bool removeDeviceFromPluginCache(const QString &folderName, const QString &deviceUUID);
    // Whether an uninstalled plug-in's folder may go: the cache is empty, does not list the
    // plug-in, or no device lists it any more.
    static bool isDeletePluginDir(const QString &folderName);

private:
    static QJsonObject readFile(const QString &path);
    // Changes the device list of the plug-in's entry and rewrites the file (change false:
    // nothing is written); false when there is no entry or the write fails.
    static bool changePluginDevices(const QString &folderName, const std::function<bool(QJsonArray &devices)> &change);
    static QStringList devicesOfEntry(const QJsonObject &root, const QString &folderName, bool *found = nullptr);
};
