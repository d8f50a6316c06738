#pragma once

#include <QString>

#include <memory>

class ZipArchiveHandle;

// Writes a new zip archive from a file or a folder tree; every failure throws ZipperException.
// Entries are named relative to the parent of the path given to compress, so they begin with
// its own name. Files are read only when the archive is written (finish or destruction).
class ZipCompressBase
{
public:
    explicit ZipCompressBase(const QString &zipPath);
    virtual ~ZipCompressBase();

    // False when the path does not exist; links are followed (a link to a folder becomes an
    // empty directory entry).
    bool compress(const QString &path);
    bool addEntryRecursively(const QString &path);
    virtual bool addFileEntry(const QString &filePath, const QString &baseFolder);
    bool addDirectoryEntry(const QString &folderPath, const QString &baseFolder);
    // Writes and closes the archive; nothing happens when it is no longer open.
    void finish();

protected:
    // The index of the entry added last by addFileEntry.
    qint64 lastAddedIndex() const { return m_lastIndex; }
    void failAndDiscard(const QString &message);
    QString m_zipPath;
    std::unique_ptr<ZipArchiveHandle> m_archive;

private:
    qint64 m_lastIndex = -1;
};

// ZipCompressBase that encrypts every file entry with AES-256 while a password is set;
// directory entries stay plain.
class ZipCompressEncrypto : public ZipCompressBase
{
public:
    ZipCompressEncrypto(const QString &zipPath, const QString &password);
    ~ZipCompressEncrypto() override;
    void setPassword(const QString &password) { m_password = password; }
    bool addFileEntry(const QString &filePath, const QString &baseFolder) override;

private:
    QString m_password;
};
