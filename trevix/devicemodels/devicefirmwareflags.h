#pragma once

#include <QHash>
#include <QReadWriteLock>
#include <QString>

// Whether a connected device of the Dunvel line runs the newer firmware (its version text
// holds "V25" or "V3"), which changes its key image size, orientation, animation support and
// key handling.
//
// Two kinds of entry: one per model key (the map `Utilities::Dev_firmware_Ver` fronts), and
// one per device, keyed by model key and serial number, so that two devices of one model
// with different firmware keep their own flag. Recording a device also sets the line entry
// "Trevix[Mundrik]", the one entry the whole Dunvel line reads when no device is named: it
// holds the device recorded last. A device without an entry of its own reads that entry.
// Written by the connection handlers, read from the GUI thread, the frame senders and worker
// threads; every access takes the lock and reading never inserts.
class DeviceFirmwareFlags
{
public:
    static DeviceFirmwareFlags &instance();

    // The model entry every model of the line falls back to.
    static QString lineEntryKey() { return QStringLiteral("Trevix[Mundrik]"); }

    // A device reported its firmware: its own entry (when it has a serial number) and the
    // line entry.
    void setNewFirmware(const QString &modelKey, const QString &serialNumber, bool newFirmware);
    // The firmware text as the device reports it: "V25" or "V3", in any letter case.
    void recordFirmwareVersion(const QString &modelKey, const QString &serialNumber, const QString &versionText);

    // The flag of one device: its own entry, else the line entry (false when never set).
    bool isNewFirmware(const QString &modelKey = QString(), const QString &serialNumber = QString()) const;

    // The entry of one model key, as `Utilities::Dev_firmware_Ver[modelKey]` reads and writes it.
    bool modelFlag(const QString &modelKey) const;
    void setModelFlag(const QString &modelKey, bool newFirmware);

    void forgetDevice(const QString &modelKey, const QString &serialNumber);
    void clear();

    static bool versionMeansNewFirmware(const QString &versionText);

private:
    DeviceFirmwareFlags() = default;
    static QString deviceKey(const QString &modelKey, const QString &serialNumber);

    mutable QReadWriteLock m_lock;
    QHash<QString, bool> m_devices;
    QHash<QString, bool> m_models;
};
