#include "pluginregistrationinfo.h"

#include "common/utilities.h"
#include "devicemodels/catalogueservices.h"
#include "devicemodels/plugindevicedescriptions.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QSysInfo>

namespace {

QString stringOr(const QJsonValue &value, const QString &fallback)
{
    const QString text = value.isString() ? value.toString() : QString();
    return text.isEmpty() ? fallback : text;
}

QJsonObject colours()
{
    return {
        {QStringLiteral("buttonMouseOverBackgroundColor"), QStringLiteral("#464646FF")},
        {QStringLiteral("buttonPressedBackgroundColor"), QStringLiteral("#303030FF")},
        {QStringLiteral("buttonPressedBorderColor"), QStringLiteral("#646464FF")},
        {QStringLiteral("buttonPressedTextColor"), QStringLiteral("#969696FF")},
        {QStringLiteral("highlightColor"), QStringLiteral("#0078FFFF")},
    };
}

// Nothing reads this path back; it names where the font would lie in the user's data.
QString achronFontPath()
{
    return QDir::cleanPath(Utilities::getAppDataLocation() + QStringLiteral("/fonts/Achron.otf"));
}

} // namespace

QString PluginRegistrationInfo::platformName()
{
    const QString product = QSysInfo::productType();
    return product == QLatin1String("macos") ? QStringLiteral("mac") : product;
}

QString PluginRegistrationInfo::pluginUuid(const QString &folderName)
{
    if (folderName.size() < 10)
        return folderName;
    const QString lower = folderName.toLower();
    for (const QLatin1String suffix : {QLatin1String("dovideva"), QLatin1String("polvekplugin")}) {
        if (lower.endsWith(suffix))
            return folderName.left(qMax(0, folderName.size() - suffix.size() - 1));
    }
    return {};
}

QJsonObject PluginRegistrationInfo::build(const QString &editionId, const QString &pluginFolderName,
                                          const QJsonObject &manifest, const DeviceList &devices)
{
    const QJsonValue minimumVersion =
        manifest.value(QStringLiteral("Software")).toObject().value(QStringLiteral("MinimumVersion"));
    QJsonObject application{
        {QStringLiteral("font"), QGuiApplication::font().family()},
        {QStringLiteral("language"), CatalogueServices::translatedFileName(editionId)},
        {QStringLiteral("platform"), platformName()},
        {QStringLiteral("platformVersion"), QSysInfo::kernelVersion()},
        {QStringLiteral("version"), stringOr(minimumVersion, CatalogueServices::softwareVersion())},
    };
    QJsonArray deviceArray;
    for (const auto &device : devices)
        deviceArray.append(PluginDeviceDescriptions::instance().describe(device.first, device.second));

    QJsonObject plugin;
    const QString uuid = pluginUuid(pluginFolderName);
    if (!uuid.isEmpty() || pluginFolderName.size() < 10)
        plugin.insert(QStringLiteral("uuid"), uuid);
    plugin.insert(QStringLiteral("version"), stringOr(manifest.value(QStringLiteral("Version")), QString()));

    return {
        {QStringLiteral("application"), application},
        {QStringLiteral("colors"), colours()},
        {QStringLiteral("devicePixelRatio"), 1},
        {QStringLiteral("devices"), deviceArray},
        {QStringLiteral("plugin"), plugin},
        {QStringLiteral("fonts"), QJsonArray{QJsonObject{{QStringLiteral("Achron"), achronFontPath()}}}},
    };
}

QJsonObject PluginRegistrationInfo::buildForFolder(const QString &editionId, const QString &pluginFolderPath,
                                                   const DeviceList &devices)
{
    const QFileInfo folder(QDir::cleanPath(pluginFolderPath));
    if (!folder.exists())
        return {};
    return build(editionId, folder.fileName(), CatalogueServices::pluginManifest(pluginFolderPath), devices);
}
