#include "deviceconfigrecords.h"

#include "common/utilities.h"
#include "devicemodels/devicesettingsrecords.h"
#include "devicemodels/modeltables.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QtDebug>

namespace {

const QHash<QString, QString> &prefixes()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> rows;
        const ModelTables::KeyTextSpan data = ModelTables::recordPrefixes();
        for (int i = 0; i < data.count; ++i)
            rows.insert(QString::fromUtf8(data.items[i].key), QString::fromUtf8(data.items[i].text));
        return rows;
    }();
    return table;
}

QString groupOf(const QString &prefix, const QString &serialNumber)
{
    return prefix + serialNumber + QStringLiteral("DeviceConfig/");
}

} // namespace

QString DeviceConfigRecords::recordPrefix(const QString &modelKey) { return prefixes().value(modelKey); }

bool DeviceConfigRecords::read(const QString &modelKey, QString &profileName, QString &profilePath,
                               const QString &serialNumber)
{
    const auto row = prefixes().constFind(modelKey);
    if (row == prefixes().cend())
        return false;
    const QString group = groupOf(row.value(), serialNumber);
    profileName = Utilities::settingsValue(group + QStringLiteral("kxProfileName"), QString()).toString();
    profilePath = Utilities::settingsValue(group + QStringLiteral("kxProfilePath"), QString()).toString();
    if (!profilePath.isEmpty()) {
        const QString found = sceneUnderCurrentRoot(profilePath, profileName);
        if (!found.isEmpty() && found != profilePath) {
            qInfo().noquote() << "The stored scene path lies outside the data folder; the scene was found at" << found
                              << "instead of" << profilePath;
            profilePath = found;
            Utilities::setSettingsValue(group + QStringLiteral("kxProfilePath"), profilePath);
        }
    }
    return true;
}

QString DeviceConfigRecords::sceneUnderCurrentRoot(const QString &storedPath, const QString &folderName)
{
    const QString root = QDir::cleanPath(QDir::fromNativeSeparators(Utilities::getTrevixProfilePath()));
    const QString stored = QDir::cleanPath(QDir::fromNativeSeparators(storedPath));
    // Marker values ("PIN_Spec_Path") are no paths, and a path inside the root is where it is.
    if (!QDir::isAbsolutePath(stored) || stored == root || stored.startsWith(root + QLatin1Char('/')))
        return storedPath;
    const auto isScene = [](const QString &path) { return QFileInfo(path + QStringLiteral("/manifest.json")).isFile()
                                                       || QFileInfo(path + QStringLiteral("/manifest.loadingPackage")).isFile(); };
    // ".../profiles/<scene>" or ".../profiles/<scene>/profiles/<page>": the part after the first
    // "profiles" folder, one clean component after the other.
    const QStringList parts = stored.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i + 1 < parts.size(); ++i) {
        if (parts.at(i) != QLatin1String("profiles"))
            continue;
        const QStringList rest = parts.mid(i + 1);
        if (rest.contains(QLatin1String("..")) || rest.contains(QLatin1String(".")))
            break;
        const QString candidate = root + QLatin1Char('/') + rest.join(QLatin1Char('/'));
        if (isScene(candidate))
            return QDir::toNativeSeparators(candidate);
        break;
    }
    const QString name = folderName.isEmpty() ? QFileInfo(stored).fileName() : folderName;
    if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String("..") && name != QLatin1String(".")) {
        const QString candidate = root + QLatin1Char('/') + name;
        if (isScene(candidate))
            return QDir::toNativeSeparators(candidate);
    }
    return QString();
}

bool DeviceConfigRecords::save(const QString &modelKey, const QString &profileName, const QString &profilePath,
                               QString serialNumber, const QString &sceneKind)
{
    const auto row = prefixes().constFind(modelKey);
    if (row == prefixes().cend())
        return false;
    // Scenes listed for every serial number of the current model, and callers without a
    // serial number, record under the serial number of the device shown now.
    if (modelKey == DeviceSettingsRecords::currentDevice()
        && (serialNumber.isEmpty() || sceneKind == QLatin1String("TrevixProfileTest")))
        serialNumber = DeviceSettingsRecords::currentSerialNumber();
    const QString group = groupOf(row.value(), serialNumber);
    Utilities::setSettingsValue(group + QStringLiteral("DeviceUUID"), modelKey);
    Utilities::setSettingsValue(group + QStringLiteral("kxProfileName"), profileName);
    Utilities::setSettingsValue(group + QStringLiteral("kxProfilePath"), profilePath);
    return true;
}
