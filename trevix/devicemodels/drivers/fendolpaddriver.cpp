/*
 * Claims models by their Fendol origin and passes their reports to the fifteen-key decoding of
 * KeyPadDriver.
 */
#include "devicemodels/drivers/fendolpaddriver.h"

#include "devicemodels/drivers/keypaddriver.h"

#include "devicemodels/devicedatasheet.h"

bool FendolPadDriver::drives(const QString &modelKey) const
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginFendol;
}

DeviceKeyEvents FendolPadDriver::decodeReport(const DeviceReport &report) const
{
    DeviceKeyEvents out;
    // The decoder tests the model itself; if it declines, the list stays empty.
    KeyPadDriver::decodeFifteenKeyPad(report, out);
    return out;
}
