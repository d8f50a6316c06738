#pragma once

#include <QString>

#include "supporteddevicetable.h"

// One device of the last device scan: the supported-device row it matched (or the synthetic
// row of a boot loader), where it sits and how it is shown. Identified by its key, which is
// unique within one scan.
struct DetectedDevice
{
    SupportedDeviceRow profile;
    QString serialNumber;
    QString hidPath;
    QString key;
    QString displayName;
    // -1 application firmware or IAP boot loader, 0 HID boot loader, 1 USB boot loader.
    int bootloaderType = -1;
    bool isIapBootloader = false;
    // Only for entries found through libusb.
    QString usbPortPath;
};
