// Loading scene folders from disk into the loaded-scene list.
#include "scenes/kxprofilemanager_p.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "scenes/scenefolders.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QMutexLocker>

#include <algorithm>

namespace {

// Sub-folders in name order ignoring case, then stably by creation time.
QFileInfoList foldersOldestFirst(const QString &path)
{
    QDir dir(path);
    if (!dir.exists())
        return {};
    QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    std::stable_sort(entries.begin(), entries.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime first = a.birthTime();
        const QDateTime second = b.birthTime();
        return first.isValid() && second.isValid() && second > first;
    });
    return entries;
}

// A folder name given to a loader is one path component ending with the scene suffix.
bool isLoadableName(const QString &name)
{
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

ProfileData KXProfileManager::loadProfile(const QString &folderName)
{
    if (!isLoadableName(folderName)) {
        reportUnrecognised();
        return ProfileData();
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

        if (needToTranslateProfileName(profile)) {
            root.insert(QLatin1String("Name"), profile.Name);
            profile.manifest = QJsonDocument(root);
            saveProfile(profile.manifestPath, profile.manifest);
        }

        const DeviceOriginType family = DeviceDatasheet::getOriginType(Utilities::getCurrentDevice());
        if ((family == DeviceOriginType::OriginVarnok || family == DeviceOriginType::OriginTolvane)
            && profile.Name == QLatin1String("Keyboard")
            && root.value(QLatin1String("IsKeyBoard")) != QJsonValue(true)) {
            root.insert(QLatin1String("IsKeyBoard"), true);
            profile.manifest = QJsonDocument(root);
            saveProfile(profile.manifestPath, profile.manifest);
        }
    }

    addTemporaryProfileData(profile);

    const QString subScenes = QDir::toNativeSeparators(folderPath + QStringLiteral("/profiles"));
    const QFileInfoList entries = foldersOldestFirst(subScenes);
    for (const QFileInfo &entry : entries) {
        if (SceneFolders::hasSceneSuffix(entry.absoluteFilePath()))
            loadFolderActionProfile(folderName, entry.fileName());
    }
    ensureManifestBackupsScheduled();
    return profile;
}

namespace {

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

ProfileData KXProfileManager::loadPluginFolderActionProfile(const QString &folderName, const QString &folderPath)
{
    if (folderPath.isEmpty() || !SceneFolders::hasSceneSuffix(folderPath)) {
        reportUnrecognised();
        return ProfileData();
    }
    return loadSubScene(this, folderName, folderPath);
}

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

bool KXProfileManager::hasIsKeyBoardField(QString filePath, bool *valueOut)
{
    if (filePath.isEmpty())
        return false;
    const QString target = QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(filePath)).absolutePath());
    QMutexLocker locker(&d->scenes.mutex);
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
