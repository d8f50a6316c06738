#pragma once

#include <hidapi/hidapi.h>

#include <string>

// An owning copy of one hidapi device record, independent of hidapi's memory. A null string
// of the record becomes an empty one; the record's next link is not kept.
class HidDeviceInfoRAII
{
public:
    explicit HidDeviceInfoRAII(const hid_device_info &info);

    // A new record with freshly allocated strings (an empty string gives a null pointer) and
    // no next link; release it with freePureHidDeviceInfo.
    hid_device_info toPureHidDeviceInfo() const;
    static void freePureHidDeviceInfo(hid_device_info &info);

    std::string path;
    std::wstring serialNumber;
    std::wstring manufacturer;
    std::wstring product;
    unsigned short vendorId = 0;
    unsigned short productId = 0;
    unsigned short releaseNumber = 0;
    unsigned short usagePage = 0;
    unsigned short usage = 0;
    int interfaceNumber = -1;
    int busType = 0;
};
