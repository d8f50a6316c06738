#pragma once

#include "builtinaic/hidupgrader.h"
#include "builtinaic/usbupgrader.h"

#include <QString>

#include <functional>

class DeviceAccess;

// The upgrade target frozen when a run starts: where the selected device sat before the
// switch, so the boot loader is accepted only on that port.
struct FrozenUpgradeTarget
{
    BuiltinAic::HidUpgrader::Target hidTarget;
    BuiltinAic::UsbUpgrader::Target usbTarget;
    // The macOS location id has no Linux counterpart: 0, so the port path decides.
    quint32 targetLocationId = 0;
    bool usbTransport = false;
    QString model;
    quint16 vendorId = 0;
    quint16 productId = 0;
};

// Waits for the ArtInChip boot loader of the switched device: 0 the HID boot loader (its
// path now in hidTarget), 1 the USB boot loader (its port in usbTarget), -1 failure,
// ambiguity or time-out. Never picks one of several candidates.
class BootloaderWait
{
public:
    using Log = std::function<void(const QString &)>;
    struct Clock
    {
        std::function<qint64()> elapsedMs; // since the wait started
        std::function<void(int)> sleep;
    };
    // The two selections of one pass; the defaults enumerate through the device access.
    struct Probes
    {
        std::function<BuiltinAic::HidUpgrader::Result(const BuiltinAic::HidUpgrader::Target &, bool filterByPort,
                                                      const QString &portPath)>
            hid;
        std::function<BuiltinAic::UsbUpgrader::Result(const BuiltinAic::UsbUpgrader::Target &)> usb;
    };

    // Empty clock: the monotonic clock and a real sleep. Empty probes: the native ones on
    // the device access, which also lists the bus for the log.
    BootloaderWait(DeviceAccess &access, Log log, Clock clock = {}, Probes probes = {});

    int wait(FrozenUpgradeTarget &target, int timeoutMs);

    // Which ArtInChip boot loader is on the bus at all: 1 USB, 0 HID, -1 none or an error.
    static int connectedBootloaderState(DeviceAccess &access);
    // Adds one to count per IAP boot loader (5548:1031 or 5548:1019, release 0x0200).
    static bool countIapBootloaders(DeviceAccess &access, int &count);

private:
    void logUsbListing(const FrozenUpgradeTarget &target, qint64 elapsed, QString &last);

    DeviceAccess &m_access;
    Log m_log;
    Clock m_clock;
    Probes m_probes;
};
