#pragma once

#include <QString>

#include <functional>

class DeviceAccess;

// Checks of the USB side of the ArtInChip boot loader that no upgrade flow calls. On Linux the
// boot loader needs no driver package: access comes from the udev rule, so the driver
// preparation probes the boot loader and explains the rule when access is refused.
class DriverHelpers
{
public:
    using Log = std::function<void(const QString &)>;

    // InitCheckDeviceAndInstallDevice: probes the one USB boot loader; the result code.
    static QString checkDriverAccess(DeviceAccess &access, const Log &log);

    // RunProcess_CheckBootloader: runs "<program> image -l" (the command-line flasher) and
    // reads its listing. 0 exactly one boot loader, -1 no number, -2 another count, -3 did
    // not start, -4 did not finish, -5 no listing line. Waits in milliseconds.
    static int checkSingleBootloader(const QString &program, const Log &log, int startWaitMs = 30000, int finishWaitMs = 30000);

    // One piece of the flasher's output: the verdict it gives, or the one it had.
    static int readListing(const QString &piece, int verdict, const Log &log);
};
