#pragma once

#include <QJsonObject>
#include <QString>

// Whether the program deals with a model or a USB device at all.
class SupportedDevices
{
public:
    SupportedDevices() = delete;

    // One of the 211 models this program drives (exact key).
    static bool isSupportedModel(const QString &modelKey);

    // A USB device to handle: the edition's own id list first, then the USB id table.
    static bool isSupportedUsbDevice(int vendorId, int productId);

    // The light-strip accessory (0x6603 / 0x0001), connected through its own path.
    static bool isLampControlDevice(int vendorId, int productId);
};
