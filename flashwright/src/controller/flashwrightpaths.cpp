#include "flashwrightpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace FlashwrightPaths {

QString downloadTempDirectoryPath()
{
    return QDir(QDir::tempPath()).filePath(QStringLiteral("FlashwrightTmpPath"));
}

QString writableLogFilePath(const QString &fileName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty())
        folder = downloadTempDirectoryPath();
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
        folder = downloadTempDirectoryPath();
    return QDir(folder).filePath(QStringLiteral("last_dir.txt"));
}

} // namespace FlashwrightPaths
