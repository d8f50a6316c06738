#include "utilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace {

QString underAppData(const QString &relative)
{
    return QDir::toNativeSeparators(QDir::cleanPath(Utilities::getAppDataLocation() + QLatin1Char('/') + relative));
}

struct InstalledData
{
    QMutex mutex;
    QString folder;
};

InstalledData &installedData()
{
    static InstalledData data;
    return data;
}

} // namespace

QString Utilities::getInstalledDataPath()
{
    QString folder;
    {
        QMutexLocker lock(&installedData().mutex);
        folder = installedData().folder;
    }
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources");
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return QDir::toNativeSeparators(canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath())
                                                        : canonical);
}

QString Utilities::installedDataPath(const QString &relative)
{
    return QDir::toNativeSeparators(QDir::cleanPath(getInstalledDataPath() + QLatin1Char('/') + relative));
}

void Utilities::setInstalledDataPath(const QString &folder)
{
    QMutexLocker lock(&installedData().mutex);
    installedData().folder = folder;
}

QString Utilities::getAppDataLocation()
{
    return QDir::toNativeSeparators(
        QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
}

QString Utilities::getTrevixConfigPath() { return underAppData(QStringLiteral("config")); }
QString Utilities::getTrevixConfigFilePath() { return underAppData(QStringLiteral("config/TrevixConfig.plist")); }
QString Utilities::getTrevixProfilePath() { return underAppData(QStringLiteral("profiles")); }
QString Utilities::getTrevixPluginsPath() { return underAppData(QStringLiteral("plugins")); }
QString Utilities::getTrevixIconsPath() { return underAppData(QStringLiteral("icons")); }
QString Utilities::getTrevixImagesPath() { return underAppData(QStringLiteral("images")); }
QString Utilities::getTrevixAudioPath() { return underAppData(QStringLiteral("audio")); }
QString Utilities::getTrevixStoreCachePath() { return underAppData(QStringLiteral("storecache")); }

QString Utilities::defaultProfilesRoot()
{
    return underAppData(QStringLiteral("defaultData/defaultProfiles")) + QDir::separator();
}
