#pragma once

#include <QPoint>
#include <QString>

// The four numberings of a key and their conversions per model: view index (the order in
// which the device view creates key labels), key location (what a label carries and the
// device addresses), reported key code (what a key event names) and coordinates (where the
// scene stores the key's action, "column,row"). The two coordinate directions are separate
// tables, not inverses. Unknown models get neutral defaults.
class KeyLocationMap
{
public:
    KeyLocationMap() = delete;

    static int mapToDeviceLocation(const QString &modelKey, int viewIndex);
    static int mapToSoftwareLocation(const QString &modelKey, int reportedCode);
    static int getLocationByCoordinates(const QString &modelKey, int column, int row);
    static int getLocationByCoordinates(const QString &modelKey, const QString &coordinates);
    static QPoint getCoordinatesByLocation(const QString &modelKey, int location);

    // The numbering group of a model key ('A' to 'Y'), or 0 for a key in no group.
    static char groupOf(const QString &modelKey);
};
