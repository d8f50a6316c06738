#pragma once

#include "devicemodels/deviceorigintype.h"

#include <QHash>
#include <QSet>
#include <QString>

// The family table: model key to hardware family. Keys it does not hold are OriginUnknown.
class DeviceUUIDToOriginalInfoMap
{
public:
    DeviceUUIDToOriginalInfoMap() = delete;

    static const QHash<QString, DeviceOriginType> &_datasheet();
    static DeviceOriginType getOriginType(const QString &modelKey);
    static QSet<QString> getCustomUUIDsForType(DeviceOriginType type);
    static bool isMappedToType(const QString &modelKey, DeviceOriginType type);
    static bool isSameOriginType(const QString &a, const QString &b);
};
