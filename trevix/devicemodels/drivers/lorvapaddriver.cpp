#include "devicemodels/drivers/lorvapaddriver.h"

#include "devicemodels/devicedatasheet.h"

bool LorvaPadDriver::drives(const QString &modelKey) const
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginLorva;
}

int LorvaPadDriver::keyLocationOf(int code)
{
    if (code == kSideKey1Code)
        return kSideKey1Location;
    if (code == kSideKey2Code)
        return kSideKey2Location;
    return code;
}
