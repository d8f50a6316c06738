#include "scenes/kxprofilemanager_p.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "scenes/scenefolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QTimer>

namespace {
KXProfileManager *s_instance = nullptr;
}

KXProfileManager *KXProfileManager::instance()
{
    if (!s_instance)
        s_instance = new KXProfileManager();
    return s_instance;
}

void KXProfileManager::release()
{
    KXProfileManager *store = s_instance;
    s_instance = nullptr;
    delete store;
}

KXProfileManager::KXProfileManager()
    : QObject(nullptr), d(std::make_unique<KXProfileManagerPrivate>())
{
    qRegisterMetaType<ProfileSaveFailureReport>();
    connect(this, &KXProfileManager::sigImportProfile_CurrentDev, this, &KXProfileManager::onImportProfile_CurrentDev);
}

KXProfileManager::~KXProfileManager()
{
    // Import workers use the store until they end, as does the parse of waiting manifests.
    for (QFuture<void> &worker : d->exchange.importWorkers)
        worker.waitForFinished();
    d->scenes.deferredParse.cancel();
    d->scenes.deferredParse.waitForFinished();
    // Edits still waiting for a retry reach the disk before anything else goes away.
    flushPendingProfileSaves();
    if (!d->exchange.clipboardArchivePath.isEmpty())
        QFile::remove(d->exchange.clipboardArchivePath);
    if (s_instance == this)
        s_instance = nullptr;
}

QJsonObject &KXProfileManager::appListTemplate() { return d->view.appListTemplate; }
int &KXProfileManager::currentDeviceProfileCount() { return d->view.currentDeviceProfileCount; }
int &KXProfileManager::displayedSceneCount() { return d->view.currentDeviceProfileCount; }
QMap<QString, QJsonObject> &KXProfileManager::lastEditedSettings() { return d->view.lastEditedSettings; }
QMap<QString, int> &KXProfileManager::lastEditedPageIndexes() { return d->view.lastEditedPageIndexes; }
QMap<QString, KXProfileManager::LastEditedOrigin> &KXProfileManager::lastEditedOrigins()
{
    return d->view.lastEditedOrigins;
}
int KXProfileManager::lastSavedPageCount() const { return d->view.lastSavedPageCount; }

QString KXProfileManager::sceneKey(const QString &folderName, const QString &folderPath)
{
    return folderName + QLatin1Char('\n') + QDir::toNativeSeparators(folderPath);
}

int KXProfileManager::indexOfLoaded(const QString &folderName, const QString &nativePath)
{
    if (!d->scenes.deferred.isEmpty())
        loadDeferredSceneAt(nativePath);
    for (int i = 0; i < d->scenes.profiles.size(); ++i) {
        const ProfileData &loaded = d->scenes.profiles.at(i);
        if (loaded.folderName == folderName && QDir::toNativeSeparators(loaded.folderPath) == nativePath)
            return i;
    }
    return -1;
}

ProfileData KXProfileManager::getProfileData(const QString &folderName, const QString &folderPath)
{
    QMutexLocker locker(&d->scenes.mutex);
    const int index = indexOfLoaded(folderName, QDir::toNativeSeparators(folderPath));
    if (index >= 0)
        return withTemporaryActions(d->scenes.profiles.at(index));

    static QSet<QString> reportedKeys;
    const QString key = folderName + QLatin1Char('|') + folderPath;
    if (!reportedKeys.contains(key)) {
        reportedKeys.insert(key);
        qCritical() << "Can not find profile" << folderName << folderPath
                              << "pathExists:" << (QFileInfo(folderPath).isDir() ? "true" : "false");
    }
    return ProfileData();
}

void KXProfileManager::storeLoaded(const ProfileData &profile)
{
    const int index = indexOfLoaded(profile.folderName, QDir::toNativeSeparators(profile.folderPath));
    if (index >= 0) {
        d->scenes.actionIds.replace(d->scenes.profiles.at(index).manifest, profile.manifest);
        d->scenes.profiles[index] = profile;
    } else {
        d->scenes.actionIds.add(profile.manifest);
        d->scenes.profiles.append(profile);
    }
}

void KXProfileManager::addTemporaryProfileData(const ProfileData &profile)
{
    QMutexLocker locker(&d->scenes.mutex);
    storeLoaded(withoutTemporaryActions(profile));
}

bool KXProfileManager::removeTemporaryProfileData(const ProfileData &profile)
{
    return removeTemporaryProfileData(profile.folderName, profile.folderPath);
}

bool KXProfileManager::removeTemporaryProfileData(const QString &folderName, const QString &folderPath)
{
    QMutexLocker locker(&d->scenes.mutex);
    const int index = indexOfLoaded(folderName, QDir::toNativeSeparators(folderPath));
    if (index < 0)
        return false;
    d->scenes.actionIds.remove(d->scenes.profiles.at(index).manifest);
    d->scenes.profiles.removeAt(index);
    d->scenes.temporaryActions.remove(sceneKey(folderName, folderPath));
    return true;
}

void KXProfileManager::removeLoadedUnder(const QString &folderPath)
{
    const QString prefix = QDir::cleanPath(QDir::fromNativeSeparators(folderPath));
    QMutexLocker locker(&d->scenes.mutex);
    for (int i = d->scenes.profiles.size() - 1; i >= 0; --i) {
        const ProfileData &loaded = d->scenes.profiles.at(i);
        const QString path = QDir::cleanPath(QDir::fromNativeSeparators(loaded.folderPath));
        if (path == prefix || path.startsWith(prefix + QLatin1Char('/'))) {
            // Copies: the entry goes while they are used.
            const QString folderName = loaded.folderName;
            const QString folderPath = loaded.folderPath;
            removeTemporaryProfileData(folderName, folderPath);
        }
    }
}

bool KXProfileManager::saveProfileData(const ProfileData &profile)
{
    QMutexLocker locker(&d->scenes.mutex);
    const ProfileData stored = withoutTemporaryActions(profile);
    storeLoaded(stored);
    return saveProfile(stored.manifestPath, stored.manifest);
}

bool KXProfileManager::modifyLoadedProfile(const QString &folderName, const QString &folderPath,
                                           const char *operationName,
                                           const std::function<bool(QJsonObject &root)> &change, bool writeSoon)
{
    QMutexLocker locker(&d->scenes.mutex);
    const int index = indexOfLoaded(folderName, QDir::toNativeSeparators(folderPath));
    if (index < 0)
        getProfileData(folderName, folderPath); // logs the missing scene once
    ProfileData profile = index >= 0 ? d->scenes.profiles.at(index) : ProfileData();
    if (profile.manifest.isEmpty()) {
        qCritical().noquote() << (operationName && *operationName ? operationName : "modifyLoadedProfile")
                              << "no scene is loaded at" << folderPath << "- the change was not made";
        return false;
    }
    const QJsonObject before = profile.manifest.object();
    QJsonObject root = before;
    if (!change(root))
        return true;
    dropTemporaryActionsChangedBy(sceneKey(folderName, folderPath), before.value(QLatin1String("Actions")).toObject(),
                                  root.value(QLatin1String("Actions")).toObject());
    profile.manifest = QJsonDocument(root);
    if (writeSoon)
        saveProfileSoon(profile.manifestPath, profile.manifest);
    else
        saveProfile(profile.manifestPath, profile.manifest);
    storeLoaded(profile);
    return true;
}

// ---- Temporary action forms

ProfileData KXProfileManager::withTemporaryActions(const ProfileData &stored) const
{
    if (d->scenes.temporaryActions.isEmpty())
        return stored;
    const auto found = d->scenes.temporaryActions.constFind(sceneKey(stored.folderName, stored.folderPath));
    if (found == d->scenes.temporaryActions.constEnd() || found->isEmpty() || !stored.manifest.isObject())
        return stored;
    QJsonObject root = stored.manifest.object();
    if (!root.value(QLatin1String("Actions")).isObject())
        return stored;
    QJsonObject actions = root.value(QLatin1String("Actions")).toObject();
    for (auto it = found->constBegin(); it != found->constEnd(); ++it)
        actions.insert(it.key(), it->displayForm);
    root.insert(QLatin1String("Actions"), actions);
    ProfileData shown = stored;
    shown.manifest = QJsonDocument(root);
    return shown;
}

ProfileData KXProfileManager::withoutTemporaryActions(const ProfileData &profile)
{
    if (d->scenes.temporaryActions.isEmpty())
        return profile;
    const QString key = sceneKey(profile.folderName, profile.folderPath);
    auto found = d->scenes.temporaryActions.find(key);
    if (found == d->scenes.temporaryActions.end() || !profile.manifest.isObject())
        return profile;
    const int index = indexOfLoaded(profile.folderName, QDir::toNativeSeparators(profile.folderPath));
    const QJsonObject storedActions = index >= 0
        ? d->scenes.profiles.at(index).manifest.object().value(QLatin1String("Actions")).toObject()
        : QJsonObject();
    QJsonObject root = profile.manifest.object();
    QJsonObject actions = root.value(QLatin1String("Actions")).toObject();
    for (auto it = found->begin(); it != found->end();) {
        if (actions.value(it.key()) == QJsonValue(it->displayForm)) {
            // The caller handed back what it was shown: keep the stored record on disk.
            if (storedActions.contains(it.key()))
                actions.insert(it.key(), storedActions.value(it.key()));
            else
                actions.remove(it.key());
            ++it;
        } else {
            // The caller put something else there: that replaces the display form.
            it = found->erase(it);
        }
    }
    if (found->isEmpty())
        d->scenes.temporaryActions.erase(found);
    if (root.value(QLatin1String("Actions")).isObject())
        root.insert(QLatin1String("Actions"), actions);
    ProfileData stored = profile;
    stored.manifest = QJsonDocument(root);
    return stored;
}

QJsonDocument KXProfileManager::stripTemporaryActions(const QString &absoluteManifestPath,
                                                      const QJsonDocument &document)
{
    QMutexLocker locker(&d->scenes.mutex);
    if (d->scenes.temporaryActions.isEmpty())
        return document;
    for (const ProfileData &loaded : std::as_const(d->scenes.profiles)) {
        if (QFileInfo(loaded.manifestPath).absoluteFilePath() != absoluteManifestPath)
            continue;
        ProfileData candidate = loaded;
        candidate.manifest = document;
        return withoutTemporaryActions(candidate).manifest;
    }
    return document;
}

void KXProfileManager::dropTemporaryActionsChangedBy(const QString &key, const QJsonObject &before,
                                                     const QJsonObject &after)
{
    auto found = d->scenes.temporaryActions.find(key);
    if (found == d->scenes.temporaryActions.end())
        return;
    for (auto it = found->begin(); it != found->end();) {
        if (before.value(it.key()) != after.value(it.key()))
            it = found->erase(it);
        else
            ++it;
    }
    if (found->isEmpty())
        d->scenes.temporaryActions.erase(found);
}

// ---- One key of the current scene

namespace {

bool currentSceneFolder(QString &folderName, QString &folderPath)
{
    const QString device = Utilities::getCurrentDevice();
    const QString serial = Utilities::getCurrentSerialNumber();
    if (Utilities::isSoftwareSupportDevice(device))
        Utilities::getDeviceConfig(device, folderName, folderPath, serial);
    return !folderPath.isEmpty();
}

// The manifest as it will be once saved: a save that waits for its retry is newer than the
// file. False when there is no such save and the file cannot be opened.
bool readLatestManifest(KXProfileManager &store, const QString &manifestPath, QJsonDocument &document)
{
    document = store.pendingProfileDocument(manifestPath);
    if (!document.isNull())
        return true;
    QFile file(manifestPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    document = QJsonDocument::fromJson(file.readAll());
    return true;
}

} // namespace

QJsonObject KXProfileManager::getJsonValue(const QString &key)
{
    QString folderName;
    QString folderPath;
    if (!currentSceneFolder(folderName, folderPath))
        return QJsonObject();
    const QString manifestPath = folderPath + QStringLiteral("/manifest.json");
    QJsonDocument document;
    if (!readLatestManifest(*this, manifestPath, document))
        return QJsonObject();
    const QJsonObject root = document.object();
    if (root.contains(key))
        return root.value(key).toObject();
    qWarning() << "Key" << key << "not found!";
    return QJsonObject();
}

bool KXProfileManager::setJsonValue(const QString &key, const QJsonObject &value)
{
    if (value.isEmpty())
        return false;
    QString folderName;
    QString folderPath;
    if (!currentSceneFolder(folderName, folderPath))
        return false;
    const QString manifestPath = folderPath + QStringLiteral("/manifest.json");

    QMutexLocker locker(&d->scenes.mutex);
    QJsonDocument document;
    if (!readLatestManifest(*this, manifestPath, document))
        return false;
    QJsonObject root = document.object();
    if (root.isEmpty()) {
        qWarning() << "The JSON data is not loaded";
        return false;
    }
    root.insert(key, value);
    if (!saveProfile(manifestPath, QJsonDocument(root)))
        return false;

    const int index = indexOfLoaded(folderName, QDir::toNativeSeparators(folderPath));
    if (index < 0) {
        getProfileData(folderName, folderPath); // logs the missing scene once
        return true;
    }
    ProfileData loaded = d->scenes.profiles.at(index);
    if (loaded.manifest.isObject() && QFileInfo(loaded.manifestPath) == QFileInfo(manifestPath)) {
        QJsonObject loadedRoot = loaded.manifest.object();
        loadedRoot.insert(key, value);
        loaded.manifest = QJsonDocument(loadedRoot);
        storeLoaded(loaded);
    }
    return true;
}

void KXProfileManager::debugProfileData(const ProfileData &profile)
{
    const QList<ActionData> actions = profile.getActionDataList();
    Q_UNUSED(actions);
}

// ---- Pages

QJsonObject KXProfileManager::getProfilePages(const QString &folderName, const QString &folderPath)
{
    const ProfileData profile = getProfileData(folderName, folderPath);
    return profile.manifest.object().value(QLatin1String("Pages")).toObject();
}

QStringList KXProfileManager::pageNamesOf(const QJsonObject &pages, const QString &sceneFolderName)
{
    QStringList names;
    for (const QJsonValue &value : pages.value(QLatin1String("Pages")).toArray()) {
        if (value.isString())
            names.append(value.toString());
    }
    if (names.isEmpty())
        names.append(sceneFolderName);
    return names;
}
