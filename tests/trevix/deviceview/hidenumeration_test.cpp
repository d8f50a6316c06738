// The HID enumeration snapshot, on records built the way hidapi hands them out.
#include "deviceview/deviceenumerator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// A hidapi-style list of n records; the second has no manufacturer string.
hid_device_info *makeList(int n)
{
    hid_device_info *head = nullptr;
    // Each record is put in front of the previous one, so counting down leaves record 0 at the
    // head and the list in the order /dev/hidraw0, /dev/hidraw1.
    for (int i = n - 1; i >= 0; --i) {
        // calloc leaves every field not set below at zero and matches the free() in freeList();
        // the strings come from strdup and wcsdup, which also allocate with malloc.
        auto *info = static_cast<hid_device_info *>(calloc(1, sizeof(hid_device_info)));
        const std::string path = "/dev/hidraw" + std::to_string(i);
        info->path = strdup(path.c_str());
        info->serial_number = wcsdup(L"SN-1");
        info->manufacturer_string = i == 1 ? nullptr : wcsdup(L"Maker");
        info->product_string = wcsdup(L"Pad");
        info->vendor_id = 0x5548;
        info->product_id = static_cast<unsigned short>(0x1000 + i);
        info->release_number = 0x0102;
        info->usage_page = 0xFFA0;
        info->usage = 1;
        info->interface_number = i;
        info->bus_type = HID_API_BUS_USB;
        info->next = head;
        head = info;
    }
    return head;
}

void freeList(hid_device_info *list)
{
    while (list) {
        // The link is read first, because freePureHidDeviceInfo() sets next to null and the rest
        // of the list would be lost.
        hid_device_info *next = list->next;
        // Releases the record's strings only; the record itself is freed separately on the next
        // line.
        HidDeviceInfoRAII::freePureHidDeviceInfo(*list);
        free(list);
        list = next;
    }
}

} // namespace

TEST(HidEnumeration, EveryCallAppendsWhatItFindsAndFreesHidapisList)
{
    int devicesAttached = 2;
    int freed = 0;
    // Zero for both ids is hidapi's wildcard, so every device is asked for.
    DeviceEnumerator enumerator({[&](unsigned short vid, unsigned short pid) {
                                     EXPECT_EQ(vid, 0);
                                     EXPECT_EQ(pid, 0);
                                     // Like hidapi, returns null when nothing is attached.
                                     return devicesAttached ? makeList(devicesAttached) : nullptr;
                                 },
                                 [&](hid_device_info *list) {
                                     ++freed;
                                     freeList(list);
                                 }});
    enumerator.enumerate();
    enumerator.enumerate();
    // Two calls with two devices each give four records: a device seen again is appended again,
    // not merged.
    ASSERT_EQ(enumerator.devices().size(), 4);
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(enumerator.devices().at(0).path, "/dev/hidraw0");
    EXPECT_EQ(enumerator.devices().at(1).productId, 0x1001);
    EXPECT_EQ(enumerator.devices().at(1).interfaceNumber, 1);
    EXPECT_EQ(enumerator.devices().at(0).busType, int(HID_API_BUS_USB));

    devicesAttached = 0;
    enumerator.enumerate();
    EXPECT_EQ(enumerator.devices().size(), 4);
    // The empty enumeration returned null, so there was no list to give back and the count stays
    // at two.
    EXPECT_EQ(freed, 2);
    // The kept records still contain this very serial number and ids, yet the lookup finds
    // nothing: it does not answer from them once the device is gone.
    EXPECT_FALSE(enumerator.findHidDevice(QStringLiteral("SN-1"), 0x5548, 0x1000).has_value());
}

TEST(HidEnumeration, CopiesOwnTheirStringsAndGiveThemBack)
{
    hid_device_info *list = makeList(2);
    const HidDeviceInfoRAII withMaker(*list);
    const HidDeviceInfoRAII withoutMaker(*list->next);
    freeList(list); // the copies do not depend on hidapi's memory
    EXPECT_EQ(withMaker.manufacturer, L"Maker");
    EXPECT_EQ(withoutMaker.manufacturer, L"");
    EXPECT_EQ(withoutMaker.serialNumber, L"SN-1");

    // The plain struct owns newly allocated C strings, so it must go through
    // freePureHidDeviceInfo(). The empty manufacturer turns back into a null pointer, as hidapi
    // had it.
    hid_device_info pure = withoutMaker.toPureHidDeviceInfo();
    EXPECT_EQ(pure.manufacturer_string, nullptr);
    ASSERT_NE(pure.product_string, nullptr);
    EXPECT_EQ(std::wstring(pure.product_string), L"Pad");
    EXPECT_STREQ(pure.path, "/dev/hidraw1");
    EXPECT_EQ(pure.next, nullptr);
    EXPECT_EQ(pure.usage_page, 0xFFA0);
    HidDeviceInfoRAII::freePureHidDeviceInfo(pure);
    // The pointers are nulled after freeing, so nobody can follow them to released memory.
    EXPECT_EQ(pure.path, nullptr);
    EXPECT_EQ(pure.product_string, nullptr);

    // Strings already gone: only the link changes.
    hid_device_info empty{};
    empty.vendor_id = 7;
    // The record links to itself, so a function that walked the list would never return; only this
    // one record may be handled.
    empty.next = &empty;
    HidDeviceInfoRAII::freePureHidDeviceInfo(empty);
    EXPECT_EQ(empty.next, nullptr);
    EXPECT_EQ(empty.vendor_id, 7);
    EXPECT_EQ(&DeviceEnumerator::instance(), &DeviceEnumerator::instance());
}
