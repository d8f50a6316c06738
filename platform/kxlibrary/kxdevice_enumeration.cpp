// KXDevice: the list of HID interfaces present.
#include "kxlibrary/kxdevice.h"

#include "kxlibrary/kxhidbackend.h"
#include "kxlibrary/kxsimulateddevice.h"

#include <hidapi/hidapi.h>

namespace {

QString wideText(const wchar_t *text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

} // namespace

QList<QJsonObject> KXDevice::getAllConnectedDevices()
{
    QList<QJsonObject> devices;
    if (KXHidBackend::initializeLibrary()) {
        hid_device_info *list = hid_enumerate(0, 0);
        for (const hid_device_info *info = list; info; info = info->next) {
            devices << QJsonObject{
                {QStringLiteral("VID"), int(info->vendor_id)},
                {QStringLiteral("PID"), int(info->product_id)},
                {QStringLiteral("UsagePage"), int(info->usage_page)},
                {QStringLiteral("Usage"), int(info->usage)},
                {QStringLiteral("InterfaceNumber"), info->interface_number},
                {QStringLiteral("ReleaseNumber"), int(info->release_number)},
                {QStringLiteral("SerialNumber"), wideText(info->serial_number)},
                {QStringLiteral("ProductString"), wideText(info->product_string)},
                {QStringLiteral("ManufacturerString"), wideText(info->manufacturer_string)},
                {QStringLiteral("Path"), QString::fromUtf8(info->path)},
            };
        }
        hid_free_enumeration(list);
    }
    devices << KXSimulatedDeviceHub::instance().enumerationEntries();
    return devices;
}
