// Files and folders. Removal never follows a symbolic link: a link is removed as a link,
// so a link inside a scene or plug-in folder can never lead a delete outside it.
#include "utilities.h"

#include "checkedsavefile.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

namespace {

constexpr QDir::Filters kAllEntries =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

bool makeWritable(const QString &path)
{
    const QFile::Permissions permissions = QFile::permissions(path);
    if (permissions & QFile::WriteUser)
        return true;
    return QFile::setPermissions(path, permissions | QFile::WriteUser | QFile::ReadUser | QFile::ExeUser);
}

// Removes a file or a link (never its target). A write-protected file is made writable
// first when the plain removal is refused.
bool removeEntry(const QFileInfo &entry)
{
    const QString path = entry.absoluteFilePath();
    if (QFile::remove(path))
        return true;
    if (entry.isSymLink() || !makeWritable(path))
        return false;
    return QFile::remove(path);
}

// Removes a folder and everything below it; write-protected folders are made writable
// first, since on Linux it is the folder's permission that guards its entries.
bool removeTree(const QString &folder)
{
    makeWritable(folder);
    bool ok = true;
    const QFileInfoList entries = QDir(folder).entryInfoList(kAllEntries);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            ok = removeTree(entry.absoluteFilePath()) && ok;
        else
            ok = removeEntry(entry) && ok;
    }
    return QDir().rmdir(folder) && ok;
}

bool removeAny(const QFileInfo &entry)
{
    if (entry.isSymLink() || !entry.isDir())
        return removeEntry(entry);
    return removeTree(entry.absoluteFilePath());
}

// The canonical form of a path that may not exist yet: its nearest existing ancestor
// resolved, the rest appended. Empty when the rest climbs with "..".
QString canonicalOrPending(const QString &path)
{
    QString existing = QDir::cleanPath(path);
    QStringList pending;
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        const QFileInfo info(existing);
        const QString parent = info.path();
        if (parent == existing)
            return QString();
        pending.prepend(info.fileName());
        existing = parent;
    }
    // A link that does not resolve (dangling, or part of a loop): where it leads is unknown.
    if (!QFileInfo::exists(existing))
        return QString();
    QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        return QString();
    for (const QString &part : std::as_const(pending)) {
        if (part == QLatin1String(".."))
            return QString();
        canonical += QLatin1Char('/') + part;
    }
    return canonical;
}

} // namespace

namespace {

enum class Containment { Outside, Same, Inside };

Containment containment(const QString &root, const QString &path)
{
    if (root.isEmpty() || path.isEmpty())
        return Containment::Outside;
    const QString rootPath = QFileInfo(QDir::fromNativeSeparators(root)).absoluteFilePath();
    QString candidate = QDir::fromNativeSeparators(path);
    if (QFileInfo(candidate).isRelative())
        candidate = rootPath + QLatin1Char('/') + candidate;

    const QString canonicalRoot = canonicalOrPending(rootPath);
    const QString canonicalPath = canonicalOrPending(candidate);
    if (canonicalRoot.isEmpty() || canonicalPath.isEmpty())
        return Containment::Outside;
    if (canonicalPath == canonicalRoot)
        return Containment::Same;
    const QString prefix = canonicalRoot.endsWith(QLatin1Char('/')) ? canonicalRoot : canonicalRoot + QLatin1Char('/');
    return canonicalPath.startsWith(prefix) ? Containment::Inside : Containment::Outside;
}

} // namespace

bool Utilities::isPathInside(const QString &root, const QString &path)
{
    return containment(root, path) != Containment::Outside;
}

bool Utilities::isPathStrictlyInside(const QString &root, const QString &path)
{
    return containment(root, path) == Containment::Inside;
}

bool Utilities::copyFileToPath(QString source, QString target, bool overwrite)
{
    source = QDir::cleanPath(QDir::fromNativeSeparators(source));
    target = QDir::cleanPath(QDir::fromNativeSeparators(target));
    if (source == target)
        return true;
    if (!QFileInfo(source).isFile())
        return false;
    if (QFileInfo::exists(target) && !overwrite)
        return false;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Owner-only, keeping whether the owner may run it (plug-in programs).
    const QFileDevice::Permissions ownerBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    CheckedSaveFile out(target, (in.permissions() & ownerBits) | CheckedSaveFile::kOwnerOnly);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[64 * 1024];
    while (true) {
        const qint64 read = in.read(buffer, sizeof buffer);
        if (read < 0) {
            out.cancelWriting();
            return false;
        }
        if (read == 0)
            break;
        if (out.write(buffer, read) != read) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

bool Utilities::copyDirectoryFiles(const QString &sourceFolder, const QString &targetFolder, bool overwrite)
{
    const QDir source(sourceFolder);
    if (!source.exists())
        return false;
    // A target inside the source would be copied into itself without end.
    const QString canonicalSource = source.canonicalPath();
    if (isPathInside(canonicalSource, QFileInfo(targetFolder).absoluteFilePath()))
        return false;
    QDir target(targetFolder);
    if (!target.exists() && !target.mkpath(QStringLiteral(".")))
        return false;

    // Every entry is tried; one that fails makes the whole copy fail, so that a caller never
    // takes a partial copy for a complete one.
    bool ok = true;
    const QFileInfoList entries = source.entryInfoList(kAllEntries);
    for (const QFileInfo &entry : entries) {
        const QString destination = target.filePath(entry.fileName());
        if (entry.isDir()) {
            // A linked folder may lead anywhere, even back up the tree: it is not copied.
            if (entry.isSymLink())
                continue;
            ok = copyDirectoryFiles(entry.absoluteFilePath(), destination, overwrite) && ok;
            continue;
        }
        if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) {
            if (!overwrite)
                continue;
            QFile::remove(destination);
        }
        if (!copyFileToPath(entry.absoluteFilePath(), destination, true)) {
            qWarning() << "copyDirectoryFiles" << "cannot copy" << entry.absoluteFilePath() << "to" << destination;
            ok = false;
        }
    }
    return ok;
}

bool Utilities::moveDirectoryContents(const QString &sourceFolder, const QString &targetFolder)
{
    const QDir source(sourceFolder);
    if (!source.exists())
        return false;
    QDir target(targetFolder);
    if (!target.exists() && !target.mkpath(QStringLiteral(".")))
        return false;
    bool ok = true;
    for (const QFileInfo &entry : source.entryInfoList(kAllEntries)) {
        const QString destination = target.filePath(entry.fileName());
        const QFileInfo existing(destination);
        if (entry.isDir() && !entry.isSymLink() && existing.isDir() && !existing.isSymLink()) {
            ok = moveDirectoryContents(entry.absoluteFilePath(), destination) && ok;
            continue;
        }
        // A folder moves whole when the target has none of that name; a file or link replaces
        // one of that name in one step (never a folder, which could hold the user's files).
        if (existing.isDir() && !existing.isSymLink()) {
            qWarning() << "moveDirectoryContents" << "a folder stands in the way of" << entry.absoluteFilePath();
            ok = false;
            continue;
        }
        if (std::rename(QFile::encodeName(entry.absoluteFilePath()).constData(), QFile::encodeName(destination).constData()) != 0) {
            qWarning() << "moveDirectoryContents" << "cannot move" << entry.absoluteFilePath() << "to" << destination;
            ok = false;
        }
    }
    return ok;
}

bool Utilities::deleteFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo entry(path);
    if (!entry.isFile())
        return false;
    return removeEntry(entry);
}

bool Utilities::deleteFileOrFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo entry(path);
    if (entry.isSymLink() || entry.isFile())
        return removeEntry(entry);
    if (entry.isDir())
        return removeTree(entry.absoluteFilePath());
    return false;
}

bool Utilities::moveToTrash(const QString &path, QString *inTrash, QString *why)
{
    const auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QFileInfo entry(path);
    if (path.isEmpty() || (!entry.exists() && !entry.isSymLink()))
        return refuse(QStringLiteral("it does not exist"));
    // Qt falls back to the home trash and, when that cannot be made, moves the entry into
    // "files" below the working folder: the home trash is made here first, or nothing moves.
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QString trash = home + QStringLiteral("/Trash");
    for (const QString &folder : {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
        if (home.isEmpty() || (!QFileInfo(folder).isDir() && !QDir().mkdir(folder, ownerOnly)))
            return refuse(QStringLiteral("the trash folder %1 cannot be made").arg(QDir::toNativeSeparators(folder)));
    }
    QString target;
    if (!QFile::moveToTrash(path, &target))
        return refuse(QStringLiteral("the trash refused it"));
    if (QFileInfo(target).isRelative() || !QFileInfo(target).exists()) {
        // Never left anywhere but in a trash.
        QFile::rename(target, path);
        return refuse(QStringLiteral("the trash gave no place for it"));
    }
    if (inTrash)
        *inTrash = target;
    return true;
}

bool Utilities::deleteFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo entry(path);
    if (!entry.isDir() || entry.isSymLink())
        return false;
    return removeTree(entry.absoluteFilePath());
}

void Utilities::deleteDir(const QString &folder)
{
    // Stops at the folder it was given: the folders above it belong to someone else (the
    // scene root, the plug-in root) even when they become empty.
    if (folder.isEmpty())
        return;
    deleteFolder(folder);
}

bool Utilities::deleteFolderContentsExcept(const QString &folder, const QStringList &names)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    bool ok = true;
    const QFileInfoList entries = QDir(folder).entryInfoList(kAllEntries);
    for (const QFileInfo &entry : entries) {
        if (names.contains(entry.fileName()))
            continue;
        ok = removeAny(entry) && ok;
    }
    return ok;
}

QString Utilities::getMatchingFileName(const QString &pathWithoutExtension)
{
    if (pathWithoutExtension == QLatin1String("/"))
        return pathWithoutExtension;
    const QFileInfo info(pathWithoutExtension);
    const QDir folder = info.dir();
    for (const char *suffix : {".mbg", ".gif"}) {
        const QString candidate = folder.filePath(info.baseName() + QLatin1String(suffix));
        if (QFileInfo(candidate).isFile())
            return QDir::toNativeSeparators(candidate);
    }
    return pathWithoutExtension;
}

