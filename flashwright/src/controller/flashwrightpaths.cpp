#include "flashwrightpaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <csignal>
#include <unistd.h>

namespace FlashwrightPaths {

namespace {

constexpr char kRunFolderPrefix[] = "run-";

struct UserTempFolder
{
    QString path;
    QString passedOver; // why the fixed name was not used, for the run's log
};

QString ownerName(uid_t uid)
{
    const passwd *entry = ::getpwuid(uid);
    return entry ? QStringLiteral("%1 (uid %2)").arg(QString::fromLocal8Bit(entry->pw_name)).arg(uid)
                 : QStringLiteral("uid %1").arg(uid);
}

UserTempFolder chooseUserTempFolder(const QString &fixed)
{
    UserTempFolder folder;
    folder.path = fixed;
    const QByteArray native = QFile::encodeName(fixed);
    struct stat status {};
    if (::lstat(native.constData(), &status) != 0)
        return folder; // made private when first needed
    QString reason;
    if (S_ISLNK(status.st_mode))
        reason = QStringLiteral("it is a symbolic link");
    else if (!S_ISDIR(status.st_mode))
        reason = QStringLiteral("it is not a folder");
    else if (status.st_uid != ::getuid())
        reason = QStringLiteral("it belongs to ") + ownerName(status.st_uid);
    if (reason.isEmpty())
        return folder;
    // Someone else's name is left as it stands; this run works in a private folder of its own:
    // the one an earlier run made (so finished runs' folders are still cleared), else a fresh one.
    const QFileInfo fixedInfo(fixed);
    const QStringList earlier = QDir(fixedInfo.path()).entryList({fixedInfo.fileName() + QStringLiteral("-??????")},
                                                                 QDir::Dirs | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QString &name : earlier) {
        const QString path = QDir(fixedInfo.path()).filePath(name);
        struct stat own {};
        if (::lstat(QFile::encodeName(path).constData(), &own) == 0 && S_ISDIR(own.st_mode) && own.st_uid == ::getuid()
            && (own.st_mode & 0077) == 0) {
            folder.path = path;
            break;
        }
    }
    QByteArray pattern = native + "-XXXXXX";
    if (folder.path == fixed && ::mkdtemp(pattern.data()))
        folder.path = QFile::decodeName(pattern);
    folder.passedOver = QStringLiteral("Temporary folder %1 passed over: %2. Using %3 instead.").arg(fixed, reason, folder.path);
    return folder;
}

// Chosen once per temporary location: the run keeps the folder it started with.
UserTempFolder userTempFolder()
{
    // One folder per user: the fixed name alone in the shared temporary folder would let
    // another user plant the folder or swap a checked image inside it.
    const QString fixed = QDir(QDir::tempPath()).filePath(QStringLiteral("FlashwrightTmpPath-%1").arg(::getuid()));
    static QMutex mutex;
    static QString chosenFor;
    static UserTempFolder chosen;
    const QMutexLocker locker(&mutex);
    if (chosenFor != fixed) {
        chosen = chooseUserTempFolder(fixed);
        chosenFor = fixed;
    }
    return chosen;
}

} // namespace

QString userTempFolderPath()
{
    return userTempFolder().path;
}

QString userTempFolderNote()
{
    return userTempFolder().passedOver;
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
