#include "devicemodels/drivers/hadrixdialpaddriver.h"

#include "kxlibrary/kxdevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"

bool HadrixDialPadDriver::drives(const QString &modelKey) const
{
    return modelKey == QLatin1String("Orvo-Hadrix-Dialpod");
}

void HadrixDialPadDriver::sendArrival(KXDevice *device, const QString &modelKey, const DeviceArrival &) const
{
    if (!device || !drives(modelKey))
        return;
    device->submitRecord(DeviceProtocol::commandRecord(DeviceProtocol::dialPadStatusRequest(), DeviceProtocol::kNoKey),
                         false);
}
