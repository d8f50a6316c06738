#pragma once

#include "aicrun/burnrunner.h"
#include "discovery/bootloaderswitch.h"
#include "discovery/bootloaderwait.h"

#include <QString>

#include <memory>

struct DeviceSelection;

// The device side of an ArtInChip upgrade, on the worker: check the image, switch the device
// into its boot loader unless one is there already, wait for it on the same port, burn in
// the write mode of the boot loader found and reset it once. The upgrade run calls the
// phases one by one (it reports between them); `run` chains them.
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
        // The boot loader the run starts from: 1 USB, 0 HID, -1 none.
        int bootloaderState = -1;
        // A boot loader was found for this run already (the device need not be switched).
        bool bootloaderFound = false;
        BurnRunner::Options burn;
    };

    AicBurnFlow(DeviceAccess &access, BootloaderWait::Log log, BootloaderWait::Clock waitClock = {},
                BurnRunner::Hooks runnerHooks = {});

    // Freezes where the selected device sits, on the GUI thread before the worker starts.
    // usbChoice: the upgrade-method choice reads "USB".
    static FrozenUpgradeTarget freezeTarget(DeviceAccess &access, const DeviceSelection &selection, bool usbChoice);
    // 45 s for "Lovask" and the keyboard models, else 10 s.
    static int waitTimeoutFor(const QString &model);
    // The run's codes: a boot loader that never appeared, a burn that failed, success.
    static Outcome outcomeFor(bool ready, bool burned);

    // Where the burn's progress and its start go (the window's progress, the status lines).
    void setReporters(std::function<void(int)> progress, std::function<void()> burnStarted);

    // Switches the device unless a boot loader is there and waits for the boot loader;
    // the write type that appeared: 1 USB, 0 HID, -1 none (also when the switch failed).
    int bringUpBootloader(const Run &run, FrozenUpgradeTarget &target, BootloaderSwitch::DuoHandle &duo, bool &switched);
    // One burn in the write type's mode; true when the image is on the device.
    bool burn(const Run &run, FrozenUpgradeTarget &target, int writeType, bool switched);
    // The one reset after a good burn.
    void reset(const Run &run);

    // Image check, boot loader, burn and reset in one go.
    Outcome run(const Run &run, FrozenUpgradeTarget &target, BootloaderSwitch::DuoHandle &duo);

private:
    DeviceAccess &m_access;
    BootloaderWait::Log m_log;
    BootloaderWait::Clock m_waitClock;
    BurnRunner::Hooks m_runnerHooks;
    // The runner of the burn, kept for the reset: it remembers which target it burned.
    std::unique_ptr<BurnRunner> m_runner;
};
