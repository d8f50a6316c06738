#include "utilities.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString underAppData(const QString &relative)
{
    return QDir::toNativeSeparators(QDir::cleanPath(Utilities::getAppDataLocation() + QLatin1Char('/') + relative));
}

} // namespace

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
