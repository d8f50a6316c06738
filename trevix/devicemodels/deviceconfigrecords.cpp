#include "deviceconfigrecords.h"

#include "common/utilities.h"
#include "devicemodels/devicesettingsrecords.h"
#include "devicemodels/modeltables.h"

#include <QHash>
#include <QSettings>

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
    QSettings store(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
    profileName = store.value(group + QStringLiteral("kxProfileName"), QString()).toString();
    profilePath = store.value(group + QStringLiteral("kxProfilePath"), QString()).toString();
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
    QSettings store(Utilities::getTrevixConfigFilePath(), QSettings::IniFormat);
    store.setValue(group + QStringLiteral("DeviceUUID"), modelKey);
    store.setValue(group + QStringLiteral("kxProfileName"), profileName);
    store.setValue(group + QStringLiteral("kxProfilePath"), profilePath);
    store.sync();
    return true;
}
