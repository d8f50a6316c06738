// Reading a manifest file into a document, with the migration of legacy state keys, and
// the back-key form of an action record.
#include "scenes/kxprofilemanager_p.h"

#include "common/utilities.h"

#include <QDir>
#include <QFile>
#include <QtConcurrent/QtConcurrentMap>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonParseError>
#include <QMutexLocker>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Older manifests name five state keys differently.
bool migrateLegacyStateKeys(QJsonObject &state)
{
    bool migrated = false;
    const auto rename = [&](const char *legacy, const char *current, const QJsonValue &value) {
        state.insert(QLatin1String(current), value);
        state.remove(QLatin1String(legacy));
        migrated = true;
    };
    if (state.contains(QLatin1String("TitleShow")))
        rename("TitleShow", "ShowTitle", state.value(QLatin1String("TitleShow")).toString());
    if (state.contains(QLatin1String("FFamily")))
        rename("FFamily", "FontFamily", state.value(QLatin1String("FFamily")).toString());
    if (state.contains(QLatin1String("FStyle")))
        rename("FStyle", "FontStyle", state.value(QLatin1String("FStyle")).toString());
    if (state.contains(QLatin1String("FSize"))) {
        const QJsonValue legacy = state.value(QLatin1String("FSize"));
        int size = 0;
        if (legacy.isString() && !legacy.toString().isEmpty()) {
            bool ok = false;
            size = legacy.toString().toInt(&ok, 10);
            if (!ok)
                size = 0;
        } else {
            size = legacy.toInt(0);
        }
        rename("FSize", "FontSize", size);
    }
    if (state.contains(QLatin1String("FUnderline")))
        rename("FUnderline", "FontUnderline", state.value(QLatin1String("FUnderline")).toBool(false));
    return migrated;
}

// Whether the file itself says its "Actions" are empty (or it is missing), so that writing
// an empty "Actions" loses nothing. `content` receives the bytes the file holds.
bool fileAllowsEmptyActions(const QString &path, QByteArray &content)
{
    QFile file(path);
    if (!file.exists() || file.size() == 0)
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    content = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    return document.object().value(QLatin1String("Actions")).toObject().isEmpty();
}

// The states of every key in the form of today (true when one was renamed), and the manifest
// as a document of its own, sharing nothing with the parser's buffers. Pure: any thread.
QJsonDocument migratedDocument(QJsonObject root, bool *migrated)
{
    QJsonObject actions = root.value(QLatin1String("Actions")).toObject();
    *migrated = false;
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        QJsonObject action = it.value().toObject();
        const QJsonArray states = action.value(QLatin1String("States")).toArray();
        if (states.isEmpty())
            continue;
        QJsonArray migratedStates;
        for (const QJsonValue &value : states) {
            QJsonObject state = value.toObject();
            *migrated |= migrateLegacyStateKeys(state);
            migratedStates.append(state);
        }
        action.insert(QLatin1String("States"), migratedStates);
        it.value() = action;
    }
    root.insert(QLatin1String("Actions"), actions);
    return QJsonDocument::fromJson(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

} // namespace

void KXProfileManager::prefetchManifests(const QStringList &folderPaths)
{
    struct Read
    {
        QString manifestPath;
        LoadedScenes::PrefetchedManifest manifest;
    };
    // Plain files and JSON only (no settings, no store state): safe on any thread. Packages
    // and manifests that do not parse are left to readProfile's own reading.
    const auto readOne = [](const QString &folder) {
        Read read;
        if (Utilities::isEncryptedPackage(folder))
            return read;
        read.manifestPath = QDir::toNativeSeparators(folder + QStringLiteral("/manifest.json"));
        read.manifest.bytes = readBytes(read.manifestPath);
        // Only the header is read now: the start lists scenes from it and loads most of
        // them after the window is shown, parsing each manifest then. A scene without keys
        // takes readProfile's own road (it may write the file).
        read.manifest.header = ManifestHeader::read(read.manifest.bytes);
        return read;
    };
    // A few manifests are read here in less time than the pool takes to start its threads.
    constexpr qsizetype kReadInPoolFrom = 8;
    QList<Read> reads;
    if (folderPaths.size() < kReadInPoolFrom) {
        for (const QString &folder : folderPaths)
            reads.append(readOne(folder));
    } else {
        reads = QtConcurrent::blockingMapped(folderPaths, readOne);
    }
    QMutexLocker locker(&d->scenes.mutex);
    for (const Read &read : reads) {
        if (read.manifest.header.valid && read.manifest.header.hasKeys)
            d->scenes.prefetched.insert(read.manifestPath, read.manifest);
    }
}

void KXProfileManager::parseDeferredManifests()
{
    {
        QMutexLocker locker(&d->scenes.mutex);
        if (d->scenes.deferredParseStarted || d->scenes.deferred.isEmpty())
            return;
        d->scenes.deferredParseStarted = true;
        for (auto it = d->scenes.prefetched.cbegin(); it != d->scenes.prefetched.cend(); ++it) {
            if (it->document.isNull())
                d->scenes.deferredParsePaths << it.key();
        }
    }
    // Parsing is pure (bytes in, document out); only the hand-over takes the store lock, and
    // an entry taken meanwhile (its scene loaded, dropped) is simply gone.
    d->scenes.deferredParse = QtConcurrent::map(d->scenes.deferredParsePaths, [this](const QString &manifestPath) {
        QByteArray bytes;
        {
            QMutexLocker locker(&d->scenes.mutex);
            const auto found = d->scenes.prefetched.constFind(manifestPath);
            if (found == d->scenes.prefetched.constEnd())
                return;
            bytes = found->bytes;
        }
        const QJsonObject root = QJsonDocument::fromJson(bytes).object();
        if (root.value(QLatin1String("Actions")).toObject().isEmpty())
            return;
        bool migrated = false;
        const QJsonDocument document = migratedDocument(root, &migrated);
        QMutexLocker locker(&d->scenes.mutex);
        const auto found = d->scenes.prefetched.find(manifestPath);
        if (found != d->scenes.prefetched.end() && found->bytes == bytes) {
            found->document = document;
            found->migrated = migrated;
        }
    });
}

void KXProfileManager::dropPrefetchedManifests()
{
    QMutexLocker locker(&d->scenes.mutex);
    if (d->scenes.deferred.isEmpty()) {
        d->scenes.prefetched.clear();
        return;
    }
    // A waiting scene takes its manifest from here when it is loaded.
    for (auto it = d->scenes.prefetched.begin(); it != d->scenes.prefetched.end();) {
        const QString folder = QFileInfo(it.key()).dir().dirName();
        if (d->scenes.deferred.contains(folder))
            ++it;
        else
            it = d->scenes.prefetched.erase(it);
    }
}

QJsonDocument KXProfileManager::readProfile(const QString &manifestPath)
{
    const QJsonDocument pending = pendingProfileDocument(manifestPath);
    if (!pending.isNull())
        return pending;

    if (isRefusedManifest(manifestPath))
        return QJsonDocument();
    // Import workers read manifests too, possibly while the start's loop still takes its own.
    const LoadedScenes::PrefetchedManifest prefetched = [&] {
        QMutexLocker locker(&d->scenes.mutex);
        return d->scenes.prefetched.take(manifestPath);
    }();
    if (prefetched.header.valid && readBytes(manifestPath) == prefetched.bytes) {
        // The same bytes give the same manifest, which needs no backup restored.
        if (!prefetched.document.isNull()) {
            if (prefetched.migrated)
                saveProfile(manifestPath, prefetched.document);
            return prefetched.document;
        }
        const QJsonObject root = QJsonDocument::fromJson(prefetched.bytes).object();
        if (!root.value(QLatin1String("Actions")).toObject().isEmpty()) {
            bool migrated = false;
            const QJsonDocument document = migratedDocument(root, &migrated);
            if (migrated)
                saveProfile(manifestPath, document);
            return document;
        }
    }
    restoreBackup2(manifestPath);
    QJsonObject root = Utilities::getManifestJsonData(QFileInfo(manifestPath).path());
    // Bytes that are no manifest are moved aside before anything can write over them; a
    // file the store cannot read at all is left alone and never written.
    if (root.isEmpty() && !manifestPath.endsWith(QLatin1String(".loadingPackage"))
        && !keepUnreadableManifest(manifestPath))
        return QJsonDocument();
    QJsonObject actions = root.value(QLatin1String("Actions")).toObject();

    if (actions.isEmpty()) {
        QByteArray onDisk;
        if (fileAllowsEmptyActions(manifestPath, onDisk)) {
            root.insert(QLatin1String("Actions"), QJsonObject());
            // A scene without keys that is already stored in this form is not written again:
            // otherwise every start would rewrite (and sync) every such scene.
            const QJsonDocument stored =
                stripTemporaryActions(QFileInfo(manifestPath).absoluteFilePath(), QJsonDocument(root));
            if (onDisk.isEmpty() || onDisk != stored.toJson(QJsonDocument::Indented))
                saveProfile(manifestPath, QJsonDocument(root));
        } else {
            qCritical() << "readProfile" << "in-memory Actions empty but disk manifest may hold data, skip rewrite:"
                        << manifestPath;
        }
    }

    bool migrated = false;
    const QJsonDocument document = migratedDocument(root, &migrated);
    if (migrated)
        saveProfile(manifestPath, document);
    return document;
}

QJsonObject KXProfileManager::prepareActionJsonObject(const QString &name, const QList<SettingsData> &settings,
                                                      int state, const StatesData &stateData, const QString &uuid)
{
    QJsonObject settingsObject;
    for (const SettingsData &entry : settings)
        settingsObject.insert(entry.key, entry.value);
    QJsonObject stateObject;
    stateObject.insert(QLatin1String("Image"), stateData.Image);
    stateObject.insert(QLatin1String("MultiActionImage"), stateData.MultiActionImage);
    stateObject.insert(QLatin1String("Name"), stateData.Name);
    stateObject.insert(QLatin1String("Title"), stateData.Title);
    stateObject.insert(QLatin1String("ShowTitle"), stateData.ShowTitle);
    stateObject.insert(QLatin1String("TitleColor"), stateData.TitleColor);
    stateObject.insert(QLatin1String("TitleAlignment"), stateData.TitleAlignment);
    stateObject.insert(QLatin1String("FontFamily"), stateData.FontFamily);
    stateObject.insert(QLatin1String("FontStyle"), stateData.FontStyle);
    stateObject.insert(QLatin1String("FontSize"), stateData.FontSize);
    stateObject.insert(QLatin1String("FontUnderline"), stateData.FontUnderline);

    QJsonObject action;
    action.insert(QLatin1String("Name"), name);
    action.insert(QLatin1String("Settings"), settingsObject);
    action.insert(QLatin1String("State"), state);
    action.insert(QLatin1String("States"), QJsonArray{stateObject});
    action.insert(QLatin1String("UUID"), uuid);
    return action;
}
