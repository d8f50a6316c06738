#include "deviceuuidtooriginalinfomap.h"

#include "devicemodels/devicemodelrecord.h"

const QHash<QString, DeviceOriginType> &DeviceUUIDToOriginalInfoMap::_datasheet()
{
    static const QHash<QString, DeviceOriginType> table = [] {
        QHash<QString, DeviceOriginType> families;
        for (const QString &key : DeviceModelRecords::allKeys()) {
            const DeviceOriginType family = DeviceModelRecords::of(key).family;
            if (family != OriginUnknown)
                families.insert(key, family);
        }
        return families;
    }();
    return table;
}

DeviceOriginType DeviceUUIDToOriginalInfoMap::getOriginType(const QString &modelKey)
{
    return _datasheet().value(modelKey, OriginUnknown);
}

QSet<QString> DeviceUUIDToOriginalInfoMap::getCustomUUIDsForType(DeviceOriginType type)
{
    QSet<QString> keys;
    const auto &table = _datasheet();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (it.value() == type)
            keys.insert(it.key());
    }
    return keys;
}

bool DeviceUUIDToOriginalInfoMap::isMappedToType(const QString &modelKey, DeviceOriginType type)
{
    return getOriginType(modelKey) == type;
}

bool DeviceUUIDToOriginalInfoMap::isSameOriginType(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    const DeviceOriginType family = getOriginType(a);
    return family != OriginUnknown && family == getOriginType(b);
}
