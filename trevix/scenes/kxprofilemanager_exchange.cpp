// Whole-scene exchange: export to an archive, import from one, and the scene clipboard.
// Archives from outside are unpacked into a private temporary folder by the checked
// unpacker and only then copied into a scene folder this store made for them.
#include "scenes/kxprofilemanager_p.h"

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/zipmanager.h"
#include "scenes/manifestfiles.h"
#include "scenes/scenefolders.h"
#include "scenes/sceneunpacker.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutexLocker>
#include <QDirIterator>
#include <QJsonArray>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <QUuid>

#include <memory>

namespace {

bool acceptedSuffix(const QString &path, bool currentDeviceImport)
{
    const QString suffix = QFileInfo(path).suffix();
    const QString lower = suffix.toLower();
    if (suffix == QLatin1String("trevixProfile") || lower == QLatin1String("polvekprofile")
        || suffix == QLatin1String("gravosdeckProfile"))
        return true;
    if (currentDeviceImport)
        return false;
    return suffix == QLatin1String("KXProfile") || lower == QLatin1String("kxprofile");
}

void releasePacker(const QPointer<ZipManager> &packer)
{
    if (packer)
        packer->deleteLater();
}

bool isPasswordAction(const QString &uuid)
{
    return uuid == QLatin1String("com.quenby.trevix.system.password")
        || uuid == QLatin1String("com.quenby.trevix.hardware.system.password");
}

// Takes the plain text of password actions (older scenes kept it unsealed) out of an action
// record and its multi-action items; true when something was taken out.
bool stripPlainPasswords(QJsonObject &action)
{
    bool changed = false;
    if (isPasswordAction(action.value(QLatin1String("UUID")).toString())) {
        QJsonObject settings = action.value(QLatin1String("Settings")).toObject();
        const QString text = settings.value(QLatin1String("pastedText")).toString();
        if (!text.isEmpty() && !text.startsWith(QLatin1String("gcm1:"))) {
            settings.remove(QStringLiteral("pastedText"));
            action.insert(QStringLiteral("Settings"), settings);
            changed = true;
        }
    }
    const QJsonValue items = action.value(QLatin1String("Actions"));
    if (items.isArray()) {
        QJsonArray list = items.toArray();
        bool itemsChanged = false;
        for (int i = 0; i < list.size(); ++i) {
            QJsonObject item = list.at(i).toObject();
            if (list.at(i).isObject() && stripPlainPasswords(item)) {
                list.replace(i, item);
                itemsChanged = true;
            }
        }
        if (itemsChanged) {
            action.insert(QStringLiteral("Actions"), list);
            changed = true;
        }
    }
    return changed;
}

// The manifests below folder whose password actions hold plain text, stripped.
QHash<QString, QJsonObject> manifestsWithPlainPasswords(const QString &folder)
{
    QHash<QString, QJsonObject> found;
    QDirIterator walk(folder, {QStringLiteral("manifest.json")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        QJsonObject actions = root.value(QLatin1String("Actions")).toObject();
        bool changed = false;
        for (auto it = actions.begin(); it != actions.end(); ++it) {
            QJsonObject action = it.value().toObject();
            if (it.value().isObject() && stripPlainPasswords(action)) {
                it.value() = action;
                changed = true;
            }
        }
        if (changed) {
            root.insert(QStringLiteral("Actions"), actions);
            found.insert(QDir(folder).relativeFilePath(path), root);
        }
    }
    return found;
}

} // namespace

QString KXProfileManager::privateExchangeFolder()
{
    if (!d->exchange.folder) {
        d->exchange.folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/trevix-scenes-XXXXXX"));
        QFile::setPermissions(d->exchange.folder->path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return d->exchange.folder->isValid() ? d->exchange.folder->path() : QString();
}

bool KXProfileManager::exportProfile(const QString &folderPath, const QString &targetPath)
{
    return exportProfile(folderPath, targetPath, true);
}

bool KXProfileManager::exportProfile(const QString &sourceFolder, const QString &targetPath, bool withoutSecrets)
{
    if (!QFileInfo::exists(sourceFolder) || targetPath.isEmpty())
        return false;
    const QString privateFolder = privateExchangeFolder();
    if (privateFolder.isEmpty())
        return false;
    // A scene whose loading still waits is loaded first, so the archive holds what its load
    // repairs; and the newest edits, also those still waiting for a retried save.
    if (hasDeferredScenes()) {
        QMutexLocker locker(&d->scenes.mutex);
        loadDeferredSceneAt(SceneFolders::native(sourceFolder));
    }
    flushPendingProfileSavesUnder(sourceFolder);
    QString folderPath = sourceFolder;
    QString staging;
    if (withoutSecrets) {
        // Plain passwords of older scenes stay on this machine: the archive is packed from a
        // private copy without them; the scene itself keeps them.
        const QHash<QString, QJsonObject> stripped = manifestsWithPlainPasswords(sourceFolder);
        if (!stripped.isEmpty()) {
            staging = privateFolder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
            if (!Utilities::copyDirectoryFiles(sourceFolder, staging, true)) {
                QDir(staging).removeRecursively();
                return false;
            }
            for (auto it = stripped.constBegin(); it != stripped.constEnd(); ++it) {
                if (!saveJsonSafely(QDir(staging).filePath(it.key()), it.value())) {
                    QDir(staging).removeRecursively();
                    return false;
                }
            }
            folderPath = staging;
        }
    }

    auto *zip = new ZipManager(ZipManager::ZipLibrary, this);
    zip->set7zipLibraryFilePath(sceneSevenZipLibraryPath());
    // Temporaries of interrupted saves and the copies kept beside manifests are no part of a
    // scene that leaves the store.
    zip->setPackSkip([](const QString &relative) { return ManifestFiles::isLeftOutOfArchives(QFileInfo(relative).fileName()); });
    const QPointer<ZipManager> packer(zip);
    connect(zip, &ZipManager::packageProgress, this, [](const QString &, const QString &) {});
    connect(zip, &ZipManager::packageInfo, this, [](const QString &text) { qInfo() << text; });
    connect(zip, &ZipManager::packageFinish, this, [this, packer, targetPath, privateFolder, staging](const QString &archivePath) {
        if (!staging.isEmpty())
            QDir(staging).removeRecursively();
        // The copy is checked: a target that did not receive the archive is a failed export.
        const bool copied = Utilities::copyFileToPath(archivePath, targetPath, true)
            && QFileInfo(targetPath).size() == QFileInfo(archivePath).size();
        QFile::remove(archivePath);
        if (copied && QDir::fromNativeSeparators(targetPath).startsWith(privateFolder + QLatin1Char('/')))
            QFile::setPermissions(targetPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!copied)
            qWarning() << "exportProfile" << "cannot write the archive to" << targetPath;
        emit sigExportFinished(targetPath, copied,
                               copied ? QString()
                                      : LanguageUtilities::text("SceneExportNotWritten", QStringLiteral("The archive could not be written to %1")).arg(targetPath));
        releasePacker(packer);
    });
    connect(zip, &ZipManager::packageError, this, [this, packer, targetPath, staging](const QString &text) {
        if (!staging.isEmpty())
            QDir(staging).removeRecursively();
        qInfo() << text;
        emit sigExportFinished(targetPath, false, text);
        releasePacker(packer);
    });
    // The working archive lies in the store's private folder, never beside the scene.
    const QString workingArchive = privateFolder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces)
        + QStringLiteral(".zip");
    zip->package(workingArchive, folderPath, true, QString(), 137);
    return true;
}

bool KXProfileManager::startImport(const QString &archivePath, bool currentDeviceImport, bool downloadImport,
                                   bool toldByCaller)
{
    if (archivePath.isEmpty()) {
        qCritical() << "The path of the scene to import is empty";
        return false;
    }
    if (!QFileInfo::exists(archivePath) || !acceptedSuffix(archivePath, currentDeviceImport))
        return false;
    const QString privateFolder = privateExchangeFolder();
    if (privateFolder.isEmpty())
        return false;
    QDir().mkpath(Utilities::getTrevixProfilePath());
    const QString folderName = getNewKXProfileName(QString());
    if (folderName.isEmpty())
        return false;
    const QString job = privateFolder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString workingArchive = job + QStringLiteral(".zip");
    const QString unpacked = job + QStringLiteral("-unpacked");

    // Limits that fit scenes, checked on the archive's size and headers before it is copied,
    // and on the bytes actually unpacked.
    ZipManager *zip = newSceneUnpacker(d->exchange.importLimits, this);
    const QPointer<ZipManager> packer(zip);
    const ImportJob importJob{archivePath, folderName, unpacked, workingArchive, currentDeviceImport, downloadImport,
                              toldByCaller};
    connect(zip, &ZipManager::unPackageProgress, this, [this, archivePath](const QString &, const QString &percent) {
        emit sigImportProgress(archivePath, percent.toInt() * SceneExchange::kUnpackShare / 100);
    });
    connect(zip, &ZipManager::unPackageError, this,
            [this, packer, importJob](const QString &, const QString &reason, const QString &detail) {
                finishImport(importJob, detail.isEmpty() ? reason : reason + QStringLiteral(": ") + detail);
                releasePacker(packer);
            });
    connect(zip, &ZipManager::unPackageFinish, this, [this, packer, importJob](const QString &, const QString &) {
        releasePacker(packer);
        prepareImportedScene(importJob);
    });
    // The archive is checked where it lies and copied into the private folder on the worker:
    // the window never waits for a large file, and a refused one is never copied.
    zip->unPackageThroughCopy(QFileInfo(archivePath).absoluteFilePath(), workingArchive, unpacked,
                              QByteArrayLiteral("utf-8"), QString());
    return true;
}

void KXProfileManager::prepareImportedScene(const ImportJob &job)
{
    // Copying the files and renewing every key's id take long for large scenes: they run on a
    // worker; the scene lists and the views hear of the scene on the GUI thread afterwards.
    d->exchange.importWorkers.removeIf([](const QFuture<void> &worker) { return worker.isFinished(); });
    d->exchange.importWorkers.append(QtConcurrent::run([this, job] {
        const QString sceneRoot = ManifestFiles::unpackedSceneRoot(job.unpacked);
        QString problem = ManifestFiles::sceneProblem(sceneRoot);
        const QString folderPath = SceneFolders::native(Utilities::getTrevixProfilePath() + QLatin1Char('/') + job.folderName);
        if (problem.isEmpty()) {
            ManifestFiles::removeSaveTemporariesBelow(sceneRoot);
            if (!Utilities::copyDirectoryFiles(sceneRoot, folderPath, true))
                problem = LanguageUtilities::text("SceneImportFilesNotCopied", QStringLiteral("The scene's files could not all be copied"));
        }
        emit sigImportProgress(job.archivePath, SceneExchange::kUnpackShare + (100 - SceneExchange::kUnpackShare) / 3);
        ProfileData profile;
        if (problem.isEmpty()) {
            profile = loadImportedProfile(job.folderName);
            importOriginalProfile(profile);
            if (profile.folderName.isEmpty() || profile.folderPath.isEmpty())
                problem = LanguageUtilities::text("SceneImportNotReadable", QStringLiteral("The scene could not be read"));
        }
        emit sigImportProgress(job.archivePath, 100 - (100 - SceneExchange::kUnpackShare) / 3);
        QMetaObject::invokeMethod(this, [this, job, profile, problem] {
            if (problem.isEmpty())
                registerImportedScene(profile, job);
            else
                finishImport(job, problem);
        }, Qt::QueuedConnection);
    }));
}

void KXProfileManager::countCurrentDeviceImport()
{
    ++d->exchange.finishedCurrentDeviceImports;
    // Refused imports count as well, or the restart of a batch with one bad archive never came.
    if (d->exchange.expectedCurrentDeviceImports > 0 && d->exchange.finishedCurrentDeviceImports == d->exchange.expectedCurrentDeviceImports)
        emit sigCurrentDeviceImportsDone();
}

void KXProfileManager::setExpectedCurrentDeviceImports(int count)
{
    d->exchange.expectedCurrentDeviceImports = count;
}

void KXProfileManager::finishImport(const ImportJob &job, const QString &problem)
{
    if (job.currentDeviceImport)
        countCurrentDeviceImport();
    if (!d->exchange.importHeld.isEmpty())
        d->exchange.importHeld.remove(job.archivePath);
    QDir(job.unpacked).removeRecursively();
    QFile::remove(job.workingArchive);
    if (!problem.isEmpty()) {
        // Only the folder made for this import, with whatever reached it.
        const QString folderPath = SceneFolders::native(Utilities::getTrevixProfilePath() + QLatin1Char('/') + job.folderName);
        removeLoadedUnder(folderPath);
        cancelProfileSavesUnder(folderPath);
        Utilities::deleteFolder(folderPath);
        qWarning() << "importProfile" << "archive refused:" << job.archivePath << problem;
        emit sigImportRefused(job.archivePath, problem, job.toldByCaller);
        return;
    }
    // A downloaded archive goes only once its scene is installed; a failed one stays for
    // another try.
    if (job.downloadImport && QFileInfo::exists(job.archivePath))
        QFile::remove(job.archivePath);
    emit sigImportProgress(job.archivePath, 100);
}

void KXProfileManager::setImportLimits(const SceneImportLimits &limits)
{
    d->exchange.importLimits = limits;
}

bool KXProfileManager::importProfile(const QString &archivePath)
{
    return startImport(archivePath, false);
}

bool KXProfileManager::importProfileToldByCaller(const QString &archivePath)
{
    return startImport(archivePath, false, false, true);
}

bool KXProfileManager::importProfile(const QString &archivePath, bool downloadImport)
{
    if (!downloadImport)
        return false;
    return startImport(archivePath, false, true);
}

bool KXProfileManager::onImportProfile_CurrentDev(QString archivePath)
{
    return startImport(archivePath, true);
}

void KXProfileManager::registerImportedScene(ProfileData profile, const ImportJob &job)
{
    // Only informs and offers installation; the import goes on whatever the user chooses.
    if (d->exchange.importedSceneCheck)
        d->exchange.importedSceneCheck(profile);
    const QString device = Utilities::getCurrentDevice();
    const QString serial = Utilities::getCurrentSerialNumber();
    QJsonObject root = profile.manifest.object();
    ProfileInformation summary(profile.folderName, profile.folderPath, profile.DeviceUUID, profile.Name, QString(),
                               profile.DeviceSerialNumber);
    if (job.currentDeviceImport) {
        root.insert(QLatin1String("AppIdentifier"), QString());
        root.insert(QLatin1String("Name"), profile.Name);
    } else {
        // Named among the scenes it is listed with: a scene of the current device's model
        // takes the current serial number below.
        const QString listedSerial = device == profile.DeviceUUID ? serial : profile.DeviceSerialNumber;
        summary.Name = getNewManifestProfileCopyName(profile.DeviceUUID, profile.Name, listedSerial);
        importVarnokMultiKeyboradProfile(profile, summary);
        root = profile.manifest.object();
        summary.NameTag = root.value(QLatin1String("NameTag")).toString();
        if (!summary.NameTag.isEmpty() && !job.downloadImport)
            summary.Name = LanguageUtilities::instance()->getTranslation(summary.NameTag, summary.Name, QString());
        root.insert(QLatin1String("AppIdentifier"), QString());
        for (int slot = 0; slot < summary.AppIdentifiers.size(); ++slot)
            root.insert(QStringLiteral("AppIdentifier%1").arg(slot), summary.AppIdentifiers.at(slot));
        root.insert(QLatin1String("AppIdentifier3"), QString());
        root.insert(QLatin1String("DeviceSerialNumber"), summary.DeviceSerialNumber);
        root.insert(QLatin1String("Name"), summary.Name);
        profile.Name = summary.Name;
        if (device == profile.DeviceUUID) {
            profile.DeviceSerialNumber = serial;
            summary.DeviceSerialNumber = serial;
            root.insert(QLatin1String("DeviceSerialNumber"), serial);
        }
    }
    profile.manifest = QJsonDocument(root);
    // The store holds the final form at once; writing a large manifest takes long, so a worker
    // does it, and the scene is listed and announced only once it is on disk. Its name is
    // held meanwhile, so a second import does not choose it too.
    addTemporaryProfileData(profile);
    d->exchange.importNamesInFlight.insert(summary.DeviceUUID, summary.Name);
    const bool announce = !job.currentDeviceImport && device == profile.DeviceUUID;
    d->exchange.importWorkers.append(QtConcurrent::run([this, profile, summary, announce, job] {
        saveProfile(profile.manifestPath, profile.manifest);
        QMetaObject::invokeMethod(this, [this, summary, announce, job] {
            d->exchange.importNamesInFlight.remove(summary.DeviceUUID, summary.Name);
            insertManifestProfileName(summary);
            if (announce)
                emit sigImportProfile(summary.DeviceUUID, summary);
            finishImport(job, QString());
            emit sigImportFinished(job.archivePath, summary);
        }, Qt::QueuedConnection);
    }));
}

void KXProfileManager::importOriginalProfile(ProfileData &profile)
{
    const QString device = Utilities::getCurrentDevice();
    if (profile.folderName.isEmpty() || !DeviceDatasheet::isSameOriginType(device, profile.DeviceUUID))
        return;
    profile.DeviceUUID = device;
    profile.DeviceSerialNumber = Utilities::getCurrentSerialNumber();
    if (profile.manifest.isObject()) {
        QJsonObject root = profile.manifest.object();
        root.insert(QLatin1String("DeviceUUID"), profile.DeviceUUID);
        root.insert(QLatin1String("DeviceSerialNumber"), profile.DeviceSerialNumber);
        profile.manifest = QJsonDocument(root);
    }
    saveProfileData(profile);
}

QString KXProfileManager::getNewManifestProfileCopyName(const QString &deviceUUID, const QString &name,
                                                        const QString &serialNumber)
{
    // The names a device of that serial number shows: its own scenes, the model's unbound
    // ones (they go to the first device that shows them) and test scenes. Read without the
    // list query, which would bind the unbound scenes to this serial number.
    QSet<QString> taken;
    for (const ProfileInformation &profile : d->lists.manifestProfileNames.value(deviceUUID)) {
        if (profile.DeviceSerialNumber == serialNumber || profile.DeviceSerialNumber.isEmpty()
            || profile.sceneCategory == QLatin1String("TrevixProfileTest"))
            taken.insert(profile.Name);
    }
    for (const QString &inFlight : d->exchange.importNamesInFlight.values(deviceUUID))
        taken.insert(inFlight);
    if (!taken.contains(name))
        return name;
    const QString copyText =
        LanguageUtilities::instance()->getTranslation(QStringLiteral("ACopyOf"), QStringLiteral(" 的副本"), QString());
    // "Office Copy", then "Office Copy 2": the first copy is the one without a number. The
    // parts are joined as plain text, so markers such as "%1" in a name stay as they are.
    // Names given by earlier versions ("Office A Copy Of 1") are read as any other name.
    QString candidate = name + copyText;
    for (int counter = 2; taken.contains(candidate); ++counter)
        candidate = name + copyText + QLatin1Char(' ') + QString::number(counter);
    return candidate;
}

void KXProfileManager::importVarnokMultiKeyboradProfile(ProfileData &profile, ProfileInformation &summary)
{
    const DeviceOriginType family = DeviceDatasheet::getOriginType(profile.DeviceUUID);
    if (profile.Name == summary.Name
        || (family != DeviceOriginType::OriginVarnok && family != DeviceOriginType::OriginTolvane)
        || profile.Name != QLatin1String("Keyboard"))
        return;
    summary.Name = QStringLiteral("Keyboard_");
    profile.Name = summary.Name;
    QJsonObject root = profile.manifest.object();
    root.remove(QLatin1String("IsKeyBoard"));
    root.insert(QLatin1String("Name"), summary.Name);
    profile.manifest = QJsonDocument(root);
    saveProfileData(profile);
}

// ---- The scene clipboard

bool KXProfileManager::copyProfileToClipboard(const ProfileInformation &profile)
{
    const QString privateFolder = privateExchangeFolder();
    if (privateFolder.isEmpty())
        return false;
    const QString extension = KXCoreConfiguration::getSoftwareUUID() == QLatin1String("GRAVOS_DECK")
        ? QStringLiteral(".gravosdeckProfile")
        : QStringLiteral(".KXProfile");
    // The clipboard lives in the store's private folder (owner only) rather than the
    // shared temporary folder: it holds everything the scene's keys type and open.
    const QString path = SceneFolders::native(privateFolder + QStringLiteral("/TrevixSceneClipboard_")
                                + QUuid::createUuid().toString(QUuid::WithoutBraces) + extension);
    // The clipboard stays inside the program: the scene goes whole, as it is.
    if (!exportProfile(profile.folderPath, path, false)) {
        QFile::remove(path);
        return false;
    }
    if (!d->exchange.clipboardArchivePath.isEmpty())
        QFile::remove(d->exchange.clipboardArchivePath);
    d->exchange.clipboardArchivePath = path;
    d->exchange.clipboardDevice = Utilities::getCurrentDevice();
    d->exchange.clipboardSerial = Utilities::getCurrentSerialNumber();
    d->exchange.clipboardFilled = true;
    return true;
}

bool KXProfileManager::canPasteProfileFromClipboard(const QString &deviceUUID, const QString &serialNumber) const
{
    if (!d->exchange.clipboardFilled || d->exchange.clipboardArchivePath.isEmpty() || !QFileInfo::exists(d->exchange.clipboardArchivePath))
        return false;
    return deviceUUID == d->exchange.clipboardDevice && serialNumber == d->exchange.clipboardSerial;
}

bool KXProfileManager::pasteProfileFromClipboard(const QString &deviceUUID, const QString &serialNumber)
{
    if (!canPasteProfileFromClipboard(deviceUUID, serialNumber))
        return false;
    return importProfile(d->exchange.clipboardArchivePath);
}

QString KXProfileManager::clipboardArchivePath() const
{
    return d->exchange.clipboardArchivePath;
}

void KXProfileManager::setImportedSceneCheck(std::function<void(const ProfileData &)> check)
{
    d->exchange.importedSceneCheck = std::move(check);
}
