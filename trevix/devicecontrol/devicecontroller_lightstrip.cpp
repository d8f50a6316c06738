// The light strips and key-pad LEDs: brightness, modes, colours and the Pirrel Pro's segments.
#include "devicecontrol/devicecontroller.h"

#include "devicecontrol/devicecommands.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/lightstripmodels.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"

namespace {

using DeviceCommands::deviceOpen;
using DeviceCommands::send;

bool isPirrelPro(const KXDevice *device)
{
    return DeviceCommands::isFamily(device, OriginPirrelPro);
}

bool hasColourStrip(const KXDevice *device)
{
    return deviceOpen(device) && LightStripModels::hasColour(device->getCurrentDeviceUUID());
}

} // namespace

void DeviceController::setLedBrightness(int level, bool switching)
{
    KXDevice *device = m_device.data();
    if (!deviceOpen(device) || !LightStripModels::hasBrightness(device->getCurrentDeviceUUID()))
        return;
    send(device, DeviceProtocol::ledStripBrightness(quint8(level & 0xFF),
                                                    switching ? DeviceProtocol::kLongLightPacketSize : 12));
}

void DeviceController::setLightBrightness(int level)
{
    if (deviceOpen(m_device.data()))
        send(m_device.data(), DeviceProtocol::ledStripBrightness(quint8(level & 0xFF), 64));
}

void DeviceController::setLightStripMode(int mode)
{
    if (mode != 0 && hasColourStrip(m_device.data()))
        send(m_device.data(), DeviceProtocol::lightStripMode(quint8(mode & 0xFF)));
}

void DeviceController::restoreLightStripColours()
{
    if (hasColourStrip(m_device.data()))
        send(m_device.data(), DeviceProtocol::lightStripDeviceColours());
}

void DeviceController::setLightStripColour(const QColor &colour)
{
    KXDevice *device = m_device.data();
    if (!hasColourStrip(device) || !colour.isValid())
        return;
    const DeviceProtocol::Rgb capped =
        DeviceProtocol::cappedStripColour(quint8(colour.red()), quint8(colour.green()), quint8(colour.blue()));
    send(device, DeviceProtocol::lightStripSolidColour(capped.red, capped.green, capped.blue,
                                                       LightStripModels::ledCount(device->getCurrentDeviceUUID())));
}

void DeviceController::setLightStripSegments(const QList<QColor> &segments)
{
    if (!isPirrelPro(m_device.data()))
        return;
    QList<DeviceProtocol::Rgb> rgb(DeviceProtocol::kSegmentCount);
    for (int s = 0; s < DeviceProtocol::kSegmentCount && s < segments.size(); ++s) {
        const QColor &colour = segments.at(s);
        if (colour.isValid())
            rgb[s] = {quint8(colour.red()), quint8(colour.green()), quint8(colour.blue())};
    }
    send(m_device.data(), DeviceProtocol::lightStripSegments(rgb));
}

void DeviceController::setLightControlAndVibration(bool lightControlOn, bool vibrationOn)
{
    if (isPirrelPro(m_device.data()))
        send(m_device.data(), DeviceProtocol::lightControlAndVibration(lightControlOn, vibrationOn));
}
