#pragma once

#include "devicemodels/deviceorigintype.h"
#include "devicemodels/deviceuuidtooriginalinfomap.h"
#include "devicemodels/vpidtouuid.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

// The one entry to the model tables: USB ids to model key and back, and the hardware
// family of a model key. Every later part chooses hardware behaviour by this family.
class DeviceDatasheet
{
public:
    DeviceDatasheet() = delete;

    static QString getDeviceUUIDByVpid(quint32 vid, quint32 pid) { return VpidToUUID::getDeviceUUIDByVpid(vid, pid); }
    static QPair<quint32, quint32> getDeviceVpidByUUID(const QString &modelKey) { return VpidToUUID::getDeviceVpidByUUID(modelKey); }
    static const QList<VpidEntry> &Vpid2UUID_Datasheet() { return VpidToUUID::datasheet(); }

    static DeviceOriginType getOriginType(const QString &modelKey) { return DeviceUUIDToOriginalInfoMap::getOriginType(modelKey); }
    static QSet<QString> getCustomUUIDsForType(DeviceOriginType type) { return DeviceUUIDToOriginalInfoMap::getCustomUUIDsForType(type); }
    static bool isMappedToType(const QString &modelKey, DeviceOriginType type) { return DeviceUUIDToOriginalInfoMap::isMappedToType(modelKey, type); }
    static bool isSameOriginType(const QString &a, const QString &b) { return DeviceUUIDToOriginalInfoMap::isSameOriginType(a, b); }
};
