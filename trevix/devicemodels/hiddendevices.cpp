#include "hiddendevices.h"

#include "devicemodels/modeltables.h"

QStringList HiddenDevices::forEdition(const QString &editionId)
{
    const QByteArray edition = editionId.toUtf8();
    for (const ModelTables::HiddenDevices &row : ModelTables::hiddenDevices()) {
        for (int i = 0; i < row.editions.count; ++i) {
            if (edition == row.editions.items[i])
                return row.names.toList();
        }
    }
    return {};
}
