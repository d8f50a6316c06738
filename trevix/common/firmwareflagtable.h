#pragma once

#include <QString>

// The firmware-generation table by model key (true for V25/V3 firmware), as the device
// connection handlers write it and the key and image code reads it:
//     Utilities::Dev_firmware_Ver[QStringLiteral("Trevix[Mundrik]")] = true;
//     if (Utilities::Dev_firmware_Ver[model]) ...
// A front over the catalogue's locked per-device store (DeviceFirmwareFlags), so there is
// one store for every thread. An entry written here, without a serial number, stands for
// the device recorded last; a missing entry reads as false.
class FirmwareFlagTable
{
public:
    class Entry
    {
    public:
        operator bool() const;
        Entry &operator=(bool newFirmware);

    private:
        friend class FirmwareFlagTable;
        explicit Entry(const QString &modelKey) : m_modelKey(modelKey) {}
        QString m_modelKey;
    };

    Entry operator[](const QString &modelKey) const { return Entry(modelKey); }
    bool value(const QString &modelKey) const { return Entry(modelKey); }
};
