#include "devicemodels/drivers/obrechpaddriver.h"

#include "devicemodels/devicedatasheet.h"

bool ObrechPadDriver::drives(const QString &modelKey) const
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginObrech;
}
