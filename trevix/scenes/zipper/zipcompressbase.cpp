#include "scenes/zipper/zipcompressbase.h"

#include "scenes/zipper/ziparchivehandle.h"
#include "scenes/zipper/zipperexception.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString archiveError(zip_t *archive)
{
    return archive ? QString::fromUtf8(zip_strerror(archive)) : QString();
}

void collectLeaves(const QString &path, QStringList &leaves)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return;
    if (!info.exists())
        return; // a broken link collects nothing
    if (info.isFile() || info.isSymLink()) {
        leaves.append(info.absoluteFilePath());
        return;
    }
    const QFileInfoList entries = QDir(path).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    if (entries.isEmpty()) {
        leaves.append(info.absoluteFilePath());
        return;
    }
    for (const QFileInfo &entry : entries)
        collectLeaves(entry.absoluteFilePath(), leaves);
}

} // namespace

ZipCompressBase::ZipCompressBase(const QString &zipPath) : m_zipPath(zipPath)
{
    int code = 0;
    zip_t *archive = zip_open(zipPath.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        throw ZipperException(QStringLiteral("Failed to create zip %1: %2").arg(zipPath, text));
    }
    m_archive = std::make_unique<ZipArchiveHandle>(archive);
}

ZipCompressBase::~ZipCompressBase() = default;

void ZipCompressBase::failAndDiscard(const QString &message)
{
    m_archive->discard();
    throw ZipperException(message);
}

bool ZipCompressBase::compress(const QString &path)
{
    return addEntryRecursively(path);
}

bool ZipCompressBase::addEntryRecursively(const QString &path)
{
    const QFileInfo root(path);
    if (!root.exists())
        return false;
    QStringList leaves;
    collectLeaves(path, leaves);
    const QString base = root.absoluteDir().absolutePath();
    for (const QString &leaf : std::as_const(leaves)) {
        const QFileInfo info(leaf);
        if (info.isDir())
            addDirectoryEntry(leaf, base);
        else if (info.isFile())
            addFileEntry(leaf, base);
    }
    return true;
}

bool ZipCompressBase::addDirectoryEntry(const QString &folderPath, const QString &baseFolder)
{
    zip_t *archive = m_archive ? m_archive->get() : nullptr;
    if (!archive)
        throw ZipperException(QStringLiteral("Zip archive is not opened"));
    const QString name = QDir(baseFolder).relativeFilePath(folderPath) + QLatin1Char('/');
    if (zip_dir_add(archive, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
        failAndDiscard(QStringLiteral("Failed to add directory %1 to zip: %2").arg(folderPath, archiveError(archive)));
    return true;
}

bool ZipCompressBase::addFileEntry(const QString &filePath, const QString &baseFolder)
{
    zip_t *archive = m_archive ? m_archive->get() : nullptr;
    if (!archive)
        throw ZipperException(QStringLiteral("Zip archive is not opened"));
    const QFileInfo info(filePath);
    if (!info.exists() || !info.isFile())
        throw ZipperException(QStringLiteral("File does not exist: %1").arg(filePath));
    zip_source_t *source = zip_source_file(archive, filePath.toUtf8().constData(), 0, 0);
    if (!source)
        failAndDiscard(QStringLiteral("Failed to create zip source for file %1: %2").arg(filePath, archiveError(archive)));
    const QString name = QDir(baseFolder).relativeFilePath(filePath);
    const zip_int64_t index =
        zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        const QString text = archiveError(archive);
        zip_source_free(source);
        failAndDiscard(QStringLiteral("Failed to add file %1 to zip: %2").arg(filePath, text));
    }
    m_lastIndex = index;
    return true;
}

void ZipCompressBase::finish()
{
    if (!m_archive || !m_archive->get())
        return;
    zip_t *archive = m_archive->take();
    if (zip_close(archive) != 0) {
        const QString message = QStringLiteral("Failed to close zip %1: %2").arg(m_zipPath, archiveError(archive));
        zip_discard(archive);
        throw ZipperException(message);
    }
}

ZipCompressEncrypto::ZipCompressEncrypto(const QString &zipPath, const QString &password)
    : ZipCompressBase(zipPath), m_password(password)
{
}

ZipCompressEncrypto::~ZipCompressEncrypto() = default;

bool ZipCompressEncrypto::addFileEntry(const QString &filePath, const QString &baseFolder)
{
    ZipCompressBase::addFileEntry(filePath, baseFolder);
    if (m_password.isEmpty())
        return true;
    zip_t *archive = m_archive->get();
    if (zip_file_set_encryption(archive, zip_uint64_t(lastAddedIndex()), ZIP_EM_AES_256,
                                m_password.toUtf8().constData())
        < 0)
        failAndDiscard(QStringLiteral("Failed to encrypt file %1: %2").arg(filePath, archiveError(archive)));
    return true;
}
