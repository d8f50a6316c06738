#include "devicemodels/drivers/grelppaddriver.h"

#include "devicemodels/devicedatasheet.h"

bool GrelpPadDriver::drives(const QString &modelKey) const
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginGrelp;
}

int GrelpPadDriver::keyLocation(int code) const
{
    if (kKnob1.has(code))
        return kKnob1Location;
    if (kKnob2.has(code))
        return kKnob2Location;
    if (kKnob3.has(code))
        return kKnob3Location;
    return code;
}
