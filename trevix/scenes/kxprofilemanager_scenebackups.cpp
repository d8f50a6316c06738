// Full scene backups: the backup file (reader, hashing copy, path rules), writing and daily
// backups, the state file, and the restore at start with its staging folder and rollback.
// Everything runs on the GUI thread except the daily backup's reading and writing, which runs
// on a worker from a copy of what it needs of the store.
#include "scenes/kxprofilemanager_p.h"

#include "common/checkedsavefile.h"
#include "common/languageutilities.h"
#include "common/owneronlyfiles.h"
#include "common/settingsstore.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "scenes/manifestfiles.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>
#include <QtEndian>

#include <openssl/evp.h>

#include <future>
#include <memory>
#include <optional>

namespace {

// A backup file starts with these 8 bytes, then a 4-byte big-endian length, then that many bytes
// of JSON, the contents list. The file bodies follow back to back in the order of the list's
// "files" array, with no separators or offsets: each body is found only by adding up the sizes
// before it, so writer and reader must walk the array in the same order.
const QByteArray kBackupMagic = QByteArrayLiteral("KXBACK01");
constexpr qint64 kMaxManifestBytes = 16777216; // also the limit of one scene manifest
// Copies hold at most this much of a file in memory. A file of 2,500,000 bytes goes through in
// three reads of 1,048,576, 1,048,576 and 402,848 bytes.
constexpr qint64 kCopyChunkBytes = 1048576;
const QString kBackupFilter = QStringLiteral("*.kxSceneBackup");
// This name matches kBackupFilter too, so listSceneBackups has to leave it out by name; otherwise
// the copy waiting for a restart would be counted as one of the stored backups.
const QString kPendingRestoreName = QStringLiteral("PendingRestore.kxSceneBackup");
// Staging and set-aside folders are both made beside the scene root, in its parent folder.
// recoverInterruptedSceneRestore finds what a crash left by these two prefixes alone, so a changed
// prefix would orphan the folders made under the old one.
const QString kStagingPrefix = QStringLiteral(".scene-restore-");
const QString kPreviousRootPrefix = QStringLiteral(".previous-profiles-");

// Handing out a reference lets the setter assign through the same function the readers call. An
// empty function means that the box is run normally.
std::function<int(QMessageBox &)> &dialogRunner()
{
    static std::function<int(QMessageBox &)> runner;
    return runner;
}

std::function<void()> &dialogOpening()
{
    static std::function<void()> opening;
    return opening;
}

int runBackupDialog(QMessageBox &box)
{
    // The order counts: the box is styled first, then the opening hook runs, and only then is the
    // question put. The answer is the button's value in both branches, so callers compare it with
    // QMessageBox::Yes whether a runner or exec() gave it.
    KXProfileManager::styleSceneBackupDialog(box);
    // Nothing of the start (its splash) may cover the question's buttons.
    if (dialogOpening())
        dialogOpening()();
    if (dialogRunner())
        return dialogRunner()(box);
    return box.exec();
}

QString profilesRoot()
{
    // cleanPath also drops a trailing slash. Callers take QFileInfo(root).path() as the parent
    // folder, and with "/data/Profiles/" that would give the scene root itself instead of "/data".
    return QDir::cleanPath(QDir::fromNativeSeparators(Utilities::getTrevixProfilePath()));
}

QString stateFilePath()
{
    return sceneBackupsDirectory() + QStringLiteral("/state.ini");
}

// The start mark being written on a worker (beginStartMark): the file it goes to and the
// last exit's state read before it. GUI thread only.
struct StartMark
{
    QString stateFile;
    // The future is also the flag: valid() is true from beginStartMark until takeStartMark fetches
    // the result, and false at all other times.
    std::future<bool> lastExitClean;
};

StartMark &startMark()
{
    static StartMark mark;
    return mark;
}

bool writeStateFile(const QString &path, const QList<std::pair<QString, QVariant>> &values)
{
    // This must not wait for the start mark. The mark's own worker calls it, and waiting there
    // would be waiting for itself; writeBackupState is the variant that waits first.
    SettingsStore state(path);
    state.update({}, values);
    return state.flush();
}

void waitForStartMark()
{
    // wait() and not get(): the result has to stay in the future for takeStartMark, however many
    // state reads and writes come before it.
    if (startMark().lastExitClean.valid())
        startMark().lastExitClean.wait();
}

// The last exit's state from the mark begun for this file, once the mark is written; nullopt
// when none was begun for it.
std::optional<bool> takeStartMark(const QString &path)
{
    StartMark &mark = startMark();
    if (!mark.lastExitClean.valid())
        return std::nullopt;
    // get() empties the future, so a mark can be taken once. It is used up even when it was begun
    // for another file.
    const bool lastExitClean = mark.lastExitClean.get();
    const bool same = mark.stateFile == path;
    mark.stateFile.clear();
    // A mark for another path says nothing about this state file. With nullopt the caller reads
    // and writes cleanExit in the current file itself.
    return same ? std::optional<bool>(lastExitClean) : std::nullopt;
}

// state.ini changes through the settings store's checked writer: a full disk leaves the file
// as it was and answers false. A start mark still being written lands first.
bool writeBackupState(const QList<std::pair<QString, QVariant>> &values)
{
    waitForStartMark();
    return writeStateFile(stateFilePath(), values);
}

QVariant backupState(const QString &key, const QVariant &defaultValue)
{
    // Reading before the mark has landed could return the state from before the worker's write, or
    // read while that write is going on.
    waitForStartMark();
    return QSettings(stateFilePath(), QSettings::IniFormat).value(key, defaultValue);
}

// The manifest of a scene folder directly below the scene root.
bool isSceneManifestEntry(const QString &path)
{
    // The slash count limits the match to the first level: "a.riDuzoziv/manifest.json" has one
    // slash and matches, "x/a.riDuzoziv/manifest.json" has two and does not. Manifests of pages
    // and folders deeper down are therefore not taken for a scene.
    return path.count(QLatin1Char('/')) == 1 && path.endsWith(QLatin1String(".riDuzoziv/manifest.json"));
}

// Sizes are stored as decimal text because a JSON number is a double, exact for whole numbers only
// up to 2^53. The digit check comes first since toLongLong alone would also take a sign or
// surrounding spaces: "+5", "-1" and " 5" are refused here. A number too large for 64 bits fails
// through ok.
bool isBaseTenSize(const QString &text, qint64 *size)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    *size = text.toLongLong(&ok);
    return ok && *size >= 0;
}

// SHA-256 through OpenSSL, which uses the processor's hashing instructions: the backups hash
// every byte several times.
class Sha256
{
public:
    // m_ok is set only when the context was made and initialised. From then on it can only turn
    // false, so callers may add any number of blocks without checking and learn of a failure from
    // the empty result of hex().
    Sha256() : m_context(EVP_MD_CTX_new(), &EVP_MD_CTX_free) { m_ok = m_context && EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr) == 1; }
    void add(const char *data, qint64 length)
    {
        m_ok = m_ok && EVP_DigestUpdate(m_context.get(), data, size_t(length)) == 1;
    }
    // Lower-case hexadecimal; empty when hashing failed.
    QString hex()
    {
        // Finalising ends the calculation: call hex() once, after the last add().
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (!m_ok || EVP_DigestFinal_ex(m_context.get(), digest, &length) != 1)
            return QString();
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex());
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> m_context;
    bool m_ok = false;
};

// The path as it would be after resolving every link: the nearest existing ancestor made
// canonical, the missing rest appended.
QString resolvedPath(const QString &path)
{
    // Example: /data/link points to /mnt/x and has no folder "a". For /data/link/a/b the loop
    // moves "b" and then "a" into missing, stops at /data/link, resolves it to /mnt/x and returns
    // /mnt/x/a/b.
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        // The top of the file system is its own parent. Without this stop a path on a drive that
        // is not there would loop forever.
        if (parent == existing)
            break;
        // The walk goes from the end of the path upwards, so each name is put in front to keep the
        // original order.
        missing.prepend(QFileInfo(existing).fileName());
        existing = parent;
    }
    QString resolved = QFileInfo(existing).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, which happens when the loop
    // stopped at a missing top folder. The unresolved text is then the best there is.
    if (resolved.isEmpty())
        resolved = existing;
    for (const QString &part : std::as_const(missing))
        resolved += QLatin1Char('/') + part;
    return QDir::cleanPath(resolved);
}

bool liesInsideOrAt(const QString &root, const QString &path)
{
    // With the root /d/P, the path /d/P/x gives "x" and lies inside, /d/P gives "." and is the
    // root itself, and /d/B gives "../B" and lies outside. A path on another Windows drive stays
    // absolute and so counts as outside as well.
    const QString relative = QDir(root).relativeFilePath(path);
    return relative == QLatin1String(".") || isSafeBackupRelativePath(relative);
}

} // namespace

// ---- The file format

bool isSafeBackupRelativePath(const QString &path)
{
    // The one path rule for both directions: the writer refuses to store what the reader would
    // refuse to unpack. Paths are relative to the scene root and use forward slashes.
    if (path.isEmpty() || !QDir::isRelativePath(path) || path.startsWith(QLatin1Char('/')))
        return false;
    // On Windows a backslash is a second separator and a colon can name a drive or a stream, so
    // either could lead somewhere the checks for "/" and ".." do not see. They are refused on
    // every platform, which keeps the rule the same everywhere.
    if (path.contains(QLatin1Char('\\')) || path.contains(QLatin1Char(':')))
        return false;
    // Only the cleaned spelling passes: "a//b", "a/", "./a" and "a/../b" all differ from their
    // cleaned form. After this line a ".." can only stand at the very front, which is why the two
    // checks below need to look nowhere else.
    if (QDir::cleanPath(path) != path)
        return false;
    if (path == QLatin1String(".") || path == QLatin1String(".."))
        return false;
    return !path.startsWith(QLatin1String("../"));
}

// Takes exactly length bytes from the source's current position and leaves it right behind them,
// which is how readSceneBackup steps from one body to the next. Without a target it only hashes.
// The digest is set on success only; on failure the target may already hold part of the data.
bool copyAndHashFile(QIODevice &source, QIODevice *target, qint64 length, QString *digest)
{
    Sha256 hash;
    // A length of zero gives an empty buffer and skips the loop, so an empty file succeeds with
    // the checksum of no data.
    QByteArray buffer(int(qMin(length, kCopyChunkBytes)), Qt::Uninitialized);
    qint64 remaining = length;
    while (remaining > 0) {
        const qint64 wanted = qMin(remaining, kCopyChunkBytes);
        const qint64 got = source.read(buffer.data(), wanted);
        // Zero is a failure here too: the source ended before length bytes were read, for example
        // because the file shrank.
        if (got <= 0)
            return false;
        if (target && target->write(buffer.constData(), got) != got)
            return false;
        // A read may return less than asked for, so the number of bytes received is hashed and
        // subtracted, not the number wanted.
        hash.add(buffer.constData(), got);
        remaining -= got;
    }
    const QString hex = hash.hex();
    if (hex.isEmpty())
        return false;
    if (digest)
        *digest = hex;
    return true;
}

// Serves both as check and as unpacker. With an empty targetFolder every body is read and hashed
// and nothing is written; with a folder the bodies are written there as well. A refusal can come
// after some files are already unpacked, so the target must be a folder the caller can throw away.
// manifestOut is filled only when the whole file passed.
bool readSceneBackup(const QString &path, const QString &targetFolder, QJsonObject *manifestOut, QString *refusal)
{
    const auto refuse = [&path, refusal](const QString &reason) {
        qWarning().noquote() << "Scene backup refused:" << QDir::toNativeSeparators(path) << "-" << reason;
        if (refusal)
            *refusal = reason;
        return false;
    };
    const QString cutOff = LanguageUtilities::text("SceneBackupCutOff", QStringLiteral("The file is cut off."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(LanguageUtilities::text("SceneBackupCannotOpen", QStringLiteral("The file cannot be opened: %1")).arg(file.errorString()));
    // The size is taken once and bounds everything below: no body may reach past it, and the last
    // one must end exactly on it.
    const qint64 total = file.size();
    const QByteArray magic = file.read(kBackupMagic.size());
    // A file with fewer than 8 bytes, an empty one included, is reported as cut off; one with 8
    // other bytes is reported as something that is not a backup.
    if (magic != kBackupMagic)
        return refuse(magic.size() < kBackupMagic.size() ? cutOff : LanguageUtilities::text("SceneBackupNotABackup", QStringLiteral("The file is not a scene backup.")));
    const QByteArray lengthBytes = file.read(4);
    if (lengthBytes.size() != 4)
        return refuse(cutOff);
    // The length is signed, so the four bytes FF FF FF FF read as -1 and fail the lower limit. The
    // upper limit is checked before the read below, which keeps a damaged length from asking for
    // gigabytes of memory.
    const qint32 manifestLength = qFromBigEndian<qint32>(lengthBytes.constData());
    if (manifestLength < 1 || manifestLength > kMaxManifestBytes)
        return refuse(LanguageUtilities::text("SceneBackupListLengthDamaged", QStringLiteral("The length of the backup's contents list is damaged.")));
    const QByteArray manifestBytes = file.read(manifestLength);
    if (manifestBytes.size() != manifestLength)
        return refuse(cutOff);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(manifestBytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return refuse(LanguageUtilities::text("SceneBackupListDamaged", QStringLiteral("The backup's contents list is damaged.")));
    const QJsonObject manifest = document.object();

    const QJsonValue format = manifest.value(QLatin1String("format"));
    if (!format.isDouble() || format.toDouble() != 1.0)
        return refuse(LanguageUtilities::text("SceneBackupUnknownFormat", QStringLiteral("The backup is of a format this version does not read.")));
    const QJsonValue software = manifest.value(QLatin1String("software"));
    if (!software.isString() || software.toString() != KXCoreConfiguration::getSoftwareUUID())
        return refuse(LanguageUtilities::text("SceneBackupOtherEdition", QStringLiteral("The backup was made by another edition of the program.")));
    const QString mode = manifest.value(QLatin1String("mode")).toString();
    // A missing or non-text mode becomes an empty string and is refused here, so callers that read
    // the manifest later can rely on one of these two words.
    if (mode != QLatin1String("devices") && mode != QLatin1String("profiles"))
        return refuse(LanguageUtilities::text("SceneBackupUnknownScope", QStringLiteral("The backup's scope is unknown.")));
    const QJsonValue files = manifest.value(QLatin1String("files"));
    const QJsonValue directories = manifest.value(QLatin1String("directories"));
    if (!files.isArray() || !directories.isArray())
        return refuse(LanguageUtilities::text("SceneBackupListDamaged", QStringLiteral("The backup's contents list is damaged.")));

    // These helpers pass on refuse's false, which lets each check below report its path and leave
    // in one return statement.
    const auto unsafePath = [&refuse](const QString &relative) {
        return refuse(LanguageUtilities::text("SceneBackupPathOutside", QStringLiteral("The backup names a path outside the scene folder: %1")).arg(relative));
    };
    const auto twice = [&refuse](const QString &relative) {
        return refuse(LanguageUtilities::text("SceneBackupPathTwice", QStringLiteral("The backup names a path twice: %1")).arg(relative));
    };
    const auto unwritten = [&refuse](const QString &relative) {
        return refuse(LanguageUtilities::text("SceneBackupNotUnpacked", QStringLiteral("The backup could not be unpacked: %1 could not be written.")).arg(relative));
    };
    const bool extracting = !targetFolder.isEmpty();
    const QDir target(targetFolder);
    // One set covers folders and files, so a name cannot be listed as both. Names are compared
    // case-folded: "A/x" and "a/x" are the same file on a file system that ignores case, where the
    // second would overwrite the first.
    QSet<QString> seen;
    for (const QJsonValue &entry : directories.toArray()) {
        const QString relative = entry.toString();
        if (!isSafeBackupRelativePath(relative))
            return unsafePath(relative);
        const QString folded = relative.toCaseFolded();
        if (seen.contains(folded))
            return twice(relative);
        seen.insert(folded);
        // The files' own folders are made again in the file loop. This step is what brings back
        // folders that hold no file at all.
        if (extracting && !target.mkpath(relative))
            return unwritten(relative);
    }

    bool sceneManifestSeen = false;
    for (const QJsonValue &entry : files.toArray()) {
        const QJsonObject record = entry.toObject();
        const QString relative = record.value(QLatin1String("path")).toString();
        qint64 size = -1;
        if (!isSafeBackupRelativePath(relative))
            return unsafePath(relative);
        const QString folded = relative.toCaseFolded();
        if (seen.contains(folded))
            return twice(relative);
        if (!isBaseTenSize(record.value(QLatin1String("size")).toString(), &size))
            return refuse(LanguageUtilities::text("SceneBackupNoValidSize", QStringLiteral("The backup gives no valid size for %1.")).arg(relative));
        // Written as a subtraction so that a huge listed size cannot overflow a sum. With a total
        // of 1000 and the position at 900, a size of 100 passes and 101 is refused before any of
        // it is read.
        if (size > total - file.pos())
            return refuse(LanguageUtilities::text("SceneBackupFileIncomplete", QStringLiteral("The file is cut off: %1 is not complete.")).arg(relative));
        seen.insert(folded);

        // Each restored file is checked to be on disk before the restore counts.
        CheckedSaveFile out(extracting ? target.filePath(relative) : QString());
        if (extracting) {
            // The list of folders need not name the parent of every file, so the parent is made
            // here whatever that list said.
            if (!QDir().mkpath(QFileInfo(out.fileName()).path()) || !out.open(QIODevice::WriteOnly))
                return unwritten(relative);
        }
        QString digest;
        // Two degrees of check follow: every manifest.json, at any depth, must be a JSON object
        // with fields of the right types, while a scene's main manifest must also be non-empty and
        // is what proves that the backup holds a scene.
        const bool mainScene = isSceneManifestEntry(relative);
        if (mainScene || QFileInfo(relative).fileName() == QLatin1String("manifest.json")) {
            // Unlike other bodies, a manifest is read into memory in one piece to be parsed, so
            // its size is limited before the read.
            if (size > kMaxManifestBytes)
                return refuse(LanguageUtilities::text("SceneBackupManifestTooLarge", QStringLiteral("A scene manifest is larger than 16 MiB: %1")).arg(relative));
            const QByteArray body = file.read(size);
            if (body.size() != size)
                return refuse(cutOff);
            // Every scene, page and folder manifest is read as loading would read it: a
            // field of the wrong type would replace a scene with an empty one.
            const QJsonDocument scene = QJsonDocument::fromJson(body, &parseError);
            // An empty object is accepted for manifests deeper down, but not for a scene's main
            // one.
            if (parseError.error != QJsonParseError::NoError || !scene.isObject()
                || (mainScene && scene.object().isEmpty()))
                return refuse(LanguageUtilities::text("SceneBackupManifestNoScene", QStringLiteral("A scene manifest holds no scene: %1")).arg(relative));
            const QString problem = ManifestFiles::fieldTypeProblem(scene.object());
            if (!problem.isEmpty())
                return refuse(LanguageUtilities::text("SceneBackupManifestWrongField", QStringLiteral("A scene manifest has a field of the wrong type: %1 %2"))
                              .arg(relative, problem));
            // The body was already taken from the file to parse it, so the stream stands behind
            // it. Hash and output both use the bytes in memory, which makes the parsed, the hashed
            // and the written content the same.
            Sha256 hash;
            hash.add(body.constData(), body.size());
            digest = hash.hex();
            if (extracting && out.write(body) != body.size())
                return unwritten(relative);
            sceneManifestSeen = sceneManifestSeen || mainScene;
        } else if (!copyAndHashFile(file, extracting ? &out : nullptr, size, &digest)) {
            // copyAndHashFile does not tell which side failed. While unpacking, the message names
            // the write; during a pure check there is no target, so only the read can be meant.
            return extracting ? unwritten(relative) : refuse(LanguageUtilities::text("SceneBackupFileUnreadable", QStringLiteral("%1 could not be read.")).arg(relative));
        }
        // The comparison is between texts: the checksum must be in the lower-case form hex()
        // gives. It stands before commit(), so a body that does not match is not committed under
        // its name.
        if (digest != record.value(QLatin1String("sha256")).toString())
            return refuse(LanguageUtilities::text("SceneBackupChecksumMismatch", QStringLiteral("The file is damaged: %1 does not match its checksum.")).arg(relative));
        if (extracting && !out.commit())
            return unwritten(relative);
    }
    // Bytes after the last listed body are refused, so each byte of an accepted file belongs to
    // the header, the list or a listed body.
    if (file.pos() != total)
        return refuse(LanguageUtilities::text("SceneBackupExtraData", QStringLiteral("The file holds more than the backup lists.")));
    if (!sceneManifestSeen)
        return refuse(LanguageUtilities::text("SceneBackupHoldsNoScene", QStringLiteral("The backup holds no scene.")));
    if (manifestOut)
        *manifestOut = manifest;
    return true;
}

QFileInfoList listSceneBackups(const QString &nameFilter)
{
    QFileInfoList result;
    // The names planBackup gives start with year, month, day and time at fixed widths, so
    // descending name order is newest first. pruneDailyBackups and the recovery question depend on
    // that order. A renamed backup sorts by its new name.
    const QFileInfoList found =
        QDir(sceneBackupsDirectory()).entryInfoList({nameFilter}, QDir::Files, QDir::Name | QDir::Reversed);
    for (const QFileInfo &info : found) {
        if (info.fileName() != kPendingRestoreName)
            result.append(info);
    }
    return result;
}

bool isProfilesRootMissingOrEmpty()
{
    // A missing root counts the same as an empty one. Hidden and system entries count as content,
    // so a root holding nothing but a hidden file is not empty and is not offered for recovery.
    const QDir root(profilesRoot());
    if (!root.exists())
        return true;
    return root.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

void KXProfileManager::setSceneBackupDialogRunner(std::function<int(QMessageBox &)> runner)
{
    dialogRunner() = std::move(runner);
}

void KXProfileManager::setSceneBackupDialogOpening(std::function<void()> opening)
{
    dialogOpening() = std::move(opening);
}

QDateTime KXProfileManager::sceneBackupNow() const
{
    // One time source for the "created" entry, the file name and the day that decides whether a
    // daily backup is due.
    return d->sceneBackups.clock ? d->sceneBackups.clock() : QDateTime::currentDateTime();
}

// ---- Writing

// What one backup reads of the store and the settings, taken on the GUI thread; the rest of
// the backup (the scene folders, the file) needs nothing else and may run on a worker.
struct SceneBackupPlan
{
    QString root;
    // True stores all that lies below the root; false stores only sceneFolders. The manifests of
    // sceneFolders are checked before writing in both modes.
    bool wholeRoot = false;
    QString reason;
    QString edition;
    QString version;
    // Taken once, so that the file name and the "created" entry of one backup show the same
    // moment, also when the write is repeated.
    QDateTime now;
    QJsonArray devices;
    // Device model to the display order of its scene folders; the restore writes these back one
    // model at a time.
    QJsonObject orders;
    QJsonArray scenes;
    // Names of folders directly below root, each listed once. A scene that belongs to two listed
    // devices stands twice in scenes but once here, because a path stored twice would make the
    // reader refuse the file.
    QStringList sceneFolders;
    QString folder; // the destination folder
    QString path;   // the file the backup gets
};

namespace {

// This text is also a signal: runDailySceneBackup compares the result with it to decide on another
// attempt. Return it only where taking the backup again can help, and unchanged.
QString changedDuringBackup()
{
    return LanguageUtilities::text("SceneBackupChangedDuringBackup",
                                   QStringLiteral("Backup failed: a file is unreadable or changed during backup."));
}

QString backupCancelled() { return LanguageUtilities::text("SceneBackupCancelled", QStringLiteral("The backup was cancelled.")); }

// state.ini: the backup file being written, so that a start after a kill removes what the
// write left in its folder.
const QString kBackupInProgressKey = QStringLiteral("backupInProgress");

bool cancelled(const std::atomic<bool> *cancel)
{
    // Null stands for a backup that cannot be cancelled, which is what createSceneBackup passes.
    return cancel && cancel->load();
}

// The temporaries a checked save of path leaves when the process is killed ("<name>.XXXXXX").
QFileInfoList leftTemporaries(const QString &path)
{
    const QFileInfo target(path);
    // Each question mark stands for one character, so "b.kxSceneBackup.a1B2c3" matches and the
    // finished "b.kxSceneBackup" does not. The list holds leftovers only, never the backup itself.
    return QDir(target.path()).entryInfoList({target.fileName() + QStringLiteral(".??????")},
                                             QDir::Files | QDir::Hidden | QDir::System);
}

void pruneDailyBackups()
{
    // Only backups that read back whole and carry the reason "daily" are counted. Manual and
    // damaged files are neither counted nor deleted, so they do not push a good daily backup out.
    // With six valid daily files, newest first, numbers 1 to 4 stay and 5 and 6 are removed.
    int kept = 0;
    for (const QFileInfo &info : listSceneBackups(kBackupFilter)) {
        QJsonObject manifest;
        if (!readSceneBackup(info.absoluteFilePath(), QString(), &manifest)
            || manifest.value(QLatin1String("reason")).toString() != QLatin1String("daily"))
            continue;
        if (++kept > 4)
            QFile::remove(info.absoluteFilePath());
    }
}

bool hasDailyBackupOf(const QString &today)
{
    for (const QFileInfo &info : listSceneBackups(kBackupFilter)) {
        QJsonObject manifest;
        if (readSceneBackup(info.absoluteFilePath(), QString(), &manifest)
            && manifest.value(QLatin1String("reason")).toString() == QLatin1String("daily")
            && manifest.value(QLatin1String("created")).toString().left(10) == today)
            return true;
    }
    return false;
}

// The scene folders, the manifest and the file of a plan: only files and the plan, so any
// thread may run it. Empty when the backup was written and verified, else the error text.
QString writePlannedBackup(const SceneBackupPlan &plan, const std::atomic<bool> *cancel)
{
    const QDir rootDir(plan.root);
    // Scene manifests are parsed before anything is walked or written. One damaged scene stops the
    // backup with its name, instead of being stored as if it were whole.
    for (const QString &folder : plan.sceneFolders) {
        if (QFileInfo(rootDir.filePath(folder)).isSymLink())
            return LanguageUtilities::text("SceneBackupSceneFolderIsLink", QStringLiteral("Scene directory must not be a symbolic link: %1")).arg(folder);
        QFile manifest(rootDir.filePath(folder + QStringLiteral("/manifest.json")));
        QJsonParseError parseError;
        const QJsonDocument parsed = manifest.open(QIODevice::ReadOnly)
            ? QJsonDocument::fromJson(manifest.readAll(), &parseError)
            : QJsonDocument();
        // isOpen() comes first on purpose: parseError is filled only when the file was opened and
        // parsed.
        if (!manifest.isOpen() || parseError.error != QJsonParseError::NoError || !parsed.isObject())
            return LanguageUtilities::text("SceneBackupSceneManifestDamaged", QStringLiteral("Scene configuration is missing or damaged: %1")).arg(folder);
    }

    QJsonArray directories;
    QJsonArray files;
    bool sceneManifestSeen = false;
    // First of two passes over the files. The contents list stands in front of the bodies, so all
    // sizes and checksums must be known before the first body is written; the second pass reads
    // each file again and compares. Returns an empty text on success.
    const auto collect = [&](const QString &start) -> QString {
        // Hidden and system entries are asked for, so that they are stored or refused by name and
        // not dropped silently. The iterator does not follow links; a link turns up as an entry
        // and ends the backup below.
        QDirIterator walk(start, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            if (cancelled(cancel))
                return backupCancelled();
            walk.next();
            const QFileInfo info = walk.fileInfo();
            const QString relative = rootDir.relativeFilePath(info.filePath());
            if (info.isSymLink() || !isSafeBackupRelativePath(relative))
                return LanguageUtilities::text("SceneBackupLinkOrInvalidPath", QStringLiteral("Backup does not support symbolic links or invalid paths: %1"))
                    .arg(relative);
            if (info.isDir()) {
                // Folders are listed on their own because one without files would otherwise leave
                // no trace in the backup.
                directories.append(relative);
                continue;
            }
            QFile body(info.filePath());
            QString digest;
            if (!info.isFile() || !body.open(QIODevice::ReadOnly) || !copyAndHashFile(body, nullptr, body.size(), &digest))
                return LanguageUtilities::text("SceneBackupCannotReadFile", QStringLiteral("Cannot read backup file: %1")).arg(relative);
            files.append(QJsonObject{{"path", relative}, {"size", QString::number(body.size())}, {"sha256", digest}});
            sceneManifestSeen = sceneManifestSeen || isSceneManifestEntry(relative);
        }
        return QString();
    };
    if (plan.wholeRoot) {
        // The root itself is not listed, since its relative path "." would be refused by the
        // reader. A scene folder has a real name, and as the walk reports only what is below its
        // start, the other branch adds that name itself.
        const QString problem = collect(plan.root);
        if (!problem.isEmpty())
            return problem;
    } else {
        for (const QString &folder : plan.sceneFolders) {
            directories.append(folder);
            const QString problem = collect(rootDir.filePath(folder));
            if (!problem.isEmpty())
                return problem;
        }
    }
    // The reader refuses a file without a scene's main manifest, so such a backup is given up
    // before any output is opened.
    if (!sceneManifestSeen)
        return LanguageUtilities::text("SceneBackupNoCompleteScene", QStringLiteral("No complete scene found; no backup was created."));

    const QJsonObject manifest{{"format", 1},
                               {"software", plan.edition},
                               {"version", plan.version},
                               {"created", plan.now.toString(Qt::ISODateWithMs)},
                               {"mode", plan.wholeRoot ? QStringLiteral("profiles") : QStringLiteral("devices")},
                               {"reason", plan.reason},
                               {"devices", plan.devices},
                               {"orders", plan.orders},
                               {"scenes", plan.scenes},
                               {"directories", directories},
                               {"files", files}};
    const QByteArray manifestBytes = QJsonDocument(manifest).toJson(QJsonDocument::Compact);

    // The destination is compared as given and with every link resolved, so a folder that
    // reaches into the scene root through a link is refused as well.
    const QString resolvedRoot = resolvedPath(plan.root);
    if (liesInsideOrAt(plan.root, plan.folder) || liesInsideOrAt(resolvedRoot, resolvedPath(plan.folder)))
        return LanguageUtilities::text("SceneBackupDestinationInside", QStringLiteral("The backup destination must be outside Profiles."));
    if (manifestBytes.size() > kMaxManifestBytes || !QDir().mkpath(plan.folder))
        return LanguageUtilities::text("SceneBackupCannotCreateFolder", QStringLiteral("Cannot create backup directory or backup manifest is too large."));
    // Asked again now that the folder exists. Before mkpath its missing part was only appended by
    // name; now the whole path can be resolved.
    if (liesInsideOrAt(resolvedRoot, resolvedPath(plan.folder)))
        return LanguageUtilities::text("SceneBackupDestinationInside", QStringLiteral("The backup destination must be outside Profiles."));

    CheckedSaveFile out(plan.path);
    if (!out.open(QIODevice::WriteOnly) || out.write(kBackupMagic) != kBackupMagic.size())
        return LanguageUtilities::text("SceneBackupCannotWriteFile", QStringLiteral("Cannot write backup file."));
    // The counterpart of the reader's qFromBigEndian: a contents list of 300 bytes is announced as
    // 00 00 01 2C on every processor.
    char length[4];
    qToBigEndian<qint32>(qint32(manifestBytes.size()), length);
    if (out.write(length, 4) != 4 || out.write(manifestBytes) != manifestBytes.size())
        return LanguageUtilities::text("SceneBackupCannotWriteManifest", QStringLiteral("Cannot write backup manifest."));
    // Bodies go out in the order of the files array, which is the order the reader takes them in.
    for (const QJsonValue &entry : std::as_const(files)) {
        if (cancelled(cancel))
            return backupCancelled();
        const QJsonObject record = entry.toObject();
        const qint64 size = record.value(QLatin1String("size")).toString().toLongLong();
        QFile body(rootDir.filePath(record.value(QLatin1String("path")).toString()));
        QString digest;
        // The size is compared first, so a file that grew is noticed although only size bytes are
        // copied. The checksum finds a change that kept the size. The bytes are already in the
        // output by then, but the return comes before commit().
        if (!body.open(QIODevice::ReadOnly) || body.size() != size || !copyAndHashFile(body, &out, size, &digest)
            || digest != record.value(QLatin1String("sha256")).toString())
            return changedDuringBackup();
    }
    if (!out.commit())
        return out.isDiskFull() ? LanguageUtilities::text("SceneBackupDiskFull", QStringLiteral("Cannot save backup: the disk is full."))
                                : LanguageUtilities::text("SceneBackupCannotSave", QStringLiteral("Cannot save backup; check disk space and permissions."));
    QString refusal;
    // The committed file is read back in full with the same checks a restore makes. A file that
    // fails is deleted, so the recovery at start does not come across it.
    if (!readSceneBackup(plan.path, QString(), nullptr, &refusal)) {
        QFile::remove(plan.path);
        return LanguageUtilities::text("SceneBackupVerificationFailed", QStringLiteral("Backup verification failed: %1")).arg(refusal);
    }
    // Old daily backups go only after the new one has passed its check, so a failed write does not
    // cost an older good copy.
    if (plan.reason == QLatin1String("daily"))
        pruneDailyBackups();
    return QString();
}

// The plan of a backup from the device list ([0] names, [1] serial numbers) and the store's
// scene-list table; false with the error text. GUI thread (the stored display orders).
bool planBackup(SceneBackupPlan &plan, bool wholeRoot, const QString &reason, const QString &destination,
                const QList<QStringList> &deviceList, const QHash<QString, QList<ProfileInformation>> &table,
                const QDateTime &now, QString *errorText)
{
    const auto fail = [errorText](const QString &message) {
        if (errorText)
            *errorText = message;
        return false;
    };
    plan.root = profilesRoot();
    plan.wholeRoot = wholeRoot;
    plan.reason = reason;
    if (QFileInfo(plan.root).isSymLink())
        return fail(LanguageUtilities::text("SceneBackupProfilesIsLink", QStringLiteral("Profiles must not be a symbolic link.")));
    if (isProfilesRootMissingOrEmpty())
        return fail(LanguageUtilities::text("SceneBackupProfilesEmpty", QStringLiteral("Profiles is empty; no backup was created.")));
    const QDir rootDir(plan.root);
    plan.edition = KXCoreConfiguration::getSoftwareUUID();
    plan.version = Utilities::getSoftwareVersion();

    // value(0) and value(1) give empty lists when the device list is shorter, and serials.value(i)
    // an empty serial when one is missing, so an incomplete list is not an access out of range.
    const QStringList names = deviceList.value(0);
    const QStringList serials = deviceList.value(1);
    // The order covers all scenes of the model, whatever their serial number. Two devices of one
    // model thus give the same result, and the second insert into plan.orders changes nothing.
    const auto orderOf = [&](const QString &model) {
        QList<QString> folders;
        for (const ProfileInformation &scene : table.value(model))
            folders.append(scene.folderName);
        return QJsonArray::fromStringList(Utilities::getDisplayProfileList(plan.edition, model, folders));
    };

    for (int i = 0; i < names.size(); ++i) {
        const QString name = names.at(i);
        const QString serial = serials.value(i);
        const QString model = KXCoreConfiguration::getDeviceByDeviceInfoName(KXCoreConfiguration::extractName(name));
        plan.devices.append(QJsonObject{{"name", name},
                                        {"id", model},
                                        {"serial", serial},
                                        {"alias", Utilities::getDeviceDisplayName(model, serial, name)}});
        plan.orders.insert(model, orderOf(model));
        for (const ProfileInformation &scene : table.value(model)) {
            // A scene is passed over only when it names another device's serial and is not of this
            // category. For a device with serial "A1", scenes with "A1" or with no serial are
            // taken and one with "B2" is not. A scene without a serial belongs to every listed
            // device of its model.
            if (scene.DeviceSerialNumber != serial && !scene.DeviceSerialNumber.isEmpty()
                && scene.sceneCategory != QLatin1String("TrevixProfileTest"))
                continue;
            const QString relative = rootDir.relativeFilePath(QDir::cleanPath(QDir::fromNativeSeparators(scene.folderPath)));
            // The reader recognises a scene only one level below the root, so a folder deeper down
            // or elsewhere cannot be stored properly. It ends the whole plan instead of being left
            // out without notice.
            if (!isSafeBackupRelativePath(relative) || relative.contains(QLatin1Char('/')))
                return fail(LanguageUtilities::text("SceneBackupSceneFolderNotInProfiles", QStringLiteral("Scene directory is not a direct child of Profiles: %1"))
                                .arg(scene.folderPath));
            if (!plan.sceneFolders.contains(relative))
                plan.sceneFolders.append(relative);
            plan.scenes.append(QJsonObject{{"device", model},
                                           {"serial", serial},
                                           {"directory", relative},
                                           {"name", scene.Name},
                                           {"id", scene.folderName}});
        }
    }
    // A whole-root backup may go on without listed scenes: its files come from walking the root,
    // and the check for a scene manifest follows there.
    if (!wholeRoot && plan.sceneFolders.isEmpty())
        return fail(LanguageUtilities::text("SceneBackupNoScenes", QStringLiteral("The device list has no scenes to back up.")));
    // Adds the orders of models that have scenes but no device in the list, since their folders
    // are stored in this mode too.
    if (wholeRoot) {
        for (auto it = table.constBegin(); it != table.constEnd(); ++it)
            plan.orders.insert(it.key(), orderOf(it.key()));
    }
    plan.now = now;
    plan.folder = QDir::cleanPath(QFileInfo(destination.isEmpty() ? sceneBackupsDirectory() : destination).absoluteFilePath());
    // The time comes first so that names sort by age, and the random part keeps two backups of the
    // same millisecond apart.
    plan.path = plan.folder + QLatin1Char('/') + plan.now.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) + QLatin1Char('-')
        + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".kxSceneBackup");
    return true;
}

} // namespace

bool KXProfileManager::planSceneBackup(bool wholeRoot, const QString &reason, const QString &destination,
                                       SceneBackupPlan &plan, QString *errorText)
{
    // Without a source set by setSceneBackupDeviceListSource the program's own device list is
    // used.
    return planBackup(plan, wholeRoot, reason, destination,
                      d->sceneBackups.deviceList ? d->sceneBackups.deviceList() : KXCoreConfiguration::getDisplayDeviceList(),
                      getManifestProfileNameList(), sceneBackupNow(), errorText);
}

bool KXProfileManager::createSceneBackup(bool wholeRoot, const QString &reason, QString *writtenPath,
                                         QString *errorText, const QString &destination)
{
    const auto fail = [errorText](const QString &message) {
        if (errorText)
            *errorText = message;
        return false;
    };
    // A daily backup on its worker ends first: one backup at a time.
    waitForDailySceneBackup();
    // The wait above ends a daily backup and clears the flag. If it is still set, another backup
    // or restore request is in progress further up the call stack on this same thread, and waiting
    // for it would never end.
    if (d->sceneBackups.taskRunning)
        return fail(LanguageUtilities::text("SceneBackupAlreadyRunning", QStringLiteral("A backup task is already running.")));
    d->sceneBackups.taskRunning = true;
    // Frees the flag on every way out, also when planning fails.
    const auto release = qScopeGuard([this] { d->sceneBackups.taskRunning = false; });
    SceneBackupPlan plan;
    if (!planSceneBackup(wholeRoot, reason, destination, plan, errorText))
        return false;
    // Recorded while it is written: a kill leaves nothing the next start does not remove.
    writeBackupState({{kBackupInProgressKey, plan.path}});
    const QString problem = writePlannedBackup(plan, nullptr);
    // Cleared before the result is looked at, because a write that failed has also ended and needs
    // no clearing up at the next start.
    writeBackupState({{kBackupInProgressKey, QString()}});
    if (!problem.isEmpty())
        return fail(problem);
    if (writtenPath)
        *writtenPath = plan.path;
    return true;
}

void KXProfileManager::pruneDailySceneBackups()
{
    pruneDailyBackups();
}

void KXProfileManager::removeInterruptedBackupWrite()
{
    // Has a value only if the last run ended between recording a backup path and clearing it.
    const QString path = backupState(kBackupInProgressKey, QString()).toString();
    if (path.isEmpty())
        return;
    // The value comes from a file on disk and decides what gets deleted. A name that is not that
    // of a backup file is only cleared, and nothing is removed.
    if (!path.endsWith(QLatin1String(".kxSceneBackup"))) {
        writeBackupState({{kBackupInProgressKey, QString()}});
        return;
    }
    // Only the temporaries go. If the kill came after the commit, the finished file at path stays;
    // it has to pass readSceneBackup like any other before it is used.
    for (const QFileInfo &left : leftTemporaries(path)) {
        if (QFile::remove(left.absoluteFilePath()))
            qWarning().noquote() << "Removed what an interrupted scene backup left:" << QDir::toNativeSeparators(left.absoluteFilePath());
        else
            qWarning().noquote() << "Cannot remove what an interrupted scene backup left:" << QDir::toNativeSeparators(left.absoluteFilePath());
    }
    // Cleared even if a leftover could not be removed, so the next start does not try again.
    writeBackupState({{kBackupInProgressKey, QString()}});
}

// ---- Start and the daily backup

void KXProfileManager::recoverInterruptedSceneRestore()
{
    // restoreSceneBackupNow renames the root away and then the staging folder into its place. A
    // kill between the two leaves no root and one set-aside folder, which is put back here. A kill
    // after the second leaves both, and then the restored root stands.
    const QString root = profilesRoot();
    const QDir parent(QFileInfo(root).path());
    // Staging folders are never the scene root: whatever a crash left of one goes.
    for (const QFileInfo &staging :
         parent.entryInfoList({kStagingPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (staging.isSymLink())
            continue;
        qWarning() << "Removing a scene restore staging folder left by an interrupted restore:" << staging.absoluteFilePath();
        QDir(staging.absoluteFilePath()).removeRecursively();
    }
    const QFileInfoList previous = parent.entryInfoList({kPreviousRootPrefix + QLatin1Char('*')},
                                                        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    if (previous.isEmpty())
        return;
    // An empty root is one that something made after the crash (the data folders of the
    // start): it holds nothing of the user's, the previous root does.
    if (QFileInfo(root).isDir() && !QFileInfo(root).isSymLink() && isProfilesRootMissingOrEmpty() && previous.size() == 1) {
        // rmdir removes only an empty folder, so anything put into the root since the check above
        // makes it fail, and the root stays. This is tried only with exactly one previous root,
        // where it is clear what will take its place.
        if (QDir().rmdir(root))
            qWarning() << "An empty scene root stood in place of the previous one after an interrupted restore:" << root;
    }
    // exists() follows links and is false for one whose target is missing, so a link is asked for
    // separately; it still occupies the name.
    if (QFileInfo::exists(root) || QFileInfo(root).isSymLink()) {
        // The swap had finished: the restored root stands; the old one is kept, not guessed away.
        for (const QFileInfo &info : previous)
            qWarning() << "A previous scene root is kept after an interrupted restore:" << info.absoluteFilePath();
        return;
    }
    // Several candidates with no root cannot be told apart here, so all of them are left where
    // they are for the user to choose from.
    if (previous.size() != 1) {
        qWarning() << "The scene root is missing and several previous scene roots exist; none is put back:"
                   << previous.size();
        return;
    }
    const QString from = previous.first().absoluteFilePath();
    if (QDir().rename(from, root))
        qWarning() << "Scene root put back after an interrupted restore:" << from;
    else
        qWarning() << "Cannot put the scene root back after an interrupted restore:" << from;
}

void KXProfileManager::markCleanExit()
{
    // Each start writes false and only the end of the event loop writes true. A start that reads
    // false therefore knows that the run before it did not get this far.
    writeBackupState({{QStringLiteral("cleanExit"), true}});
}

void KXProfileManager::beginStartMark()
{
    StartMark &mark = startMark();
    // A second call while a mark is outstanding does nothing; it would read the false just written
    // and report a clean exit as unclean.
    if (mark.lastExitClean.valid() || Utilities::isResetData())
        return;
    QDir().mkpath(sceneBackupsDirectory());
    // The path is worked out here and copied into the worker, so takeStartMark can later compare
    // it with the path then in use.
    mark.stateFile = stateFilePath();
    // The settings store's checked writer syncs the file to disk: milliseconds the start
    // need not wait for before the scenes are read.
    mark.lastExitClean = std::async(std::launch::async, [path = mark.stateFile] {
        // The old value has to be read before it is overwritten in the next line. The default is
        // true, so a first start without a state file counts as following a clean exit.
        const bool lastExitClean = QSettings(path, QSettings::IniFormat).value(QStringLiteral("cleanExit"), true).toBool();
        writeStateFile(path, {{QStringLiteral("cleanExit"), false}});
        return lastExitClean;
    });
}

void KXProfileManager::initializeSceneBackups(QWidget *)
{
    QDir().mkpath(sceneBackupsDirectory());
    // Recovery comes before the check for an empty root: a root that is only set aside must be
    // back in place, or its scenes would count as missing.
    recoverInterruptedSceneRestore();
    removeInterruptedBackupWrite();
    const bool emptyRoot = isProfilesRootMissingOrEmpty();
    bool lastExitClean = true;
    // Uses the mark begun earlier, if there was one for this file; otherwise the same
    // read-then-write is done here, in the same order.
    if (const std::optional<bool> begun = takeStartMark(stateFilePath())) {
        lastExitClean = *begun;
    } else {
        lastExitClean = backupState(QStringLiteral("cleanExit"), true).toBool();
        writeBackupState({{QStringLiteral("cleanExit"), false}});
    }
    if (QCoreApplication::instance()) {
        // A daily backup still on its worker stops first: the quit does not wait for it.
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &KXProfileManager::cancelDailySceneBackup);
        // Connected second, so it runs second: the cancelled backup first clears its entry in the
        // state file, and the clean exit is written last.
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &KXProfileManager::markCleanExit);
    }
    if (!lastExitClean) {
        qWarning() << "Skipping daily scene backup after an unclean exit";
        // Only the automatic backup is turned off for this run. createSceneBackup does not look at
        // this flag.
        d->sceneBackups.dailyEnabled = false;
        return;
    }
    d->sceneBackups.dailyEnabled = !emptyRoot;
}

void KXProfileManager::runDailySceneBackup()
{
    if (!d->sceneBackups.dailyEnabled)
        return;
    // Cleared before anything can fail, so there is at most one daily attempt in a run, also when
    // another task is in the way or the plan fails.
    d->sceneBackups.dailyEnabled = false;
    if (d->sceneBackups.taskRunning)
        return;
    // What the backup reads of the store and the settings is copied here; the scene folders
    // are read and the file written on a worker (they take long with many scenes). A scene
    // saved meanwhile fails the copy's checksums, and the backup is taken again.
    SceneBackupPlan plan;
    QString error;
    if (!planSceneBackup(false, QStringLiteral("daily"), QString(), plan, &error)) {
        qWarning().noquote() << "Daily scene backup failed:" << error;
        return;
    }
    // Stays set after this function returns; waitForDailySceneBackup clears it. There is no scope
    // guard here because the work outlives the call.
    d->sceneBackups.taskRunning = true;
    writeBackupState({{kBackupInProgressKey, plan.path}});
    const QString today = plan.now.date().toString(Qt::ISODate);
    // Shared by the store and the worker, so the flag lives as long as either needs it, although
    // waitForDailySceneBackup drops the store's share.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    d->sceneBackups.dailyCancel = cancel;
    const QPointer<KXProfileManager> store(this);
    d->sceneBackups.daily = std::async(std::launch::async, [plan, today, cancel, store] {
        QString problem;
        // Asked on the worker because it reads and hashes stored backups in full. If today's
        // backup is there, problem stays empty and the task ends as a success.
        if (!hasDailyBackupOf(today)) {
            // All attempts use the same plan and so the same path, which keeps the recorded entry
            // correct. Only a file that changed during the backup leads to another attempt;
            // success, a cancel or any other error ends the loop at once.
            for (int attempt = 0; attempt < 3; ++attempt) {
                problem = writePlannedBackup(plan, cancel.get());
                if (problem != changedDuringBackup())
                    break;
            }
        }
        // Hands the finish to the GUI thread, where taskRunning and the state entry are changed.
        // Without it both would stay set until some other call happened to wait. The store is
        // looked at only there, through the QPointer, since it may be gone by then.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [store] {
            if (store)
                store->waitForDailySceneBackup();
        }, Qt::QueuedConnection);
        return problem;
    });
}

void KXProfileManager::waitForDailySceneBackup()
{
    // Once the result is fetched the future is invalid, so a second call returns at once. That is
    // the case for the queued call when a manual backup or the quit has waited already.
    if (!d->sceneBackups.daily.valid())
        return;
    // Blocks until the worker is done. Everything after it runs once for each daily backup,
    // whether it succeeded, failed or was cancelled.
    const QString problem = d->sceneBackups.daily.get();
    d->sceneBackups.dailyCancel.reset();
    d->sceneBackups.taskRunning = false;
    writeBackupState({{kBackupInProgressKey, QString()}});
    if (!problem.isEmpty())
        qWarning().noquote() << "Daily scene backup failed:" << problem;
}

void KXProfileManager::cancelDailySceneBackup()
{
    // The flag must be set before the wait. The worker looks at it between files, so a file it is
    // reading is finished first.
    if (d->sceneBackups.dailyCancel)
        *d->sceneBackups.dailyCancel = true;
    waitForDailySceneBackup();
}

// ---- Restore

bool KXProfileManager::requestSceneBackupRestore(const QString &backupPath, QString *refusal)
{
    const auto refuse = [refusal](const QString &reason) {
        qWarning().noquote() << "Scene backup restore not scheduled:" << reason;
        if (refusal)
            *refusal = reason;
        return false;
    };
    waitForDailySceneBackup();
    if (d->sceneBackups.taskRunning)
        return refuse(LanguageUtilities::text("SceneBackupAlreadyRunning", QStringLiteral("A backup task is already running.")));
    // Checked before copying, so an unusable file is refused at once and a copy already waiting is
    // not replaced by it.
    if (!readSceneBackup(backupPath, QString(), nullptr, refusal))
        return false;
    d->sceneBackups.taskRunning = true;
    const auto release = qScopeGuard([this] { d->sceneBackups.taskRunning = false; });
    if (!QDir().mkpath(sceneBackupsDirectory()))
        return refuse(LanguageUtilities::text("SceneBackupFolderCannotBeMade", QStringLiteral("The backup folder cannot be made: %1"))
                          .arg(QDir::toNativeSeparators(sceneBackupsDirectory())));
    // Restoring happens at the next start, when the chosen file may be gone, for example on a
    // drive that was unplugged. The copy has one fixed name, so a later request replaces an
    // earlier one.
    const QString copyPath = sceneBackupsDirectory() + QLatin1Char('/') + kPendingRestoreName;
    {
        QFile source(backupPath);
        CheckedSaveFile copy(copyPath);
        const auto copyFailed = [&] {
            // An error code of 0 means that the copy reported no problem, so the message is taken
            // from the file being read.
            return refuse(LanguageUtilities::text("SceneBackupCopyFailed", QStringLiteral("The backup could not be copied into the backup folder: %1"))
                              .arg(copy.errorCode() != 0 ? qt_error_string(copy.errorCode()) : source.errorString()));
        };
        if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly)
            || !copyAndHashFile(source, &copy, source.size(), nullptr))
            return copyFailed();
        source.close();
        if (!copy.commit())
            return copyFailed();
    }
    // The copy is checked again as a whole, since it is the file the restore will use.
    if (!readSceneBackup(copyPath, QString(), nullptr, refusal))
        return false;
    // Recorded last, when the copy is complete and checked, so the mark does not announce a copy
    // that failed. The original name is kept for the log only, as the copy no longer carries it.
    if (!writeBackupState({{QStringLiteral("pendingRestoreName"), QFileInfo(backupPath).fileName()},
                           {QStringLiteral("pendingRestore"), true}}))
        return refuse(LanguageUtilities::text("SceneBackupRestoreNotRecorded", QStringLiteral("The restore could not be recorded in the backup folder.")));
    // Nothing in the scene folder has been touched so far. The restore itself is done by
    // offerEmptyProfilesRecovery after the restart.
    emit sigSceneBackupRestartRequested();
    return true;
}

void KXProfileManager::offerEmptyProfilesRecovery(QWidget *parent)
{
    // The reason leads: the advice of the general text follows it.
    const auto showFailure = [parent](const QString &reason) {
        const QString general = LanguageUtilities::text("SceneBackupRestoreFailedMessage", "恢复失败，请检查备份及目录权限。");
        QMessageBox box(QMessageBox::Warning, QString(), reason.isEmpty() ? general : reason + QStringLiteral("\n\n") + general,
                        QMessageBox::Ok, parent);
        runBackupDialog(box);
    };
    bool pending = false;
    QString pendingName;
    {
        pending = backupState(QStringLiteral("pendingRestore"), false).toBool();
        if (pending) {
            // Written before the attempt: a restore that fails is not tried again.
            writeBackupState({{QStringLiteral("pendingRestore"), false}});
            pendingName = backupState(QStringLiteral("pendingRestoreName"), QString()).toString();
        }
    }
    if (pending) {
        const QString copy = sceneBackupsDirectory() + QLatin1Char('/') + kPendingRestoreName;
        QString reason;
        // The user asked for this restore, so a root with scenes in it is replaced (onlyIfEmpty is
        // false). The copy is deleted only on success; after a failure it stays in the backup
        // folder.
        if (restoreSceneBackupNow(copy, false, pendingName, &reason))
            QFile::remove(copy);
        else
            showFailure(reason);
        // No daily backup in this run, whether the restore succeeded or not, and the question
        // about an empty root is not asked either.
        d->sceneBackups.dailyEnabled = false;
        return;
    }
    if (!isProfilesRootMissingOrEmpty())
        return;
    qWarning() << "Scene backup recovery: Profiles is missing or empty:" << profilesRoot();
    QFileInfo chosen;
    QJsonObject manifest;
    // The list is newest first, so the first one that passes is the latest usable backup. Damaged
    // ones are passed over, and older ones are not read once a match is found.
    for (const QFileInfo &info : listSceneBackups(kBackupFilter)) {
        QJsonObject candidate;
        if (readSceneBackup(info.absoluteFilePath(), QString(), &candidate)
            && !candidate.value(QLatin1String("files")).toArray().isEmpty()) {
            chosen = info;
            manifest = candidate;
            break;
        }
    }
    if (chosen.filePath().isEmpty()) {
        qInfo() << "Scene backup recovery: no valid scene backup found";
        return;
    }
    const QString scope = manifest.value(QLatin1String("mode")).toString() == QLatin1String("profiles")
        ? LanguageUtilities::text("SceneBackupScopeProfiles", "整个 Profiles")
        : LanguageUtilities::text("SceneBackupScopeDevices", "设备列表及对应场景");
    QMessageBox question(QMessageBox::Question, QString(),
                         LanguageUtilities::text("SceneBackupRestorePrompt",
                              "检测到 Profiles 为空，是否恢复最近的有效场景备份？\n\n备份时间：%1\n范围：%2\n文件：%3")
                             .arg(manifest.value(QLatin1String("created")).toString(), scope, chosen.absoluteFilePath()),
                         QMessageBox::Yes | QMessageBox::No, parent);
    // Closing the question or pressing Enter without choosing leaves the scene folder as it is.
    question.setDefaultButton(QMessageBox::No);
    if (runBackupDialog(question) != QMessageBox::Yes)
        return;
    QString reason;
    // With onlyIfEmpty set, the root is checked once more inside: something may have filled it
    // while the question was open.
    if (!restoreSceneBackupNow(chosen.absoluteFilePath(), true, QString(), &reason))
        showFailure(reason);
}

bool KXProfileManager::restoreSceneBackupNow(const QString &backupPath, bool onlyIfEmpty, const QString &logName,
                                             QString *reason)
{
    const auto fail = [reason](const QString &why) {
        qWarning().noquote() << "Scene restore failed:" << why;
        if (reason)
            *reason = why;
        return false;
    };
    const QString root = profilesRoot();
    const QString parentPath = QFileInfo(root).path();
    if (!QDir().mkpath(parentPath))
        return fail(LanguageUtilities::text("SceneRestoreDataFolderCannotBeMade", QStringLiteral("The data folder cannot be made: %1"))
                        .arg(QDir::toNativeSeparators(parentPath)));
    // Placed beside the root so that the final rename stays within one folder and need not copy
    // between drives. Until setAutoRemove(false), every return below deletes the staging folder
    // with all that was unpacked.
    QTemporaryDir staging(parentPath + QLatin1Char('/') + kStagingPrefix + QStringLiteral("XXXXXX"));
    if (!staging.isValid())
        return fail(LanguageUtilities::text("SceneRestoreNoStagingFolder", QStringLiteral("No folder can be made in the data folder: %1"))
                        .arg(staging.errorString()));
    QJsonObject manifest;
    QString refusal;
    // The whole backup is unpacked and checked before the current root is touched, so a damaged
    // backup changes nothing.
    if (!readSceneBackup(backupPath, staging.path(), &manifest, &refusal))
        return fail(refusal);
    // Asked after the unpacking, which can take long, and right before the swap.
    if (onlyIfEmpty && !isProfilesRootMissingOrEmpty())
        return fail(LanguageUtilities::text("SceneRestoreFolderNotEmpty", QStringLiteral("The scene folder is no longer empty.")));
    const auto step = [this](const char *name) {
        if (d->sceneBackups.stepHook)
            d->sceneBackups.stepHook(QLatin1String(name));
    };
    step("staged");

    // Used for both renames of the swap and for the way back, so a renamer that is set sees all
    // three.
    const auto rename = [this](const QString &from, const QString &to) {
        return d->sceneBackups.renamer ? d->sceneBackups.renamer(from, to) : QDir().rename(from, to);
    };
    const QString previous = parentPath + QLatin1Char('/') + kPreviousRootPrefix
        + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // A link whose target is missing does not exist for exists() but still holds the name, so it
    // has to be moved aside as well.
    const bool rootExisted = QFileInfo(root).exists() || QFileInfo(root).isSymLink();
    if (rootExisted && !rename(root, previous))
        return fail(LanguageUtilities::text("SceneRestoreCannotMoveAside", QStringLiteral("The scene folder cannot be moved aside: %1"))
                        .arg(QDir::toNativeSeparators(root)));
    step("between-renames");
    // From the rename above to this one there is no scene root. If this one fails, the old root is
    // moved back; if that fails too, it stays under its set-aside name, which the log gives.
    if (!rename(staging.path(), root)) {
        if (rootExisted && !rename(previous, root))
            qWarning().noquote() << "Scene restore rollback failed; original Profiles retained at:" << previous;
        return fail(LanguageUtilities::text("SceneRestoreCannotTakePlace", QStringLiteral("The restored scenes cannot take the scene folder's place: %1"))
                        .arg(QDir::toNativeSeparators(root)));
    }
    // The staging folder has become the scene root, so the temporary-folder object must no longer
    // clean up after itself.
    staging.setAutoRemove(false);
    // The scenes the devices showed were replaced here: none of them is missing by surprise.
    noteScenesRemovedByProgram({root});
    // The restored scenes are the user's alone, like every scene.
    OwnerOnlyFiles::tighten(root);
    step("root-in-place");

    // A requested restore replaces the device list with the backup's. When an empty root is
    // recovered, the devices already shown stay and those of the backup are added.
    if (!onlyIfEmpty) {
        // The list is a copy taken before the loop, so removing devices does not shift the
        // positions being walked.
        const QList<QStringList> shown = KXCoreConfiguration::getDisplayDeviceList();
        const QStringList names = shown.value(0);
        const QStringList serials = shown.value(1);
        for (int i = 0; i < names.size(); ++i)
            KXCoreConfiguration::removeDisplayDevice(names.at(i), serials.value(i));
    }
    for (const QJsonValue &entry : manifest.value(QLatin1String("devices")).toArray()) {
        const QJsonObject device = entry.toObject();
        const QString serial = device.value(QLatin1String("serial")).toString();
        KXCoreConfiguration::updateDisplayDeviceList(device.value(QLatin1String("name")).toString(), serial);
        Utilities::setDeviceDisplayName(device.value(QLatin1String("id")).toString(), serial,
                                        device.value(QLatin1String("alias")).toString());
    }
    const QJsonObject orders = manifest.value(QLatin1String("orders")).toObject();
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    for (auto it = orders.constBegin(); it != orders.constEnd(); ++it) {
        QList<QString> folders;
        for (const QJsonValue &name : it.value().toArray())
            folders.append(name.toString());
        Utilities::updateDisplayProfileList(edition, it.key(), folders);
    }

    step("lists-restored");
    // The old root is deleted last, after the device list and the orders are written. A kill
    // before this point leaves it on disk, where the next start keeps it and logs its place.
    if (rootExisted) {
        const QFileInfo old(previous);
        // Conditions for deleting a whole tree: it is a real folder and no link, lies in the data
        // folder, carries the set-aside prefix and is not the new root. If one fails, the folder
        // is kept with a warning and the restore still counts as done.
        const bool removable = old.isDir() && !old.isSymLink()
            && QFileInfo(old.path()).canonicalFilePath() == QFileInfo(parentPath).canonicalFilePath()
            && old.fileName().startsWith(kPreviousRootPrefix) && old.canonicalFilePath() != QFileInfo(root).canonicalFilePath();
        if (!removable || !QDir(previous).removeRecursively())
            qWarning().noquote() << "Scene restore succeeded, but the previous Profiles directory could not be removed:"
                                 << previous;
    }
    const QString dots26(26, QChar(0x00B7));
    const QString dots32(32, QChar(0x00B7));
    step("old-root-removed");
    qInfo().noquote() << dots26 + QStringLiteral("Restored from backup %1").arg(logName.isEmpty() ? QFileInfo(backupPath).fileName() : logName)
            + dots32;
    return true;
}

bool KXProfileManager::isDailySceneBackupEnabled() const
{
    // Turns false as soon as runDailySceneBackup starts, so it tells whether a daily backup is
    // still to come in this run, not whether one is being written.
    return d->sceneBackups.dailyEnabled;
}

void KXProfileManager::setSceneBackupDeviceListSource(std::function<QList<QStringList>()> source)
{
    // Affects what a backup records. The restore reads the shown devices from KXCoreConfiguration
    // directly and does not ask this source.
    d->sceneBackups.deviceList = std::move(source);
}

void KXProfileManager::setSceneBackupClock(std::function<QDateTime()> clock)
{
    d->sceneBackups.clock = std::move(clock);
}

void KXProfileManager::setSceneRestoreRenamer(std::function<bool(const QString &from, const QString &to)> renamer)
{
    // An empty function brings back QDir::rename. recoverInterruptedSceneRestore does not go
    // through it.
    d->sceneBackups.renamer = std::move(renamer);
}

void KXProfileManager::setSceneRestoreStepHook(std::function<void(const QString &step)> hook)
{
    // Called within the restore, in this order: staged, between-renames, root-in-place,
    // lists-restored, old-root-removed. A restore that fails stops the sequence where it failed,
    // and the last step is reported even if the old root could not be deleted.
    d->sceneBackups.stepHook = std::move(hook);
}
