#pragma once

#include <QString>

// The firmware-generation table by model key (true for V25/V3 firmware), as the key and
// image code reads it:
//     if (Utilities::Dev_firmware_Ver[model]) ...
// The device connection handlers record each device under its serial number:
//     Utilities::Dev_firmware_Ver.recordDevice(model, serialNumber, newFirmware);
// which gives the device its own entry and sets the Mundrik model entry
// (DeviceFirmwareFlags::lineEntryKey) that the whole Dunvel line reads; `forDevice` answers
// for one device and falls back to that entry.
// A front over the catalogue's locked store (DeviceFirmwareFlags), so there is one store for
// every thread; a missing entry reads as false.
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

    void recordDevice(const QString &modelKey, const QString &serialNumber, bool newFirmware) const;
    bool forDevice(const QString &modelKey, const QString &serialNumber) const;
};
