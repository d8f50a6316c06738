#include "devicecatalogue.h"

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/modeldisplaynames.h"
#include "devicemodels/modeltables.h"

#include <QHash>
#include <QSet>

namespace {

struct Entry
{
    QString name; // empty when the edition decides
    bool editionRule = false;
    QSize grid;
};

const QHash<QString, Entry> &catalogue()
{
    static const QHash<QString, Entry> table = [] {
        QHash<QString, Entry> entries;
        int count = 0;
        const ModelTables::CatalogueEntry *rows = ModelTables::catalogue(&count);
        for (int i = 0; i < count; ++i) {
            Entry entry;
            entry.editionRule = rows[i].name == nullptr;
            if (!entry.editionRule)
                entry.name = QString::fromUtf8(rows[i].name);
            entry.grid = QSize(rows[i].columns, rows[i].rows);
            entries.insert(QString::fromUtf8(rows[i].key), entry);
        }
        return entries;
    }();
    return table;
}

// The grid rules of the size query differ from the catalogue's grid for a few models.
const QSet<QString> &threeByFiveKeys()
{
    static const QSet<QString> keys = {
        QStringLiteral("Trevix[Ravlin]"), QStringLiteral("trevixRavlin"), QStringLiteral("Wolvin"),
        QStringLiteral("Pimora"), QStringLiteral("Vollek"), QStringLiteral("Mollun"), QStringLiteral("KovrelRavlin_QZV"),
    };
    return keys;
}

} // namespace

QJsonObject DeviceCatalogue::deviceInfo(const QString &modelKey)
{
    const auto it = catalogue().constFind(modelKey);
    if (it == catalogue().cend())
        return {};
    const QString name = it->editionRule
        ? ModelDisplayNames::resolveByEdition(ModelDisplayNames::editionCandidates(modelKey))
        : it->name;
    QJsonObject size;
    size.insert(QStringLiteral("columns"), it->grid.width());
    size.insert(QStringLiteral("rows"), it->grid.height());
    QJsonObject description;
    description.insert(QStringLiteral("name"), name);
    description.insert(QStringLiteral("size"), size);
    description.insert(QStringLiteral("type"), int(DeviceDatasheet::getOriginType(modelKey)));
    return description;
}

QSize DeviceCatalogue::deviceInfoSize(const QString &modelKey)
{
    switch (DeviceDatasheet::getOriginType(modelKey)) {
    case OriginTazmer:
        return {5, 3};
    case OriginVelkorS:
        return {6, 3};
    case OriginVarnok:
    case OriginObrech:
        return {4, 3};
    default:
        break;
    }
    if (modelKey == QLatin1String("Yalder"))
        return {6, 3};
    const auto it = catalogue().constFind(modelKey);
    if (it == catalogue().cend())
        return {-1, -1};
    const QSize grid = it->grid;
    if (grid == QSize(3, 5))
        return threeByFiveKeys().contains(modelKey) ? QSize(3, 5) : QSize(3, 6);
    if (grid == QSize(5, 3) || grid == QSize(6, 3) || grid == QSize(4, 3) || grid == QSize(2, 3) || grid == QSize(3, 2))
        return grid;
    return {-1, -1};
}
