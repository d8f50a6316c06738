#include "flashwrightpaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <csignal>
#include <unistd.h>

namespace FlashwrightPaths {

namespace {

constexpr char kRunFolderPrefix[] = "run-";

} // namespace

QString userTempFolderPath()
{
    // One folder per user: the fixed name alone in the shared temporary folder would let
    // another user plant the folder or swap a checked image inside it.
    return QDir(QDir::tempPath()).filePath(QStringLiteral("FlashwrightTmpPath-%1").arg(::getuid()));
}

QString downloadTempDirectoryPath()
{
    // One folder per running Flashwright: two upgrades at once each download, check and burn
    // their own image instead of emptying the other's folder.
    return QDir(userTempFolderPath()).filePath(QLatin1String(kRunFolderPrefix) + QString::number(::getpid()));
}

bool ensureDownloadFolder()
{
    return ensurePrivateFolder(userTempFolderPath()) && ensurePrivateFolder(downloadTempDirectoryPath());
}

void removeFinishedRunFolders()
{
    const QDir user(userTempFolderPath());
    for (const QString &name : user.entryList({QLatin1String(kRunFolderPrefix) + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        bool ok = false;
        const qint64 pid = name.mid(int(sizeof(kRunFolderPrefix)) - 1).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == ::getpid())
            continue;
        // Only a folder whose Flashwright is gone: a running one is still using its image.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        QDir(user.filePath(name)).removeRecursively();
    }
}

bool ensurePrivateFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status {};
    // lstat: a symbolic link planted under the name is refused, not followed.
    if (::lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return false;
    if ((status.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

QString writableLogFilePath(const QString &fileName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty())
        folder = userTempFolderPath();
    return QDir(folder).filePath(fileName);
}

QString controlDeviceListPath()
{
    const QDir appDir(QCoreApplication::applicationDirPath());
    const QString beside = appDir.filePath(QStringLiteral("ControlDevList.json"));
    if (QFileInfo::exists(beside))
        return beside;
    return QDir::cleanPath(appDir.filePath(QStringLiteral("../share/flashwright/ControlDevList.json")));
}

QString lastFolderFilePath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty())
        folder = userTempFolderPath();
    return QDir(folder).filePath(QStringLiteral("last_dir.txt"));
}

} // namespace FlashwrightPaths
