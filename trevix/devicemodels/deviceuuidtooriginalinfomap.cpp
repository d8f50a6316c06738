#include "deviceuuidtooriginalinfomap.h"

#include "devicemodels/modeltables.h"

const QHash<QString, DeviceOriginType> &DeviceUUIDToOriginalInfoMap::_datasheet()
{
    static const QHash<QString, DeviceOriginType> table = [] {
        QHash<QString, DeviceOriginType> families;
        for (int family = OriginVelkor; family <= OriginJorsk; ++family) {
            const ModelTables::KeySpan keys = ModelTables::familyKeys(family);
            for (int i = 0; i < keys.count; ++i)
                families.insert(QString::fromUtf8(keys.items[i]), DeviceOriginType(family));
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
