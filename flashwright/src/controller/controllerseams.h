#pragma once

#include <QList>

#include "detecteddevice.h"

class bringToForeground;

// Device discovery and selection as the controller uses them: the periodic device check
// hands its scan, the selector refill, the status refresh and the launch-device start to
// this object; the selection handler asks it to apply the chosen entry.
class DeviceDiscovery
{
public:
    virtual ~DeviceDiscovery() = default;

    virtual QList<DetectedDevice> scanConnectedDevices(bringToForeground &controller) = 0;
    // Refills the selector, refreshes the selected device's status and, in a launch mode,
    // starts the run for the launch device once it appears.
    virtual void updateAfterScan(bringToForeground &controller, const QList<DetectedDevice> &devices) = 0;
    // Copies the selected entry into the controller's selection; false when none matches.
    virtual bool applySelectedDevice(bringToForeground &controller) = 0;
    virtual void refreshSelectedDeviceStatus(bringToForeground &controller) = 0;
};

// The upgrade run behind the start button: checks the preconditions on the GUI thread and
// starts one worker, whose future goes to bringToForeground::watchStep.
class UpgradeStarter
{
public:
    virtual ~UpgradeStarter() = default;
    virtual void startUpgrade(bringToForeground &controller) = 0;
};
