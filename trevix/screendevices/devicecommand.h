#pragma once

#include <QByteArray>
#include <QDateTime>

#include <functional>

class KXDevice;

// The fixed commands the screen-device widgets and the device view send: the Tolvane
// keyboard's page, connect and clock, the open-time defaults of the Pirrel Pro and Grelp
// families, the Zebrun screen switch and the calibration start. The bytes come from
// DeviceProtocol; this class decides which device takes which command. Every sender needs an
// open device and sends nothing otherwise; the family-bound ones ignore other families. No
// sender waits for an answer.
class DeviceCommand
{
public:
    DeviceCommand() = default;

    static void sendTolvaneDeviceChangePage(KXDevice *device, int page);
    static void sendTolvaneDeviceConnect(KXDevice *device);
    static void sendTolvaneDeviceTimeUpdate(KXDevice *device);
    static void sendDefaultLightControlAndVibration(KXDevice *device);
    static void sendElbrinSensitivity(KXDevice *device);
    // True when the packet was handed to the device.
    static bool sendZebrunScreenSwitch(KXDevice *device, bool on);
    static void calibrateFunction(KXDevice *device);
    // 0 calibration finished, 1 to 15 a progress step, -1 not a calibration acknowledgement.
    static int isCalibrationAckCommand(const QByteArray &data);

    // The local time the clock command carries (tests set a fixed one; empty: the system's).
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);

    // The device view's steps that these commands fill (after opening, Tolvane pages,
    // connect and clock). Installed at program start.
    static void installDeviceViewServices();
};
