// Loading scenes that arrived from outside, and the default keys of the Varnok Pro keyboards.
#include "kxprofilemanager.h"

#include "actions/pluginactionlookup.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "scenes/scenefolders.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace {

// The record of an imported scene folder, with its names and paths left empty when the
// folder holds no manifest.
ProfileData sceneRecordAt(const QString &folderName, const QString &folderPath)
{
    ProfileData profile(folderName, folderPath, SceneFolders::manifestPathOf(folderPath), QJsonDocument(), QString(),
                        QString(), QString(), QString(), QString(), QString(), QString(), 0);
    if (!QFileInfo::exists(profile.manifestPath)) {
        profile.folderName.clear();
        profile.folderPath.clear();
        profile.manifestPath.clear();
    }
    return profile;
}

// The page list of an imported scene names folders of the machine it came from. The first
// entry that names no page folder here is the scene's own former name and becomes its new
// one; every further such entry names a page that did not come along and is dropped.
void repairImportedPageList(QJsonObject &pages, const QString &folderName, const QStringList &subSceneNames)
{
    const QJsonArray list = pages.value(QLatin1String("Pages")).toArray();
    QString current = pages.value(QLatin1String("Current")).toString();
    bool ownNameSeen = list.contains(QJsonValue(folderName));
    QJsonArray repaired;
    for (const QJsonValue &value : list) {
        const QString element = value.toString();
        if (element == folderName || subSceneNames.contains(element)) {
            if (!repaired.contains(value))
                repaired.append(value);
            continue;
        }
        if (!ownNameSeen)
            repaired.append(folderName);
        ownNameSeen = true;
        if (element == current)
            current = folderName;
    }
    if (repaired.isEmpty())
        repaired.append(folderName);
    if (!repaired.contains(QJsonValue(current)))
        current = folderName;
    pages.insert(QLatin1String("Current"), current);
    pages.insert(QLatin1String("Pages"), repaired);
}

} // namespace

ProfileData KXProfileManager::loadImportedProfile(const QString &folderName)
{
    if (folderName.isEmpty() || !SceneFolders::hasSceneSuffix(folderName) || folderName.contains(QLatin1Char('/'))
        || folderName.contains(QLatin1Char('\\'))) {
        qCritical() << "The current scene manifest is not recognised";
        return ProfileData();
    }
    const QString folderPath = SceneFolders::native(Utilities::getTrevixProfilePath() + QLatin1Char('/') + folderName);
    ProfileData profile = sceneRecordAt(folderName, folderPath);
    if (profile.manifestPath.isEmpty())
        return profile;
    profile.manifest = readProfile(profile.manifestPath);
    const QString subScenes = SceneFolders::native(folderPath + QStringLiteral("/profiles"));
    const QStringList subSceneNames = QDir(subScenes).entryList(QDir::Dirs | QDir::NoDotAndDotDot);

    if (!profile.manifest.isEmpty()) {
        QJsonObject root = profile.manifest.object();
        profile.readManifestHeader(root);
        profile.DeviceSerialNumber.clear();

        QJsonObject pages = root.value(QLatin1String("Pages")).toObject();
        if (!pages.isEmpty() && !pages.value(QLatin1String("Pages")).toArray().isEmpty()) {
            repairImportedPageList(pages, folderName, subSceneNames);
            root.insert(QLatin1String("Pages"), pages);
        }
        if (needToTranslateProfileName(profile))
            root.insert(QLatin1String("Name"), profile.Name);
        // An imported scene is a scene of its own: plug-ins address keys by their ids.
        QJsonObject actions = root.value(QLatin1String("Actions")).toObject();
        renewActionIds(actions);
        if (root.contains(QLatin1String("Actions")))
            root.insert(QLatin1String("Actions"), actions);
        // One write: the serial number of the machine it came from is dropped with the rest.
        root.insert(QLatin1String("DeviceSerialNumber"), QString());
        profile.manifest = QJsonDocument(root);
        saveProfile(profile.manifestPath, profile.manifest);
    }
    addTemporaryProfileData(profile);

    for (const QString &name : subSceneNames) {
        if (!SceneFolders::hasSceneSuffix(name))
            continue;
        const ProfileData subScene = loadFolderActionProfile(folderName, name);
        if (subScene.manifest.isEmpty())
            continue;
        modifyLoadedProfile(subScene.folderName, subScene.folderPath, "loadImportedProfile", [this](QJsonObject &root) {
            QJsonObject actions = root.value(QLatin1String("Actions")).toObject();
            if (actions.isEmpty())
                return false;
            renewActionIds(actions);
            root.insert(QLatin1String("Actions"), actions);
            return true;
        });
    }
    return profile;
}

ProfileData KXProfileManager::loadImportedFolderActionProfile(const QString &mainFolderName, const QString &folderName,
                                                              const QString &newFolderName)
{
    const QString root = Utilities::getTrevixProfilePath();
    const QString mainPath = SceneFolders::native(root + QLatin1Char('/') + mainFolderName);
    const QString profiles = SceneFolders::native(mainPath + QStringLiteral("/profiles"));
    const QString source = SceneFolders::childSceneFolder(profiles, folderName);
    const QString target = SceneFolders::childSceneFolder(profiles, newFolderName);
    if (!SceneFolders::hasSceneSuffix(mainFolderName) || mainFolderName.contains(QLatin1Char('/'))
        || mainFolderName.contains(QLatin1Char('\\')) || source.isEmpty() || target.isEmpty()
        || !SceneFolders::isStrictlyInside(source, profiles) || !SceneFolders::isStrictlyInside(target, profiles)) {
        qCritical() << "The current scene manifest is not recognised";
        return ProfileData();
    }
    if (!Utilities::copyDirectoryFiles(source, target, true))
        return ProfileData();
    Utilities::deleteDir(source);

    ProfileData profile = sceneRecordAt(newFolderName, target);
    if (profile.manifestPath.isEmpty())
        return profile;
    profile.manifest = readProfile(profile.manifestPath);
    if (profile.manifest.isEmpty()) {
        addTemporaryProfileData(profile);
        return profile;
    }
    QHash<QString, QString> renamed;
    QJsonObject manifest = profile.manifest.object();
    QJsonObject actions = manifest.value(QLatin1String("Actions")).toObject();
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        QJsonObject action = it.value().toObject();
        action.insert(QLatin1String("ActionID"), getTheUniqueActionID());
        if (action.value(QLatin1String("UUID")).toString() == QLatin1String(SceneFolders::openChildActionUuid)) {
            QJsonObject settings = action.value(QLatin1String("Settings")).toObject();
            const QString oldChild = settings.value(QLatin1String("ProfileUUID")).toString();
            if (SceneFolders::isGeneratedSceneFolderName(oldChild) && !renamed.contains(oldChild)) {
                const QString newChild = getNewKXProfileName(mainFolderName);
                if (!newChild.isEmpty()) {
                    settings.insert(QLatin1String("ProfileUUID"), newChild);
                    renamed.insert(oldChild, newChild);
                }
            } else if (renamed.contains(oldChild)) {
                settings.insert(QLatin1String("ProfileUUID"), renamed.value(oldChild));
            }
            action.insert(QLatin1String("Settings"), settings);
        }
        it.value() = action;
    }
    manifest.insert(QLatin1String("Actions"), actions);
    profile.manifest = QJsonDocument(manifest);
    saveProfile(profile.manifestPath, profile.manifest);
    addTemporaryProfileData(profile);

    const QStringList entries = QDir(profiles).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (SceneFolders::hasSceneSuffix(entry) && renamed.contains(entry)) {
            const QString newChild = renamed.take(entry);
            // The nested folder was made empty by getNewKXProfileName; the move fills it.
            loadImportedFolderActionProfile(mainFolderName, entry, newChild);
        }
    }
    return profile;
}

// ---- Default keys of the Varnok Pro keyboards

ActionData KXProfileManager::prepareDefaultActionData(const QString &uuid, const QString &position,
                                                      const QString &image)
{
    ActionData action(-1, -1, QString(), QJsonArray(), QString(), QString(), QString(), 0, QJsonArray(), QJsonArray(),
                      true, false, QString(), QString(), false, true, true);
    action.ActionID = getTheUniqueActionID();
    action.Controller.clear();
    // Named as the plug-in that declares the action names it (empty when none does).
    action.Name = PluginActionLookup::instance()->findActionDataFromPluginByUUID(uuid).value(QLatin1String("Name")).toString();
    action.Settings = QJsonObject();
    action.State = 0;
    action.States = QJsonArray{QJsonObject{{"Image", image}}};
    action.UUID = uuid;
    action.coordinates = position;
    return action;
}

void KXProfileManager::addVarnokProDefaultActionsToProfile(const QString &folderName, const QString &folderPath)
{
    if (DeviceDatasheet::getOriginType(Utilities::getCurrentDevice()) != DeviceOriginType::OriginVarnok)
        return;
    struct DefaultKey
    {
        const char *position;
        const char *uuid;
        const char *image;
    };
    static const DefaultKey keys[] = {
        {"3,0", "com.quenby.trevix.profile.rotate", ""},
        {"3,1", "com.quenby.trevix.touchbar.volume", "Images/volume/btn_media_volume_varnok_default"},
        {"4,1", "com.quenby.trevix.page.change", ""},
    };
    for (const DefaultKey &key : keys) {
        onInsertAction(folderName, folderPath,
                       prepareDefaultActionData(QLatin1String(key.uuid), QLatin1String(key.position),
                                                QLatin1String(key.image)));
    }
}
