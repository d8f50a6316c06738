/*
 * Saves a file by filling a temporary beside the target and renaming it into place at the end. The
 * calls run open, write, commit; errors at the steps before the rename go through one failure
 * routine, which records the first error, drops the temporary and closes the device. The
 * descriptor and the temporary's name are the state that tells what is left to clean up, so both
 * are reset as soon as they are no longer owned. Before each step a process-wide injector may
 * supply an error in place of the real call.
 */
#include "common/checkedsavefile.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Injection
{
    QMutex mutex;
    CheckedSaveFile::FaultInjector injector;
};

Injection &injection()
{
    static Injection value;
    return value;
}

int injectedError(CheckedSaveFile::Step step, const QString &path)
{
    Injection &state = injection();
    // The lock is held while the injector runs and is not recursive, so an injector must not call
    // setFaultInjector or save through this class itself.
    QMutexLocker lock(&state.mutex);
    return state.injector ? state.injector(step, path) : 0;
}

mode_t modeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    if (permissions & QFileDevice::ReadOwner)
        mode |= S_IRUSR;
    if (permissions & QFileDevice::WriteOwner)
        mode |= S_IWUSR;
    if (permissions & QFileDevice::ExeOwner)
        mode |= S_IXUSR;
    if (permissions & QFileDevice::ReadGroup)
        mode |= S_IRGRP;
    if (permissions & QFileDevice::WriteGroup)
        mode |= S_IWGRP;
    if (permissions & QFileDevice::ExeGroup)
        mode |= S_IXGRP;
    if (permissions & QFileDevice::ReadOther)
        mode |= S_IROTH;
    if (permissions & QFileDevice::WriteOther)
        mode |= S_IWOTH;
    if (permissions & QFileDevice::ExeOther)
        mode |= S_IXOTH;
    return mode;
}

const char *stepName(CheckedSaveFile::Step step)
{
    switch (step) {
    case CheckedSaveFile::Step::Open:
        return "open";
    case CheckedSaveFile::Step::Write:
        return "write";
    case CheckedSaveFile::Step::Sync:
        return "sync";
    case CheckedSaveFile::Step::Close:
        return "close";
    case CheckedSaveFile::Step::Rename:
        return "rename";
    case CheckedSaveFile::Step::None:
        break;
    }
    return "save";
}

} // namespace

CheckedSaveFile::CheckedSaveFile(const QString &path, QFileDevice::Permissions permissions)
    : m_path(path), m_permissions(permissions)
{
}

CheckedSaveFile::~CheckedSaveFile()
{
    discardTemporary();
}

void CheckedSaveFile::setFaultInjector(FaultInjector injector)
{
    Injection &state = injection();
    QMutexLocker lock(&state.mutex);
    state.injector = std::move(injector);
}

bool CheckedSaveFile::isDiskFullError(int errorCode)
{
    return errorCode == ENOSPC || errorCode == EDQUOT || errorCode == EFBIG;
}

bool CheckedSaveFile::isDiskFull() const
{
    return isDiskFullError(m_errno);
}

bool CheckedSaveFile::fail(Step step, int error)
{
    // Only the first error is kept, so a later failure cannot hide the cause. The error arrives by
    // value because the close and unlink below may overwrite errno. Returning false lets callers
    // fail and return in one statement.
    if (m_failedStep == Step::None) {
        m_failedStep = step;
        m_errno = error;
        setErrorString(QStringLiteral("%1 %2: %3")
                           .arg(QLatin1String(stepName(step)), m_path, QString::fromLocal8Bit(std::strerror(error))));
    }
    discardTemporary();
    if (isOpen())
        QIODevice::close();
    return false;
}

void CheckedSaveFile::discardTemporary()
{
    // Can be called repeatedly: the reset fields turn a second call into a no-op, and after a
    // successful commit there is nothing left to remove.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(QFile::encodeName(m_temporary).constData());
        m_temporary.clear();
    }
}

bool CheckedSaveFile::open(OpenMode mode)
{
    // The device is write-only and starts from an empty temporary, so read-write and append modes
    // are refused. This refusal records no failed step.
    if (isOpen() || !(mode & QIODevice::WriteOnly) || (mode & (QIODevice::ReadOnly | QIODevice::Append)))
        return false;
    m_failedStep = Step::None;
    m_errno = 0;
    if (m_path.isEmpty())
        return fail(Step::Open, ENOENT);
    if (const int injected = injectedError(Step::Open, m_path))
        return fail(Step::Open, injected);
    // A folder is never replaced (as Qt's save file refuses it).
    if (QFileInfo(m_path).isDir())
        return fail(Step::Open, EISDIR);
    // Through links to the file they name, as Qt's save file does: a linked file is replaced,
    // not the link.
    QString target = QFileInfo(m_path).absoluteFilePath();
    // The bound ends the walk when links point at each other in a circle.
    for (int depth = 0; depth < 64; ++depth) {
        const QFileInfo link(target);
        if (!link.isSymLink())
            break;
        const QString next = link.symLinkTarget();
        if (next.isEmpty())
            break;
        target = next;
    }
    m_target = target;
    QByteArray pattern = QFile::encodeName(target) + ".XXXXXX";
    // The six X characters are replaced in place, so the buffer afterwards holds the real name.
    // Being in the target's folder keeps the later rename within one directory; a rename across
    // file systems would fail.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(Step::Open, errno);
    m_fd = fd;
    m_temporary = QFile::decodeName(pattern);
    // Descriptor and name are already stored, so a failure here still removes the temporary.
    // Unlike a mode given at creation, fchmod is not narrowed by the umask; the default
    // permissions give 0600.
    if (::fchmod(m_fd, modeOf(m_permissions)) != 0)
        return fail(Step::Open, errno);
    // Unbuffered, so each write goes straight to writeData and its error shows at that call.
    return QIODevice::open(mode | QIODevice::Unbuffered);
}

qint64 CheckedSaveFile::writeData(const char *data, qint64 length)
{
    if (m_fd < 0)
        return -1;
    if (const int injected = injectedError(Step::Write, m_path)) {
        fail(Step::Write, injected);
        return -1;
    }
    qint64 done = 0;
    while (done < length) {
        // A write may take only part of the data: if 4096 of 10000 bytes are taken, the next pass
        // starts at offset 4096 with 5904 left. An interrupted call is simply repeated.
        const ssize_t wrote = ::write(m_fd, data + done, size_t(length - done));
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            fail(Step::Write, errno);
            return -1;
        }
        // No progress and no errno would loop forever, so it is treated as a full disk.
        if (wrote == 0) {
            fail(Step::Write, ENOSPC);
            return -1;
        }
        done += wrote;
    }
    return done;
}

bool CheckedSaveFile::commit()
{
    if (m_fd < 0 || !isOpen())
        return false;
    if (const int injected = injectedError(Step::Sync, m_path))
        return fail(Step::Sync, injected);
    // Delayed allocation reports a full disk only here.
    if (::fsync(m_fd) != 0)
        return fail(Step::Sync, errno);
    if (const int injected = injectedError(Step::Close, m_path))
        return fail(Step::Close, injected);
    const int fd = m_fd;
    // Forgotten before the close, because a descriptor must not be closed twice: after a failed
    // close, the cleanup would otherwise close that number again, which another thread may have
    // been given meanwhile.
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(Step::Close, errno);
    if (const int injected = injectedError(Step::Rename, m_path))
        return fail(Step::Rename, injected);
    if (std::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0)
        return fail(Step::Rename, errno);
    // The temporary's name is now the target's, so the destructor must have nothing to unlink.
    m_temporary.clear();
    QIODevice::close();
    // The new name reaches the disk with the folder; a folder that cannot be synced (some
    // file systems) does not undo a replacement that is already made.
    const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

void CheckedSaveFile::cancelWriting()
{
    discardTemporary();
    if (isOpen())
        QIODevice::close();
}

bool CheckedSaveFile::writeFile(const QString &path, const QByteArray &data, QString *errorText, bool *diskFull,
                                QFileDevice::Permissions permissions)
{
    CheckedSaveFile file(path, permissions);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
    // Covers a failure that recorded no step, such as a short count from write, so a false result
    // still comes with a step and an error code.
    if (!ok && file.failedStep() == Step::None)
        file.fail(Step::Write, EIO);
    if (errorText)
        *errorText = ok ? QString() : file.errorString();
    if (diskFull)
        *diskFull = !ok && file.isDiskFull();
    return ok;
}
