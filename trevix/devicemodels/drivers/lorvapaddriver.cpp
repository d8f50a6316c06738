/*
 * Turns a report of a Lorva pad into key, knob or mode events. decodeReport hands the report to
 * decodeLorvaPad, which checks the model's list entry, then the mode value, the knob codes and
 * last the key codes. drives goes by the origin type instead, so a driven model that is not on the
 * list gives an empty result.
 */
#include "devicemodels/drivers/lorvapaddriver.h"

#include "devicemodels/drivers/keyeventrules.h"

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"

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

bool LorvaPadDriver::decodeLorvaPad(const DeviceReport &report, DeviceKeyEvents &out)
{
    using namespace KeyEventRules;
    if (!DeviceModelRecords::of(report.modelKey).isListed(ModelList::LorvaScreens))
        return false;
    const int code = report.code;
    // The value is tested before the code: value 255 with code 35 is a mode report, not a knob
    // press.
    if (report.value == kModeReportValue) {
        out << event(report, DeviceKeyEvent::ModeReport);
        return true;
    }
    if (code == kKnobPress)
        out << knobPress(report, kKnobLocation, DeviceKeyEvent::LookThenLift, QStringLiteral("Knob pressed"));
    else if (code == kKnobLeft || code == kKnobRight)
        out << knobTurn(report, kKnobLocation, code == kKnobLeft,
                        code == kKnobLeft ? QStringLiteral("Knob CCW") : QStringLiteral("Knob CW"));
    else if (isKeyLocation(keyLocationOf(code)))
        out << key(report, keyLocationOf(code), DeviceKeyEvent::PressAndReleaseLookFirst, keyLocationOf(code));
    // True even when nothing was added: code 20 stays 20, lies outside 1 to 17, and the report
    // still counts as handled.
    return true;
}

DeviceKeyEvents LorvaPadDriver::decodeReport(const DeviceReport &report) const
{
    DeviceKeyEvents out;
    decodeLorvaPad(report, out);
    return out;
}
