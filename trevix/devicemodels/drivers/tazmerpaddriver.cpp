#include "devicemodels/drivers/tazmerpaddriver.h"

#include "devicemodels/devicedatasheet.h"

bool TazmerPadDriver::drives(const QString &modelKey) const
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginTazmer;
}
