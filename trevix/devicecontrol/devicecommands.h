#pragma once

// What the controller's files share when they write to their device: whether it is open (of a
// family), and one packet sent as a command record. Only this area includes it.
#include "devicemodels/devicedatasheet.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"

namespace DeviceCommands {

inline bool deviceOpen(const KXDevice *device)
{
    return device && device->isHidDeviceOpen();
}

inline bool isFamily(const KXDevice *device, DeviceOriginType family)
{
    return deviceOpen(device) && DeviceDatasheet::getOriginType(device->getCurrentDeviceUUID()) == family;
}

inline void send(KXDevice *device, const QByteArray &packet, int keyIndex = 0)
{
    device->submitRecord(DeviceProtocol::commandRecord(packet, keyIndex), false);
}

} // namespace DeviceCommands
