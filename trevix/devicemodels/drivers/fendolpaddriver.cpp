#include "devicemodels/drivers/fendolpaddriver.h"

#include "devicemodels/devicedatasheet.h"

bool FendolPadDriver::drives(const QString &modelKey) const
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginFendol;
}
