#include "devicemodels/drivers/dreskpaddriver.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"

namespace {
const char *const kDreskModel = "Orvo-Dresk";
}

bool DreskPadDriver::drives(const QString &modelKey) const
{
    return modelKey == QLatin1String(kDreskModel);
}

int DreskPadDriver::keyLocation(int code) const
{
    for (const Knob &knob : {kKnobJ5, kKnobJ6, kKnobJ7, kKnobJ8, kKnobJ9, kKnobJ10}) {
        if (knob.codes.has(code))
            return Utilities::getLocationByCoordinates(QLatin1String(kDreskModel), knob.column, knob.row);
    }
    return code;
}
