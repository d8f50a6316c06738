#include "firmwaretoolnames.h"

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/modeldisplaynames.h"
#include "devicemodels/modeltables.h"

#include <QHash>
#include <QSet>

namespace {

QHash<QString, QString> toHash(const ModelTables::KeyTextSpan &rows)
{
    QHash<QString, QString> table;
    for (int i = 0; i < rows.count; ++i)
        table.insert(QString::fromUtf8(rows.items[i].key), QString::fromUtf8(rows.items[i].text));
    return table;
}

} // namespace

QString FirmwareToolNames::toolName(const QString &modelKey)
{
    static const QHash<QString, QString> table = toHash(ModelTables::firmwareToolNames());
    const auto it = table.constFind(modelKey);
    if (it != table.cend())
        return it.value();
    const QString displayName = ModelDisplayNames::displayName(modelKey);
    return displayName.isEmpty() ? unknownName() : displayName;
}

QString FirmwareToolNames::plainToolName(const QString &modelKey)
{
    static const QHash<QString, QString> table = toHash(ModelTables::firmwareToolNamesPlain());
    return table.value(modelKey, unknownName());
}

bool FirmwareToolNames::canUpdateWithTool(const QString &modelKey)
{
    static const QSet<QString> keys = [] {
        const QStringList list = ModelTables::firmwareToolUpgradable().toList();
        return QSet<QString>(list.cbegin(), list.cend());
    }();
    const DeviceOriginType family = DeviceDatasheet::getOriginType(modelKey);
    return keys.contains(modelKey) || family == OriginVarnok || family == OriginTazmer;
}

bool FirmwareToolNames::upgraderAdmits(const QString &modelKey)
{
    static const QSet<QString> names = [] {
        const QStringList list = ModelTables::firmwareUpgraderNames().toList();
        return QSet<QString>(list.cbegin(), list.cend());
    }();
    const QString name = toolName(modelKey);
    if (names.contains(name))
        return true;
    // The upgrader also takes the Varnok names in any letter case for its Varnok rows.
    for (const char *varnok : {"Varnok", "VarnokPro", "QARNVarnokPro"}) {
        if (name.compare(QLatin1String(varnok), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
