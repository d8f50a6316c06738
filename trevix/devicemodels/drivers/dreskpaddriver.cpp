/*
 * Turns Dresk pad reports into key events: knob codes are tried first, and any other code goes
 * through the model's location map. The knob table in the class feeds both the code lookup and the
 * grid lookup, and nothing is kept between reports.
 */
#include "devicemodels/drivers/dreskpaddriver.h"

#include "devicemodels/drivers/keyeventrules.h"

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
    // decodeReport calls this before it knows whether the code is a knob's; for a plain key the
    // result is then discarded.
    return code;
}

DeviceKeyEvents DreskPadDriver::decodeReport(const DeviceReport &report) const
{
    using namespace KeyEventRules;
    // Log numbers come from the order of knobs(), which must stay J5 to J10: code 80 is in the
    // fourth entry, so 4 + 5 - 1 gives J8.
    DeviceKeyEvents out;
    // The knobs are named after their places on the board, J5 to J10.
    if (numberedKnobEvent(report, knobs(), keyLocation(report.code), DeviceKeyEvent::Single,
                          QStringLiteral("J%1 knob pressed"), QStringLiteral("J%1 knob"), 5, out))
        return out;
    const int location = Utilities::mapToSoftwareLocation(report.modelKey, report.code);
    out << key(report, location,
               actsOncePerPress(location) ? DeviceKeyEvent::OncePerPress : DeviceKeyEvent::PressAndReleaseLookFirst);
    return out;
}
