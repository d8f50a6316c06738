#pragma once

#include <QJsonObject>
#include <QSize>
#include <QString>

// The device catalogue: for a model key its display name, key grid and family as one JSON
// object ({"name", "size": {"columns", "rows"}, "type"}), and a key grid alone as a size.
class DeviceCatalogue
{
public:
    DeviceCatalogue() = delete;

    // Empty object for a key the catalogue does not hold.
    static QJsonObject deviceInfo(const QString &modelKey);

    // Columns x rows; an invalid size (-1 x -1) for keys without a grid rule.
    static QSize deviceInfoSize(const QString &modelKey);
};
