#include "customsupportdevicesbase.h"

bool CustomSupportDevicesBase::isSupported(int vendorId, int productId) const
{
    return m_supportedMap.contains(vendorId, productId);
}

bool CustomSupportDevicesBase::isSupported(const QString &productName) const
{
    return m_productNames.contains(productName);
}
