#include "scenes/zipper/zipextractorbase.h"

#include "kxlibrary/zipmanager.h"
#include "scenes/zipper/ziparchivehandle.h"
#include "scenes/zipper/zipmisc.h"
#include "scenes/zipper/zipperexception.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <QPair>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr qint64 kBufferBytes = 8192;

QString archiveError(zip_t *archive)
{
    return archive ? QString::fromUtf8(zip_strerror(archive)) : QString();
}

// Closes the entry and the target however the copy ends.
struct EntryCopy
{
    zip_file_t *entry = nullptr;
    QFile target;
    ~EntryCopy()
    {
        target.close();
        if (entry)
            zip_fclose(entry);
    }
};

} // namespace

ZipExtractorBase::Limits ZipExtractorBase::defaultLimits()
{
    const ZipManager::Limits limits = ZipManager::packageLimits();
    return {limits.maxEntries, limits.maxEntryBytes, limits.maxTotalBytes};
}

ZipExtractorBase::ZipExtractorBase(const QString &zipPath) : m_zipPath(zipPath), m_limits(defaultLimits())
{
    int code = 0;
    zip_t *archive = zip_open(zipPath.toUtf8().constData(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw ZipperException(QStringLiteral("Failed to create zip %1: %2").arg(zipPath, text));
    }
    m_archive = std::make_unique<ZipArchiveHandle>(archive);
}

ZipExtractorBase::~ZipExtractorBase()
{
    if (m_archive)
        m_archive->discard(); // read only: nothing to write
}

zip_t *ZipExtractorBase::openArchive() const
{
    zip_t *archive = m_archive ? m_archive->get() : nullptr;
    if (!archive)
        throw ZipperException(QStringLiteral("Zip archive is not opened"));
    return archive;
}

void ZipExtractorBase::getZipPackageEntryList()
{
    zip_t *archive = openArchive();
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count <= 0)
        return;
    if (count > m_limits.maxEntries)
        throw ZipperException(QStringLiteral("Archive %1 has more than %2 entries").arg(m_zipPath).arg(m_limits.maxEntries));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0)
            throw ZipperException(QStringLiteral("Failed to stat zip entry at index %1: %2").arg(i).arg(archiveError(archive)));
        ZipExtractEntry entry;
        entry.name = (stat.valid & ZIP_STAT_NAME) && stat.name ? QString::fromUtf8(stat.name) : QString();
        entry.index = zip_uint64_t(i);
        entry.isDir = ZipMisc::endsWithSlash(entry.name);
        entry.isSymlink = isSymlinkEntry(entry.index);
        // A pipe, a device or a socket would unpack as an empty file: the archive is refused
        // as a whole before anything is written.
        if (isSpecialEntry(entry.index))
            throw ZipperException(QStringLiteral("Archive %1 holds a special file: %2").arg(m_zipPath, entry.name));
        m_entries.append(entry);
    }
}

bool ZipExtractorBase::isSymlinkEntry(zip_uint64_t index)
{
    zip_t *archive = openArchive();
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    return system == ZIP_OPSYS_UNIX && (attributes >> 28) == 0xA;
}

bool ZipExtractorBase::isSpecialEntry(zip_uint64_t index)
{
    zip_t *archive = openArchive();
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 || system != ZIP_OPSYS_UNIX)
        return false;
    const zip_uint32_t type = attributes >> 28; // the S_IFMT bits of the Unix mode
    return type != 0 && type != 0x8 && type != 0x4 && type != 0xA;
}

void ZipExtractorBase::maybeApplyUnixMode(zip_uint64_t index, const QString &path)
{
    zip_t *archive = openArchive();
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 || system != ZIP_OPSYS_UNIX)
        return;
    const mode_t mode = mode_t((attributes >> 16) & 0777);
    if (mode == 0)
        return;
    if (::chmod(QFile::encodeName(path).constData(), mode) != 0)
        qWarning() << "Failed to apply unix mode to" << path << ":" << QString::fromLocal8Bit(std::strerror(errno));
}

void ZipExtractorBase::extractTo(const QString &folder)
{
    getZipPackageEntryList();
    ZipMisc::mkdir(folder);
    // A folder's mode may take away its owner's write bit: applied once nothing more is
    // written into it, innermost folders first.
    QList<QPair<zip_uint64_t, QString>> folderModes;
    for (const ZipExtractEntry &entry : std::as_const(m_entries)) {
        if (!ZipMisc::isSafeEntryName(entry.name))
            continue;
        const QString target = QFileInfo(ZipMisc::jointPath(folder, entry.name)).absoluteFilePath();
        if (entry.isDir) {
            if (!ZipMisc::mkdir(target))
                throw ZipperException(QStringLiteral("Failed to create directory: %1").arg(target));
            folderModes.append({entry.index, target});
        } else if (entry.isSymlink) {
            processSymlinkEntry(entry, target);
        } else {
            ZipMisc::ensureParentDirs(target);
            extractEntryTo(entry, target);
            maybeApplyUnixMode(entry.index, target);
        }
    }
    std::sort(folderModes.begin(), folderModes.end(),
              [](const auto &a, const auto &b) { return a.second.size() > b.second.size(); });
    for (const auto &[index, target] : std::as_const(folderModes))
        maybeApplyUnixMode(index, target);
}

void ZipExtractorBase::extractEntryTo(const ZipExtractEntry &entry, const QString &targetPath)
{
    zip_t *archive = openArchive();
    ZipMisc::ensureParentDirs(targetPath);
    EntryCopy copy;
    copy.entry = zip_fopen_index(archive, entry.index, 0);
    if (!copy.entry)
        throw ZipperException(QStringLiteral("Failed to open zip entry %1: %2").arg(entry.name, archiveError(archive)));
    copy.target.setFileName(targetPath);
    if (!copy.target.open(QIODevice::WriteOnly))
        throw ZipperException(QStringLiteral("Failed to open output file %1: %2").arg(targetPath, copy.target.errorString()));
    char buffer[kBufferBytes];
    qint64 entryBytes = 0;
    for (;;) {
        const zip_int64_t read = zip_fread(copy.entry, buffer, kBufferBytes);
        if (read < 0)
            throw ZipperException(QStringLiteral("Read error from zip for %1: %2")
                                      .arg(entry.name, QString::fromUtf8(zip_file_strerror(copy.entry))));
        if (read == 0)
            break;
        // Counted on the bytes really unpacked, whatever the headers claim.
        entryBytes += read;
        m_writtenBytes += read;
        if (entryBytes > m_limits.maxEntryBytes)
            throw ZipperException(QStringLiteral("Entry %1 unpacks to more than %2 bytes").arg(entry.name).arg(m_limits.maxEntryBytes));
        if (m_writtenBytes > m_limits.maxTotalBytes)
            throw ZipperException(QStringLiteral("Archive %1 unpacks to more than %2 bytes").arg(m_zipPath).arg(m_limits.maxTotalBytes));
        if (copy.target.write(buffer, read) != read)
            throw ZipperException(QStringLiteral("Write error for %1: %2")
                                      .arg(targetPath, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // The file's last bytes leave the buffer here: a full disk shows only now.
    if (!copy.target.flush())
        throw ZipperException(QStringLiteral("Write error for %1: %2").arg(targetPath, copy.target.errorString()));
}

ZipExtractorDecrypto::ZipExtractorDecrypto(const QString &zipPath, const QString &password)
    : ZipExtractorBase(zipPath), m_password(password)
{
}

ZipExtractorDecrypto::~ZipExtractorDecrypto() = default;

void ZipExtractorDecrypto::extractEntryTo(const ZipExtractEntry &entry, const QString &targetPath)
{
    zip_t *archive = openArchive();
    if (!m_password.isEmpty())
        zip_set_default_password(archive, m_password.toUtf8().constData());
    ZipExtractorBase::extractEntryTo(entry, targetPath);
}
