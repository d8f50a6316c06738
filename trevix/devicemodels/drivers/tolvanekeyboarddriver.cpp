#include "devicemodels/drivers/tolvanekeyboarddriver.h"

#include "devicemodels/devicedatasheet.h"

bool TolvaneKeyboardDriver::drives(const QString &modelKey) const
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginTolvane;
}
