#pragma once

#include <QList>
#include <QString>

#include <zip.h>

#include <memory>

class ZipArchiveHandle;

// One archive entry as listed.
struct ZipExtractEntry
{
    QString name;
    zip_uint64_t index = 0;
    bool isDir = false;
    bool isSymlink = false;
};

// Lists a zip archive's entries and extracts them into a folder. Entries with unsafe names are
// skipped, links are never made, only the permission bits of Unix modes are applied (folder
// modes once every entry is written, so a read-only folder cannot lock out its own files), and
// what is unpacked is counted against limits while it is written. Every failure throws
// ZipperException and leaves what was already written.
class ZipExtractorBase
{
public:
    struct Limits
    {
        qint64 maxEntries;
        qint64 maxEntryBytes;
        qint64 maxTotalBytes;
    };
    // The limits of every package from outside (ZipManager::packageLimits).
    static Limits defaultLimits();

    explicit ZipExtractorBase(const QString &zipPath);
    virtual ~ZipExtractorBase();

    void setLimits(const Limits &limits) { m_limits = limits; }
    virtual void extractTo(const QString &folder);
    const QList<ZipExtractEntry> &entries() const { return m_entries; }

protected:
    void getZipPackageEntryList();
    virtual void extractEntryTo(const ZipExtractEntry &entry, const QString &targetPath);
    void maybeApplyUnixMode(zip_uint64_t index, const QString &path);
    bool isSymlinkEntry(zip_uint64_t index);
    bool isSpecialEntry(zip_uint64_t index);
    void processSymlinkEntry(const ZipExtractEntry &, const QString &) {}
    zip_t *openArchive() const;

    QString m_zipPath;
    std::unique_ptr<ZipArchiveHandle> m_archive;
    QList<ZipExtractEntry> m_entries;

private:
    Limits m_limits;
    qint64 m_writtenBytes = 0;
};

// ZipExtractorBase that sets its password as the archive's default before each entry is read.
class ZipExtractorDecrypto : public ZipExtractorBase
{
public:
    ZipExtractorDecrypto(const QString &zipPath, const QString &password);
    ~ZipExtractorDecrypto() override;
    void setPassword(const QString &password) { m_password = password; }

protected:
    void extractEntryTo(const ZipExtractEntry &entry, const QString &targetPath) override;

private:
    QString m_password;
};
