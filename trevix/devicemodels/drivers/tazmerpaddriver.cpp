/*
 * Claims the models whose datasheet origin is Tazmer and has their reports decoded by
 * KeyPadDriver's routine for fifteen-key pads.
 */
#include "devicemodels/drivers/tazmerpaddriver.h"

#include "devicemodels/drivers/keypaddriver.h"

#include "devicemodels/devicedatasheet.h"

bool TazmerPadDriver::drives(const QString &modelKey) const
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginTazmer;
}

DeviceKeyEvents TazmerPadDriver::decodeReport(const DeviceReport &report) const
{
    DeviceKeyEvents out;
    KeyPadDriver::decodeFifteenKeyPad(report, out);
    return out;
}
