#pragma once

#include "deviceview/hiddeviceinforaii.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A program-wide list of HID device records copied out of hidapi's enumeration. Each call
// of enumerate appends what it finds without emptying the list first, so the list keeps
// every earlier snapshot; it is not locked, and enumerate must not run on two threads.
class DeviceEnumerator
{
public:
    // hidapi's pair by default; tests hand in their own.
    struct Source
    {
        std::function<hid_device_info *(unsigned short vendorId, unsigned short productId)> enumerate;
        std::function<void(hid_device_info *list)> freeEnumeration;
        static Source hidapi();
    };

    static DeviceEnumerator &instance();
    explicit DeviceEnumerator(Source source = Source::hidapi());

    void enumerate();
    // Never finds anything: no caller looks a device up in the snapshot.
    std::optional<HidDeviceInfoRAII> findHidDevice(const QString &serialNumber, unsigned short vendorId,
                                                   unsigned short productId) const;
    const QList<HidDeviceInfoRAII> &devices() const { return m_devices; }

private:
    Source m_source;
    QList<HidDeviceInfoRAII> m_devices;
};
