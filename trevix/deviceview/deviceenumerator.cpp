/*
 * Lists HID devices through a replaceable Source and keeps copies of the records; the two Source
 * functions must belong together, as one frees what the other returned.
 */
#include "deviceview/deviceenumerator.h"

DeviceEnumerator::Source DeviceEnumerator::Source::hidapi()
{
    Source source;
    source.enumerate = [](unsigned short vendorId, unsigned short productId) { return hid_enumerate(vendorId, productId); };
    source.freeEnumeration = [](hid_device_info *list) { hid_free_enumeration(list); };
    return source;
}

DeviceEnumerator &DeviceEnumerator::instance()
{
    static DeviceEnumerator enumerator;
    return enumerator;
}

DeviceEnumerator::DeviceEnumerator(Source source) : m_source(std::move(source)) {}

void DeviceEnumerator::enumerate()
{
    // To hidapi, 0 matches any vendor or product, so this asks for all HID devices.
    hid_device_info *list = m_source.enumerate(0, 0);
    if (!list)
        return;
    // The records have to be taken over before the list is freed, because its nodes end there.
    for (const hid_device_info *info = list; info; info = info->next)
        m_devices.append(HidDeviceInfoRAII(*info));
    m_source.freeEnumeration(list);
}

std::optional<HidDeviceInfoRAII> DeviceEnumerator::findHidDevice(const QString &serialNumber, unsigned short vendorId,
                                                                 unsigned short productId) const
{
    Q_UNUSED(serialNumber);
    Q_UNUSED(vendorId);
    Q_UNUSED(productId);
    return std::nullopt;
}
