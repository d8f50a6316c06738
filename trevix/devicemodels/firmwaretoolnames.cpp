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

namespace {

// The upgrader admits a launch name that one of its rows carries; the Varnok names, in any
// letter case, stand for its two Varnok rows.
bool upgraderTakesName(const QString &name)
{
    static const QSet<QString> names = [] {
        QSet<QString> found;
        int count = 0;
        const ModelTables::VidPidRow *rows = ModelTables::firmwareUpgraderRows(&count);
        for (int i = 0; i < count; ++i)
            found.insert(QString::fromUtf8(rows[i].key));
        return found;
    }();
    if (names.contains(name))
        return true;
    for (const char *varnok : {"Varnok", "VarnokPro", "QARNVarnokPro"}) {
        if (name.compare(QLatin1String(varnok), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The names of the upgrader's rows that carry one of the model's USB ids, in the rows' order.
QStringList upgraderRowsOfIds(const QString &modelKey)
{
    int modelCount = 0;
    const ModelTables::VidPidRow *models = ModelTables::vidPidRows(&modelCount);
    int rowCount = 0;
    const ModelTables::VidPidRow *rows = ModelTables::firmwareUpgraderRows(&rowCount);
    const QByteArray key = modelKey.toUtf8();
    QStringList names;
    for (int r = 0; r < rowCount; ++r) {
        for (int m = 0; m < modelCount; ++m) {
            if (key == models[m].key && models[m].vid == rows[r].vid && models[m].pid == rows[r].pid) {
                names << QString::fromUtf8(rows[r].key);
                break;
            }
        }
    }
    return names;
}

} // namespace

QString FirmwareToolNames::upgraderName(const QString &modelKey)
{
    // The upgrader finds the device by the ids of the row its name admits: a row with the
    // model's ids decides, the tool name's own where it is one of them.
    const QString name = toolName(modelKey);
    const QStringList carrying = upgraderRowsOfIds(modelKey);
    for (const QString &row : carrying) {
        if (row == name)
            return name;
    }
    if (!carrying.isEmpty())
        return carrying.first();
    return upgraderTakesName(name) ? name : QString();
}

bool FirmwareToolNames::upgraderAdmits(const QString &modelKey) { return !upgraderName(modelKey).isEmpty(); }
