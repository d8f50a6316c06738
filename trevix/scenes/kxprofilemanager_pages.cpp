// Pages of a scene: the "Pages" object of a main scene and the page sub-scenes in its
// "profiles" folder.
#include "scenes/kxprofilemanager_p.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "scenes/scenefolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QThread>

namespace {

// Lists, creates, copies, switches and deletes the pages of a main scene. The main manifest's
// "Pages" object holds an inner "Pages" array of names and a "Current" name; the main scene's own
// name stands for the scene itself, any other for a folder under its "profiles". Both creators
// pass pageCreationAllowed first and end in writePageProfile, which writes the manifest, registers
// the page with the store and then copies the page-change key to it. writePageProfile does not
// edit the array itself: a changed list is stored through saveProfilePages.
const QString kPageChange = QStringLiteral("com.quenby.trevix.page.change");

} // namespace

ProfileData KXProfileManager::getProfilePages_ProfileData(const QString &folderName, const QString &folderPath)
{
    return getProfileData(folderName, folderPath);
}

// Replaces the whole "Pages" object, so the caller must pass "Current" along with the list. A
// delayed write is granted only on the store's own thread; a worker asking for one gets the
// ordinary save. If the change fails, the remembered page count stays as it was.
void KXProfileManager::saveProfilePages(const QJsonObject &pages, const QString &folderName, const QString &folderPath,
                                         bool writeSoon)
{
    if (!modifyLoadedProfile(
            folderName, folderPath, "saveProfilePages",
            [&](QJsonObject &root) {
                root.insert(QLatin1String("Pages"), pages);
                return true;
            },
            writeSoon && QThread::currentThread() == thread()))
        return;
    // A scene counts as at least one page: an array of three gives 3, a missing or empty one gives
    // 1.
    d->view.lastSavedPageCount = qMax(1, int(pages.value(QLatin1String("Pages")).toArray().size()));
}

QStringList KXProfileManager::getAllPageKXProfileNames()
{
    const QString mainName = getCurrentMainKXProfileName();
    const QString mainPath = getCurrentMainKXProfilePath();
    const QString file = mainPath + QStringLiteral("/manifest.json");
    // A save waiting for its retry is the newest page list.
    QJsonObject root = pendingProfileDocument(file).object();
    // An empty object means that no save is pending, so the file on disk is current. A file that
    // does not parse also ends up as an empty object and gives an empty list.
    if (root.isEmpty()) {
        if (!QFileInfo::exists(file)) {
            qCritical() << "getAllPageKXProfileNames" << "file does not exist:" << mainName;
            return {};
        }
        QFile manifest(file);
        if (!manifest.open(QIODevice::ReadOnly)) {
            qCritical() << "getAllPageKXProfileNames" << "failed to open file:" << mainName << manifest.errorString();
            return {};
        }
        root = QJsonDocument::fromJson(manifest.readAll()).object();
    }
    QStringList names;
    const QJsonArray pages = root.value(QLatin1String("Pages")).toObject().value(QLatin1String("Pages")).toArray();
    for (const QJsonValue &value : pages) {
        // A page name comes from the manifest: only the scene itself or a generated name.
        if (value.isString()
            && (value.toString() == mainName || SceneFolders::isGeneratedSceneFolderName(value.toString())))
            names.append(value.toString());
    }
    return names;
}

// Paths match getAllPageKXProfileNames index by index, which takeOverPageChangeKey relies on to
// pair them.
QStringList KXProfileManager::getAllPageKXProfilePaths()
{
    const QStringList names = getAllPageKXProfileNames();
    QString mainName;
    QString mainPath;
    Utilities::getDeviceConfig(Utilities::getCurrentDevice(), mainName, mainPath, Utilities::getCurrentSerialNumber());
    QStringList paths;
    for (const QString &name : names)
        paths.append(name == mainName ? mainPath : mainPath + QStringLiteral("/profiles/") + name);
    return paths;
}

ProfileData KXProfileManager::loadCurrentPagesProfileData()
{
    const QString device = Utilities::getCurrentDevice();
    const QString serial = Utilities::getCurrentSerialNumber();
    QString mainName;
    QString mainPath;
    if (Utilities::isSoftwareSupportDevice(device))
        Utilities::getDeviceConfig(device, mainName, mainPath, serial);
    const ProfileData main = getProfileData(mainName, mainPath);
    const QString current =
        main.manifest.object().value(QLatin1String("Pages")).toObject().value(QLatin1String("Current")).toString();
    // The main scene can be a page of itself. It lies directly in mainPath, so looking for it
    // under "profiles" would miss it.
    if (current == mainName)
        return main;
    return getProfileData(current, SceneFolders::native(mainPath + QStringLiteral("/profiles/") + current));
}

// Expects pageCreationAllowed to have succeeded, since that makes sure the "profiles" folder
// exists. An empty ProfileData tells the caller that no name could be drawn or the manifest was
// not saved.
ProfileData KXProfileManager::writePageProfile(const char *operation, const QString &deviceUUID,
                                               const QString &mainFolderName, const QJsonObject &actions)
{
    const QString profilesDir =
        SceneFolders::native(Utilities::getTrevixProfilePath() + QLatin1Char('/') + mainFolderName + QStringLiteral("/profiles"));
    const QString name = getNewKXProfileName(mainFolderName);
    if (name.isEmpty())
        return ProfileData();
    const QString folderPath = SceneFolders::native(profilesDir + QLatin1Char('/') + name);
    const QString manifestPath = folderPath + QStringLiteral("/manifest.json");
    const QJsonObject manifest{{"Actions", actions}, {"DeviceModel", "Pelvane"}, {"DeviceUUID", deviceUUID},
                               {"Name", ""},         {"Version", "1.0"}};
    if (!saveJsonSafely(manifestPath, manifest)) {
        qCritical() << operation << "failed to save manifest:" << manifestPath;
        return ProfileData();
    }
    const ProfileData profile(name, folderPath, manifestPath, QJsonDocument(manifest), QString(), QString(), QString(),
                              QString(), QString(), QString(), QString(), 0);
    // The page is registered only after its manifest was saved, and before takeOverPageChangeKey,
    // which edits it by name and path. The returned value is the manifest as composed above,
    // without a page-change key added by that last step.
    addTemporaryProfileData(profile);
    takeOverPageChangeKey(name, folderPath, deviceUUID);
    return profile;
}

namespace {

// The checks both page creators make before they draw a folder.
bool pageCreationAllowed(const char *operation, const QString &deviceUUID, const QString &mainFolderName)
{
    if (mainFolderName.isEmpty() || !Utilities::isSoftwareSupportDevice(deviceUUID))
        return false;
    // The name is joined into a path below, so a separator in it could lead out of the scene root.
    if (!SceneFolders::hasSceneSuffix(mainFolderName) || mainFolderName.contains(QLatin1Char('/'))
        || mainFolderName.contains(QLatin1Char('\\'))) {
        qCritical() << "The main scene folder is empty";
        return false;
    }
    const QString profilesDir =
        SceneFolders::native(Utilities::getTrevixProfilePath() + QLatin1Char('/') + mainFolderName + QStringLiteral("/profiles"));
    // mkdir creates just the last level, so this fails when the main scene's folder itself does
    // not exist.
    if (!QFileInfo(profilesDir).isDir() && !QDir().mkdir(profilesDir)) {
        qCritical() << operation << "failed to create folder:" << profilesDir;
        return false;
    }
    return true;
}

} // namespace

// Takes the actions as they are, ids included, unlike copyPageProfile.
ProfileData KXProfileManager::createPageProfile(const QString &deviceUUID, const QString &mainFolderName,
                                                QJsonObject actions)
{
    if (!pageCreationAllowed("createPageProfile", deviceUUID, mainFolderName))
        return ProfileData();
    return writePageProfile("createPageProfile", deviceUUID, mainFolderName, actions);
}

// Gives the copy its own child folders as well. A key that opens child "A" gets a copy of it under
// a new name "B" and its ProfileUUID becomes "B", so edits in one page's folder do not show in the
// other. The children are copied before the page is written, so its first manifest already names
// them.
ProfileData KXProfileManager::copyPageProfile(const QString &deviceUUID, const QString &mainFolderName,
                                              QJsonObject actions)
{
    if (!pageCreationAllowed("copyPageProfile", deviceUUID, mainFolderName))
        return ProfileData();
    const QString mainPath = SceneFolders::native(Utilities::getTrevixProfilePath() + QLatin1Char('/') + mainFolderName);
    // A copied page is a page of its own: its keys get new ids, as plug-ins address keys by them.
    renewActionIds(actions);
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        QJsonObject entry = it.value().toObject();
        if (!it.value().isObject())
            continue;
        QJsonObject settings = entry.value(QLatin1String("Settings")).toObject();
        if (entry.value(QLatin1String("UUID")).toString() == QLatin1String(SceneFolders::openChildActionUuid)) {
            const QString oldChild = settings.value(QLatin1String("ProfileUUID")).toString();
            const ProfileData parent = getFolderProfileData(oldChild, mainPath);
            // A child without a readable manifest is not copied, and its key keeps the old
            // ProfileUUID.
            if (!parent.manifest.object().isEmpty()) {
                const QString newChild = getNewKXProfileName(mainFolderName);
                if (!newChild.isEmpty()) {
                    if (pasteFolderActionKXProfile(mainPath, oldChild, mainPath, newChild))
                        settings.insert(QLatin1String("ProfileUUID"), newChild);
                    else
                        QDir(SceneFolders::native(mainPath + QStringLiteral("/profiles"))).rmdir(newChild);
                }
            }
        }
        // Entry and settings are copies, so both have to be written back. Assigning through the
        // iterator changes the value in place and keeps the loop valid. A key that had no
        // "Settings" gets an empty object.
        entry.insert(QLatin1String("Settings"), settings);
        it.value() = entry;
    }
    return writePageProfile("copyPageProfile", deviceUUID, mainFolderName, actions);
}

// Copies the page-change key from the current main scene's pages to a new page, at the same
// coordinates. The coordinates "-1,-1" mark that none was found, and then the page is left alone.
void KXProfileManager::takeOverPageChangeKey(const QString &folderName, const QString &folderPath,
                                             const QString &deviceUUID)
{
    const QStringList names = getAllPageKXProfileNames();
    const QStringList paths = getAllPageKXProfilePaths();
    ActionData found;
    found.coordinates = QStringLiteral("-1,-1");
    // The two lists come from separate reads of the manifest, so the index is checked against both
    // in case they differ in length.
    for (int i = 0; i < names.size() && i < paths.size(); ++i) {
        const ProfileData page = getProfileData(names.at(i), paths.at(i));
        if (page.DeviceUUID != deviceUUID)
            continue;
        const QList<ActionData> actions = page.getActionDataList();
        for (const ActionData &action : actions) {
            if (action.UUID == kPageChange) {
                found = action;
                // Ends the search of this page only. If pages 1 and 3 both have the key, the one
                // from page 3 is used.
                break;
            }
        }
    }
    if (found.coordinates != QLatin1String("-1,-1"))
        onInsertAction(folderName, folderPath, found);
}

bool KXProfileManager::deletePageProfile(const QString &pageFolderName, const QString &mainFolderName)
{
    const QString path = subSceneToDelete(pageFolderName, mainFolderName, "deletePageProfile");
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    // Child folders lie beside the page in the main scene's "profiles", not inside it, so removing
    // the page leaves them. Their names are returned by the removal and each is then deleted on
    // its own. The result tells only whether the page's folder is gone.
    const QStringList nested = removeSubSceneFolder(pageFolderName, path);
    for (const QString &child : nested)
        deleteFolderActionProfile(child, mainFolderName);
    return !QFileInfo::exists(path);
}

// Stores the chosen page as "Current" and returns the main scene, not the page. When the name or
// path is empty or the folder is missing, the empty result goes to keepOrReplaceScene, which
// settles what is returned.
ProfileData KXProfileManager::switchProfile(const QString &deviceUUID, QString &folderName, QString &folderPath,
                                            const QString &serialNumber, int page)
{
    ProfileData result;
    if (!folderName.isEmpty() && !folderPath.isEmpty() && QFileInfo::exists(folderPath)) {
        modifyLoadedProfile(folderName, folderPath, "switchProfile", [&](QJsonObject &root) {
            QJsonObject pages = root.value(QLatin1String("Pages")).toObject();
            const QJsonArray list = pages.value(QLatin1String("Pages")).toArray();
            // Pages count from 1: with three pages, 2 gives index 1, while 0 or 4 falls back to
            // the first page.
            const int index = page >= 1 && page <= list.size() ? page - 1 : 0;
            pages.insert(QLatin1String("Current"), list.isEmpty() ? QString() : list.at(index).toString());
            root.insert(QLatin1String("Pages"), pages);
            return true;
        });
        // Read again after the change, so that the result carries the new "Current".
        result = getProfileData(folderName, folderPath);
    }
    return keepOrReplaceScene(result, deviceUUID, serialNumber, folderName, folderPath);
}
