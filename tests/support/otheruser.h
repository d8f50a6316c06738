#pragma once

// Two users on one computer: a test runs a program as another user (nobody) to see that what
// serves this user refuses that one. That user may be unable to enter the tree the tests run
// from (a checkout in a home folder of mode 0700, a clone in a private temporary folder), so
// it never runs a file of the tree: it gets copies in a folder of its own, made in the system's
// temporary folder (the program's own temporary folder is private to this user) and entered
// only by that user. The folder goes with the object.
#include "privatetemporaryfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class OtherUser
{
public:
    static constexpr uid_t kUid = 65534;
    static constexpr gid_t kGid = 65534;

    // Only root may start a process of another user.
    static bool possible() { return ::geteuid() == 0; }
    static constexpr const char *kWhyNot = "needs root to run a program as another user (setpriv)";

    // The command line that runs the program and its arguments as that user.
    static QStringList command(const QStringList &program)
    {
        return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(kUid),
                           QStringLiteral("--regid=%1").arg(kGid), QStringLiteral("--clear-groups")}
               + program;
    }

    // Copies the files (sources, helper programs) into the user's folder, each under its own
    // file name with its permissions.
    explicit OtherUser(const QStringList &files)
    {
        std::string pattern = "/tmp/trevix-otheruser-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            m_reason = QStringLiteral("no folder for the other user: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_folder = QString::fromStdString(pattern);
        for (const QString &file : files) {
            const QString copy = QDir(m_folder).filePath(QFileInfo(file).fileName());
            if (!QFile::copy(file, copy) || ::chown(QFile::encodeName(copy).constData(), kUid, kGid) != 0) {
                m_reason = QStringLiteral("%1 cannot be copied for the other user").arg(file);
                return;
            }
        }
        if (::chown(QFile::encodeName(m_folder).constData(), kUid, kGid) != 0) {
            m_reason = QStringLiteral("the other user's folder cannot be given to it: %1")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_ready = true;
    }
    ~OtherUser()
    {
        if (!m_folder.isEmpty())
            PrivateTemporaryFolder::removeTree(QFile::encodeName(m_folder).toStdString());
    }
    OtherUser(const OtherUser &) = delete;
    OtherUser &operator=(const OtherUser &) = delete;

    bool isReady() const { return m_ready; }
    QString reason() const { return m_reason; }
    // The copy of a file given to the constructor.
    QString copyOf(const QString &file) const { return QDir(m_folder).filePath(QFileInfo(file).fileName()); }

private:
    QString m_folder;
    QString m_reason;
    bool m_ready = false;
};
