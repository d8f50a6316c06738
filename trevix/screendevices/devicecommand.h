#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include "kxlibrary/protocol/deviceprotocol.h"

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

    // The LED and light-strip commands. The LED brightness ("LBLIG", 12 bytes for a change, 1024
    // to switch the light on or off) goes to models with an LED brightness control; the light
    // mode ("QUCMD"; mode 0 sends nothing), the device's own colours ("DELED") and one colour
    // for the whole strip ("SETLB", capped to the strip's limit, on every LED of the model) to
    // models with a colour strip; the four segments ("SETLB", 64 bytes) to the Pirrel Pro
    // family. Each group holds one write lock while it hands its packet over.
    static void sendLedBrightness(KXDevice *device, quint8 brightness, bool longPacket = false);
    static void sendLightStripMode(KXDevice *device, quint8 mode);
    static void sendLightStripDeviceColours(KXDevice *device);
    static void sendLightStripColour(KXDevice *device, quint8 red, quint8 green, quint8 blue);
    static void sendLightStripSegments(KXDevice *device, const QList<DeviceProtocol::Rgb> &segments);

    // The local time the clock command carries (tests set a fixed one; empty: the system's).
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);

    // The device view's steps that these commands fill (after opening, Tolvane pages,
    // connect and clock). Installed at program start.
    static void installDeviceViewServices();
};
