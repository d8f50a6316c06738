#pragma once

#include "aicrun/burnrunner.h"
#include "discovery/bootloaderswitch.h"
#include "discovery/bootloaderwait.h"

#include <QString>

class bringToForeground;

// The ArtInChip road of an upgrade, on the worker: check the image, switch the device into
// its boot loader unless one is connected already, wait for it on the same port, burn in
// the write mode of the boot loader found and reset it once.
class AicBurnFlow
{
public:
    struct Outcome
    {
        bool success = false;
        QString code;
        QString message;
    };

    struct Run
    {
        QString firmwarePath;
        BootloaderSwitch::Target device;
        // A boot loader of the selected device is connected or known already: no switch.
        bool bootloaderConnected = false;
        BurnRunner::Options burn;
    };

    AicBurnFlow(DeviceAccess &access, BootloaderWait::Log log, BootloaderWait::Clock waitClock = {},
                BurnRunner::Hooks runnerHooks = {});

    // Freezes where the selected device sits, on the GUI thread before the worker starts.
    // usbChoice: the upgrade-method choice reads "USB".
    static FrozenUpgradeTarget freezeTarget(const bringToForeground &controller, bool usbChoice);
    // 45 s for "Lovask" and the keyboard models, else 10 s.
    static int waitTimeoutFor(const QString &model);

    // Where the burn's progress and its start go (the window's progress, the status lines).
    void setReporters(std::function<void(int)> progress, std::function<void()> burnStarted);

    Outcome run(const Run &run, FrozenUpgradeTarget &target, BootloaderSwitch::DuoHandle &duo);

private:
    DeviceAccess &m_access;
    BootloaderWait::Log m_log;
    BootloaderWait::Clock m_waitClock;
    BurnRunner::Hooks m_runnerHooks;
};
