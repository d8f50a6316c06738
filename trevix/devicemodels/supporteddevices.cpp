#include "supporteddevices.h"

#include "devicemodels/catalogueservices.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/modeltables.h"

#include <QSet>

bool SupportedDevices::isSupportedModel(const QString &modelKey)
{
    static const QSet<QString> withoutFamily = [] {
        const QStringList keys = ModelTables::supportedWithoutFamily().toList();
        return QSet<QString>(keys.cbegin(), keys.cend());
    }();
    return DeviceDatasheet::getOriginType(modelKey) != OriginUnknown || withoutFamily.contains(modelKey);
}

bool SupportedDevices::isSupportedUsbDevice(int vendorId, int productId)
{
    if (CatalogueServices::editionListsUsbIds(vendorId, productId))
        return true;
    return !DeviceDatasheet::getDeviceUUIDByVpid(quint32(vendorId), quint32(productId)).isEmpty();
}

bool SupportedDevices::isLampControlDevice(int vendorId, int productId)
{
    return vendorId == 0x6603 && productId == 0x0001;
}
