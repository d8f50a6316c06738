/*
 * Turns hidapi device records into objects that own their strings, and back into plain records.
 * The constructor copies the fields so the source list can be freed afterwards;
 * toPureHidDeviceInfo allocates new C strings for each call, and the caller hands that record to
 * freePureHidDeviceInfo, which frees them.
 */
#include "deviceview/hiddeviceinforaii.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

std::wstring wideOrEmpty(const wchar_t *text)
{
    return text ? std::wstring(text) : std::wstring();
}

// wcsdup allocates with malloc, which is why release uses free. A null and an empty source string
// both come back as null after a round trip.
wchar_t *wideCopy(const std::wstring &text)
{
    return text.empty() ? nullptr : wcsdup(text.c_str());
}

void release(void *&pointer)
{
    if (pointer) {
        free(pointer);
        pointer = nullptr;
    }
}

} // namespace

HidDeviceInfoRAII::HidDeviceInfoRAII(const hid_device_info &info)
    : path(info.path ? info.path : ""),
      serialNumber(wideOrEmpty(info.serial_number)),
      manufacturer(wideOrEmpty(info.manufacturer_string)),
      product(wideOrEmpty(info.product_string)),
      vendorId(info.vendor_id),
      productId(info.product_id),
      releaseNumber(info.release_number),
      usagePage(info.usage_page),
      usage(info.usage),
      interfaceNumber(info.interface_number),
      busType(int(info.bus_type))
{
}

hid_device_info HidDeviceInfoRAII::toPureHidDeviceInfo() const
{
    hid_device_info info{};
    info.path = path.empty() ? nullptr : strdup(path.c_str());
    info.serial_number = wideCopy(serialNumber);
    info.manufacturer_string = wideCopy(manufacturer);
    info.product_string = wideCopy(product);
    info.vendor_id = vendorId;
    info.product_id = productId;
    info.release_number = releaseNumber;
    info.usage_page = usagePage;
    info.usage = usage;
    info.interface_number = interfaceNumber;
    info.bus_type = hid_bus_type(busType);
    info.next = nullptr;
    return info;
}

void HidDeviceInfoRAII::freePureHidDeviceInfo(hid_device_info &info)
{
    void *pointers[4] = {info.path, info.serial_number, info.manufacturer_string, info.product_string};
    // release clears only the array's copies of the pointers. The record's own fields are nulled
    // separately below, so a second call on the same record finds nothing to free.
    for (void *&pointer : pointers)
        release(pointer);
    info.path = nullptr;
    info.serial_number = nullptr;
    info.manufacturer_string = nullptr;
    info.product_string = nullptr;
    info.next = nullptr;
}
