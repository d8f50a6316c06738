#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

// Synchronous archive work on libarchive; ZipManager runs it on a worker thread.
namespace ArchiveEngine {

struct Limits
{
    qint64 maxEntries = 0;
    qint64 maxEntryBytes = 0;
    qint64 maxTotalBytes = 0;
    // The archive file itself; 0 for no limit.
    qint64 maxArchiveBytes = 0;
};

struct Hooks
{
    const std::atomic_bool *cancel = nullptr;
    std::function<void(int percent)> progress;
    std::function<void(const QString &text)> info;
};

struct PackRequest
{
    QString archivePath;
    QString folderPath;
    bool contentsAtRoot = true;
    QString password;
    int compressionLevel = -1;
    // Files (by path relative to the folder) that are left out of the archive.
    std::function<bool(const QString &relativePath)> skip;
};

struct UnpackRequest
{
    QString archivePath;
    QString destinationFolder;
    QByteArray nameEncoding;
    QString password;
    Limits limits;
};

struct Result
{
    bool ok = false;
    QString reason;  // what went wrong, for the user and the log
    QString detail;  // the entry concerned or the engine's own message
    QString topName; // unpacking only: see ZipManager::unPackage
};

Result pack(const PackRequest &request, const Hooks &hooks);
Result unpack(const UnpackRequest &request, const Hooks &hooks);
// Checks the archive where it lies (its size and every header), then copies it to copyPath
// and unpacks the copy, which is checked again while it is written. A refused archive is
// never copied; a copy is removed again when anything after it fails.
Result unpackThroughCopy(const UnpackRequest &request, const QString &copyPath, const Hooks &hooks);

// Why an entry name may not be unpacked (absolute, "..", empty), or an empty text when it is
// fine; normalised receives the name with "." and empty components removed.
QString entryNameProblem(const QString &name, QString *normalised);

} // namespace ArchiveEngine
