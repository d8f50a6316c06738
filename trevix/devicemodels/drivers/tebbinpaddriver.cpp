#include "devicemodels/drivers/tebbinpaddriver.h"

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/drivers/knobcodes.h"

bool TebbinPadDriver::drives(const QString &modelKey) const
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginTebbin;
}

int TebbinPadDriver::knobOrKeyLocation(int code)
{
    constexpr KnobCodes knobs[] = {{kFirstKnobPress, kFirstKnobLeft, kFirstKnobRight},
                                   {kSecondKnobPress, kSecondKnobLeft, kSecondKnobRight},
                                   {kThirdKnobPress, kThirdKnobLeft, kThirdKnobRight}};
    constexpr int locations[] = {kFirstKnobLocation, kSecondKnobLocation, kThirdKnobLocation};
    return knobLocationOrCode(knobs, locations, code);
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
