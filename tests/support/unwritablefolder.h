#pragma once

// A folder whose entries cannot change, as a read-only mount or a folder of another user makes
// it: nothing can be created, renamed or deleted in it, and it cannot be renamed itself. The
// tests may run as root, which permissions do not stop, so the folder gets the immutable
// attribute where the file system has it (root may set it); an ordinary user gets a folder
// without write permission instead. The folder is writable again when the object goes.
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

class UnwritableFolder
{
public:
    explicit UnwritableFolder(const QString &path) : m_path(path)
    {
        if (setImmutable(true)) {
            m_how = How::Immutable;
        } else if (geteuid() != 0 && QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner)) {
            m_how = How::Permissions;
        } else {
            m_reason = QStringLiteral("the immutable attribute cannot be set here (%1) and root ignores permissions")
                           .arg(QString::fromLocal8Bit(std::strerror(m_error)));
            return;
        }
        // Made only when a new entry is refused indeed.
        QFile probe(QDir(m_path).filePath(QStringLiteral(".probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            release();
            m_reason = QStringLiteral("the folder still takes new files");
        }
    }
    ~UnwritableFolder() { release(); }
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;

    bool made() const { return m_how != How::None; }
    QString reason() const { return m_reason; }

    void release()
    {
        if (m_how == How::Immutable)
            setImmutable(false);
        else if (m_how == How::Permissions)
            QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_how = How::None;
    }

private:
    enum class How { None, Immutable, Permissions };

    bool setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) {
            m_error = errno;
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (!done)
            m_error = errno;
        ::close(fd);
        return done;
    }

    QString m_path;
    How m_how = How::None;
    QString m_reason;
    int m_error = 0;
};
