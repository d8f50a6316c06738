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

namespace {

// The data folder is asked for on every settings read (each key picture's encoder settings
// among them): it is kept, and built again only when what it derives from changes: the
// environment it is found through, the test mode, the organisation and application names.
struct AppDataFolder
{
    QMutex mutex;
    bool known = false;
    QByteArray dataHome, home;
    bool testMode = false;
    QString organization, application;
    QString folder;
};

AppDataFolder &appDataFolder()
{
    static AppDataFolder kept;
    return kept;
}

} // namespace

QString Utilities::getAppDataLocation()
{
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const QByteArray home = qgetenv("HOME");
    const bool testMode = QStandardPaths::isTestModeEnabled();
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    AppDataFolder &kept = appDataFolder();
    QMutexLocker lock(&kept.mutex);
    if (!kept.known || kept.dataHome != dataHome || kept.home != home || kept.testMode != testMode
        || kept.organization != organization || kept.application != application) {
        kept.folder = QDir::toNativeSeparators(
            QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
        kept.dataHome = dataHome;
        kept.home = home;
        kept.testMode = testMode;
        kept.organization = organization;
        kept.application = application;
        kept.known = true;
    }
    return kept.folder;
}

QString Utilities::getTrevixConfigPath() { return underAppData(QStringLiteral("config")); }
QString Utilities::getTrevixConfigFilePath()
{
    // Asked by every read of the settings store: the joined path is kept while the data folder stays.
    thread_local QString folder, path;
    const QString now = getAppDataLocation();
    if (path.isEmpty() || now != folder) {
        path = underAppData(QStringLiteral("config/TrevixConfig.plist"));
        folder = now;
    }
    return path;
}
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
