#include "devicemodels/drivers/pirrelstripdriver.h"

#include "devicemodels/devicedatasheet.h"

bool PirrelStripDriver::drives(const QString &modelKey) const
{
    const DeviceOriginType origin = DeviceDatasheet::getOriginType(modelKey);
    return origin == OriginPirrel || origin == OriginPirrelPro;
}
