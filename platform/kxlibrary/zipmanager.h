#pragma once

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// Packs a folder into a zip archive and unpacks archives (zip, 7z, tar and the other formats
// libarchive reads) into a folder, on a worker thread. Every call of package or unPackage ends
// in exactly one result signal: packageFinish or packageError, unPackageFinish or
// unPackageError, delivered on the manager's own thread (also for calls refused at once).
//
// Unpacking is checked before anything is written: an archive with an absolute entry name, a
// ".." component, a link leaving the destination, a special file, or more entries or bytes
// than the limits allow is refused as a whole and leaves the destination untouched.
class ZipManager : public QObject
{
    Q_OBJECT

public:
    // Both types use the same engine; the value is kept only for callers that ask for it.
    enum ZipLibraryType {
        ZipLibrary = 0,
        SevenZipLibrary = 1,
    };
    Q_ENUM(ZipLibraryType)

    struct Limits
    {
        qint64 maxEntries = 50000;
        qint64 maxEntryBytes = qint64(2) * 1024 * 1024 * 1024;
        qint64 maxTotalBytes = qint64(8) * 1024 * 1024 * 1024;
        // The size of the archive file itself; 0 for no limit.
        qint64 maxArchiveBytes = 0;
    };

    // What a package from outside may unpack to: scenes, plug-ins, themes, icon packs, actions
    // and bundles are keys, images and scripts, so far less than archives in general
    // (50,000 entries, 64 MiB per entry, 256 MiB in all). The archive file may exceed what
    // it unpacks to only by its headers: at most 1 KiB per entry.
    static Limits packageLimits();
    // The archive size that fits the unpacked limits of `limits`.
    static qint64 archiveBytesFor(const Limits &limits);

    explicit ZipManager(ZipLibraryType type, QObject *parent = nullptr);
    // Cancels a running job and waits for its worker; no result signal follows.
    ~ZipManager() override;

    // Kept for callers that point the manager at an archive engine; libarchive is linked in,
    // so the path changes nothing.
    void set7zipLibraryFilePath(const QString &path);

    void setLimits(const Limits &limits) { m_limits = limits; }
    // Files (by path relative to the packed folder) that package leaves out.
    void setPackSkip(std::function<bool(const QString &relativePath)> skip) { m_packSkip = std::move(skip); }

    // Packs folderPath into a zip archive at archivePath (replacing it only once the new one is
    // complete). contentsAtRoot: the folder's contents are the archive's top level; otherwise
    // the folder itself is the single top entry. A non-empty password encrypts with AES-256.
    // compressionLevel 0..9; any other value means the default level.
    void package(const QString &archivePath, const QString &folderPath, bool contentsAtRoot,
                 const QString &password, int compressionLevel);

    // Unpacks archivePath into destinationFolder (created when missing; existing files of the
    // same names are replaced). nameEncoding names the character set of entry names that carry
    // no Unicode flag ("utf-8" when empty). The archive itself is never removed; the last
    // argument is accepted for the callers that pass one and changes nothing.
    // unPackageFinish carries the destination and the name of the archive's single top-level
    // folder, or the destination's own folder name when the archive has several top entries.
    void unPackage(const QString &archivePath, const QString &destinationFolder,
                   const QByteArray &nameEncoding, const QString &password, bool flag = false);

    // As unPackage, for an archive from outside: it is checked where it lies (its size and
    // every header, against the limits) before anything is copied, then copied to copyPath on
    // the worker, and the copy is unpacked. A refused archive is never copied; the copy is
    // removed again when unpacking it fails.
    void unPackageThroughCopy(const QString &archivePath, const QString &copyPath, const QString &destinationFolder,
                              const QByteArray &nameEncoding, const QString &password);

    // Stops the running job; it then reports packageError or unPackageError.
    void cancel();

signals:
    // Progress as (archive path, whole percent 0..100 as text).
    void packageProgress(const QString &archivePath, const QString &percent);
    void packageInfo(const QString &text);
    void packageFinish(const QString &archivePath);
    void packageError(const QString &text);

    void unPackageProgress(const QString &archivePath, const QString &percent);
    void unPackageFinish(const QString &destinationFolder, const QString &topName);
    // (archive path, what went wrong, the entry or engine detail).
    void unPackageError(const QString &archivePath, const QString &reason, const QString &detail);

private:
    struct Job;
    // An unpack job under this manager's limits.
    std::shared_ptr<Job> unpackJob(const QString &archivePath, const QString &destinationFolder,
                                   const QByteArray &nameEncoding, const QString &password) const;
    void startJob(std::shared_ptr<Job> job);
    void deliver(const std::shared_ptr<Job> &job);

    Limits m_limits;
    std::function<bool(const QString &)> m_packSkip;
    bool m_busy = false;
    std::shared_ptr<std::atomic_bool> m_cancel;
    QFuture<void> m_worker;
};
