// Safe saving of scene manifests: atomic replacement, rename retries with a pending-save
// table that readers consult, the shutdown flush and the failure dialog.
#include "scenes/kxprofilemanager_p.h"

#include "common/checkedsavefile.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/boxowner.h"
#include "scenes/manifestfiles.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMutexLocker>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

namespace {

// Writes scene manifests to disk and keeps an edit in memory when the disk will not take it.
// saveProfile writes at once and saveProfileSoon queues; both use the pending table, keyed by
// manifest path, which pendingProfileDocument opens to readers. A failed rename is retried on
// timers; other failures and exhausted retries can leave waiting entries, which later successful
// saves, a periodic timer and the flush try again. Generation numbers make outdated timers
// harmless. Where both locks are needed, the store lock comes before the save-queue lock, and
// reports go out after both are released.
KXProfileManager::ProfileSaveFailureReporter &failureReporter()
{
    static KXProfileManager::ProfileSaveFailureReporter reporter;
    return reporter;
}

// The dialog deletes itself on close and the QPointer then turns null, so a non-null value means a
// box still exists.
QPointer<QDialog> &failureDialog()
{
    static QPointer<QDialog> dialog;
    return dialog;
}

QString dialogBackground()
{
    return KXCoreConfiguration::getSoftwareUUID() == QLatin1String("GRAVOS_DECK") ? QStringLiteral("#323338")
                                                                                  : QStringLiteral("rgb(48, 48, 48)");
}

// Shared by the failure dialog and the backup message box; a change here shows in both.
const char *const kLabelAndButtonRules =
    "QLabel { color: white; background: transparent; }"
    "QPushButton { color: white; background-color: rgb(50, 50, 50); border: 1px solid rgb(122, 122, 122); "
    "border-radius: 5px; padding: 2px; }"
    "QPushButton:hover { background-color: rgb(70, 70, 70); }"
    "QPushButton:pressed { background-color: rgb(40, 40, 40); }";

QString failureDialogStyle()
{
    return QStringLiteral("QWidget { background-color: %1; }").arg(dialogBackground())
        + QLatin1String(kLabelAndButtonRules)
        + QLatin1String(
               "QTextEdit { color: white; background-color: rgb(35, 35, 35); border: 1px solid rgb(80, 80, 80); }"
               "QScrollBar:vertical { background: rgb(35, 35, 35); width: 8px; margin: 0; }"
               "QScrollBar::handle:vertical { background: rgb(90, 90, 90); border-radius: 4px; min-height: 24px; }"
               "QScrollBar::handle:vertical:hover { background: rgb(130, 130, 130); }"
               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
               "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"
               "QScrollBar:horizontal { background: rgb(35, 35, 35); height: 8px; margin: 0; }"
               "QScrollBar::handle:horizontal { background: rgb(90, 90, 90); border-radius: 4px; min-width: 24px; }"
               "QScrollBar::handle:horizontal:hover { background: rgb(130, 130, 130); }"
               "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
               "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: transparent; }");
}

// False as well when no application object exists, in which case deliverProfileSaveReport drops
// the report.
bool onGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

QString sceneBackupsDirectory()
{
    // Qt builds AppDataLocation from the organisation and application names, so the result is
    // right only once those are set.
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        + QStringLiteral("/SceneBackups");
}

// ---- Writing

QString KXProfileManager::profileSaveKey(const QFileInfo &file)
{
    // Resolving the folder, not the file, gives one key for different spellings of a path through
    // links, even before the manifest exists. canonicalPath is empty for a missing folder, and the
    // plain absolute path serves then.
    const QString canonicalDir = QDir(file.absolutePath()).canonicalPath();
    if (!canonicalDir.isEmpty())
        return QDir(canonicalDir).filePath(file.fileName());
    return file.absoluteFilePath();
}

// One attempt to replace the file. The result tells callers what to do next: Retry is worth a
// short wait, while DiskFull and Failed are not retried on the short timers. errorText and
// errorCode are set only on failure.
ProfileWriteResult KXProfileManager::writeProfileBytes(const QString &filePath, const QByteArray &data,
                                                       QString &errorText, int *errorCode)
{
    CheckedSaveFile file(filePath);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return ProfileWriteResult::Written;
    errorText = file.errorString();
    if (errorCode)
        *errorCode = file.errorCode();
    // Tested before the failed step, so a rename that fails on a full disk counts as DiskFull and
    // not as Retry.
    if (file.isDiskFull())
        return ProfileWriteResult::DiskFull;
    // A rename that fails can succeed moments later, for instance when another program had the
    // target open; a failure to open or write is not treated as passing.
    return file.failedStep() == CheckedSaveFile::Step::Rename ? ProfileWriteResult::Retry : ProfileWriteResult::Failed;
}

namespace {

QString cleanFolderOf(const QString &manifestPath)
{
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(manifestPath)).absolutePath());
}

// The folder of the main scene that holds a scene folder (itself for a main scene), or
// empty outside the profiles root.
QString mainSceneFolderOf(const QString &cleanFolder)
{
    // The slash in the prefix test matters: with the root /p, the folder /p2/A is outside, and so
    // is /p itself.
    const QString root = QDir::cleanPath(QDir::fromNativeSeparators(Utilities::getTrevixProfilePath()));
    if (root.isEmpty() || !cleanFolder.startsWith(root + QLatin1Char('/')))
        return QString();
    // Keeps the first path part below the root: /p/A/Profiles/B gives "A/Profiles/B", then "A",
    // then /p/A. A main scene's folder gives itself.
    return root + QLatin1Char('/') + cleanFolder.mid(root.size() + 1).section(QLatin1Char('/'), 0, 0);
}

// Reads the name from the disk copy. A missing or unreadable file, broken JSON and an absent Name
// all give an empty string, which callers take as "try the next source".
QString storedSceneName(const QString &manifestPath)
{
    QFile stored(manifestPath);
    if (!QFileInfo(manifestPath).isFile() || !stored.open(QIODevice::ReadOnly))
        return QString();
    return QJsonDocument::fromJson(stored.readAll()).object().value(QLatin1String("Name")).toString();
}

// The reason of a failed write as the user reads it.
QString writeFailureReason(int errorCode, bool diskFull, const QString &errorText)
{
    if (diskFull)
        return LanguageUtilities::instance()->getTranslation(QStringLiteral("DiskFullReason"),
                                                             QStringLiteral("the disk is full"), QString());
    // strerror returns bytes in the system's local encoding, hence fromLocal8Bit. Code 0 means no
    // system error was recorded, and the save file's own text is used.
    if (errorCode != 0)
        return QString::fromLocal8Bit(std::strerror(errorCode));
    return errorText;
}

} // namespace

// Tells whether the store still holds the scene in memory, which separates a folder that vanished
// from outside from a scene that was deleted. saveProfile calls this with the store lock already
// held, so that mutex must be recursive.
bool KXProfileManager::isLoadedManifest(const QString &absoluteManifestPath)
{
    const QString folder = cleanFolderOf(absoluteManifestPath);
    QMutexLocker locker(&d->scenes.mutex);
    for (const ProfileData &loaded : std::as_const(d->scenes.profiles)) {
        if (QDir::cleanPath(QDir::fromNativeSeparators(loaded.folderPath)) == folder)
            return true;
    }
    return false;
}

QString KXProfileManager::sceneNameOf(const QString &absoluteManifestPath, const QJsonDocument &document)
{
    // A page or a folder sub-scene is named by the main scene it belongs to.
    const QString folder = cleanFolderOf(absoluteManifestPath);
    // For a page the main scene's name is taken from the loaded copy first, because an edit not
    // yet written is visible there; the disk copy is the fallback.
    const QString main = mainSceneFolderOf(folder);
    QString name;
    if (!main.isEmpty() && main != folder) {
        QMutexLocker locker(&d->scenes.mutex);
        for (const ProfileData &loaded : std::as_const(d->scenes.profiles)) {
            if (QDir::cleanPath(QDir::fromNativeSeparators(loaded.folderPath)) == main) {
                name = loaded.manifest.object().value(QLatin1String("Name")).toString();
                break;
            }
        }
        if (name.isEmpty())
            name = storedSceneName(main + QStringLiteral("/manifest.json"));
    }
    // Reached by main scenes, by folders outside the root, and by pages whose main scene gave no
    // name. The document about to be saved is asked before the older one on disk.
    if (name.isEmpty())
        name = document.object().value(QLatin1String("Name")).toString();
    if (name.isEmpty())
        name = storedSceneName(folder + QStringLiteral("/manifest.json"));
    // The folder name is the last source before the generic text, except for folders with this
    // ending, whose names are not shown to the user.
    if (name.isEmpty() && !folder.endsWith(QLatin1String(".riDuzoziv")))
        name = QFileInfo(folder).fileName();
    if (name.isEmpty())
        name = LanguageUtilities::instance()->getTranslation(QStringLiteral("UnnamedScene"),
                                                             QStringLiteral("without a name"), QString());
    return name;
}

// The write used wherever both locks are held: it restores a vanished folder first and then writes
// the data. It needs the store lock taken before the save-queue lock, since it locks the store
// again and reads the pending table without locking it.
ProfileWriteResult KXProfileManager::writeSceneManifest(const QString &filePath, const QByteArray &data,
                                                        QString &errorText, int *errorCode)
{
    const QString folder = cleanFolderOf(filePath);
    // A sync tool or a cleaner may take a scene's folder away while the scene is shown: the
    // loaded scene is what the user sees, so its folder is made again from it. A folder the
    // store deleted itself has no loaded scene left and stays gone.
    if (!QFileInfo::exists(folder) && isLoadedManifest(filePath) && QDir().mkpath(folder)) {
        qWarning() << "The scene folder was gone; it is made again from the loaded scene:" << folder;
        const QString main = mainSceneFolderOf(folder);
        QMutexLocker locker(&d->scenes.mutex);
        for (const ProfileData &loaded : std::as_const(d->scenes.profiles)) {
            const QString below = QDir::cleanPath(QDir::fromNativeSeparators(loaded.folderPath));
            const QString manifest = below + QStringLiteral("/manifest.json");
            // Skips the scene being saved, which is written at the end; scenes of other main
            // scenes; manifests already on disk; and empty documents. Without a main scene,
            // nothing but the requested file is written.
            if (main.isEmpty() || below == folder || (below != main && !below.startsWith(main + QLatin1Char('/')))
                || QFileInfo::exists(manifest) || loaded.manifest.object().isEmpty())
                continue;
            // The pages and sub-scenes of the same main scene come back with it; a waiting save
            // of one of them writes its newer form itself.
            if (d->saves.pending.contains(profileSaveKey(QFileInfo(manifest))))
                continue;
            // Restoring the sibling manifests is a best effort: an error here must not replace the
            // result of the save that was asked for.
            QString ignored;
            if (QDir().mkpath(below))
                writeProfileBytes(manifest, stripTemporaryActions(manifest, loaded.manifest).toJson(QJsonDocument::Indented),
                                  ignored);
        }
    }
    return writeProfileBytes(filePath, data, errorText, errorCode);
}

// Turns a failed save into a waiting entry, which belongs to no short retry timer. The caller
// holds both locks and delivers whatever is added to tell after releasing them.
void KXProfileManager::keepBlockedSaveLocked(const QString &saveKey, PendingProfileSave entry, const QString &errorText,
                                             int errorCode, bool diskFull, QList<ProfileSaveFailureReport> &tell)
{
    // A new generation makes timers started for the earlier attempt find a mismatch and stop.
    entry.generation = ++d->saves.generation;
    entry.waitingForSpace = true;
    // Worked out now and stored, so the name remains available even if the scene is no longer
    // loaded when unsavedSceneNames asks.
    if (entry.sceneName.isEmpty())
        entry.sceneName = sceneNameOf(entry.filePath, entry.document);
    d->saves.pending.insert(saveKey, entry);
    if (!d->saves.toldBlocked.isEmpty())
        return; // told once, until the waiting changes are written
    d->saves.toldBlocked.append(entry.sceneName);
    tell.append(ProfileSaveFailureReport{entry.sceneName, entry.filePath, errorText, diskFull,
                                         writeFailureReason(errorCode, diskFull, errorText), false});
}

bool KXProfileManager::saveProfile(QString path, QJsonObject object)
{
    return saveProfile(path, QJsonDocument(object));
}

// True means the edit is on disk or kept in the pending table; false means it was refused or could
// be neither written nor kept. Callers that need it on disk cannot conclude that from true.
bool KXProfileManager::saveProfile(QString path, QJsonDocument document)
{
    if (path.isEmpty()) {
        qCritical() << "saveProfile" << "empty profile path, refuse to save";
        return false;
    }
    if (path.endsWith(QLatin1String(".loadingPackage"))) {
        if (Utilities::createLoadingPackageFile(document, path))
            return true;
        qCritical() << "saveProfile" << "failed to create loadingPackage file:" << path;
        reportProfileSaveFailure(path, QString());
        return false;
    }
    // An empty object would wipe the scene's manifest, so it is refused before the pending table
    // is touched and an older waiting edit survives.
    if (document.object().isEmpty()) {
        qCritical() << "saveProfile" << "empty profile data, refuse to save:" << path;
        return false;
    }

    const QFileInfo file(path);
    const QString absolutePath = file.absoluteFilePath();
    const QString saveKey = profileSaveKey(file);
    // The display form of an action never reaches the disk, whoever hands the document in.
    document = stripTemporaryActions(absolutePath, document);
    const QByteArray data = document.toJson(QJsonDocument::Indented);

    QString errorText;
    int errorCode = 0;
    ProfileWriteResult result;
    quint64 generation = 0;
    bool kept = false;
    QList<ProfileSaveFailureReport> tell;
    {
        // The store lock first: a vanished folder is made again from the loaded scene.
        QMutexLocker scenesLocker(&d->scenes.mutex);
        QMutexLocker locker(&d->saves.mutex);
        // This document may be built without the content of a manifest that could not be read, so
        // the file on disk is left as it is.
        if (d->saves.refused.contains(saveKey)) {
            qCritical() << "saveProfile" << "refusing to replace a manifest that could not be read:" << absolutePath;
            return false;
        }
        // This save is newer than anything queued for the same file. With the old entry gone, its
        // timer finds nothing and cannot write older data over the new.
        d->saves.pending.remove(saveKey);
        // Recorded before the write. Later tries use it to tell a manifest that was deleted
        // meanwhile from one that has never existed.
        const bool fileExisted = QFileInfo::exists(absolutePath);
        result = writeSceneManifest(absolutePath, data, errorText, &errorCode);
        PendingProfileSave entry{absolutePath, document, data, 0, fileExisted, false, QString()};
        // The entry goes in under the same lock as the failed write, so no reader finds the old
        // manifest without the pending edit beside it.
        if (result == ProfileWriteResult::Retry) {
            generation = ++d->saves.generation;
            entry.generation = generation;
            d->saves.pending.insert(saveKey, entry);
        } else if (result != ProfileWriteResult::Written
                   && (QFileInfo(file.absolutePath()).isDir() || isLoadedManifest(absolutePath))) {
            // Kept until it can be written: the window shows the change already.
            keepBlockedSaveLocked(saveKey, entry, errorText, errorCode, result == ProfileWriteResult::DiskFull, tell);
            kept = true;
        }
        // A successful write suggests the obstacle may be gone, so the waiting edits of other
        // scenes are tried while both locks are still held.
        if (result == ProfileWriteResult::Written)
            retrySavesWaitingForSpaceLocked(tell);
    }
    // Delivery may run the reporter or build a dialog right here, so it waits until both locks are
    // released.
    for (const ProfileSaveFailureReport &report : std::as_const(tell))
        deliverProfileSaveReport(report);

    switch (result) {
    case ProfileWriteResult::Written:
        return true;
    case ProfileWriteResult::Retry:
        qWarning() << "Scene save will retry:" << absolutePath << errorText;
        // A single-shot timer needs a running event loop, so a save made on a worker thread passes
        // the scheduling to the manager's own thread.
        if (QThread::currentThread() == thread()) {
            scheduleProfileSaveRetry(saveKey, generation, 0);
        } else {
            QMetaObject::invokeMethod(
                this, [this, saveKey, generation] { scheduleProfileSaveRetry(saveKey, generation, 0); },
                Qt::QueuedConnection);
        }
        return true;
    case ProfileWriteResult::DiskFull:
    case ProfileWriteResult::Failed:
        break;
    }
    if (kept) {
        // The old manifest stands and the edit waits in memory (readers see it); the next
        // change, the retry timer and the exit try again. Like a save waiting for its retry,
        // callers keep the edit.
        qCritical() << "saveProfile" << "the scene could not be written; the edit waits:" << absolutePath << errorText;
        startBlockedRetryTimer();
        return true;
    }
    qCritical() << "saveProfile" << "failed to save profile file:" << absolutePath << errorText;
    reportProfileSaveFailure(absolutePath, errorText);
    return false;
}

// Queues the edit for a short delay, so quick successive edits of one manifest end in one write.
// Each call replaces the pending entry under a new generation: after three quick calls the first
// two timers find a mismatch and only the third writes. Readers see the newest edit at once
// through pendingProfileDocument.
void KXProfileManager::saveProfileSoon(QString path, QJsonDocument document)
{
    if (path.isEmpty() || path.endsWith(QLatin1String(".loadingPackage")) || document.object().isEmpty()) {
        saveProfile(path, document); // refused or written as saveProfile does
        return;
    }
    const QFileInfo file(path);
    const QString absolutePath = file.absoluteFilePath();
    const QString saveKey = profileSaveKey(file);
    document = stripTemporaryActions(absolutePath, document);
    const QByteArray data = document.toJson(QJsonDocument::Indented);
    quint64 generation = 0;
    {
        // Only the save-queue lock is needed, because nothing is written here.
        QMutexLocker locker(&d->saves.mutex);
        if (d->saves.refused.contains(saveKey)) {
            qCritical() << "saveProfile" << "refusing to replace a manifest that could not be read:" << absolutePath;
            return;
        }
        generation = ++d->saves.generation;
        d->saves.pending.insert(saveKey, PendingProfileSave{absolutePath, document, data, generation,
                                                            QFileInfo::exists(absolutePath), false, QString()});
    }
    // The first attempt runs as a retry would: a newer save of the manifest supersedes it.
    QTimer::singleShot(d->saves.soonDelayMs, this,
                       [this, saveKey, generation] { onProfileSaveRetryTimeout(saveKey, generation, 0); });
}

// Called with the store lock and then the save-queue lock held, after a save reached the
// disk: the edits that could not be written are tried now.
void KXProfileManager::retrySavesWaitingForSpaceLocked(QList<ProfileSaveFailureReport> &tell)
{
    bool stillBlocked = false;
    // Entries without the waiting flag belong to a retry timer or a delayed save and are left to
    // it.
    for (auto it = d->saves.pending.begin(); it != d->saves.pending.end();) {
        if (!it->waitingForSpace) {
            ++it;
            continue;
        }
        // A file that existed when the edit was queued, is missing now and has no loaded scene was
        // deleted on purpose. If it had not existed then, its absence proves nothing and the write
        // goes ahead.
        if (it->fileExisted && !QFileInfo::exists(it->filePath) && !isLoadedManifest(it->filePath)) {
            it = d->saves.pending.erase(it); // its scene was deleted meanwhile
            continue;
        }
        QString errorText;
        if (writeSceneManifest(it->filePath, it->data, errorText) == ProfileWriteResult::Written) {
            qInfo() << "Scene edit saved after all:" << it->filePath;
            it = d->saves.pending.erase(it);
            continue;
        }
        stillBlocked = true;
        ++it;
    }
    // The good news goes out only when nothing waits any more and the user had been told of a
    // failure; a partial success stays silent.
    if (stillBlocked || d->saves.toldBlocked.isEmpty())
        return;
    // Told that they could not be saved: told too that they are now.
    tell.append(ProfileSaveFailureReport{d->saves.toldBlocked.join(QStringLiteral("\", \"")), QString(), QString(),
                                         false, QString(), true});
    // Emptied so that the next blocked save is reported again.
    d->saves.toldBlocked.clear();
}

// Runs on each tick of the blocked-save timer and stops that timer once no entry waits. A later
// blocked save starts it again through startBlockedRetryTimer.
void KXProfileManager::retryBlockedProfileSaves()
{
    QList<ProfileSaveFailureReport> tell;
    bool stillBlocked = false;
    {
        QMutexLocker scenesLocker(&d->scenes.mutex);
        QMutexLocker locker(&d->saves.mutex);
        retrySavesWaitingForSpaceLocked(tell);
        for (const PendingProfileSave &entry : std::as_const(d->saves.pending))
            stillBlocked = stillBlocked || entry.waitingForSpace;
    }
    if (!stillBlocked && d->saves.blockedRetryTimer)
        d->saves.blockedRetryTimer->stop();
    for (const ProfileSaveFailureReport &report : std::as_const(tell))
        deliverProfileSaveReport(report);
}

void KXProfileManager::startBlockedRetryTimer()
{
    // The timer is a child of the manager and must be created and started on the manager's thread,
    // so a call from another thread is repeated there.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this] { startBlockedRetryTimer(); }, Qt::QueuedConnection);
        return;
    }
    if (!d->saves.blockedRetryTimer) {
        d->saves.blockedRetryTimer = new QTimer(this);
        connect(d->saves.blockedRetryTimer, &QTimer::timeout, this, &KXProfileManager::retryBlockedProfileSaves);
    }
    // An interval of 0 switches the periodic tries off; waiting edits are then tried by later
    // successful saves and by the flush.
    if (d->saves.blockedRetryIntervalMs <= 0) {
        d->saves.blockedRetryTimer->stop();
        return;
    }
    d->saves.blockedRetryTimer->setInterval(d->saves.blockedRetryIntervalMs);
    if (!d->saves.blockedRetryTimer->isActive())
        d->saves.blockedRetryTimer->start();
}

void KXProfileManager::setBlockedProfileSaveRetryInterval(int intervalMs)
{
    d->saves.blockedRetryIntervalMs = qMax(0, intervalMs);
    // A new interval takes effect at once if edits are waiting or the timer runs; otherwise it is
    // just stored until the next blocked save.
    if (savesWaitingForSpace() > 0 || (d->saves.blockedRetryTimer && d->saves.blockedRetryTimer->isActive()))
        startBlockedRetryTimer();
}

// Counts entries held back by any write failure, not by a full disk alone. Entries still on a
// retry timer or a delayed save are not counted.
int KXProfileManager::savesWaitingForSpace()
{
    QMutexLocker locker(&d->saves.mutex);
    int count = 0;
    for (const PendingProfileSave &entry : std::as_const(d->saves.pending))
        count += entry.waitingForSpace ? 1 : 0;
    return count;
}

// Names every scene with an edit not yet on disk, whether waiting, retrying or merely delayed.
// Several pages of one main scene resolve to the same name and are listed once. The store lock is
// taken first because sceneNameOf needs it.
QStringList KXProfileManager::unsavedSceneNames()
{
    QMutexLocker scenesLocker(&d->scenes.mutex);
    QMutexLocker locker(&d->saves.mutex);
    QStringList names;
    for (const PendingProfileSave &entry : std::as_const(d->saves.pending)) {
        const QString name = entry.sceneName.isEmpty() ? sceneNameOf(entry.filePath, entry.document) : entry.sceneName;
        if (!names.contains(name))
            names.append(name);
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

void KXProfileManager::setProfileSaveRetryDelays(const std::array<int, 3> &delaysMs)
{
    d->saves.retryDelaysMs = delaysMs;
}

void KXProfileManager::setProfileSaveSoonDelay(int delayMs)
{
    d->saves.soonDelayMs = qMax(0, delayMs);
}

// Attempts are numbered 0 to 2 and index the three delays. After a failed rename in saveProfile
// there are thus up to three more writes. saveProfileSoon enters at attempt 0 with its own delay,
// so its retries use the second and third.
void KXProfileManager::scheduleProfileSaveRetry(QString saveKey, quint64 generation, int attempt)
{
    if (attempt < 0 || attempt > 2)
        return;
    QTimer::singleShot(d->saves.retryDelaysMs[size_t(attempt)], Qt::PreciseTimer, this,
                       [this, saveKey, generation, attempt] { onProfileSaveRetryTimeout(saveKey, generation, attempt); });
}

void KXProfileManager::onProfileSaveRetryTimeout(const QString &saveKey, quint64 generation, int attempt)
{
    QList<ProfileSaveFailureReport> tell;
    bool blocked = false;
    {
        QMutexLocker scenesLocker(&d->scenes.mutex);
        QMutexLocker locker(&d->saves.mutex);
        const auto found = d->saves.pending.constFind(saveKey);
        // The entry was written, cancelled or replaced by a newer save since this timer was set,
        // so there is nothing left for it to do.
        if (found == d->saves.pending.constEnd() || found->generation != generation)
            return;
        // A copy, because the entry is removed from the table below and still needed afterwards.
        const PendingProfileSave entry = *found;
        if (entry.fileExisted && !QFileInfo::exists(entry.filePath) && !isLoadedManifest(entry.filePath)) {
            // Its scene was deleted meanwhile: do not bring the file back.
            d->saves.pending.remove(saveKey);
            return;
        }
        QString errorText;
        int errorCode = 0;
        const ProfileWriteResult result = writeSceneManifest(entry.filePath, entry.data, errorText, &errorCode);
        // The entry stays in the table under the same generation, so readers keep seeing the edit
        // and the next timer still matches it.
        if (result == ProfileWriteResult::Retry && attempt < 2) {
            scheduleProfileSaveRetry(saveKey, generation, attempt + 1);
            return;
        }
        d->saves.pending.remove(saveKey);
        if (result == ProfileWriteResult::Written) {
            // As in saveProfile, one success is the occasion to try the edits that are waiting.
            retrySavesWaitingForSpaceLocked(tell);
        } else {
            qCritical() << "Scene save failed after retry; the edit waits:" << entry.filePath << errorText;
            keepBlockedSaveLocked(saveKey, entry, errorText, errorCode, result == ProfileWriteResult::DiskFull, tell);
            blocked = true;
        }
    }
    if (blocked)
        startBlockedRetryTimer();
    for (const ProfileSaveFailureReport &report : std::as_const(tell))
        deliverProfileSaveReport(report);
}

// Tries every pending edit once, now, without waiting for timers and without reporting to the
// user. What still fails stays in the table, so unsavedSceneNames can name it afterwards.
void KXProfileManager::flushPendingProfileSaves()
{
    QMutexLocker scenesLocker(&d->scenes.mutex);
    QMutexLocker locker(&d->saves.mutex);
    for (auto it = d->saves.pending.begin(); it != d->saves.pending.end();) {
        if (it->fileExisted && !QFileInfo::exists(it->filePath) && !isLoadedManifest(it->filePath)) {
            it = d->saves.pending.erase(it);
            continue;
        }
        QString errorText;
        if (writeSceneManifest(it->filePath, it->data, errorText) == ProfileWriteResult::Written) {
            it = d->saves.pending.erase(it);
            continue;
        }
        // Still not writable: it stays waiting, so a later try (or the exit's message) has it.
        qCritical() << "Could not save pending scene edit:" << it->filePath << errorText;
        // Marked as waiting whatever it was before, so a delayed save that fails here is picked up
        // by the same later tries as a blocked one.
        it->waitingForSpace = true;
        it->generation = ++d->saves.generation; // no earlier retry timer takes it any more
        if (it->sceneName.isEmpty())
            it->sceneName = sceneNameOf(it->filePath, it->document);
        ++it;
    }
}

namespace {

// The save-key prefix of every manifest in and below a folder.
QString saveKeyPrefixOf(const QString &folderPath, const std::function<QString(const QFileInfo &)> &keyOf)
{
    // Building the key of a manifest in the folder and cutting off the file name gives the prefix
    // the same form as the table's keys. For /p/A it is "/p/A/", which covers /p/A/Profiles/B but
    // not /p/AB.
    const QString key = keyOf(QFileInfo(QDir(folderPath).filePath(QStringLiteral("manifest.json"))));
    return key.left(key.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

// Writes the pending edits in and below one folder. Only the save-queue lock is held, so this uses
// writeProfileBytes: writeSceneManifest would take the store lock second, against the order used
// elsewhere, and could deadlock.
void KXProfileManager::flushPendingProfileSavesUnder(const QString &folderPath)
{
    // QDir takes an empty path for the working directory, whose prefix would select unrelated
    // edits.
    if (folderPath.isEmpty())
        return;
    const QString prefix = saveKeyPrefixOf(folderPath, &KXProfileManager::profileSaveKey);
    QMutexLocker locker(&d->saves.mutex);
    for (auto it = d->saves.pending.begin(); it != d->saves.pending.end();) {
        if (!it.key().startsWith(prefix)) {
            ++it;
            continue;
        }
        QString errorText;
        // An entry whose file existed and is now gone is dropped without a write; any other leaves
        // the table only once it is written.
        if (!(it->fileExisted && !QFileInfo::exists(it->filePath))
            && writeProfileBytes(it->filePath, it->data, errorText) != ProfileWriteResult::Written) {
            // Still blocked: the retry chain keeps the entry and reports a final failure.
            ++it;
            continue;
        }
        it = d->saves.pending.erase(it);
    }
}

// Returns the edit not yet on disk, or a null document when there is none. Readers should ask here
// before trusting the file, which may still hold the previous version.
QJsonDocument KXProfileManager::pendingProfileDocument(QString path)
{
    QMutexLocker locker(&d->saves.mutex);
    if (d->saves.pending.isEmpty())
        return QJsonDocument();
    // The same key function as for saving, so another spelling of the path finds the entry too.
    const auto found = d->saves.pending.constFind(profileSaveKey(QFileInfo(path)));
    return found == d->saves.pending.constEnd() ? QJsonDocument() : found->document;
}

// Discards the pending edits in and below a folder without writing them. Timers already running
// need no stopping, since they find no entry and return.
void KXProfileManager::cancelProfileSavesUnder(QString folderPath)
{
    const QString prefix = saveKeyPrefixOf(folderPath, &KXProfileManager::profileSaveKey);
    QMutexLocker locker(&d->saves.mutex);
    for (auto it = d->saves.pending.begin(); it != d->saves.pending.end();) {
        if (it.key().startsWith(prefix))
            it = d->saves.pending.erase(it);
        else
            ++it;
    }
}

int KXProfileManager::removeStaleSaveTemporaries(const QString &folderPath)
{
    if (folderPath.isEmpty())
        return 0;
    // Saves of this store write their temporaries under this lock; what is left is stale.
    QMutexLocker locker(&d->saves.mutex);
    const int removed = ManifestFiles::removeSaveTemporaries(folderPath);
    if (removed > 0)
        qWarning() << "Removed" << removed << "temporary files of interrupted saves in" << folderPath;
    return removed;
}

// A direct write for JSON outside the pending table: it creates the parent folders, tries once,
// and leaves a failure to the caller, with no retry and no message to the user.
bool KXProfileManager::saveJsonSafely(QString path, QJsonObject object)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qWarning() << "saveJsonSafely" << "failed to create directory:" << path;
        return false;
    }
    const QByteArray data = QJsonDocument(object).toJson(QJsonDocument::Indented);
    QString errorText;
    if (!CheckedSaveFile::writeFile(path, data, &errorText)) {
        qCritical() << "saveJsonSafely" << "failed to save profile file:" << path << "error:" << errorText;
        return false;
    }
    return true;
}

// ---- Telling the user

void KXProfileManager::setProfileSaveFailureReporter(ProfileSaveFailureReporter reporter)
{
    // An empty reporter brings back the built-in dialog, since delivery tests it before calling.
    failureReporter() = std::move(reporter);
}

// Reports a save that was not kept for later, as opposed to the waiting edits reported through
// keepBlockedSaveLocked.
void KXProfileManager::reportProfileSaveFailure(const QString &filePath, const QString &errorText, bool diskFull)
{
    const QFileInfo file(filePath);
    QString sceneName = storedSceneName(QDir(file.absolutePath()).filePath(QStringLiteral("manifest.json")));
    // Without a stored name the path has to do: /p/A/manifest.json is reported as "A", and
    // /p/A.loadingPackage as "A.loadingPackage".
    if (sceneName.isEmpty()) {
        sceneName = file.fileName().compare(QLatin1String("manifest.json"), Qt::CaseInsensitive) == 0
            ? QFileInfo(file.absolutePath()).fileName()
            : file.fileName();
    }
    deliverProfileSaveReport(ProfileSaveFailureReport{sceneName, filePath, errorText, diskFull, errorText, false});
}

void KXProfileManager::deliverProfileSaveReport(const ProfileSaveFailureReport &report)
{
    // Holds its own copy of the report, because a queued call runs after the caller's report is
    // gone.
    const auto deliver = [report] {
        if (failureReporter())
            failureReporter()(report);
        else
            showProfileSaveFailedDialog(report);
    };
    // Widgets may be used on the GUI thread only. There the report is delivered at once; from
    // other threads it is queued to the application object.
    if (onGuiThread())
        deliver();
    else if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), deliver, Qt::QueuedConnection);
}

// Shows at most one failure box at a time. Further failures raise the box already open and keep
// its text, while the news that everything was saved replaces it.
void KXProfileManager::showProfileSaveFailedDialog(const ProfileSaveFailureReport &report)
{
    if (QDialog *open = failureDialog().data()) {
        if (!report.savedAfterAll) {
            open->raise(); // seen again, but the keyboard stays where the user types
            return;
        }
        open->close(); // its news is out of date
    }
    LanguageUtilities *texts = LanguageUtilities::instance();
    const QString program = KXCoreConfiguration::getSoftwareName();
    QString message;
    if (report.savedAfterAll) {
        message = texts->getTranslation(QStringLiteral("ProfileSavedAfterAll"),
                                        QStringLiteral("The scene \"%1\" has been saved after all: every change is "
                                                       "on the disk now."),
                                        QString())
                      .arg(report.sceneName);
    } else if (report.diskFull) {
        message = texts->getTranslation(QStringLiteral("ProfileSaveDiskFull"),
                                        QStringLiteral("%1 could not save the scene \"%2\": the disk is full.\n"
                                                       "The scene file was left as it was and your change is kept; it "
                                                       "is saved at your next change once there is room on the disk."),
                                        QString())
                      .arg(program, report.sceneName);
    } else {
        // One arg call fills all places in a single pass, including the second %1. With chained
        // calls, a scene whose name contains "%3" would have the reason inserted into it.
        message = texts->getTranslation(QStringLiteral("ProfileSaveBlocked"),
                                        QStringLiteral("%1 could not save the scene \"%2\": %3.\nYour change is "
                                                       "kept; %1 saves it as soon as the scene can be written again, "
                                                       "and names it when you quit if it still cannot."),
                                        QString())
                      .arg(program, report.sceneName,
                           report.reason.isEmpty() ? LanguageUtilities::text("SceneSaveNoErrorMessage", QStringLiteral("(no error message)")) : report.reason);
    }
    // The details the user may hand on: the file and the system's own words.
    const QString details = report.filePath.isEmpty()
        ? message
        : message + QStringLiteral("\n\nFile: %1\nError: %2").arg(report.filePath, report.errorText);

    // A dialog (not a plain window) standing above the window the user works in: the window
    // manager neither opens it behind that window nor lets it drop there.
    auto *dialog = new QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                            | Qt::WindowCloseButtonHint);
    BoxOwner::standAbove(dialog, BoxOwner::windowFor());
    dialog->setWindowTitle(KXCoreConfiguration::getSoftwareName());
    auto *layout = new QVBoxLayout(dialog);
    auto *messageRow = new QHBoxLayout;
    auto *icon = new QLabel(dialog);
    icon->setPixmap(dialog->style()
                        ->standardIcon(report.savedAfterAll ? QStyle::SP_MessageBoxInformation : QStyle::SP_MessageBoxWarning)
                        .pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    auto *text = new QLabel(message, dialog);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    messageRow->addWidget(icon, 0, Qt::AlignTop);
    messageRow->addWidget(text, 1);
    layout->addLayout(messageRow);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    auto *copy = new QPushButton(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("CopyDetails"), QStringLiteral("Copy Details"),
                                                      QString()),
        dialog);
    // The lambda owns a copy of the text, as the box stays open after this function has returned.
    QObject::connect(copy, &QPushButton::clicked, dialog, [details] { QApplication::clipboard()->setText(details); });
    buttonRow->addWidget(copy);
    auto *ok = new QPushButton(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("Ok"), QStringLiteral("确定"), QString()), dialog);
    ok->setObjectName(QStringLiteral("saveFailureOkButton"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    buttonRow->addWidget(ok);
    layout->addLayout(buttonRow);
    dialog->setStyleSheet(failureDialogStyle());
    dialog->resize(560, 170);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A save fails while the user edits (a keystroke in a title saves the scene): the box
    // opens beside the field without taking the keyboard from it, so every further letter
    // still reaches the field, and the box's default button never takes a Return meant for it.
    dialog->setAttribute(Qt::WA_ShowWithoutActivating);
    // Remembered for the next report, which then raises or closes this box and does not open
    // another.
    failureDialog() = dialog;
    // show returns at once, unlike exec, so the code that was saving goes on and no nested event
    // loop starts.
    dialog->show();
}

QString KXProfileManager::sceneBackupDialogStyle()
{
    return QStringLiteral("QMessageBox { background-color: %1; }").arg(dialogBackground())
        + QLatin1String(kLabelAndButtonRules);
}

// Call this after the buttons have been added: it styles those present now, and later ones would
// miss the size and cursor set here.
void KXProfileManager::styleSceneBackupDialog(QMessageBox &box)
{
    box.setWindowTitle(KXCoreConfiguration::getSoftwareName());
    const QString style = sceneBackupDialogStyle();
    box.setStyleSheet(style);
    const QList<QAbstractButton *> buttons = box.buttons();
    for (QAbstractButton *button : buttons) {
        button->setStyleSheet(style);
        button->setMinimumSize(72, 24);
        button->setCursor(Qt::PointingHandCursor);
    }
}

