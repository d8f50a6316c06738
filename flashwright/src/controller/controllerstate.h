#pragma once

#include <QList>
#include <QString>

#include "detecteddevice.h"
#include "discovery/bootloaderswitch.h"
#include "supporteddevicetable.h"

// How the program was launched; fixed after construction.
struct LaunchSettings
{
    bool lubrecMode = false;
    bool trevixMode = false;
    bool dovrinMode = false;
    // The launch device (third mode: the name its ids resolve to).
    QString deviceName;
    QString serial;
    QString language;
    qint32 launchPid = -1;
    qint32 launchVid = -1;
    bool hidden = false;

    bool isLaunchMode() const { return lubrecMode || trevixMode || dovrinMode; }
};

// The devices of the last scan and the one chosen for an upgrade. Discovery fills it; the
// upgrade run reads it.
struct DeviceSelection
{
    SupportedDeviceRow selectedProfile;
    QList<DetectedDevice> detectedDevices;
    QString selectedDeviceKey;
    QString selectedHidPath;
    // The chosen device's serial number, or its HID path when it has none.
    QString selectedSerial;
    // The HID interface the connection check keeps open for models driven through HID.
    bool duoDevice = false;
    BootloaderSwitch::DuoHandle duo;
    int selectedBootloaderState = -1;
    bool bootloaderFound = false;
    bool selectedIsIapBootloader = false;
    // True when the last connection check or device selection found the IAP boot loader.
    bool isFindIapBootloader = false;
    // The launch device is picked once: the run it started owns the device from then on.
    bool commandLineDeviceSelected = false;
    // Boot loaders the last connection check saw (of the kind it found: ArtInChip or IAP). More
    // than one holds a launch: none of them can be told to be the launch device.
    int connectedBootloaders = 0;

    // The detected device the selection names, or null.
    const DetectedDevice *selectedDevice() const
    {
        for (const DetectedDevice &device : detectedDevices)
            if (device.key == selectedDeviceKey)
                return &device;
        return nullptr;
    }
};
