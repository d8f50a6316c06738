#include "deviceconfigrecords.h"

#include "common/utilities.h"
#include "devicemodels/devicesettingsrecords.h"
#include "devicemodels/modeltables.h"

#include <QHash>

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
    return true;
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
