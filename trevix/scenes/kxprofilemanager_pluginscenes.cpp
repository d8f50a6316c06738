// Scenes a plug-in installed with itself, found again by the plug-in's name for them.
#include "scenes/kxprofilemanager_p.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "kxlibrary/archiveengine.h"
#include "kxlibrary/zipmanager.h"
#include "scenes/manifestfiles.h"
#include "scenes/pluginscenefile.h"
#include "scenes/scenefolders.h"
#include "scenes/sceneunpacker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QPointer>
#include <QTemporaryDir>
#include <QUuid>

// Looks up and installs the scenes a plug-in brings along, identifying each by plug-in UUID,
// declared scene name, device and serial number. importPluginProfile hands the archive to an
// unpacker whose signals drive the rest: on success finishPluginScene copies the scene into the
// store, writes that identity into its manifest and emits sigPluginProfileImported.
// findPluginProfile reads the same manifest fields, which is how a repeated import is recognised.
// pluginSceneProblem applies the same limits and scene check but installs nothing.
bool KXProfileManager::findPluginProfile(const QString &manifestUUID, const QString &profileName,
                                         ProfileInformation *found, const QString &deviceUUID,
                                         const QString &serialNumber)
{
    const QString plugin = manifestUUID.trimmed();
    if (plugin.isEmpty() || profileName.isEmpty())
        return false;
    QList<ProfileInformation> candidates;
    {
        // The candidates are copied under the store lock and their manifests are read after its
        // release, so the lock is not held across one getProfileData call per scene.
        QMutexLocker locker(&d->scenes.mutex);
        // With a device, just that device's list is searched and the serial number must match
        // exactly. Without one, the lists of all devices are joined and serialNumber plays no
        // part.
        if (!deviceUUID.isEmpty()) {
            for (const ProfileInformation &scene : d->lists.manifestProfileNames.value(deviceUUID)) {
                if (scene.DeviceSerialNumber == serialNumber)
                    candidates.append(scene);
            }
        } else {
            for (auto it = d->lists.manifestProfileNames.cbegin(); it != d->lists.manifestProfileNames.cend(); ++it)
                candidates.append(it.value());
        }
    }
    for (const ProfileInformation &scene : std::as_const(candidates)) {
        const QJsonObject manifest = getProfileData(scene.folderName, scene.folderPath).manifest.object();
        // The name compared is the one the plug-in declared, not the scene's current Name, so a
        // scene that was given another name is still found.
        if (manifest.value(QLatin1String("InstalledByPluginUUID")).toString().compare(plugin, Qt::CaseInsensitive) != 0
            || manifest.value(QLatin1String("PreconfiguredName")).toString().compare(profileName, Qt::CaseInsensitive)
                   != 0)
            continue;
        if (found)
            *found = scene;
        return true;
    }
    return false;
}

namespace {

// Builds the mark for importedPluginProfiles. Plug-in UUID and name are lower-cased to agree with
// findPluginProfile, while the serial number keeps its case because it is compared exactly there.
// The line feeds keep "ab" + "c" apart from "a" + "bc".
QString pluginSceneKey(const QString &pluginUUID, const QString &name, const QString &deviceUUID, const QString &serial)
{
    return pluginUUID.toLower() + QLatin1Char('\n') + name.toLower() + QLatin1Char('\n') + deviceUUID.toLower()
        + QLatin1Char('\n') + serial;
}

} // namespace

// True means the scene is already installed, its import is under way, or one has just been
// started, so the scene need not exist yet when this returns. Success is announced by
// sigPluginProfileImported.
bool KXProfileManager::importPluginProfile(const QString &filePath, const QString &pluginUUID, const QString &profileName,
                                           const QString &deviceUUID, const QString &serialNumber, bool readOnly,
                                           bool dontAutoSwitch)
{
    if (filePath.isEmpty() || pluginUUID.isEmpty() || profileName.isEmpty() || deviceUUID.isEmpty()) {
        qWarning() << "importPluginProfile" << "invalid plugin profile parameters";
        return false;
    }
    const QString key = pluginSceneKey(pluginUUID, profileName, deviceUUID, serialNumber);
    // While the archive is being unpacked the scene is in no list and findPluginProfile cannot see
    // it; this mark keeps a repeated request from installing a second copy.
    if (d->exchange.importedPluginProfiles.contains(key))
        return true;
    if (findPluginProfile(pluginUUID, profileName, nullptr, deviceUUID, serialNumber))
        return true;
    if (!PluginSceneFile::isAccepted(filePath)) {
        qWarning() << "importPluginProfile" << "unsupported plugin profile" << filePath;
        return false;
    }
    const QString privateFolder = privateExchangeFolder();
    if (privateFolder.isEmpty())
        return false;
    QDir().mkpath(Utilities::getTrevixProfilePath());
    const QString folderName = getNewKXProfileName(QString());
    if (folderName.isEmpty())
        return false;
    // Set after the last early return. An exit added below has to remove the key again, or later
    // imports of the scene would return true without doing anything.
    d->exchange.importedPluginProfiles.insert(key);
    const QString work = privateFolder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString workingArchive = work + QStringLiteral(".zip");
    const QString unpacked = work + QStringLiteral("-unpacked");
    const PluginSceneJob job{key, pluginUUID, profileName, deviceUUID, serialNumber, readOnly, dontAutoSwitch, folderName};

    ZipManager *zip = newSceneUnpacker(d->exchange.importLimits, this);
    // The handlers can outlive this call, so they hold the job and the paths by value, and the
    // unpacker through a QPointer that turns null if it is destroyed first.
    const QPointer<ZipManager> packer(zip);
    connect(zip, &ZipManager::unPackageError, this,
            [this, packer, job, unpacked, workingArchive](const QString &archive, const QString &reason, const QString &) {
                qWarning() << "operator()" << "plugin profile extraction failed:" << archive << reason;
                d->exchange.importedPluginProfiles.remove(job.key);
                // Nothing of a failed installation stays behind.
                Utilities::deleteFolder(Utilities::getTrevixProfilePath() + QLatin1Char('/') + job.folderName);
                QDir(unpacked).removeRecursively();
                QFile::remove(workingArchive);
                if (packer)
                    packer->deleteLater();
            });
    connect(zip, &ZipManager::unPackageFinish, this, [this, packer, job, unpacked, workingArchive] {
        if (packer)
            packer->deleteLater();
        // Copies out of the unpacked folder, so that folder may be removed only after this
        // returns.
        finishPluginScene(job, unpacked);
        QDir(unpacked).removeRecursively();
        QFile::remove(workingArchive);
    });
    zip->unPackageThroughCopy(QFileInfo(filePath).absoluteFilePath(), workingArchive, unpacked, QByteArrayLiteral("utf-8"),
                              QString());
    return true;
}

// Returns the reason the archive cannot be used as a scene, or an empty string when it can.
// Unpacking happens inside the call, so the caller waits for it.
QString KXProfileManager::pluginSceneProblem(const QString &filePath)
{
    const QString privateFolder = privateExchangeFolder();
    if (privateFolder.isEmpty())
        return QStringLiteral("No private folder to read the archive in");
    // QTemporaryDir deletes its folder when the function is left, whichever return is taken.
    QTemporaryDir work(privateFolder + QStringLiteral("/check-XXXXXX"));
    if (!work.isValid())
        return QStringLiteral("No private folder to read the archive in");
    ArchiveEngine::UnpackRequest request;
    request.archivePath = QFileInfo(filePath).absoluteFilePath();
    request.destinationFolder = work.path();
    request.nameEncoding = QByteArrayLiteral("utf-8");
    request.limits.maxEntries = d->exchange.importLimits.maxEntries;
    request.limits.maxEntryBytes = d->exchange.importLimits.maxEntryBytes;
    request.limits.maxTotalBytes = d->exchange.importLimits.maxTotalBytes;
    request.limits.maxArchiveBytes = ZipManager::archiveBytesFor(ZipManager::Limits{
        request.limits.maxEntries, request.limits.maxEntryBytes, request.limits.maxTotalBytes, 0});
    const ArchiveEngine::Result unpacked = ArchiveEngine::unpack(request, {});
    if (!unpacked.ok)
        return unpacked.reason;
    return ManifestFiles::sceneProblem(ManifestFiles::unpackedSceneRoot(work.path()));
}

void KXProfileManager::finishPluginScene(const PluginSceneJob &job, const QString &unpacked)
{
    // Cleared first, so a failed installation can be tried again; after a success
    // findPluginProfile recognises the scene instead.
    d->exchange.importedPluginProfiles.remove(job.key);
    const QString folderPath = SceneFolders::native(Utilities::getTrevixProfilePath() + QLatin1Char('/') + job.folderName);
    const QString sceneRoot = ManifestFiles::unpackedSceneRoot(unpacked);
    // Stays empty unless the check, the copy and the load all succeed, so the single test below
    // covers all three failures.
    ProfileData profile;
    if (ManifestFiles::sceneProblem(sceneRoot).isEmpty()) {
        ManifestFiles::removeSaveTemporariesBelow(sceneRoot);
        if (Utilities::copyDirectoryFiles(sceneRoot, folderPath, true))
            profile = loadImportedProfile(job.folderName);
    }
    if (profile.folderName.isEmpty() || profile.folderPath.isEmpty()) {
        qWarning() << "importPluginProfile" << "plugin profile is no scene:" << job.profileName;
        // Dropped from the store before the folder is deleted, because writeSceneManifest makes
        // the folder of a still loaded scene again.
        removeLoadedUnder(folderPath);
        Utilities::deleteFolder(folderPath);
        return;
    }
    profile.DeviceUUID = job.deviceUUID;
    profile.DeviceSerialNumber = job.serialNumber;
    QJsonObject root = profile.manifest.object();
    ProfileInformation summary(profile.folderName, profile.folderPath, job.deviceUUID, QString(), QString(),
                               job.serialNumber);
    summary.NameTag = root.value(QLatin1String("NameTag")).toString();
    summary.Name = getNewManifestProfileCopyName(job.deviceUUID, profile.Name, job.serialNumber);
    // These two fields are what findPluginProfile matches. The declared name is kept apart from
    // Name, which may differ from it because it comes from getNewManifestProfileCopyName.
    root.insert(QLatin1String("InstalledByPluginUUID"), job.pluginUUID);
    root.insert(QLatin1String("PreconfiguredName"), job.profileName);
    root.insert(QLatin1String("ReadOnly"), job.readOnly);
    root.insert(QLatin1String("DeviceUUID"), job.deviceUUID);
    root.insert(QLatin1String("DeviceSerialNumber"), job.serialNumber);
    root.insert(QLatin1String("Name"), summary.Name);
    root.insert(QLatin1String("AppIdentifier"), QString());
    profile.Name = summary.Name;
    profile.manifest = QJsonDocument(root);
    saveProfile(profile.manifestPath, profile.manifest);
    addTemporaryProfileData(profile);
    insertManifestProfileName(summary);
    // The switch is proposed only when the user is on the very device and serial number the scene
    // was installed for, and the plug-in did not decline it.
    const bool switchNow = !job.dontAutoSwitch && Utilities::getCurrentDevice() == job.deviceUUID
        && Utilities::getCurrentSerialNumber() == job.serialNumber;
    emit sigPluginProfileImported(job.deviceUUID, summary, switchNow);
}
