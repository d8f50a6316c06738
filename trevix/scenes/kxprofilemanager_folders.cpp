// Folder sub-scenes: the scene a folder key opens, with its back key; finding its parent,
// copying it with fresh ids and deleting it with what is nested in it. Every folder name
// followed here comes from a manifest, so only generated names inside the main scene's
// "profiles" folder are accepted, and a chain of folder links that leads back ends.
#include "scenes/kxprofilemanager_p.h"

#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "scenes/scenefolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMutexLocker>

namespace {

QString backImageSource()
{
    const QString relative =
        QStringLiteral("plugins/com.quenby.trevix.profile.backtoparent.doVideva/Images/btn_back@2x.png");
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + relative;
    return QFileInfo::exists(beside) ? beside : QStringLiteral(":/") + relative;
}

} // namespace

QString KXProfileManager::backKeyPosition(const QString &deviceUUID)
{
    const QPoint key = DeviceModelRecords::of(deviceUUID).folderBackKey();
    return QStringLiteral("%1,%2").arg(key.x()).arg(key.y());
}

ProfileData KXProfileManager::createFolderActionProfile(const QString &deviceUUID, const QString &mainFolderName,
                                                        const QString &ownerActionUUID)
{
    if (mainFolderName.isEmpty() || !SceneFolders::hasSceneSuffix(mainFolderName)
        || mainFolderName.contains(QLatin1Char('/')) || mainFolderName.contains(QLatin1Char('\\'))) {
        qCritical() << "The scene folder path is empty";
        return ProfileData();
    }
    const QString profilesDir = SceneFolders::native(Utilities::getTrevixProfilePath() + QLatin1Char('/') + mainFolderName
                                       + QStringLiteral("/profiles"));
    if (!QFileInfo(profilesDir).isDir() && !QDir().mkdir(profilesDir)) {
        qCritical() << "createFolderActionProfile" << "failed to create folder:" << profilesDir;
        return ProfileData();
    }
    const QString name = getNewKXProfileName(mainFolderName);
    if (name.isEmpty())
        return ProfileData();
    const QString folderPath = SceneFolders::native(profilesDir + QLatin1Char('/') + name);
    const QString manifestPath = folderPath + QStringLiteral("/manifest.json");

    const QString image = getCustomImagesName(folderPath, QStringLiteral("png"));
    QDir().mkpath(folderPath + QStringLiteral("/Images"));
    QFile::copy(backImageSource(), SceneFolders::native(folderPath + QStringLiteral("/Images/") + image));
    QFile::setPermissions(SceneFolders::native(folderPath + QStringLiteral("/Images/") + image),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    const StatesData state(image, QString(), QString(), QString(), true, QString(), QString(), QString(), QString(), 8,
                           false);
    QJsonObject actions;
    if (ownerActionUUID != QLatin1String("com.quenby.trevix.actionRing")) {
        actions.insert(backKeyPosition(deviceUUID),
                       prepareActionJsonObject(QStringLiteral("Open Folder"), {{QStringLiteral("ProfileUUID"), QString()}},
                                               0, state, QStringLiteral("com.quenby.trevix.profile.backtoparent")));
    }
    const QJsonObject manifest{{"Actions", actions}, {"DeviceModel", "Pelvane"}, {"DeviceUUID", deviceUUID},
                               {"Name", ""},         {"Version", "1.0"}};
    if (!saveJsonSafely(manifestPath, manifest)) {
        qCritical() << "createFolderActionProfile" << "failed to save manifest:" << manifestPath;
        return ProfileData();
    }
    ProfileData profile(name, folderPath, manifestPath, QJsonDocument(manifest), QString(), QString(), QString(),
                        QString(), QString(), QString(), QString(), 0);
    addTemporaryProfileData(profile);
    return profile;
}

ProfileData KXProfileManager::getFolderProfileData(const QString &folderName, const QString &mainFolderPath)
{
    QMutexLocker locker(&d->scenes.mutex);
    if (!folderName.isEmpty()) {
        const QString needle = SceneFolders::native(mainFolderPath);
        if (!d->scenes.deferred.isEmpty())
            loadDeferredSceneAt(needle);
        for (const ProfileData &stored : std::as_const(d->scenes.profiles)) {
            if (!SceneFolders::native(stored.folderPath).contains(needle))
                continue;
            const ProfileData profile = withTemporaryActions(stored);
            const QList<ActionData> actions = profile.getActionDataList();
            for (const ActionData &action : actions) {
                if (action.Settings.value(QLatin1String("ProfileUUID")).toString() == folderName)
                    return profile;
            }
        }
    }
    qCritical() << "Can not find profile";
    return ProfileData();
}

void KXProfileManager::renewActionIds(QJsonObject &actions)
{
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        if (!it.value().isObject())
            continue;
        QJsonObject action = it.value().toObject();
        renewActionId(action);
        it.value() = action;
    }
}

void KXProfileManager::renewActionId(QJsonObject &action)
{
    action.insert(QLatin1String("ActionID"), getTheUniqueActionID());
    if (!itemsCarryIds(action.value(QLatin1String("UUID")).toString()))
        return;
    QJsonArray items = action.value(QLatin1String("Actions")).toArray();
    for (int i = 0; i < items.size(); ++i) {
        QJsonObject item = items.at(i).toObject();
        item.insert(QLatin1String("ActionID"), getTheUniqueActionID());
        items.replace(i, item);
    }
    action.insert(QLatin1String("Actions"), items);
}

bool KXProfileManager::pasteFolder(const QString &sourceMainPath, const QString &sourceName,
                                   const QString &targetMainPath, const QString &targetName,
                                   const QString &unused, const QString &targetMainName, QSet<QString> &onCopyPath)
{
    Q_UNUSED(unused);
    if (sourceMainPath.isEmpty() || sourceName.isEmpty() || targetMainPath.isEmpty() || targetName.isEmpty())
        return false;
    const QString source = SceneFolders::subSceneFolder(sourceMainPath, sourceName);
    const QString target = SceneFolders::subSceneFolder(targetMainPath, targetName);
    if (source.isEmpty() || target.isEmpty()) {
        qCritical() << "pasteFolderActionKXProfile" << "refusing a folder name that is not a scene folder:" << sourceName
                    << targetName;
        return false;
    }
    if (!QFileInfo(source).isDir() || !QFileInfo::exists(source + QStringLiteral("/manifest.json")))
        return false;
    // A folder link that leads back to a sub-scene being copied would never end.
    const QString sourceKey = QFileInfo(source).canonicalFilePath();
    if (onCopyPath.contains(sourceKey)) {
        qCritical() << "pasteFolderActionKXProfile" << "folder links form a cycle at:" << sourceName;
        return false;
    }
    ProfileData profile = getProfileData(sourceName, source);
    if (profile.manifest.object().isEmpty())
        return false;
    onCopyPath.insert(sourceKey);

    QJsonObject root = profile.manifest.object();
    QJsonObject actions = root.value(QLatin1String("Actions")).toObject();
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        if (!it.value().isObject())
            continue;
        QJsonObject action = it.value().toObject();
        renewActionId(action);
        if (action.value(QLatin1String("UUID")).toString() == QLatin1String(SceneFolders::openChildActionUuid)) {
            QJsonObject settings = action.value(QLatin1String("Settings")).toObject();
            const QString oldChild = settings.value(QLatin1String("ProfileUUID")).toString();
            // The nested copy's folder is made in the scene it is copied into.
            const QString newChild = getNewKXProfileName(targetMainName);
            if (newChild.isEmpty()
                || !pasteFolder(sourceMainPath, oldChild, targetMainPath, newChild, QString(), targetMainName,
                                onCopyPath)) {
                if (!newChild.isEmpty())
                    QDir(SceneFolders::native(targetMainPath + QStringLiteral("/profiles"))).rmdir(newChild);
                onCopyPath.remove(sourceKey);
                return false;
            }
            settings.insert(QLatin1String("ProfileUUID"), newChild);
            action.insert(QLatin1String("Settings"), settings);
        }
        it.value() = action;
    }
    onCopyPath.remove(sourceKey);
    root.insert(QLatin1String("Actions"), actions);
    profile.manifest = QJsonDocument(root);
    profile.folderName = targetName;
    profile.folderPath = target;
    profile.manifestPath = target + QStringLiteral("/manifest.json");
    addTemporaryProfileData(profile);
    Utilities::copyDirectoryFiles(source, target, false);
    saveProfile(profile.manifestPath, root);
    return true;
}

bool KXProfileManager::pasteFolderActionKXProfile(const QString &sourceMainPath, const QString &sourceName,
                                                  const QString &targetMainPath, const QString &targetName)
{
    QSet<QString> onCopyPath;
    return pasteFolder(sourceMainPath, sourceName, targetMainPath, targetName, QString(),
                       QFileInfo(QDir::fromNativeSeparators(targetMainPath)).fileName(), onCopyPath);
}

bool KXProfileManager::pasteFolderActionKXProfile(const QString &sourceName, const QString &targetName)
{
    const QString current = getCurrentMainKXProfilePath();
    if (current.isEmpty() || sourceName.isEmpty() || targetName.isEmpty())
        return false;
    QSet<QString> onCopyPath;
    return pasteFolder(current, sourceName, current, targetName, QString(), getCurrentMainKXProfileName(), onCopyPath);
}

bool KXProfileManager::deleteFolder(const QString &folderName, const QString &mainFolderName, QSet<QString> &visited)
{
    const QString path = subSceneToDelete(folderName, mainFolderName, "deleteFolderActionProfile");
    if (path.isEmpty() || !QFileInfo::exists(path) || visited.contains(folderName))
        return false;
    visited.insert(folderName);

    const QStringList nested = removeSubSceneFolder(folderName, path);
    for (const QString &child : nested)
        deleteFolder(child, mainFolderName, visited);
    return !QFileInfo::exists(path);
}

QString KXProfileManager::subSceneToDelete(const QString &folderName, const QString &mainFolderName,
                                           const char *operation)
{
    if (folderName.isEmpty() || mainFolderName.isEmpty())
        return QString();
    // The main scene's name reaches the path as much as the sub-scene's: both are checked.
    const QString mainPath = SceneFolders::mainSceneFolder(mainFolderName);
    if (mainPath.isEmpty()) {
        qCritical() << operation << "refusing a main scene name that is not a scene folder:" << mainFolderName;
        return QString();
    }
    // A save waiting for its retry would write the manifest back after the delete.
    cancelProfileSavesUnder(SceneFolders::native(mainPath + QStringLiteral("/profiles/") + folderName));
    const QString path = SceneFolders::subSceneFolder(mainPath, folderName);
    if (path.isEmpty())
        qCritical() << operation << "refusing a folder name that is not a scene folder:" << folderName;
    return path;
}

QStringList KXProfileManager::removeSubSceneFolder(const QString &folderName, const QString &path)
{
    ProfileData profile = getProfileData(folderName, path);
    if (profile.manifest.isEmpty()) {
        // Not loaded: its manifest still names the sub-scenes nested in it.
        profile.manifest = QJsonDocument(Utilities::getManifestJsonData(path));
    }
    Utilities::deleteFolder(path);
    removeTemporaryProfileData(folderName, path);
    QStringList nested;
    const QList<ActionData> actions = profile.getActionDataList();
    for (const ActionData &action : actions) {
        const QString child = action.Settings.value(QLatin1String("ProfileUUID")).toString();
        if (action.UUID == QLatin1String(SceneFolders::openChildActionUuid) && !child.isEmpty())
            nested << child;
    }
    return nested;
}

bool KXProfileManager::deleteFolderActionProfile(const QString &folderName, const QString &mainFolderName)
{
    QSet<QString> visited;
    return deleteFolder(folderName, mainFolderName, visited);
}
