#pragma once

#include <QString>

#include "supporteddevicetable.h"

// One device of the last device scan: its kind, the supported-device row it was mapped to
// and where it sits. A device is identified by its key string.
struct DetectedDevice
{
    enum Kind { Application, HidBootloader, UsbBootloader, IapBootloader };

    Kind kind = Application;
    QString key;
    QString modelName;
    SupportedDeviceRow profile;
    int vendorId = 0;
    int productId = 0;
    QString serialNumber;
    QString hidPath;
    QString usbPortPath;
    // -1 none, 0 HID boot loader, 1 USB boot loader.
    int bootloaderState = -1;
    bool isIapBootloader = false;
};
