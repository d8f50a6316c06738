/*
 * Keeps the JSON list of downloaded content, in which each kind has an array of entries and an
 * entry names the devices it is enabled for. Reads go through readFile, which answers from parsed
 * content kept by path while the file looks unchanged. A change holds g_fileMutex from its read to
 * its write: it loads the root, alters a copy of one array, puts it back and hands the whole root
 * to writeFile. The mutex is recursive because methods that hold it call others that lock it
 * again.
 */
#include "store/kxstorecachehandler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include "common/checkedsavefile.h"
#include <QtDebug>

#include "common/utilities.h"

namespace {
// Read, change and write of the cache file run one at a time.
QRecursiveMutex g_fileMutex;
// Keys of the cache file: with another spelling, entries already written would no longer be found.
const QString kPlugins = QStringLiteral("plugins");
const QString kFileName = QStringLiteral("fileName");
const QString kTitle = QStringLiteral("title");
const QString kDevice = QStringLiteral("device");

// The parsed content of each file read, with what the file looked like then: the "plug-in
// removed?" checks ask many times a second, the file changes on an install. File times are
// coarse, so a file changed within moments of its last change could keep size and times:
// until its content was read well after that change, its bytes are compared rather than
// trusted (they are parsed again only when they differ).
struct ParsedFile
{
    qint64 size = -1;
    QDateTime modified;
    // Moves even when a file's modification time is set back, as unpacking or copying tools do.
    QDateTime changed;
    // Compared with a fresh read while the entry is not settled.
    QByteArray bytes;
    QJsonObject root;
    // Also true for a blank file, which counts as an empty object.
    bool readable = false;
    // Once true, size and times alone vouch for the content and the file is not opened again.
    bool settled = false;
};
// Keyed by path and touched only with g_fileMutex held.
QHash<QString, ParsedFile> g_parsed;
quint64 g_parseCount = 0;

// The device list starts empty; listModel adds the model to it.
QJsonObject newEntry(const QString &title, const QString &fileName, const QString &localFile, const QString &serverFile)
{
    return {{kTitle, title}, {kFileName, fileName}, {QStringLiteral("localFile"), localFile},
            {QStringLiteral("serverFile"), serverFile}, {kDevice, QJsonArray()}};
}

// Lists the model on the entry at index, or on the new entry put first when there is none.
void listModel(QJsonArray &entries, int index, const QJsonObject &fresh, const QJsonValue &model)
{
    // JSON values are copies, so the changed list goes back into the entry and the entry back into
    // the array; without both steps the change would be lost.
    QJsonObject entry = index >= 0 ? entries.at(index).toObject() : fresh;
    QJsonArray devices = entry.value(kDevice).toArray();
    if (!devices.contains(model))
        devices.append(model);
    entry.insert(kDevice, devices);
    if (index >= 0)
        entries.replace(index, entry);
    else
        entries.prepend(entry);
}
} // namespace

QString KXStoreCacheHandler::storeCacheFilePath()
{
    return Utilities::getTrevixStoreCachePath() + QStringLiteral("/StoreCache.json");
}

QStringList KXStoreCacheHandler::kinds()
{
    return {kPlugins, QStringLiteral("icons"), QStringLiteral("music"), QStringLiteral("sounds")};
}

// Gives the root object of a file, parsed anew only when the kept content may be out of date.
// *readable ends false for a file that is missing, cannot be opened or holds no JSON object. The
// returned root is then empty, so a caller that must tell "empty" from "damaged" has to pass the
// flag.
QJsonObject KXStoreCacheHandler::readFile(const QString &path, bool *readable)
{
    QMutexLocker locker(&g_fileMutex);
    if (readable)
        *readable = false;
    // A resource is built into the program and never changes while it runs: once read (or
    // found missing), it is not looked at again (the plug-in checks ask for every key picture).
    if (path.startsWith(QLatin1String(":/"))) {
        const auto kept = g_parsed.constFind(path);
        if (kept != g_parsed.constEnd()) {
            if (readable)
                *readable = kept->readable;
            return kept->root;
        }
    }
    const QFileInfo info(path);
    if (!info.exists()) {
        g_parsed.remove(path);
        // A missing resource is kept as an empty, unreadable entry, which answers the next call
        // above.
        if (path.startsWith(QLatin1String(":/")))
            g_parsed.insert(path, ParsedFile());
        return {};
    }
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    const QDateTime changed = info.metadataChangeTime();
    // Used again after the file was read, so nothing may be inserted into or removed from g_parsed
    // before that.
    auto cached = g_parsed.find(path);
    const bool sameLook = cached != g_parsed.end() && cached->size == size && cached->modified == modified
                          && cached->changed == changed;
    if (sameLook && cached->settled) {
        if (readable)
            *readable = cached->readable;
        return cached->root;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        g_parsed.remove(path);
        return {};
    }
    // Taken before the read, so the content is never thought older than it is. A file modified at
    // 12:00:00.0 and read at 12:00:01.5 is 1500 ms old, not over 2000, so the next call compares
    // its bytes again; read at 12:00:02.5, it is settled.
    const QDateTime readAt = QDateTime::currentDateTime();
    const QByteArray bytes = file.readAll();
    file.close();
    // Changed while it was read: keep nothing, so the next call reads it again.
    const QFileInfo after(path);
    const bool steady = bytes.size() == size && after.size() == size && after.lastModified() == modified;
    // Two seconds cover the coarsest file times in use.
    const bool settled = steady && modified.isValid() && modified.msecsTo(readAt) > 2000;
    // Same bytes, so the kept parse still holds and only its settled mark is renewed. Once that is
    // true, later calls return before opening the file.
    if (sameLook && steady && cached->bytes == bytes) {
        cached->settled = settled;
        if (readable)
            *readable = cached->readable;
        return cached->root;
    }
    ++g_parseCount;
    ParsedFile parsed;
    parsed.size = size;
    parsed.modified = modified;
    parsed.changed = changed;
    parsed.settled = settled;
    // Blank counts as readable, so readForWrite starts from an empty root and does not move the
    // file aside.
    if (bytes.trimmed().isEmpty()) {
        parsed.readable = true;
    } else {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error == QJsonParseError::NoError && document.isObject()) {
            parsed.readable = true;
            parsed.root = document.object();
        }
    }
    if (readable)
        *readable = parsed.readable;
    // The caller still gets what was parsed; it is just not kept.
    if (!steady) {
        g_parsed.remove(path);
        return parsed.root;
    }
    parsed.bytes = bytes;
    // When eight or more files are kept, a new path empties the cache first. That costs only a new
    // parse of the others at their next read.
    if (g_parsed.size() >= 8 && !g_parsed.contains(path))
        g_parsed.clear();
    // Copied out first, because parsed is moved into the cache on the next line.
    const QJsonObject root = parsed.root;
    g_parsed.insert(path, std::move(parsed));
    return root;
}

quint64 KXStoreCacheHandler::fileParseCount()
{
    QMutexLocker locker(&g_fileMutex);
    return g_parseCount;
}

// Loads the root for a change; call it with g_fileMutex held up to the write, or another thread's
// change could be overwritten. A missing file gives an empty root and true. A damaged one is
// renamed, so that the coming write does not destroy what it holds. After false the caller must
// not write.
bool KXStoreCacheHandler::readForWrite(QJsonObject *root)
{
    const QString path = storeCacheFilePath();
    bool readable = false;
    *root = readFile(path, &readable);
    if (readable || !QFileInfo::exists(path))
        return true;
    // QFile::rename does not overwrite an existing file; the milliseconds keep the names of
    // several damaged copies apart.
    const QString aside = path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
    if (!QFile::rename(path, aside)) {
        qCritical().noquote() << "The download cache cannot be read nor moved aside; it stays as it is:" << path;
        return false;
    }
    qWarning().noquote() << "The download cache could not be read; kept as" << aside;
    *root = QJsonObject();
    return true;
}

// Replaces the whole file with root, so root must hold the lists of the other kinds too. The
// caller holds g_fileMutex, as g_parsed is changed here without locking.
bool KXStoreCacheHandler::writeFile(const QJsonObject &root)
{
    const QString path = storeCacheFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written whole or not at all, so a failed write never loses the other entries.
    CheckedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // Read again after a write, whatever the file's times say.
    g_parsed.remove(path);
    return file.commit();
}

// Devices of the first plug-in entry with this folder name. An empty result means either no entry
// or an entry without devices; only *found tells them apart.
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

// Index of the first entry that matches by title or by file name, or -1. An empty argument matches
// nothing. Order decides between two candidates: looking for title "Clock" and file "b" in
// [{Clock, a}, {Timer, b}] gives 0.
int KXStoreCacheHandler::findEntry(const QJsonArray &entries, const QString &title, const QString &fileName)
{
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        if ((!title.isEmpty() && entry.value(kTitle).toString() == title)
            || (!fileName.isEmpty() && entry.value(kFileName).toString() == fileName))
            return i;
    }
    return -1;
}

QStringList KXStoreCacheHandler::getDeviceArrayByPluginName2(const QString &folderName)
{
    QMutexLocker locker(&g_fileMutex);
    return devicesOfEntry(readFile(storeCacheFilePath()), folderName);
}

// Falls back to the built-in configuration when the cache names no device, which includes an entry
// whose device list is empty.
QStringList KXStoreCacheHandler::getDeviceArrayByPluginName(const QString &folderName)
{
    const QStringList devices = getDeviceArrayByPluginName2(folderName);
    if (!devices.isEmpty())
        return devices;
    return devicesOfEntry(readFile(QStringLiteral(":/CoreConfiguration/pluginConfig.json")), folderName);
}

// Also true for an entry that is enabled for no device.
bool KXStoreCacheHandler::hasPluginEntry(const QString &folderName)
{
    QMutexLocker locker(&g_fileMutex);
    bool found = false;
    devicesOfEntry(readFile(storeCacheFilePath()), folderName, &found);
    return found;
}

// Runs change on a copy of the device list of the first entry with this folder name and writes the
// file if it returns true. False means no such entry, a refusal by change, or a failed read or
// write. The root is already loaded when change runs, so a cache write made inside it would be
// overwritten.
bool KXStoreCacheHandler::changePluginDevices(const QString &folderName,
                                              const std::function<bool(QJsonArray &devices)> &change)
{
    QMutexLocker locker(&g_fileMutex);
    QJsonObject root;
    if (!readForWrite(&root))
        return false;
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
        return writeFile(root);
    }
    return false;
}

// Success means that the entry is gone, so an empty name or an unknown folder gives true.
bool KXStoreCacheHandler::removePluginEntry(const QString &folderName)
{
    if (folderName.isEmpty())
        return true;
    QMutexLocker locker(&g_fileMutex);
    bool found = false;
    // Looked up first, so that a call with nothing to remove neither rewrites the file nor moves a
    // damaged one aside.
    devicesOfEntry(readFile(storeCacheFilePath()), folderName, &found);
    if (!found)
        return true;
    QJsonObject root;
    if (!readForWrite(&root))
        return false;
    // Every entry with this folder name is left out, not just the first.
    QJsonArray kept;
    for (const QJsonValue &entry : root.value(kPlugins).toArray()) {
        if (entry.toObject().value(kFileName).toString() != folderName)
            kept.append(entry);
    }
    root.insert(kPlugins, kept);
    return writeFile(root);
}

bool KXStoreCacheHandler::addDeviceToPluginCache(const QString &folderName, const QString &deviceUUID)
{
    return changePluginDevices(folderName, [&deviceUUID](QJsonArray &devices) {
        // A device already listed is a success as well, and is not added twice.
        if (!devices.contains(deviceUUID))
            devices.append(deviceUUID);
        return true;
    });
}

// Returns 0 when there is nothing to do (an empty argument, no entry, or the device is listed), 1
// when the device was added, 2 when the entry belongs to other devices and stays as it is, and 3
// when the change failed. With an empty list, device A gives 1 and the list [A]; device B then
// gives 2.
int KXStoreCacheHandler::ensurePluginEnabledForDevice(const QString &pluginFolderPath, const QString &deviceUUID)
{
    if (pluginFolderPath.isEmpty() || deviceUUID.isEmpty())
        return 0;
    QMutexLocker locker(&g_fileMutex);
    // The last part of the path; a path ending in a slash would give an empty name.
    const QString folderName = QFileInfo(pluginFolderPath).fileName();
    bool found = false;
    const QStringList devices = devicesOfEntry(readFile(storeCacheFilePath()), folderName, &found);
    if (!found || devices.contains(deviceUUID))
        return 0;
    if (!devices.isEmpty())
        return 2;
    return addDeviceToPluginCache(folderName, deviceUUID) ? 1 : 3;
}

// Unlike findEntry, this goes on past a matching entry that does not list the device, so a later
// match can still answer true.
bool KXStoreCacheHandler::isPluginEnabled(const QString &title, const QString &fileName, const QString &modelKey)
{
    QMutexLocker locker(&g_fileMutex);
    bool readable = false;
    const QJsonObject root = readFile(storeCacheFilePath(), &readable);
    if (!readable)
        return false;
    // An empty model key stands for the current device.
    const QJsonValue device(modelKey.isEmpty() ? Utilities::getCurrentDevice() : modelKey);
    for (const QJsonValue &value : root.value(kPlugins).toArray()) {
        const QJsonObject entry = value.toObject();
        const bool named = entry.value(kTitle).toString() == title
                           || (!fileName.isEmpty() && entry.value(kFileName).toString() == fileName);
        if (named && entry.value(kDevice).toArray().contains(device))
            return true;
    }
    return false;
}

// Entries of one kind that list the device, or all of them when device is empty. Values that are
// not objects are left out.
QJsonArray KXStoreCacheHandler::getDownloadedData(const QString &kind, const QString &device)
{
    QMutexLocker locker(&g_fileMutex);
    QJsonArray listed;
    for (const QJsonValue &value : readFile(storeCacheFilePath()).value(kind).toArray()) {
        if (!value.isObject())
            continue;
        if (device.isEmpty() || value.toObject().value(kDevice).toArray().contains(QJsonValue(device)))
            listed.append(value);
    }
    return listed;
}

QJsonArray KXStoreCacheHandler::getDownloadedPluginsData(const QString &device) { return getDownloadedData(kPlugins, device); }
QJsonArray KXStoreCacheHandler::getDownloadedIconsData(const QString &device) { return getDownloadedData(QStringLiteral("icons"), device); }
QJsonArray KXStoreCacheHandler::getDownloadedMusicData(const QString &device) { return getDownloadedData(QStringLiteral("music"), device); }
QJsonArray KXStoreCacheHandler::getDownloadedSoundsData(const QString &device) { return getDownloadedData(QStringLiteral("sounds"), device); }

// Records an install or uninstall for the current device. An unknown kind or state, or an entry
// with neither title nor file name, is refused before the file is touched.
bool KXStoreCacheHandler::updateStoreCacheData(const QString &kind, const QString &title, const QString &fileName,
                                               const QString &localFile, const QString &serverFile, const QString &state)
{
    const bool install = state == QLatin1String("install");
    if (!kinds().contains(kind) || (!install && state != QLatin1String("uninstall")))
        return false;
    if (title.isEmpty() && fileName.isEmpty())
        return false;
    QMutexLocker locker(&g_fileMutex);
    QJsonObject root;
    if (!readForWrite(&root))
        return false;
    const QJsonValue model(Utilities::getCurrentDevice());
    QJsonArray entries = root.value(kind).toArray();
    const int index = findEntry(entries, title, fileName);
    if (install) {
        // An entry already there keeps its stored names and files; only its device list can grow.
        listModel(entries, index, newEntry(title, fileName, localFile, serverFile), model);
    } else {
        // Nothing to uninstall is a success, and the file is not rewritten.
        if (index < 0)
            return true;
        // A plug-in may still serve other devices, so only the current one is taken off and the
        // entry stays, even with an empty list. Entries of the other kinds go as a whole, whatever
        // devices they list.
        if (kind == kPlugins) {
            QJsonObject entry = entries.at(index).toObject();
            QJsonArray devices = entry.value(kDevice).toArray();
            // Backwards, so that a removal does not shift the positions still to be visited.
            for (int d = int(devices.size()) - 1; d >= 0; --d) {
                if (devices.at(d) == model)
                    devices.removeAt(d);
            }
            entry.insert(kDevice, devices);
            entries.replace(index, entry);
        } else {
            entries.removeAt(index);
        }
    }
    root.insert(kind, entries);
    return writeFile(root);
}

// Switches a plug-in on or off for one model. Switching on creates a missing entry, with empty
// file fields; switching off an unknown plug-in changes no entry. A damaged cache is not moved
// aside here, as readForWrite would do.
bool KXStoreCacheHandler::setPluginEnabledForModel(const QString &title, const QString &fileName,
                                                   const QString &modelKey, bool enabled)
{
    QMutexLocker locker(&g_fileMutex);
    const QString path = storeCacheFilePath();
    bool readable = false;
    QJsonObject root = readFile(path, &readable);
    if (!readable && QFileInfo::exists(path)) {
        // Its icon, music and sound lists would go with a rewrite: the switch changes nothing.
        qWarning().noquote() << "The download cache cannot be read; the plug-in switch leaves it as it is:" << path;
        return false;
    }
    QJsonArray entries = root.value(kPlugins).toArray();
    const int index = findEntry(entries, title, fileName);
    const QJsonValue model(modelKey);
    if (enabled) {
        listModel(entries, index, newEntry(title, fileName, QString(), QString()), model);
    } else if (index >= 0) {
        QJsonObject entry = entries.at(index).toObject();
        QJsonArray devices = entry.value(kDevice).toArray();
        for (int d = 0; d < devices.size(); ++d) {
            if (devices.at(d) == model) {
                devices.removeAt(d);
                break;
            }
        }
        // The last model takes the entry with it, whereas an uninstall keeps it with an empty
        // list; isDeletePluginDir answers the same for both.
        if (devices.isEmpty()) {
            entries.removeAt(index);
        } else {
            entry.insert(kDevice, devices);
            entries.replace(index, entry);
        }
    }
    root.insert(kPlugins, entries);
    return writeFile(root);
}

// Adds the plug-in entries of another cache file to this one; its other kinds are not taken over.
// Where both have an entry, the one here keeps its fields and gains the missing devices: [A]
// merged with [A, B] gives [A, B].
bool KXStoreCacheHandler::mergeStoreCacheData(const QString &cacheFile)
{
    bool readable = false;
    const QJsonObject other = readFile(cacheFile, &readable);
    // Stops before the own cache is loaded, so an unreadable source changes nothing.
    if (!readable)
        return false;
    QMutexLocker locker(&g_fileMutex);
    QJsonObject root;
    if (!readForWrite(&root))
        return false;
    QJsonArray plugins = root.value(kPlugins).toArray();
    for (const QJsonValue &value : other.value(kPlugins).toArray()) {
        const QJsonObject incoming = value.toObject();
        const QString fileName = incoming.value(kFileName).toString();
        if (fileName.isEmpty())
            continue;
        // The empty title matches nothing, so entries are paired by file name alone.
        const int index = findEntry(plugins, QString(), fileName);
        if (index < 0) {
            plugins.append(incoming);
            continue;
        }
        QJsonObject entry = plugins.at(index).toObject();
        QJsonArray devices = entry.value(kDevice).toArray();
        for (const QJsonValue &device : incoming.value(kDevice).toArray()) {
            if (device.isString() && !devices.contains(device))
                devices.append(device);
        }
        entry.insert(kDevice, devices);
        plugins.replace(index, entry);
    }
    root.insert(kPlugins, plugins);
    return writeFile(root);
}

// Whether no device uses the plug-in any more: there is no cache file, no entry, or an entry with
// an empty device list. An unreadable cache gives false, because its devices are unknown and the
// folder may still be needed.
bool KXStoreCacheHandler::isDeletePluginDir(const QString &title, const QString &fileName)
{
    QMutexLocker locker(&g_fileMutex);
    const QString path = storeCacheFilePath();
    if (!QFileInfo::exists(path))
        return true;
    bool readable = false;
    const QJsonObject root = readFile(path, &readable);
    if (!readable)
        return false;
    const QJsonArray plugins = root.value(kPlugins).toArray();
    const int index = findEntry(plugins, title, fileName);
    return index < 0 || plugins.at(index).toObject().value(kDevice).toArray().isEmpty();
}
