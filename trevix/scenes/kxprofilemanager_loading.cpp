// Loading scene folders from disk into the loaded-scene list.
#include "scenes/kxprofilemanager_p.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "scenes/scenefolders.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>

namespace {

// Sub-folders in name order ignoring case, then stably by creation time.
QFileInfoList foldersOldestFirst(const QString &path)
{
    QDir dir(path);
    if (!dir.exists())
        return {};
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // Each birth time is taken once: a QDateTime made in every comparison (in local time)
    // cost more than the listing itself for a thousand scenes. -1: not known.
    struct Entry
    {
        qint64 born;
        // Place in entries, so that sorting moves these small records and not the QFileInfo
        // objects.
        qsizetype index;
    };
    QList<Entry> order;
    order.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QDateTime born = entries.at(i).birthTime();
        order.append({born.isValid() ? born.toMSecsSinceEpoch() : -1, i});
    }
    // The older folder comes first, and equal times keep the name order of the listing because the
    // sort is stable: A, b, C born at 30, 10, 20 give b, C, A.
    std::stable_sort(order.begin(), order.end(), [](const Entry &a, const Entry &b) {
        return a.born >= 0 && b.born >= 0 && b.born > a.born;
    });
    QFileInfoList sorted;
    sorted.reserve(entries.size());
    for (const Entry &entry : std::as_const(order))
        sorted.append(entries.at(entry.index));
    return sorted;
}

// A folder name given to a loader is one path component ending with the scene suffix.
bool isLoadableName(const QString &name)
{
    // Both kinds of separator are refused whatever the platform, so that a name joined to the
    // profile root stays one folder deep.
    return SceneFolders::hasSceneSuffix(name) && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

void reportUnrecognised()
{
    qCritical() << "The current scene manifest is not recognised";
}

} // namespace

QStringList KXProfileManager::getAllMainKXProfileNames()
{
    QStringList names;
    const QFileInfoList entries = foldersOldestFirst(Utilities::getTrevixProfilePath());
    for (const QFileInfo &entry : entries) {
        if (SceneFolders::hasSceneSuffix(entry.absoluteFilePath()))
            names.append(entry.fileName());
    }
    return names;
}

// Gives the scene list a record made from the prefetched manifest header and puts the real load
// off. An empty record means that nothing was deferred: the name is not loadable,
// prefetchManifests left no valid header, or the scene is already waiting or loaded.
ProfileData KXProfileManager::deferProfileLoad(const QString &folderName)
{
    if (!isLoadableName(folderName))
        return ProfileData();
    const QString root = Utilities::getTrevixProfilePath();
    const QString folderPath = QDir::toNativeSeparators(root + QLatin1Char('/') + folderName);
    const QString manifestPath = SceneFolders::manifestPathOf(folderPath);
    QMutexLocker locker(&d->scenes.mutex);
    const auto found = d->scenes.prefetched.constFind(manifestPath);
    if (found == d->scenes.prefetched.constEnd() || !found->header.valid)
        return ProfileData();
    // The root is noted with the first waiting scene and holds for the rest, because loadProfile
    // later rebuilds the path from the name alone.
    if (d->scenes.deferred.isEmpty())
        d->scenes.deferredRoot = QDir::toNativeSeparators(root);
    else if (d->scenes.deferredRoot != QDir::toNativeSeparators(root))
        return ProfileData(); // the root moved since: load it now
    if (d->scenes.deferred.contains(folderName) || indexOfLoaded(folderName, folderPath) >= 0)
        return ProfileData();
    // What loadProfile gives the scene list: the header, the serial number and the name in
    // the current language (the load itself writes the translated name back). Its manifest
    // holds the top-level texts and numbers only.
    const QJsonObject header = found->header.fields;
    ProfileData profile(folderName, folderPath, manifestPath, QJsonDocument(header), QString(), QString(), QString(),
                        QString(), QString(), QString(), QString(), 0);
    profile.readManifestHeader(header);
    profile.DeviceSerialNumber = header.value(QLatin1String("DeviceSerialNumber")).toString();
    profile.sceneCategory = header.value(QLatin1String("sceneCategory")).toString();
    needToTranslateProfileName(profile);
    d->scenes.deferred.insert(folderName);
    d->scenes.deferredOrder.append(folderName);
    return profile;
}

// Loads the waiting scene that a path lies in, so that a lookup does not miss it. Sub-scene paths
// lead to their main scene, since loadProfile brings in the sub-scenes as well.
void KXProfileManager::loadDeferredSceneAt(const QString &nativePath)
{
    // Off the GUI thread (import workers) only scenes of their own are looked up.
    if (QThread::currentThread() != thread())
        return;
    const QString &root = d->scenes.deferredRoot;
    if (nativePath.size() <= root.size() + 1 || !nativePath.startsWith(root)
        || nativePath.at(root.size()) != QLatin1Char('/'))
        return;
    // With root /data/scenes and path /data/scenes/A/profiles/B, start is 13 and end is 14, which
    // gives A. Without a further separator the rest of the path is the name.
    const qsizetype start = root.size() + 1;
    const qsizetype end = nativePath.indexOf(QLatin1Char('/'), start);
    const QString name = nativePath.mid(start, end < 0 ? -1 : end - start);
    if (d->scenes.deferred.contains(name))
        loadProfile(name);
}

// Takes a scene off the waiting set without loading it; its name stays in deferredOrder, where the
// loops skip it. After the last one, finishDeferredSceneLoads has nothing to load and just clears
// the shared state. That call locks the mutex again on the same thread, so the mutex has to be
// recursive.
void KXProfileManager::dropDeferredScene(const QString &folderName)
{
    QMutexLocker locker(&d->scenes.mutex);
    if (!d->scenes.deferred.remove(folderName))
        return;
    if (d->scenes.deferred.isEmpty())
        finishDeferredSceneLoads();
}

// Loads waiting scenes in slices and returns true while names remain, so the caller has to call
// again. The time is checked after a load, so a budget of 0 still loads one waiting scene. With 10
// ms and loads of 6 ms, counting the loads alone, two scenes are loaded: 6 is below 10, 12 is not.
bool KXProfileManager::loadDeferredScenes(int budgetMs, const std::function<void(const QString &)> &beforeEach)
{
    QElapsedTimer clock;
    clock.start();
    // The pool parses the manifests ahead of this loop, which then only takes them in.
    parseDeferredManifests();
    for (;;) {
        QString name;
        {
            // Held only to take the next name: the pool hands its parses over meanwhile.
            QMutexLocker locker(&d->scenes.mutex);
            if (d->scenes.deferredNext >= d->scenes.deferredOrder.size())
                break;
            name = d->scenes.deferredOrder.at(d->scenes.deferredNext++);
            if (!d->scenes.deferred.contains(name))
                continue; // loaded when it was looked up, or deleted
        }
        if (beforeEach)
            beforeEach(name);
        loadProfile(name);
        if (clock.elapsed() >= budgetMs)
            break;
    }
    QMutexLocker locker(&d->scenes.mutex);
    if (d->scenes.deferredNext < d->scenes.deferredOrder.size())
        return true;
    finishDeferredSceneLoads();
    return false;
}

// Loads whatever still waits, with no time limit, then resets the queue. loadProfile removes the
// name from deferred, which ends the loop early once the set is empty. Clearing prefetched comes
// after the loads, as readProfile takes the manifests from there.
void KXProfileManager::finishDeferredSceneLoads()
{
    QMutexLocker locker(&d->scenes.mutex);
    while (!d->scenes.deferred.isEmpty() && d->scenes.deferredNext < d->scenes.deferredOrder.size()) {
        const QString name = d->scenes.deferredOrder.at(d->scenes.deferredNext++);
        if (d->scenes.deferred.contains(name))
            loadProfile(name);
    }
    d->scenes.deferred.clear();
    d->scenes.deferredOrder.clear();
    d->scenes.deferredNext = 0;
    d->scenes.prefetched.clear();
    // Its tasks find their entries gone; it ends without the lock held.
    d->scenes.deferredParse.cancel();
}

bool KXProfileManager::hasDeferredScenes() const
{
    QMutexLocker locker(&d->scenes.mutex);
    return !d->scenes.deferred.isEmpty();
}

// Loads a main scene with its sub-scenes into the loaded list: restore if missing, read, repair,
// add, then the sub-scenes. An empty record is returned for a bad name, a manifest still missing
// after the restore, or a refused one.
ProfileData KXProfileManager::loadProfile(const QString &folderName)
{
    if (!isLoadableName(folderName)) {
        reportUnrecognised();
        return ProfileData();
    }
    {
        QMutexLocker locker(&d->scenes.mutex);
        d->scenes.deferred.remove(folderName); // loaded now, by whoever asks first
    }
    const QString folderPath =
        QDir::toNativeSeparators(Utilities::getTrevixProfilePath() + QLatin1Char('/') + folderName);
    ProfileData profile(folderName, folderPath, SceneFolders::manifestPathOf(folderPath), QJsonDocument(), QString(),
                        QString(), QString(), QString(), QString(), QString(), QString(), 0);

    if (!QFileInfo::exists(profile.manifestPath))
        restoreBackup3(profile.manifestPath);
    if (!QFileInfo::exists(profile.manifestPath))
        return ProfileData();

    removeStaleSaveTemporaries(folderPath);
    profile.manifest = readProfile(profile.manifestPath);
    if (isRefusedManifest(profile.manifestPath))
        return ProfileData();
    if (!profile.manifest.isEmpty()) {
        QJsonObject root = profile.manifest.object();
        profile.readManifestHeader(root);
        profile.DeviceSerialNumber = root.value(QLatin1String("DeviceSerialNumber")).toString();
        profile.sceneCategory = root.value(QLatin1String("sceneCategory")).toString();

        // Page list repair: a scene whose folder got a new name points at itself again.
        QJsonObject pages = root.value(QLatin1String("Pages")).toObject();
        if (!pages.isEmpty()) {
            const QString current = pages.value(QLatin1String("Current")).toString();
            QJsonArray list = pages.value(QLatin1String("Pages")).toArray();
            // A first page that names no page folder is the scene's own former name.
            const QString first = list.isEmpty() ? QString() : list.at(0).toString();
            // Example: folder A became B, with Current = A and pages A and P. No page folder A
            // exists, so the first entry turns into B, and Current too, because it equalled that
            // entry. Had Current been P, it would stay P.
            const bool firstIsStale = !list.isEmpty() && first != folderName
                && !QFileInfo(folderPath + QStringLiteral("/profiles/") + first).isDir();
            const bool currentIsValid = !current.isEmpty() && list.contains(QJsonValue(current));
            if (!currentIsValid || firstIsStale) {
                if (!currentIsValid || current == first)
                    pages.insert(QLatin1String("Current"), folderName);
                if (list.isEmpty())
                    list.append(folderName);
                else
                    list.replace(0, folderName);
                pages.insert(QLatin1String("Pages"), list);
                root.insert(QLatin1String("Pages"), pages);
                profile.manifest = QJsonDocument(root);
                addTemporaryProfileData(profile);
                saveProfile(profile.manifestPath, profile.manifest);
            }
        }

        // The repairs edit one shared root, so this document still holds the page list corrected
        // above.
        if (needToTranslateProfileName(profile)) {
            root.insert(QLatin1String("Name"), profile.Name);
            profile.manifest = QJsonDocument(root);
            saveProfile(profile.manifestPath, profile.manifest);
        }

        // The family is that of the current device. Comparing with a JSON true means that a
        // missing key, a false or a text is replaced, while a scene already marked is not written
        // again at the next load.
        const DeviceOriginType family = DeviceDatasheet::getOriginType(Utilities::getCurrentDevice());
        if ((family == DeviceOriginType::OriginVarnok || family == DeviceOriginType::OriginTolvane)
            && profile.Name == QLatin1String("Keyboard")
            && root.value(QLatin1String("IsKeyBoard")) != QJsonValue(true)) {
            root.insert(QLatin1String("IsKeyBoard"), true);
            profile.manifest = QJsonDocument(root);
            saveProfile(profile.manifestPath, profile.manifest);
        }
    }

    // Added after the repairs, so that the record handed over carries their result.
    addTemporaryProfileData(profile);

    const QString subScenes = QDir::toNativeSeparators(folderPath + QStringLiteral("/profiles"));
    const QFileInfoList entries = foldersOldestFirst(subScenes);
    // The result of a sub-scene's load is not looked at, so one that fails does not stop the
    // others.
    for (const QFileInfo &entry : entries) {
        if (SceneFolders::hasSceneSuffix(entry.absoluteFilePath()))
            loadFolderActionProfile(folderName, entry.fileName());
    }
    ensureManifestBackupsScheduled();
    return profile;
}

namespace {

// Common part of the two sub-scene loaders. Unlike loadProfile it fills no header fields, repairs
// no page list or name, and does not descend into further sub-scenes.
ProfileData loadSubScene(KXProfileManager *store, const QString &folderName, const QString &folderPath)
{
    ProfileData profile(folderName, folderPath, SceneFolders::manifestPathOf(folderPath), QJsonDocument(), QString(),
                        QString(), QString(), QString(), QString(), QString(), QString(), 0);
    store->removeStaleSaveTemporaries(folderPath);
    // A sub-scene is restored from its own backup copies like a main scene.
    if (!QFileInfo::exists(profile.manifestPath))
        store->restoreBackup3(profile.manifestPath);
    if (!QFileInfo::exists(profile.manifestPath))
        return ProfileData();
    profile.manifest = store->readProfile(profile.manifestPath);
    if (store->isRefusedManifest(profile.manifestPath))
        return ProfileData();
    store->addTemporaryProfileData(profile);
    return profile;
}

} // namespace

ProfileData KXProfileManager::loadFolderActionProfile(const QString &parentFolderName, const QString &folderName)
{
    if (!isLoadableName(parentFolderName) || !isLoadableName(folderName)) {
        reportUnrecognised();
        return ProfileData();
    }
    const QString folderPath = QDir::toNativeSeparators(Utilities::getTrevixProfilePath() + QLatin1Char('/')
                                                        + parentFolderName + QStringLiteral("/profiles/") + folderName);
    return loadSubScene(this, folderName, folderPath);
}

// Makes the path tests of loadPluginFolderActionProfile and the refusal check of loadSubScene,
// without loading the scene.
bool KXProfileManager::acceptsPluginFolderScene(const QString &folderPath)
{
    return !folderPath.isEmpty() && SceneFolders::hasSceneSuffix(folderPath)
        && !isRefusedManifest(SceneFolders::manifestPathOf(folderPath));
}

// Takes a full path, which may lie outside the profile root, so separators are allowed and the
// suffix is the one thing tested besides emptiness.
ProfileData KXProfileManager::loadPluginFolderActionProfile(const QString &folderName, const QString &folderPath)
{
    if (folderPath.isEmpty() || !SceneFolders::hasSceneSuffix(folderPath)) {
        reportUnrecognised();
        return ProfileData();
    }
    return loadSubScene(this, folderName, folderPath);
}

// Name and path come from the same getDeviceConfig lookup, for the current device and serial
// number; the text stays empty if that call sets nothing.
QString KXProfileManager::getCurrentMainKXProfileName()
{
    QString name;
    QString path;
    Utilities::getDeviceConfig(Utilities::getCurrentDevice(), name, path, Utilities::getCurrentSerialNumber());
    return name;
}

QString KXProfileManager::getCurrentMainKXProfilePath()
{
    QString name;
    QString path;
    Utilities::getDeviceConfig(Utilities::getCurrentDevice(), name, path, Utilities::getCurrentSerialNumber());
    return path;
}

// Tells a missing key from a false one: the result says whether the scene has IsKeyBoard, and
// valueOut gets its value, or is left as it was when there is none. filePath names a file directly
// in the scene folder, so /s/A/manifest.json looks for the folder /s/A.
bool KXProfileManager::hasIsKeyBoardField(QString filePath, bool *valueOut)
{
    if (filePath.isEmpty())
        return false;
    const QString target = QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(filePath)).absolutePath());
    QMutexLocker locker(&d->scenes.mutex);
    // Done before the loop, because loading adds to the list the loop walks through.
    if (!d->scenes.deferred.isEmpty())
        loadDeferredSceneAt(QDir::toNativeSeparators(target));
    for (const ProfileData &profile : std::as_const(d->scenes.profiles)) {
        if (QDir::cleanPath(QDir::fromNativeSeparators(profile.folderPath)) != target)
            continue;
        const QJsonObject root = profile.manifest.object();
        if (!root.contains(QLatin1String("IsKeyBoard")))
            return false;
        if (valueOut)
            *valueOut = root.value(QLatin1String("IsKeyBoard")).toBool(false);
        return true;
    }
    return false;
}

// ---- Display names

namespace {

// Ties a language key to the text handed over as its default; both are read as UTF-8, which the
// Chinese texts need.
struct BuiltInSceneName
{
    const char *key;
    const char *defaultText;
};

const BuiltInSceneName kBuiltInSceneNames[] = {
    {"DefaultScene", "默认场景"},          {"MessageBoardScene", "信息看板"},
    {"PopularWebsiteScene", "常用网站"},   {"WindowsControlScene", "WINDOWS 控制"},
    {"MacControlScene", "Mac控制"},        {"TouchbarScene", "Touchbar"},
    {"MusicConsoleScene", "音乐控制台"},   {"LiveOBSControlScene", "直播 OBS 控制"},
};

} // namespace

// Puts a built-in scene name into the current language, in the record alone: a true result tells
// the caller to save the manifest, as loadProfile does. A name that matches no row is left as it
// is, and one already in the current language gives false.
bool KXProfileManager::needToTranslateProfileName(ProfileData &profile)
{
    for (const BuiltInSceneName &row : kBuiltInSceneNames) {
        const QString key = QString::fromUtf8(row.key);
        if (!Utilities::isSceneNameExist(key, profile.Name))
            continue;
        const QString current = Utilities::getCurrentLanguageSceneName(key, QString::fromUtf8(row.defaultText));
        if (profile.Name != current) {
            profile.Name = current;
            return true;
        }
    }
    return false;
}
