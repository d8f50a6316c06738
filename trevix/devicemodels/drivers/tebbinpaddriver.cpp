#include "devicemodels/drivers/tebbinpaddriver.h"

#include "devicemodels/devicedatasheet.h"

bool TebbinPadDriver::drives(const QString &modelKey) const
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginTebbin;
}

int TebbinPadDriver::knobOrKeyLocation(int code)
{
    switch (code) {
    case kFirstKnobPress:
    case kFirstKnobLeft:
    case kFirstKnobRight:
        return kFirstKnobLocation;
    case kSecondKnobPress:
    case kSecondKnobLeft:
    case kSecondKnobRight:
        return kSecondKnobLocation;
    case kThirdKnobPress:
    case kThirdKnobLeft:
    case kThirdKnobRight:
        return kThirdKnobLocation;
    default:
        return code;
    }
}

int TebbinPadDriver::buttonOf(int code)
{
    switch (code) {
    case kButton1: return 1;
    case kButton2: return 2;
    case kButton3: return 3;
    default: return 0;
    }
}
