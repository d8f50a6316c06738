/*
 * Decodes the reports of the one Nevrok model. Knob codes are tried first, and a report that
 * numberedKnobEvent does not take becomes a key. Knobs get their location from the grid by column
 * and row, keys from the code mapping of the reported model.
 */
#include "devicemodels/drivers/nevrokpaddriver.h"

#include "devicemodels/drivers/keyeventrules.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"

namespace {
const char *const kNevrokModel = "Nevrok";
}

bool NevrokPadDriver::drives(const QString &modelKey) const
{
    return modelKey == QLatin1String(kNevrokModel);
}

int NevrokPadDriver::keyLocation(int code) const
{
    const struct
    {
        KnobCodes codes;
        int column;
    } knobs[] = {{kKnob1, kKnob1Column}, {kKnob2, kKnob2Column}, {kKnob3, kKnob3Column}, {kKnob4, kKnob4Column}};
    // Code 80 belongs to kKnob2 and gives the grid place at column 3, row 2; a code of no knob
    // falls through unchanged.
    for (const auto &knob : knobs) {
        if (knob.codes.has(code))
            return Utilities::getLocationByCoordinates(QLatin1String(kNevrokModel), knob.column, kKnobRow);
    }
    return code;
}

DeviceKeyEvents NevrokPadDriver::decodeReport(const DeviceReport &report) const
{
    using namespace KeyEventRules;
    DeviceKeyEvents out;
    if (!numberedKnobEvent(report, knobs(), keyLocation(report.code), DeviceKeyEvent::Single,
                           QStringLiteral("Knob %1 pressed"), QStringLiteral("Knob %1"), 1, out)) {
        out << key(report, Utilities::mapToSoftwareLocation(report.modelKey, report.code),
                   DeviceKeyEvent::KeypadOrOncePerPress);
    }
    return out;
}
