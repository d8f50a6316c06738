#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <QString>
#include <QStringList>

// The download cache StoreCache.json in the store-cache folder: for every plug-in, icon pack,
// music and sound the store or an import installed, the device models it is installed for.
// {"plugins"|"icons"|"music"|"sounds": [{"title", "fileName", "localFile", "serverFile",
// "device": [model keys]}]}. Every write rewrites the file whole (QSaveFile) and keeps every
// member it does not change; a file that is there but cannot be read as a JSON object is
// moved aside as "StoreCache.json.damaged-<time>" before a write, never overwritten.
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
    // Drops every store-cache entry of the plug-in folder, so that its devices come from the
    // bundled configuration again (a purchase just installed it). True when nothing of it stays.
    static bool removePluginEntry(const QString &folderName);
    // 0: nothing to do (empty argument, no entry, device already listed); 1: the device was
    // added; 2: the entry is enabled for other devices only; 3: adding the device failed.
    static int ensurePluginEnabledForDevice(const QString &pluginFolderPath, const QString &deviceUUID);

    // Whether the entry of that title, or (for a non-empty file name) of that file name,
    // lists the model key (empty: the current device's). False when the file cannot be read.
    static bool isPluginEnabled(const QString &title, const QString &fileName, const QString &modelKey = QString());

    // Entries of a kind that list the device; all entries of the kind for an empty device.
    static QJsonArray getDownloadedPluginsData(const QString &device);
    static QJsonArray getDownloadedIconsData(const QString &device);
    static QJsonArray getDownloadedMusicData(const QString &device);
    static QJsonArray getDownloadedSoundsData(const QString &device);
    static QJsonArray getDownloadedData(const QString &kind, const QString &device);

    // kind "plugins", "icons", "music" or "sounds"; state "install" or "uninstall".
    // Install: the current model joins the entry matched by title (when given) or file name,
    // which is created at the front of the kind's array when there is none. Uninstall: for
    // plug-ins the current model leaves the entry, for the other kinds the entry goes.
    // False for another kind or state, or when the file cannot be written.
    static bool updateStoreCacheData(const QString &kind, const QString &title, const QString &fileName,
                                     const QString &localFile, const QString &serverFile, const QString &state);
    // The plug-in switch of one model: enabling adds the model to the plug-in's entry (matched
    // by title or file name; created at the front when there is none), disabling removes it
    // and the whole entry with its last model. Other members of the file are kept. False when
    // the file cannot be parsed (it is left as it is) or written.
    static bool setPluginEnabledForModel(const QString &title, const QString &fileName, const QString &modelKey,
                                         bool enabled);
    // Merges the "plugins" entries of another cache file: device lists of the same file name
    // are joined, new entries appended. False when either file cannot be read or written.
    static bool mergeStoreCacheData(const QString &cacheFile);

    // Whether an uninstalled plug-in's folder may go: no cache file, an empty one, no entry of
    // that title or file name, or one whose device list is empty. False when the file is
    // there but cannot be read, so an unreadable cache never deletes a plug-in.
    static bool isDeletePluginDir(const QString &title, const QString &fileName);

    static QString storeCacheFilePath();
    static QStringList kinds();
    // Files are parsed again only when their size or times changed; this counts the parses.
    static quint64 fileParseCount();

private:
    static QJsonObject readFile(const QString &path, bool *readable = nullptr);
    // The cache for a change: its object, or {} after moving an unreadable file aside; false
    // when such a file could not be moved.
    static bool readForWrite(QJsonObject *root);
    static bool writeFile(const QJsonObject &root);
    // Changes the device list of the plug-in's entry and rewrites the file (change false:
    // nothing is written); false when there is no entry or the write fails.
    static bool changePluginDevices(const QString &folderName, const std::function<bool(QJsonArray &devices)> &change);
    static QStringList devicesOfEntry(const QJsonObject &root, const QString &folderName, bool *found = nullptr);
    static int findEntry(const QJsonArray &entries, const QString &title, const QString &fileName);
};
