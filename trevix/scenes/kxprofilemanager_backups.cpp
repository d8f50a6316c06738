// The A/B backup copies beside each manifest: the scheduled backup runs that write them and
// the restore of a missing, empty or unreadable manifest from them.
#include "scenes/kxprofilemanager_p.h"

#include "common/utilities.h"
#include "scenes/manifestfiles.h"
#include "scenes/scenefolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonParseError>
#include <QMutexLocker>
#include <QTimer>

namespace {

// Keeps two alternating copies of each manifest and puts one back when the manifest is unusable. A
// backup run takes one suffix from nextBackupSuffix, lists a scene's manifests with
// backupManifestsOf and writes each non-empty one beside its source. Scheduled runs spread this
// over event-loop turns through the queue in d->manifestBackups, while backupProfile and
// backupSceneManifests do it in one call. The restore side compares the validity and age of the
// two copies, and before overwriting an existing manifest it asks keepUnreadableManifest, which
// moves a damaged file aside or records a refusal in d->saves.refused.
QDateTime modificationTime(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

// The file must already be open for reading. Broken JSON, an array and an empty file all come back
// as an empty object, so callers test isEmpty() alone.
QJsonObject parsedObject(QFile &file)
{
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

// ---- Restore

bool KXProfileManager::isValidManifestFile(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // An empty object "{}" parses without error but still counts as invalid, because it would
    // restore a manifest that holds no scene.
    return error.error == QJsonParseError::NoError && document.isObject() && !document.object().isEmpty();
}

// Validity comes before age: an older copy that parses wins over a newer one that does not. An
// empty result means neither copy can be used.
QString KXProfileManager::latestValidBackup(const QString &backupA, const QString &backupB)
{
    const bool aCounts = QFileInfo::exists(backupA) && isValidManifestFile(backupA);
    const bool bCounts = QFileInfo::exists(backupB) && isValidManifestFile(backupB);
    if (!aCounts && !bCounts)
        return QString();
    if (aCounts != bCounts)
        return aCounts ? backupA : backupB;
    // With both copies valid the newer one wins. The comparison is strict, so equal times choose
    // A.
    return modificationTime(backupB) > modificationTime(backupA) ? backupB : backupA;
}

// Returns true when the caller may write to the path: the file is in no blocking state, or it was
// damaged and has been moved aside. Returns false when the file must stay as it is, and then its
// key is in the refused set that isRefusedManifest reads.
bool KXProfileManager::keepUnreadableManifest(const QString &manifestPath)
{
    const ManifestFiles::State state = ManifestFiles::stateOf(manifestPath);
    if (state == ManifestFiles::State::Damaged) {
        // Declared outside the inner block so that the lock ends with the move. The refusal path
        // below takes the same mutex again when the move fails.
        QString kept;
        {
            // No save of this file may land between the check and the move.
            QMutexLocker locker(&d->saves.mutex);
            kept = ManifestFiles::setAside(manifestPath);
        }
        if (!kept.isEmpty()) {
            qCritical() << "Damaged scene manifest kept as" << kept;
            return true;
        }
        qCritical() << "Damaged scene manifest cannot be moved aside, left as it is:" << manifestPath;
    } else if (state != ManifestFiles::State::TooDeep && state != ManifestFiles::State::Unopenable) {
        // Reached for every state other than Damaged, TooDeep and Unopenable; nothing has to be
        // preserved before an overwrite. A damaged file that could not be moved skips this branch
        // and is refused below.
        return true;
    }
    const QString key = profileSaveKey(QFileInfo(manifestPath));
    bool firstTime = false;
    {
        // The test and the insert share one lock, so two threads refusing the same manifest cannot
        // both see it as the first time and log it twice.
        QMutexLocker locker(&d->saves.mutex);
        firstTime = !d->saves.refused.contains(key);
        d->saves.refused.insert(key);
    }
    if (firstTime) {
        const QString reason = ManifestFiles::refusalReason(state);
        qCritical() << "Scene manifest refused:" << manifestPath << reason;
    }
    return false;
}

bool KXProfileManager::isRefusedManifest(const QString &manifestPath)
{
    QMutexLocker locker(&d->saves.mutex);
    // The empty check comes first and spares building the key in the usual case that nothing is
    // refused.
    return !d->saves.refused.isEmpty() && d->saves.refused.contains(profileSaveKey(QFileInfo(manifestPath)));
}

// The backup is proved to hold a scene before keepUnreadableManifest runs. In the other order a
// useless backup could cause the manifest to be moved aside with nothing to put in its place.
bool KXProfileManager::restoreFromBackup(const QString &manifestPath, const QString &backupPath)
{
    QFile backup(backupPath);
    if (!backup.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(backup.readAll());
    // Closed before the same file is copied by its path below.
    backup.close();
    if (!document.isObject() || document.object().isEmpty())
        return false;
    if (!keepUnreadableManifest(manifestPath))
        return false;
    if (!Utilities::copyFileToPath(backupPath, manifestPath, true))
        return false;
    // Sent only after the copy has succeeded, so receivers can read the restored manifest.
    emit sigProfileRestored(manifestPath, backupPath);
    return true;
}

// Repairs a manifest that exists but holds no scene. A missing file fails to open here and is left
// alone; restoreBackup3 is the one that also handles that case.
void KXProfileManager::restoreBackup2(QString manifestPath)
{
    if (manifestPath.isEmpty())
        return;
    QFile manifest(manifestPath);
    if (!manifest.open(QIODevice::ReadOnly)) {
        qCritical() << "restoreBackup2" << "failed to open file:" << manifestPath << manifest.errorString();
        return;
    }
    const QByteArray content = manifest.readAll();
    manifest.close();
    // Only a warning: empty content also parses to an empty object, so the check below lets it go
    // on to the restore.
    if (content.trimmed().isEmpty())
        qWarning() << "Detected empty profile file:" << manifestPath;
    if (!QJsonDocument::fromJson(content).object().isEmpty())
        return;

    const QString backupA = manifestPath + QStringLiteral(".A.bak");
    const QString backupB = manifestPath + QStringLiteral(".B.bak");
    const bool hasA = QFileInfo::exists(backupA);
    const bool hasB = QFileInfo::exists(backupB);
    // Starts as the manifest itself, which remains the choice when there is no backup at all. The
    // steps below then read it once more and restore nothing.
    QString candidate = manifestPath;
    if (hasA)
        candidate = hasB && !(modificationTime(backupB) < modificationTime(backupA)) ? backupB : backupA;
    else if (hasB)
        candidate = backupB; // a lone B copy is as good a backup as a lone A copy

    QFile chosen(candidate);
    if (!chosen.open(QIODevice::ReadOnly)) {
        qCritical() << "restoreBackup2" << "failed to open backup file:" << candidate << chosen.errorString();
        return;
    }
    const bool usable = !parsedObject(chosen).isEmpty();
    chosen.close();
    if (usable) {
        // The manifest can be its own candidate and usable now if it was written after the first
        // read. There is nothing to copy then.
        if (candidate != manifestPath)
            restoreFromBackup(manifestPath, candidate);
        return;
    }
    // The newer copy holds no scene, so the other one is tried. If B does not exist,
    // restoreFromBackup fails to open it and nothing changes. After a successful restore the good
    // copy also replaces the bad one, so both slots hold a scene again.
    if (candidate == backupA) {
        if (restoreFromBackup(manifestPath, backupB))
            Utilities::copyFileToPath(backupB, backupA, true);
    } else if (candidate == backupB && hasA) {
        if (restoreFromBackup(manifestPath, backupA))
            Utilities::copyFileToPath(backupA, backupB, true);
    }
}

// Covers both an invalid and a missing manifest, and unlike restoreBackup2 it checks that a backup
// is valid before comparing ages.
void KXProfileManager::restoreBackup3(QString manifestPath)
{
    if (manifestPath.isEmpty())
        return;
    const QString backupA = manifestPath + QStringLiteral(".A.bak");
    const QString backupB = manifestPath + QStringLiteral(".B.bak");
    if (QFileInfo::exists(manifestPath)) {
        if (isValidManifestFile(manifestPath))
            return;
        qWarning() << "restoreBackup3" << "The scene manifest is invalid; restoring it from a backup:" << manifestPath;
        // Looked up before the manifest is touched, so without a valid backup the bad file stays
        // where it is.
        const QString backup = latestValidBackup(backupA, backupB);
        if (backup.isEmpty()) {
            qCritical() << "restoreBackup3" << "No valid scene manifest backup found:" << backupA << backupB;
            return;
        }
        // False means the file could neither be moved aside nor be overwritten, so the restore
        // stops even though a valid backup exists.
        if (!keepUnreadableManifest(manifestPath))
            return;
        if (Utilities::copyFileToPath(backup, manifestPath, true)) {
            emit sigProfileRestored(manifestPath, backup);
            qWarning() << "Scene manifest restored:" << backup << "->" << manifestPath;
        } else {
            qCritical() << "restoreBackup3" << "Restoring the scene manifest from a backup failed:" << backup << "->" << manifestPath;
        }
        return;
    }
    // No file stands at the path here, so there is nothing to set aside and the copy is made
    // directly.
    const QString backup = latestValidBackup(backupA, backupB);
    if (backup.isEmpty()) {
        qCritical() << "restoreBackup3" << "The scene manifest is missing and there is no valid backup:" << manifestPath;
        return;
    }
    qWarning() << "restoreBackup3" << "The scene manifest is missing; restoring it from a backup:" << backup << "->" << manifestPath;
    if (Utilities::copyFileToPath(backup, manifestPath, true))
        emit sigProfileRestored(manifestPath, backup);
    else
        qCritical() << "restoreBackup3" << "Restoring the scene manifest failed:" << backup << "->" << manifestPath;
}

// ---- Backup runs

namespace {

// The folder of one entry of a scene's page list: the scene itself, or a page folder in
// its "profiles" folder. Page names come from the manifest, so only generated names count.
QString pageFolderOf(const QString &entry, const QString &folderName, const QString &folderPath)
{
    // The scene can appear in its own page list, and its manifest lies directly in folderPath, not
    // under "profiles".
    if (entry == folderName)
        return folderPath;
    return SceneFolders::childSceneFolder(folderPath + QStringLiteral("/profiles"), entry);
}

} // namespace

// The manifests one backup run keeps for a scene: its page list first, then every other
// sub-scene in its "profiles" folder (folder sub-scenes lie there beside the pages).
QStringList KXProfileManager::backupManifestsOf(const QString &folderName, const QString &folderPath)
{
    QStringList manifests;
    QJsonArray pages = getProfilePages(folderName, folderPath).value(QLatin1String("Pages")).toArray();
    if (pages.isEmpty())
        pages.append(folderName); // a scene whose page bar never wrote a page list
    // Holds resolved folders, not entry names, so a page listed twice, or listed and also found on
    // disk, yields one manifest.
    QSet<QString> listed;
    for (const QJsonValue &value : std::as_const(pages)) {
        const QString entry = value.toString();
        const QString pageFolder = pageFolderOf(entry, folderName, folderPath);
        if (pageFolder.isEmpty()) {
            logBackupSkipOnce(folderPath + QLatin1Char('/') + entry, "a page with an invalid folder name");
            continue;
        }
        if (!listed.contains(pageFolder))
            manifests.append(QDir::toNativeSeparators(pageFolder + QStringLiteral("/manifest.json")));
        listed.insert(pageFolder);
    }
    const QString profiles = folderPath + QStringLiteral("/profiles");
    // Sorted by name, so the order does not depend on the file system. A scene without a
    // "profiles" folder gives an empty list.
    const QStringList children = QDir(profiles).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &child : children) {
        const QString childFolder = SceneFolders::childSceneFolder(profiles, child);
        // An empty folder means childSceneFolder did not accept the name. Unlike a bad entry in
        // the page list, such a folder is passed over without a log line.
        if (childFolder.isEmpty() || listed.contains(childFolder))
            continue;
        listed.insert(childFolder);
        manifests.append(QDir::toNativeSeparators(childFolder + QStringLiteral("/manifest.json")));
    }
    return manifests;
}

// Backup runs repeat, so without this set the same bad page would be logged at every run. Only the
// path is remembered: a second reason for the same path is not logged.
void KXProfileManager::logBackupSkipOnce(const QString &path, const char *why)
{
    QMutexLocker locker(&d->scenes.mutex);
    if (d->manifestBackups.loggedSkips.contains(path))
        return;
    d->manifestBackups.loggedSkips.insert(path);
    qWarning() << "backupProfile" << "skipping" << why << ":" << path;
}

// Returns false only for an empty path. Pages that were skipped or could not be written are logged
// and do not change the result.
bool KXProfileManager::backupScene(const QString &folderName, const QString &folderPath, const QString &suffix)
{
    if (folderPath.isEmpty())
        return false;
    if (Utilities::isEncryptedPackage(folderPath))
        return true; // packages are written only by their installer and have no backups
    // A scene with neither a page list nor a loaded manifest is passed over quietly. This is what
    // happens to a scene that was deleted after its run had been queued.
    const bool hasPageList = !getProfilePages(folderName, folderPath).value(QLatin1String("Pages")).toArray().isEmpty();
    if (!hasPageList && getProfileData(folderName, folderPath).manifest.isEmpty())
        return true;
    // One page that cannot be read is skipped; the pages after it are still kept.
    for (const QString &manifestPath : backupManifestsOf(folderName, folderPath)) {
        // A save waiting for its retry is the newest state of the manifest.
        QJsonObject root = pendingProfileDocument(manifestPath).object();
        // The file on disk is read only when no save is pending for this manifest.
        if (root.isEmpty()) {
            QFile file(manifestPath);
            if (!file.open(QIODevice::ReadOnly)) {
                logBackupSkipOnce(manifestPath, "a manifest that cannot be opened");
                continue;
            }
            root = parsedObject(file);
        }
        // An empty root is never written, so a manifest that has gone bad cannot overwrite the
        // last good copy in this slot.
        if (root.isEmpty()) {
            logBackupSkipOnce(manifestPath, "a manifest that holds no scene");
            continue;
        }
        // The suffix is added to the full name, giving "manifest.json.A.bak" or
        // "manifest.json.B.bak", the names the restore methods look for.
        if (!saveJsonSafely(manifestPath + suffix, root))
            logBackupSkipOnce(manifestPath + suffix, "a backup copy that cannot be written");
    }
    return true;
}

// fetch_xor flips the toggle and returns its value from before: 0 gives A and leaves 1, the next
// call gives B and leaves 0. The flip is atomic, so two threads calling at once get different
// suffixes.
QString KXProfileManager::nextBackupSuffix()
{
    // Runs start on the GUI thread and before whole-manifest replacements on any thread.
    return d->manifestBackups.suffixToggle.fetch_xor(1) == 0 ? QStringLiteral(".A.bak") : QStringLiteral(".B.bak");
}

// The suffix is taken once, ahead of the loop, so all copies of a run go to the same slot and the
// other slot keeps the earlier ones.
void KXProfileManager::backupProfile(const QHash<QString, QList<ProfileInformation>> &manifestProfileNamesSnapshot)
{
    const QString suffix = nextBackupSuffix();
    for (auto device = manifestProfileNamesSnapshot.constBegin(); device != manifestProfileNamesSnapshot.constEnd();
         ++device) {
        for (const ProfileInformation &scene : device.value())
            backupScene(scene.folderName, scene.folderPath, suffix);
    }
}

void KXProfileManager::backupProfile2(QString unused)
{
    Q_UNUSED(unused);
}

// Takes a suffix of its own and so moves the shared toggle: after a run that wrote A this writes
// B, and the next run writes A again.
void KXProfileManager::backupSceneManifests(const QString &folderName, const QString &folderPath)
{
    backupScene(folderName, folderPath, nextBackupSuffix());
}

void KXProfileManager::restoreBackup(QString folderName)
{
    if (folderName.isEmpty())
        return;
    const QString folderPath =
        QDir::toNativeSeparators(Utilities::getTrevixProfilePath() + QLatin1Char('/') + folderName);
    // Only the page list is walked, so sub-scenes that lie in "profiles" without being listed are
    // not restored here, although backup runs do copy them.
    const QJsonArray pages = getProfilePages(folderName, folderPath).value(QLatin1String("Pages")).toArray();
    for (const QJsonValue &value : pages) {
        const QString pageFolder = pageFolderOf(value.toString(), folderName, folderPath);
        if (!pageFolder.isEmpty())
            restoreBackup2(QDir::toNativeSeparators(pageFolder + QStringLiteral("/manifest.json")));
    }
}

// Starts from a copy of the listed scenes and adds loaded top-level scenes that the list does not
// have, so those are backed up as well.
QHash<QString, QList<ProfileInformation>> KXProfileManager::manifestBackupSnapshot()
{
    QHash<QString, QList<ProfileInformation>> snapshot = d->lists.manifestProfileNames;
    QSet<QString> listed;
    for (const QList<ProfileInformation> &scenes : std::as_const(snapshot)) {
        for (const ProfileInformation &scene : scenes)
            listed.insert(sceneKey(scene.folderName, scene.folderPath));
    }
    // Brought to the same separators and clean form as the folder paths below, because the two are
    // compared as plain text.
    const QString root = QDir::cleanPath(QDir::fromNativeSeparators(Utilities::getTrevixProfilePath()));
    QMutexLocker locker(&d->scenes.mutex);
    for (const ProfileData &profile : std::as_const(d->scenes.profiles)) {
        // path() is the folder that contains the scene. A page under "<scene>/profiles" has a
        // different parent than the root and is left out; it is copied together with its scene.
        const QFileInfo folder(QDir::fromNativeSeparators(profile.folderPath));
        if (!SceneFolders::hasSceneSuffix(profile.folderName) || QDir::cleanPath(folder.path()) != root
            || listed.contains(sceneKey(profile.folderName, profile.folderPath)))
            continue;
        snapshot[profile.DeviceUUID].append(ProfileInformation(profile.folderName, profile.folderPath,
                                                               profile.DeviceUUID, profile.Name, QString(),
                                                               profile.DeviceSerialNumber));
    }
    return snapshot;
}

// May be called before the timer exists: the value is then only stored, and
// ensureManifestBackupsScheduled uses it later. On a running timer start() begins a new full
// interval.
void KXProfileManager::setManifestBackupInterval(int intervalMs)
{
    d->manifestBackups.intervalMs = intervalMs;
    if (intervalMs <= 0)
        d->manifestBackups.scheduledScenes.clear(); // a run under way stops with the schedule
    if (!d->manifestBackups.timer)
        return;
    if (intervalMs > 0)
        d->manifestBackups.timer->start(intervalMs);
    else
        d->manifestBackups.timer->stop();
}

void KXProfileManager::ensureManifestBackupsScheduled()
{
    // Makes repeated calls harmless: an existing timer is kept. With the interval at zero or below
    // no timer is created, and a later call can still do so once an interval is set.
    if (d->manifestBackups.timer || d->manifestBackups.intervalMs <= 0)
        return;
    d->manifestBackups.timer = new QTimer(this);
    connect(d->manifestBackups.timer, &QTimer::timeout, this, &KXProfileManager::runScheduledManifestBackup);
    d->manifestBackups.timer->start(d->manifestBackups.intervalMs);
    // The first run follows the start-up load, so every start keeps the state it found.
    QTimer::singleShot(0, this, &KXProfileManager::runScheduledManifestBackup);
}

// A scheduled run writes what backupProfile writes, but one scene an event-loop turn: the
// run that follows the start-up load would otherwise hold the window back for one synced
// write per manifest before it is first drawn.
void KXProfileManager::runScheduledManifestBackup()
{
    // A queue that still holds scenes means the previous run is not finished, so this tick is
    // dropped instead of mixing two runs and two suffixes.
    if (d->manifestBackups.intervalMs <= 0 || !d->manifestBackups.scheduledScenes.isEmpty())
        return;
    const QHash<QString, QList<ProfileInformation>> snapshot = manifestBackupSnapshot();
    for (auto device = snapshot.constBegin(); device != snapshot.constEnd(); ++device)
        d->manifestBackups.scheduledScenes.append(device.value());
    // Stored for the whole run because its scenes are written in separate turns. If a manifest
    // replacement flips the toggle halfway, the remaining scenes still go to the slot the run
    // began with.
    d->manifestBackups.scheduledSuffix = nextBackupSuffix();
    if (!d->manifestBackups.scheduledScenes.isEmpty())
        QTimer::singleShot(0, this, &KXProfileManager::backupNextScheduledScene);
}

void KXProfileManager::backupNextScheduledScene()
{
    // The queue can be empty although this call was already posted, since
    // setManifestBackupInterval clears it when backups are switched off.
    if (d->manifestBackups.scheduledScenes.isEmpty())
        return;
    // Taken off the queue before the work starts, so each turn moves the run forward whatever
    // backupScene returns.
    const ProfileInformation scene = d->manifestBackups.scheduledScenes.takeFirst();
    // The scene is looked up now: one deleted since the run began gets no copy.
    backupScene(scene.folderName, scene.folderPath, d->manifestBackups.scheduledSuffix);
    // Posts the next turn only while scenes remain: three scenes take three turns. The queue is
    // then empty, which lets the next timer tick start a new run.
    if (!d->manifestBackups.scheduledScenes.isEmpty())
        QTimer::singleShot(0, this, &KXProfileManager::backupNextScheduledScene);
}
