#include "kxlibrary/archiveengine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace ArchiveEngine {

namespace {

struct ReadCloser
{
    void operator()(archive *a) const { archive_read_free(a); }
};
struct WriteCloser
{
    void operator()(archive *a) const { archive_write_free(a); }
};
using ReadArchive = std::unique_ptr<archive, ReadCloser>;
using WriteArchive = std::unique_ptr<archive, WriteCloser>;

constexpr qint64 kBlockSize = 64 * 1024;

bool cancelled(const Hooks &hooks)
{
    return hooks.cancel && hooks.cancel->load();
}

QString engineError(archive *a)
{
    const char *text = archive_error_string(a);
    return text ? QString::fromLocal8Bit(text) : QString();
}

Result failure(const QString &reason, const QString &detail = QString())
{
    Result result;
    result.reason = reason;
    result.detail = detail;
    return result;
}

// Reports whole percents only when they change, so a large archive does not flood the
// receiver's event queue.
class ProgressReporter
{
public:
    explicit ProgressReporter(const Hooks &hooks) : m_hooks(hooks) {}
    void report(qint64 done, qint64 total)
    {
        if (!m_hooks.progress)
            return;
        const int percent = total <= 0 ? 100 : int(std::min<qint64>(100, done * 100 / total));
        if (percent != m_last) {
            m_last = percent;
            m_hooks.progress(percent);
        }
    }

private:
    const Hooks &m_hooks;
    int m_last = -1;
};

mode_t modeOf(const QFileInfo &info)
{
    const QFile::Permissions p = info.permissions();
    mode_t mode = 0;
    if (p & QFile::ReadOwner) mode |= S_IRUSR;
    if (p & QFile::WriteOwner) mode |= S_IWUSR;
    if (p & QFile::ExeOwner) mode |= S_IXUSR;
    if (p & QFile::ReadGroup) mode |= S_IRGRP;
    if (p & QFile::WriteGroup) mode |= S_IWGRP;
    if (p & QFile::ExeGroup) mode |= S_IXGRP;
    if (p & QFile::ReadOther) mode |= S_IROTH;
    if (p & QFile::WriteOther) mode |= S_IWOTH;
    if (p & QFile::ExeOther) mode |= S_IXOTH;
    return mode;
}

QString entryName(archive_entry *entry)
{
    if (const char *utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    if (const char *raw = archive_entry_pathname(entry))
        return QString::fromLocal8Bit(raw);
    return QString();
}

QString linkText(const char *utf8, const char *raw)
{
    if (utf8)
        return QString::fromUtf8(utf8);
    return raw ? QString::fromLocal8Bit(raw) : QString();
}

// A link target may only stay inside the destination: relative, and without any ".." (a ".."
// after a link to "." would climb above the destination, which no name check can see).
bool symlinkTargetStaysInside(const QString &target)
{
    if (target.isEmpty() || target.startsWith(QLatin1Char('/')) || target.startsWith(QLatin1Char('\\')))
        return false;
    if (target.size() >= 2 && target.at(1) == QLatin1Char(':'))
        return false;
    const QStringList parts = target.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    return !parts.contains(QStringLiteral(".."));
}

ReadArchive openForReading(const UnpackRequest &request, Result *error)
{
    ReadArchive a(archive_read_new());
    archive_read_support_format_all(a.get());
    archive_read_support_filter_all(a.get());
    const QByteArray encoding = request.nameEncoding.isEmpty() ? QByteArray("UTF-8") : request.nameEncoding;
    if (archive_read_set_options(a.get(), ("hdrcharset=" + encoding).constData()) < ARCHIVE_WARN) {
        *error = failure(QStringLiteral("Unsupported entry-name encoding"), QString::fromLatin1(encoding));
        return {};
    }
    if (!request.password.isEmpty())
        archive_read_add_passphrase(a.get(), request.password.toUtf8().constData());
    const QByteArray path = QFile::encodeName(request.archivePath);
    if (archive_read_open_filename(a.get(), path.constData(), 10240) != ARCHIVE_OK) {
        *error = failure(QStringLiteral("The archive cannot be opened"), engineError(a.get()));
        return {};
    }
    return a;
}

bool namesAreUtf8(const UnpackRequest &request)
{
    const QByteArray encoding = request.nameEncoding.toLower();
    return encoding.isEmpty() || encoding == "utf-8" || encoding == "utf8";
}

bool isValidUtf8(const char *text)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(QByteArrayView(text));
    return !decoder.hasError();
}

// Whether an entry's name is the UTF-8 the archive is read as; a name in another character
// set would otherwise unpack under a garbled name, or fail with a message about something else.
bool hasUtf8Name(archive_entry *entry)
{
    const char *utf8 = archive_entry_pathname_utf8(entry);
    const char *raw = archive_entry_pathname(entry);
    // The engine gives no UTF-8 form when the bytes do not convert.
    if (!utf8)
        return false;
    return isValidUtf8(utf8) && (!raw || isValidUtf8(raw));
}

// Which entry it is: the name's bytes with those that are not printable ASCII written as %XX
// when the engine still has them, else its place in the archive.
QString rawNameForMessage(archive_entry *entry, qint64 index)
{
    const char *raw = archive_entry_pathname(entry);
    if (raw)
        return QString::fromLatin1(QByteArray(raw).toPercentEncoding("/ ._-()[]"));
    return QStringLiteral("entry %1 of the archive").arg(index);
}

// libarchive reads every zip entry as a file, a folder or a link, whatever type the entry's
// Unix attributes give; those are read here, so that a pipe, a device or a socket in a zip
// refuses the archive instead of unpacking as an empty file. The name of the first such entry.
QString zipSpecialEntry(const QString &archivePath)
{
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return QString();
    QString found;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count && found.isEmpty(); ++i) {
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(zip, zip_uint64_t(i), 0, &system, &attributes) != 0
            || system != ZIP_OPSYS_UNIX)
            continue;
        const mode_t type = mode_t(attributes >> 16) & S_IFMT;
        if (type != 0 && type != S_IFREG && type != S_IFDIR && type != S_IFLNK) {
            const char *name = zip_get_name(zip, zip_uint64_t(i), 0);
            found = name ? QString::fromUtf8(name) : QStringLiteral("entry %1 of the archive").arg(i + 1);
        }
    }
    zip_discard(zip);
    return found;
}

struct Survey
{
    QSet<QString> topComponents;
    bool topIsFolder = false;
};

// First pass: every header is checked before a single byte is written.
Result survey(const UnpackRequest &request, const Hooks &hooks, Survey *out)
{
    Result error;
    ReadArchive a = openForReading(request, &error);
    if (!a)
        return error;
    const Limits &limits = request.limits;
    qint64 entries = 0;
    qint64 declaredTotal = 0;
    archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        if (cancelled(hooks))
            return failure(QStringLiteral("Cancelled"));
        if (namesAreUtf8(request) && !hasUtf8Name(entry))
            return failure(QStringLiteral("An entry name is not valid UTF-8"), rawNameForMessage(entry, entries + 1));
        const QString name = entryName(entry);
        QString normalised;
        const QString problem = entryNameProblem(name, &normalised);
        if (!problem.isEmpty())
            return failure(problem, name);
        if (++entries > limits.maxEntries && limits.maxEntries > 0)
            return failure(QStringLiteral("The archive holds more than %1 entries").arg(limits.maxEntries));

        const mode_t type = archive_entry_filetype(entry);
        const QString hardlink = linkText(archive_entry_hardlink_utf8(entry), archive_entry_hardlink(entry));
        if (!hardlink.isEmpty()) {
            QString ignored;
            if (!entryNameProblem(hardlink, &ignored).isEmpty() || ignored.isEmpty())
                return failure(QStringLiteral("A link leaves the destination folder"), name);
        } else if (type == AE_IFLNK) {
            const QString target = linkText(archive_entry_symlink_utf8(entry), archive_entry_symlink(entry));
            if (!symlinkTargetStaysInside(target))
                return failure(QStringLiteral("A link leaves the destination folder"), name + QStringLiteral(" -> ") + target);
        } else if (type != AE_IFREG && type != AE_IFDIR) {
            return failure(QStringLiteral("The archive holds a special file"), name);
        }

        if (archive_entry_size_is_set(entry)) {
            const qint64 size = archive_entry_size(entry);
            if (limits.maxEntryBytes > 0 && size > limits.maxEntryBytes)
                return failure(QStringLiteral("An entry is larger than %1 bytes").arg(limits.maxEntryBytes), name);
            declaredTotal += std::max<qint64>(0, size);
            if (limits.maxTotalBytes > 0 && declaredTotal > limits.maxTotalBytes)
                return failure(QStringLiteral("The archive unpacks to more than %1 bytes").arg(limits.maxTotalBytes));
        }

        if (!normalised.isEmpty()) {
            const int slash = normalised.indexOf(QLatin1Char('/'));
            out->topComponents.insert(slash < 0 ? normalised : normalised.left(slash));
            if (slash >= 0 || type == AE_IFDIR)
                out->topIsFolder = out->topIsFolder || out->topComponents.size() == 1;
        }
        archive_read_data_skip(a.get());
    }
    if (status != ARCHIVE_EOF)
        return failure(QStringLiteral("The archive is damaged or not an archive"), engineError(a.get()));
    if ((archive_format(a.get()) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_ZIP) {
        const QString special = zipSpecialEntry(request.archivePath);
        if (!special.isEmpty())
            return failure(QStringLiteral("The archive holds a special file"), special);
    }
    Result ok;
    ok.ok = true;
    return ok;
}

Result extract(const UnpackRequest &request, const QString &destination, const Hooks &hooks)
{
    Result error;
    ReadArchive in = openForReading(request, &error);
    if (!in)
        return error;
    WriteArchive out(archive_write_disk_new());
    // Names were checked already; the engine's own guards stay on as a second line: nothing is
    // written through a link, and no ".." reaches the file system.
    archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_UNLINK
                                                  | ARCHIVE_EXTRACT_SECURE_SYMLINKS
                                                  | ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    const qint64 archiveSize = QFileInfo(request.archivePath).size();
    const Limits &limits = request.limits;
    ProgressReporter progress(hooks);
    qint64 total = 0;
    archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(in.get(), &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        if (cancelled(hooks))
            return failure(QStringLiteral("Cancelled"));
        const QString name = entryName(entry);
        QString normalised;
        if (!entryNameProblem(name, &normalised).isEmpty())
            return failure(QStringLiteral("The archive changed while it was unpacked"), name);
        if (normalised.isEmpty())
            continue;
        archive_entry_copy_pathname(entry, QFile::encodeName(destination + QLatin1Char('/') + normalised).constData());
        const QString hardlink = linkText(archive_entry_hardlink_utf8(entry), archive_entry_hardlink(entry));
        if (!hardlink.isEmpty()) {
            QString target;
            entryNameProblem(hardlink, &target);
            archive_entry_copy_hardlink(entry, QFile::encodeName(destination + QLatin1Char('/') + target).constData());
        } else if (archive_entry_filetype(entry) == AE_IFLNK) {
            const QString target = linkText(archive_entry_symlink_utf8(entry), archive_entry_symlink(entry));
            if (!symlinkTargetStaysInside(target))
                return failure(QStringLiteral("A link leaves the destination folder"), name);
            archive_entry_copy_symlink(entry, QFile::encodeName(target).constData());
        }
        if (archive_write_header(out.get(), entry) < ARCHIVE_WARN)
            return failure(QStringLiteral("An entry cannot be written"), name + QStringLiteral(": ") + engineError(out.get()));

        qint64 entryBytes = 0;
        const void *block = nullptr;
        size_t blockSize = 0;
        la_int64_t offset = 0;
        int readStatus;
        while ((readStatus = archive_read_data_block(in.get(), &block, &blockSize, &offset)) == ARCHIVE_OK) {
            if (cancelled(hooks))
                return failure(QStringLiteral("Cancelled"));
            entryBytes += qint64(blockSize);
            total += qint64(blockSize);
            // Declared sizes may lie; the bytes actually produced are what count.
            if (limits.maxEntryBytes > 0 && entryBytes > limits.maxEntryBytes)
                return failure(QStringLiteral("An entry is larger than %1 bytes").arg(limits.maxEntryBytes), name);
            if (limits.maxTotalBytes > 0 && total > limits.maxTotalBytes)
                return failure(QStringLiteral("The archive unpacks to more than %1 bytes").arg(limits.maxTotalBytes));
            if (archive_write_data_block(out.get(), block, blockSize, offset) < ARCHIVE_WARN)
                return failure(QStringLiteral("An entry cannot be written"), name + QStringLiteral(": ") + engineError(out.get()));
            progress.report(archive_filter_bytes(in.get(), -1), archiveSize);
        }
        if (readStatus != ARCHIVE_EOF)
            return failure(QStringLiteral("An entry cannot be read"), name + QStringLiteral(": ") + engineError(in.get()));
        if (archive_write_finish_entry(out.get()) < ARCHIVE_WARN)
            return failure(QStringLiteral("An entry cannot be written"), name + QStringLiteral(": ") + engineError(out.get()));
    }
    if (status != ARCHIVE_EOF)
        return failure(QStringLiteral("The archive is damaged"), engineError(in.get()));
    if (archive_write_close(out.get()) < ARCHIVE_WARN)
        return failure(QStringLiteral("The unpacked files cannot be completed"), engineError(out.get()));
    progress.report(1, 1);
    Result ok;
    ok.ok = true;
    return ok;
}

} // namespace

QString entryNameProblem(const QString &name, QString *normalised)
{
    normalised->clear();
    if (name.isEmpty())
        return QStringLiteral("An entry has no name");
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))
        || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return QStringLiteral("An entry has an absolute path");
    QStringList kept;
    for (const QString &part : name.split(QRegularExpression(QStringLiteral("[/\\\\]")))) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return QStringLiteral("An entry points outside the destination folder");
        kept << part;
    }
    *normalised = kept.join(QLatin1Char('/'));
    return QString();
}

Result pack(const PackRequest &request, const Hooks &hooks)
{
    const QFileInfo folderInfo(request.folderPath);
    if (request.archivePath.isEmpty())
        return failure(QStringLiteral("No archive path was given"));
    if (!folderInfo.isDir())
        return failure(QStringLiteral("The folder to pack does not exist"), request.folderPath);
    const QString folder = folderInfo.absoluteFilePath();
    const QString topName = folderInfo.fileName();
    if (!request.contentsAtRoot && topName.isEmpty())
        return failure(QStringLiteral("The folder to pack has no name"), request.folderPath);

    const QString archivePath = QFileInfo(request.archivePath).absoluteFilePath();
    const QString partPath = archivePath + QStringLiteral(".part");

    struct Item
    {
        QString relative;
        QFileInfo info;
    };
    QList<Item> items;
    qint64 totalBytes = 0;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString absolute = info.absoluteFilePath();
        if (absolute == archivePath || absolute == partPath)
            continue;
        const QString relative = QDir(folder).relativeFilePath(absolute);
        if (info.isSymLink()) {
            if (hooks.info)
                hooks.info(QStringLiteral("Link not packed: %1").arg(relative));
            continue;
        }
        if (!info.isDir() && !info.isFile())
            continue;
        if (request.skip && info.isFile() && request.skip(relative))
            continue;
        items.append({relative, info});
        if (info.isFile())
            totalBytes += info.size();
    }
    std::sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.relative < b.relative; });

    WriteArchive a(archive_write_new());
    archive_write_set_format_zip(a.get());
    archive_write_set_options(a.get(), "zip:hdrcharset=UTF-8");
    if (request.compressionLevel == 0) {
        archive_write_set_options(a.get(), "zip:compression=store");
    } else if (request.compressionLevel > 0 && request.compressionLevel <= 9) {
        archive_write_set_options(a.get(), QByteArray("zip:compression-level=").append(QByteArray::number(request.compressionLevel)).constData());
    }
    if (!request.password.isEmpty()) {
        if (archive_write_set_options(a.get(), "zip:encryption=aes256") != ARCHIVE_OK
            || archive_write_set_passphrase(a.get(), request.password.toUtf8().constData()) != ARCHIVE_OK)
            return failure(QStringLiteral("Encrypted archives are not available"), engineError(a.get()));
    }
    QFile::remove(partPath);
    if (archive_write_open_filename(a.get(), QFile::encodeName(partPath).constData()) != ARCHIVE_OK)
        return failure(QStringLiteral("The archive cannot be created"), engineError(a.get()));

    auto abandon = [&](const QString &reason, const QString &detail) {
        a.reset();
        QFile::remove(partPath);
        return failure(reason, detail);
    };

    ProgressReporter progress(hooks);
    qint64 doneBytes = 0;
    QByteArray buffer(int(kBlockSize), Qt::Uninitialized);
    auto writeEntry = [&](const QString &name, const QFileInfo &info) -> Result {
        std::unique_ptr<archive_entry, void (*)(archive_entry *)> entry(archive_entry_new(), archive_entry_free);
        const QString stored = request.contentsAtRoot ? name : topName + QLatin1Char('/') + name;
        archive_entry_set_pathname_utf8(entry.get(), stored.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), info.isDir() ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry.get(), modeOf(info));
        archive_entry_set_mtime(entry.get(), info.lastModified().toSecsSinceEpoch(), 0);
        archive_entry_set_size(entry.get(), info.isDir() ? 0 : info.size());
        QFile file(info.absoluteFilePath());
        if (info.isFile() && !file.open(QIODevice::ReadOnly))
            return failure(QStringLiteral("A file cannot be read"), name);
        if (archive_write_header(a.get(), entry.get()) < ARCHIVE_WARN)
            return failure(QStringLiteral("The archive cannot be written"), name + QStringLiteral(": ") + engineError(a.get()));
        while (info.isFile()) {
            if (cancelled(hooks))
                return failure(QStringLiteral("Cancelled"));
            const qint64 got = file.read(buffer.data(), kBlockSize);
            if (got < 0)
                return failure(QStringLiteral("A file cannot be read"), name);
            if (got == 0)
                break;
            if (archive_write_data(a.get(), buffer.constData(), size_t(got)) < 0)
                return failure(QStringLiteral("The archive cannot be written"), name + QStringLiteral(": ") + engineError(a.get()));
            doneBytes += got;
            progress.report(doneBytes, totalBytes);
        }
        Result ok;
        ok.ok = true;
        return ok;
    };

    if (!request.contentsAtRoot) {
        const Result top = writeEntry(QString(), folderInfo);
        if (!top.ok)
            return abandon(top.reason, top.detail);
    }
    for (const Item &item : std::as_const(items)) {
        if (cancelled(hooks))
            return abandon(QStringLiteral("Cancelled"), QString());
        const Result written = writeEntry(item.relative, item.info);
        if (!written.ok)
            return abandon(written.reason, written.detail);
    }
    if (archive_write_close(a.get()) != ARCHIVE_OK)
        return abandon(QStringLiteral("The archive cannot be completed"), engineError(a.get()));
    a.reset();
    // The finished archive replaces an old one in one step, so a failed run never leaves a
    // half-written archive under the requested name.
    if (std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(archivePath).constData()) != 0) {
        QFile::remove(partPath);
        return failure(QStringLiteral("The archive cannot be moved into place"), archivePath);
    }
    progress.report(1, 1);
    Result ok;
    ok.ok = true;
    return ok;
}

namespace {

// What can be said of an archive without unpacking it: the size of its file, then every
// header against the limits.
Result checkBeforeWriting(const UnpackRequest &request, const Hooks &hooks, Survey *surveyed)
{
    const QFileInfo info(request.archivePath);
    if (!info.isFile())
        return failure(QStringLiteral("The archive does not exist"), request.archivePath);
    if (request.destinationFolder.isEmpty())
        return failure(QStringLiteral("No destination folder was given"));
    if (request.limits.maxArchiveBytes > 0 && info.size() > request.limits.maxArchiveBytes)
        return failure(QStringLiteral("The archive is larger than %1 bytes").arg(request.limits.maxArchiveBytes));
    return survey(request, hooks, surveyed);
}

// Copies the archive in blocks, so that a cancel is seen and a file that grows while it is
// copied is still held to the size limit. The copy appears under its name only when complete.
Result copyArchive(const QString &source, const QString &target, const Limits &limits, const Hooks &hooks,
                   const std::function<void(qint64 done, qint64 total)> &progress)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("The archive cannot be read"), source);
    const qint64 total = in.size();
    QDir().mkpath(QFileInfo(target).absolutePath());
    const QString part = target + QStringLiteral(".part");
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failure(QStringLiteral("The archive cannot be copied"), target);
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    auto abandon = [&](const QString &reason, const QString &detail) {
        out.close();
        QFile::remove(part);
        return failure(reason, detail);
    };
    QByteArray buffer(int(kBlockSize) * 16, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        if (cancelled(hooks))
            return abandon(QStringLiteral("Cancelled"), QString());
        const qint64 got = in.read(buffer.data(), buffer.size());
        if (got < 0)
            return abandon(QStringLiteral("The archive cannot be read"), source);
        if (got == 0)
            break;
        done += got;
        if (limits.maxArchiveBytes > 0 && done > limits.maxArchiveBytes)
            return abandon(QStringLiteral("The archive is larger than %1 bytes").arg(limits.maxArchiveBytes), QString());
        if (out.write(buffer.constData(), got) != got)
            return abandon(QStringLiteral("The archive cannot be copied"), target + QStringLiteral(": ") + out.errorString());
        progress(done, total);
    }
    if (!out.flush())
        return abandon(QStringLiteral("The archive cannot be copied"), target + QStringLiteral(": ") + out.errorString());
    out.close();
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(part);
        return failure(QStringLiteral("The archive cannot be copied"), target);
    }
    Result ok;
    ok.ok = true;
    return ok;
}

Result extractChecked(const UnpackRequest &request, const Survey &surveyed, const Hooks &hooks)
{
    if (!QDir().mkpath(request.destinationFolder))
        return failure(QStringLiteral("The destination folder cannot be created"), request.destinationFolder);
    // The real path, so that the link guard never trips over links above the destination.
    const QString destination = QFileInfo(request.destinationFolder).canonicalFilePath();
    Result result = extract(request, destination, hooks);
    if (!result.ok)
        return result;
    if (surveyed.topComponents.size() == 1 && surveyed.topIsFolder)
        result.topName = *surveyed.topComponents.constBegin();
    else
        result.topName = QFileInfo(QDir::cleanPath(request.destinationFolder)).fileName();
    return result;
}

} // namespace

Result unpack(const UnpackRequest &request, const Hooks &hooks)
{
    Survey surveyed;
    const Result checked = checkBeforeWriting(request, hooks, &surveyed);
    if (!checked.ok)
        return checked;
    return extractChecked(request, surveyed, hooks);
}

Result unpackThroughCopy(const UnpackRequest &request, const QString &copyPath, const Hooks &hooks)
{
    if (copyPath.isEmpty() || QFileInfo(copyPath).absoluteFilePath() == QFileInfo(request.archivePath).absoluteFilePath())
        return unpack(request, hooks);
    Survey original;
    const Result checked = checkBeforeWriting(request, hooks, &original);
    if (!checked.ok)
        return checked;

    // The copy takes the first fifth of the progress, unpacking the rest.
    constexpr int kCopyShare = 20;
    ProgressReporter copyProgress(hooks);
    const Result copied = copyArchive(request.archivePath, copyPath, request.limits, hooks, [&](qint64 done, qint64 total) {
        copyProgress.report(done * kCopyShare / 100, total);
    });
    if (!copied.ok)
        return copied;

    Hooks later = hooks;
    if (hooks.progress)
        later.progress = [&hooks](int percent) { hooks.progress(kCopyShare + percent * (100 - kCopyShare) / 100); };
    UnpackRequest fromCopy = request;
    fromCopy.archivePath = copyPath;
    // The copy is what is unpacked: it is checked anew, since the original may have changed
    // between the check and the copy.
    Survey surveyed;
    Result result = checkBeforeWriting(fromCopy, later, &surveyed);
    if (result.ok)
        result = extractChecked(fromCopy, surveyed, later);
    if (!result.ok)
        QFile::remove(copyPath);
    return result;
}

} // namespace ArchiveEngine
