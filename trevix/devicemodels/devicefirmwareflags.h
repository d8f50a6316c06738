#pragma once

#include <QHash>
#include <QReadWriteLock>
#include <QString>

// Whether a connected device of the Dunvel line runs the newer firmware (its version text
// holds "V25" or "V3"), which changes its key image size, orientation and animation support.
// Kept per device (model key and serial number): devices with different firmware can be
// connected at once. Written by the connection handlers, read from the GUI thread, the
// frame senders and worker threads; every access takes the lock and reading never inserts.
class DeviceFirmwareFlags
{
public:
    static DeviceFirmwareFlags &instance();

    void setNewFirmware(const QString &modelKey, const QString &serialNumber, bool newFirmware);

    // The firmware text as the device reports it: "V25" or "V3", in any letter case.
    void recordFirmwareVersion(const QString &modelKey, const QString &serialNumber, const QString &versionText);

    // The flag of one device. For a device not recorded under its serial number, and with
    // an empty serial number: the flag of the device recorded last. False when nothing was
    // recorded.
    bool isNewFirmware(const QString &modelKey = QString(), const QString &serialNumber = QString()) const;

    void forgetDevice(const QString &modelKey, const QString &serialNumber);
    void clear();

    static bool versionMeansNewFirmware(const QString &versionText);

private:
    DeviceFirmwareFlags() = default;
    static QString deviceKey(const QString &modelKey, const QString &serialNumber);

    mutable QReadWriteLock m_lock;
    QHash<QString, bool> m_flags;
    bool m_lastRecorded = false;
};
