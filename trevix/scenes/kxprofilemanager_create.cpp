// Creating and deleting scenes, and settling which scene a device shows.
#include "kxprofilemanager.h"
#include "common/languageutilities.h"
#include "scenes/kxprofilemanager_p.h"

#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/utilities_devicemodels.h"
#include "edition/kxcoreconfiguration.h"
#include "scenes/scenefolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QtDebug>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// Builds a random scene folder name of five groups (8-4-4-4-12) and the suffix that marks a folder
// as a scene. Nothing here checks that the name is free; getNewKXProfileName does that and draws
// again on a clash.
QString drawSceneFolderName()
{
    return QStringLiteral("%1-%2-%3-%4-%5.riDuzoziv")
        .arg(Utilities::getRandomString(8, true, false), Utilities::getRandomString(4, true, false),
             Utilities::getRandomString(4, true, false), Utilities::getRandomString(4, true, false),
             Utilities::getRandomString(12, true, false));
}

// Accepts a folder that is already there and otherwise makes one level with mkdir, so the parent
// has to exist first. A plain file of that name makes it fail. The operation text serves the log
// line alone.
bool ensureFolder(const QString &path, const char *operation)
{
    if (QFileInfo(path).isDir() || QDir().mkdir(path))
        return true;
    qCritical() << operation << "failed to create folder:" << path;
    return false;
}

// The profiles root may be missing with its parents on a first start (nothing else has
// written to the application's data folder yet): make the whole chain.
bool ensureProfilesRoot(const QString &root, const char *operation)
{
    if (QFileInfo(root).isDir() || QDir().mkpath(root))
        return true;
    qCritical() << operation << "failed to create folder:" << root;
    return false;
}

// A folder name handed to a delete: one path component that is no dot entry.
bool isSinglePathComponent(const QString &name)
{
    // Both separators are refused whatever the platform. The dot entries are compared as whole
    // names, so "..x" passes while ".." and "a/b" do not.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

// Reserves a name by creating its folder and returns the bare name, not a path. An empty string
// means no folder could be made, and callers must stop there, since root plus an empty name would
// be the scene root itself. The root, or the parent's "profiles" folder, has to exist already
// because mkdir makes no parents.
QString KXProfileManager::getNewKXProfileName(const QString &parentFolderName)
{
    const QString root = Utilities::getTrevixProfilePath();
    const QString subScenes = parentFolderName.isEmpty()
        ? QString()
        : SceneFolders::native(root + QLatin1Char('/') + parentFolderName + QStringLiteral("/profiles"));
    // Goes round again only when the drawn name is taken. A failed mkdir ends the search instead:
    // a folder that cannot be written would refuse the next name too, and the loop would never
    // end.
    for (;;) {
        const QString name = drawSceneFolderName();
        QString candidate = SceneFolders::native(root + QLatin1Char('/') + name + QLatin1Char('/'));
        if (QFileInfo::exists(candidate))
            continue;
        // A sub-scene name must be free in the root as well as in the parent's "profiles" folder;
        // from here on candidate points to the latter, which is where the folder gets made.
        if (!subScenes.isEmpty()) {
            candidate = SceneFolders::native(subScenes + QLatin1Char('/') + name + QLatin1Char('/'));
            if (QFileInfo::exists(candidate))
                continue;
        }
        if (QDir().mkdir(candidate))
            return name;
        qCritical() << "getNewKXProfileName" << "failed to create profile folder:" << candidate;
        return QString();
    }
}

// Makes a scene in a fixed order: reserve the folder, add its subfolders, write the manifest, list
// the scene, keep it in memory. Any failure returns an empty ProfileData, and callers such as
// keepOrReplaceScene pass its empty folder name and path on as "no scene".
ProfileData KXProfileManager::createProfile(const QString &deviceUUID, const QString &serialNumber)
{
    if (!Utilities::isSoftwareSupportDevice(deviceUUID))
        return ProfileData();
    const QString root = Utilities::getTrevixProfilePath();
    if (!ensureProfilesRoot(root, "createProfile"))
        return ProfileData();
    const QString name = getNewKXProfileName(QString());
    if (name.isEmpty())
        return ProfileData();
    const QString folderPath = SceneFolders::native(root + QLatin1Char('/') + name);
    // The scene folder exists by now, since reserving the name created it; the first check
    // confirms that and the other two add the subfolders inside it.
    if (!ensureFolder(folderPath, "createProfile") || !ensureFolder(SceneFolders::native(folderPath + QStringLiteral("/profiles")), "createProfile")
        || !ensureFolder(SceneFolders::native(folderPath + QStringLiteral("/Images")), "createProfile"))
        return ProfileData();
    const QString manifestPath = folderPath + QStringLiteral("/manifest.json");

    // The manifest below takes its model, name and version from this object, so the file and the
    // copy in memory agree. The manifest document itself stays empty until the save has worked.
    ProfileData profile(name, folderPath, manifestPath, QJsonDocument(), QStringLiteral("Pelvane"), deviceUUID,
                        serialNumber, getNewManifestProfileName(deviceUUID), QStringLiteral("1.0"), QString(),
                        QString(), 0);
    QJsonObject manifest{
        {"Actions", QJsonObject()},       {"DeviceModel", profile.DeviceModel}, {"DeviceUUID", deviceUUID},
        {"DeviceSerialNumber", serialNumber}, {"Name", profile.Name},       {"Version", profile.Version},
    };
    if (DeviceModelRecords::of(deviceUUID).hasThemeScenes()) {
        manifest.insert(QStringLiteral("ThemeBackground"), QString());
        manifest.insert(QStringLiteral("ThemeBackgroundCover"), QString());
        manifest.insert(QStringLiteral("ThemeBackgroundRotateAngle"), 0);
    }
    // The scene starts as its own single page: for a folder named N, "Current" is N and "Pages" is
    // the list [N].
    if (DeviceModelRecords::of(deviceUUID).startsScenesWithPages())
        manifest.insert(QStringLiteral("Pages"), QJsonObject{{"Current", name}, {"Pages", QJsonArray{name}}});

    // The scene is listed only once its manifest is on disk: a listed scene can always load.
    if (!saveJsonSafely(manifestPath, manifest)) {
        qCritical() << "createProfile" << "failed to save manifest:" << manifestPath;
        // rmdir takes empty folders only, so the two subfolders have to go before the scene folder
        // can.
        QDir folder(folderPath);
        folder.rmdir(QStringLiteral("profiles"));
        folder.rmdir(QStringLiteral("Images"));
        QDir(root).rmdir(name); // only when nothing else landed in it
        return ProfileData();
    }
    insertManifestProfileName(ProfileInformation(name, folderPath, deviceUUID, profile.Name, QString(), serialNumber));
    // The document that was saved goes into the profile before it is cached and returned, so later
    // readers see what is on disk.
    profile.manifest = QJsonDocument(manifest);
    addTemporaryProfileData(profile);
    return profile;
}

// Gives each device one button scene under a fixed name: device "X" gets the folder "btn_X". A
// second call therefore finds the first one's manifest and loads it instead of writing a new one.
ProfileData KXProfileManager::createBtnProfile(const QString &deviceUUID, const QString &serialNumber)
{
    if (!Utilities::isSoftwareSupportDevice(deviceUUID))
        return ProfileData();
    const QString root = Utilities::getTrevixProfilePath();
    if (!ensureProfilesRoot(root, "createBtnProfile"))
        return ProfileData();
    const QString name = QStringLiteral("btn_%1").arg(deviceUUID);
    const QString folderPath = SceneFolders::native(root + QLatin1Char('/') + name);
    // The device UUID becomes part of a path here, so a separator in it would lead to another
    // folder. The name is checked before the folder is made.
    if (!isSinglePathComponent(name) || !ensureFolder(folderPath, "createBtnProfile"))
        return ProfileData();
    const QString manifestPath = folderPath + QStringLiteral("/manifest.json");
    // An existing manifest is kept, since writing the empty one below would wipe the stored
    // actions. Despite the log level this path succeeds: the scene is read, cached and returned,
    // with its model taken from the manifest when that could be read.
    if (QFileInfo::exists(manifestPath)) {
        qCritical() << "The file exists already:" << manifestPath;
        ProfileData profile(name, folderPath, manifestPath, readProfile(manifestPath), QString(), QString(), QString(),
                            QString(), QString(), QString(), QString(), 0);
        if (!profile.manifest.isEmpty())
            profile.DeviceModel = profile.manifest.object().value(QLatin1String("DeviceModel")).toString();
        addTemporaryProfileData(profile);
        return profile;
    }
    // The button scene is reached by its folder name only; it has no place in the device's
    // scene list, where it would show up as a scene of no device.
    ProfileData profile(name, folderPath, manifestPath, QJsonDocument(), QStringLiteral("btn"), QString(), serialNumber,
                        QString(), QStringLiteral("1.0"), QString(), QString(), 0);
    // With an empty DeviceUUID the manifest never matches a real device in keepOrReplaceScene.
    const QJsonObject manifest{{"Actions", QJsonObject()}, {"DeviceModel", "btn"}, {"DeviceUUID", ""}};
    if (!saveJsonSafely(manifestPath, manifest)) {
        qCritical() << "createBtnProfile" << "failed to save manifest:" << manifestPath;
        return ProfileData();
    }
    profile.manifest = QJsonDocument(manifest);
    addTemporaryProfileData(profile);
    return profile;
}

namespace {

// Why a scene folder cannot be deleted as a whole, before anything of it goes: a folder in it
// whose entries this user may not change. Empty when nothing stands in the way.
QString undeletableReason(const QString &folder)
{
    // The walk yields only what lies below the folder, so the folder itself is put in by hand.
    // Folders are enough to test: on POSIX systems, removing an entry needs write permission on
    // the folder holding it, not on the entry. Hidden folders count too, while links are not
    // followed because a link is just an entry of its parent.
    QStringList folders{folder};
    QDirIterator walk(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        folders.append(walk.next());
    for (const QString &each : std::as_const(folders)) {
        // The first folder that refuses writing decides the result, and errno is turned into text
        // at once, before another call can change it.
        if (::access(QFile::encodeName(each).constData(), W_OK) != 0)
            return QString::fromLocal8Bit(std::strerror(errno));
    }
    return QString();
}

} // namespace

// Drops what memory holds of a scene whose folder is gone or renamed away. Waiting saves are
// cancelled first, as a late one would still aim at the old path.
void KXProfileManager::forgetDeletedScene(const QString &folderName, const QString &scenePath)
{
    cancelProfileSavesUnder(scenePath);
    // A scene whose loading still waits goes without being loaded first.
    dropDeferredScene(folderName);
    removeLoadedUnder(SceneFolders::native(scenePath));
}

// Deletes the scene's folder and its state in memory but leaves the scene list alone;
// removeProfile updates that and tells the views. True means this call took the folder away. The
// reason is written on failure only, and the pointer may be null.
bool KXProfileManager::deleteProfile(const QString &folderName, QString *reason)
{
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (folderName.isEmpty())
        return fail(LanguageUtilities::text("SceneDeleteNoName", QStringLiteral("no scene named")));
    const QString root = Utilities::getTrevixProfilePath();
    const QString scenePath = root + QLatin1Char('/') + folderName;
    // Names such as ".." or "a/b" end here, before anything on disk or in memory is touched.
    if (!isSinglePathComponent(folderName) || !SceneFolders::isStrictlyInside(scenePath, root)) {
        qCritical() << "deleteProfile" << "refusing a folder outside the profiles root:" << folderName;
        return fail(LanguageUtilities::text("SceneDeleteNotSceneFolder", QStringLiteral("not a scene folder")));
    }
    // exists() follows links and reports false for a link whose target is gone. The second test
    // makes such a link count as still present, so the scene is not forgotten as if it had
    // vanished.
    if (!QFileInfo::exists(scenePath) && !QFileInfo(scenePath).isSymLink()) {
        // Gone already: nothing of it may come back from memory.
        forgetDeletedScene(folderName, scenePath);
        return fail(QString::fromLocal8Bit(std::strerror(ENOENT)));
    }
    // Asked before the rename, because a removal that stops halfway would leave a scene with part
    // of its files.
    if (const QString blocked = undeletableReason(scenePath); !blocked.isEmpty())
        return fail(blocked);
    // One rename takes the whole folder out of the scenes' way (a name without the scene
    // suffix is no scene); when it fails, nothing of the scene has changed.
    const QString doomed = root + QStringLiteral("/.") + folderName + QStringLiteral(".deleting");
    // A folder left under this name would make the rename fail, since POSIX rename does not
    // replace a directory that still has entries.
    if (QFileInfo::exists(doomed) || QFileInfo(doomed).isSymLink())
        Utilities::deleteFileOrFolder(SceneFolders::native(doomed)); // left by an earlier try
    // Both names lie directly in the profiles root, so this is a plain rename within one folder.
    // std::rename is used because it leaves the cause of a failure in errno.
    if (std::rename(QFile::encodeName(scenePath).constData(), QFile::encodeName(doomed).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // Comes after the rename on purpose: had it failed, the scene would still be on disk and its
    // state in memory still needed.
    forgetDeletedScene(folderName, scenePath);
    // Leftovers are only logged, as the scene itself is already gone. A later delete of the same
    // folder name clears them before its own rename.
    if (!Utilities::deleteFileOrFolder(SceneFolders::native(doomed)) || QFileInfo::exists(doomed))
        qWarning() << "deleteProfile" << "the deleted scene left files that could not be removed:" << doomed;
    return true;
}

// Deletes a listed scene and keeps list and views in step with the disk. The list entry goes and
// sigProfileDeleted is sent when the folder was deleted now or was already absent; otherwise the
// entry stays and sigProfileDeleteFailed carries the reason.
bool KXProfileManager::removeProfile(const ProfileInformation &profileInformation)
{
    if (profileInformation.folderName.isEmpty())
        return false;
    QString reason;
    const bool deleted = deleteProfile(profileInformation.folderName, &reason);
    // A folder that was not there is gone as well: the views let go of it either way.
    const QString scenePath = Utilities::getTrevixProfilePath() + QLatin1Char('/') + profileInformation.folderName;
    // Absence counts only for a proper folder name. A refused name like "a/b" may not exist on
    // disk either, yet it must not pass as a deleted scene.
    const bool gone = deleted
        || (isSinglePathComponent(profileInformation.folderName) && !QFileInfo::exists(scenePath)
            && !QFileInfo(scenePath).isSymLink());
    if (!gone) {
        qCritical().noquote() << "The scene" << profileInformation.Name << "could not be deleted:" << reason
                              << "- it is kept:" << scenePath;
        emit sigProfileDeleteFailed(profileInformation, reason);
        return false;
    }
    // The entry goes before the signal, so a directly connected slot that reads the list no longer
    // finds the scene.
    removeManifestProfileName(profileInformation);
    emit sigProfileDeleted(profileInformation);
    // For a folder that was already absent this is false, although the entry was removed and the
    // signal sent.
    return deleted;
}

// ---- Which scene a device shows

QJsonDocument KXProfileManager::loadCurrentProfileData()
{
    // Finds the manifest the current device should show: the stored scene if usable, else the
    // first one listed for this device and serial number, else a new one. The choice is stored
    // before the manifest is read.
    QString device = Utilities::getCurrentDevice();
    const QString serial = Utilities::getCurrentSerialNumber();
    QString name;
    QString path;
    if (Utilities::isSoftwareSupportDevice(device)) {
        Utilities::getDeviceConfig(device, name, path, serial);
    } else {
        // An unsupported current device gives way to the default one. Name and path stay empty on
        // this branch, so the stored scene counts as unusable below and one is picked from the
        // list or created.
        device = KXCoreConfiguration::getDeviceByDeviceInfoName(KXCoreConfiguration::getSupportedDefaultDevice());
        Utilities::saveCurrentDevice(device);
    }
    if (device.isEmpty())
        return QJsonDocument();

    // The stored path was looked up under the current data folder already (a data folder
    // copied from elsewhere); a scene outside it is not one this store has loaded.
    const bool storedIsUsable = !name.isEmpty() && !path.isEmpty() && QFileInfo::exists(path)
        && QFileInfo::exists(SceneFolders::manifestPathOf(path))
        && Utilities::isPathInside(Utilities::getTrevixProfilePath(), path);
    // Kept apart because path is overwritten with the replacement, while the messages and the
    // signal need the old one.
    const QString storedPath = path;
    if (!storedIsUsable) {
        Utilities::saveDeviceConfig(device, QString(), QString(), serial, QString());
        const QList<ProfileInformation> scenes = getDeviceSerialNumberProfileNameList(device, serial);
        if (scenes.isEmpty()) {
            const ProfileData created = createProfile(device, serial);
            name = created.folderName;
            path = created.folderPath;
        } else {
            name = scenes.first().folderName;
            path = scenes.first().folderPath;
        }
        Utilities::saveDeviceConfig(device, name, path, serial, QString());
        // Tells an expected loss from a surprising one. A stored path under a folder noted by
        // noteScenesRemovedByProgram gets an info line; any other non-empty path gets a warning
        // and sigStoredSceneMissing. A device that had no scene stored causes neither of the last
        // two.
        const bool removedByProgram = std::any_of(
            d->lists.removedByProgram.cbegin(), d->lists.removedByProgram.cend(),
            [&storedPath](const QString &folder) { return Utilities::isPathInside(folder, storedPath); });
        if (removedByProgram) {
            qInfo().noquote() << "The scene the device showed was removed by a reset or a restore:" << storedPath
                              << "- showing" << path;
        } else if (!storedPath.isEmpty()) {
            qWarning().noquote() << "The scene stored for the device was not found in the data folder:" << storedPath
                                 << "- showing" << path;
            emit sigStoredSceneMissing(storedPath, path);
        }
    }
    // No scene could be made: there is no manifest to read (nor one to write at "/").
    if (path.isEmpty())
        return QJsonDocument();
    return readProfile(SceneFolders::manifestPathOf(path));
}

void KXProfileManager::noteScenesRemovedByProgram(const QStringList &folders)
{
    for (const QString &folder : folders) {
        // An empty entry names no folder, so it is kept out of the list that
        // loadCurrentProfileData compares stored paths with.
        if (!folder.isEmpty())
            d->lists.removedByProgram.append(folder);
    }
}

// Takes the folder name and path as input and output: when the wanted scene does not fit the
// device, both come back naming the new scene, so callers must read them again afterwards.
ProfileData KXProfileManager::switchProfile(const QString &deviceUUID, QString &folderName, QString &folderPath,
                                            const QString &serialNumber)
{
    ProfileData candidate;
    // A scene that is not on disk leaves the candidate empty, which keepOrReplaceScene answers
    // with a new scene.
    if (!folderName.isEmpty() && !folderPath.isEmpty() && QFileInfo::exists(folderPath))
        candidate = getProfileData(folderName, folderPath);
    // This one path value ends the switch early: no scene is created and the stored device
    // configuration stays as it is.
    if (folderPath == QLatin1String("PIN_Spec_Path"))
        return candidate;
    return keepOrReplaceScene(candidate, deviceUUID, serialNumber, folderName, folderPath);
}

// Keeps the candidate only if its manifest names exactly this device and serial number. A key the
// manifest lacks reads as an empty string, so a scene without a serial number fits an empty
// serialNumber and no other. Otherwise a new scene is made at once, without looking through the
// device's listed scenes as loadCurrentProfileData does.
ProfileData KXProfileManager::keepOrReplaceScene(const ProfileData &candidate, const QString &deviceUUID,
                                                 const QString &serialNumber, QString &folderName, QString &folderPath)
{
    const QJsonObject root = candidate.manifest.object();
    if (!candidate.folderName.isEmpty() && !candidate.folderPath.isEmpty()
        && root.value(QLatin1String("DeviceUUID")).toString() == deviceUUID
        && root.value(QLatin1String("DeviceSerialNumber")).toString() == serialNumber)
        return candidate;

    Utilities::saveDeviceConfig(deviceUUID, QString(), QString(), serialNumber, QString());
    const ProfileData created = createProfile(deviceUUID, serialNumber);
    folderName = created.folderName;
    folderPath = created.folderPath;
    // If no scene could be made, name and path are empty here, and the device is stored as having
    // none.
    Utilities::saveDeviceConfig(deviceUUID, folderName, folderPath, serialNumber, QString());
    return created;
}
