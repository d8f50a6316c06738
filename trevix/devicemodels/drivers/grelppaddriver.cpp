/*
 * Turns Grelp pad reports into knob or key events and gates them all on an unlocked screen. Knob
 * codes get a fixed location from keyLocation; other codes go through the model's location map.
 */
#include "devicemodels/drivers/grelppaddriver.h"

#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/drivers/keyeventrules.h"

bool GrelpPadDriver::drives(const QString &modelKey) const
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginGrelp;
}

int GrelpPadDriver::keyLocation(int code) const
{
    // Knob numbers do not follow the locations: code 80 is a turn of knob 2 and gives 16, while
    // knob 1 sits at 18.
    if (kKnob1.has(code))
        return kKnob1Location;
    if (kKnob2.has(code))
        return kKnob2Location;
    if (kKnob3.has(code))
        return kKnob3Location;
    return code;
}

DeviceKeyEvents GrelpPadDriver::decodeReport(const DeviceReport &report) const
{
    using namespace KeyEventRules;
    DeviceKeyEvents out;
    // The up or down wording is chosen here because releaseNote rewrites only lines ending in "
    // pressed" and leaves these as they are.
    const QString press = report.value == 1 ? QStringLiteral("Knob %1 down") : QStringLiteral("Knob %1 up");
    if (!numberedKnobEvent(report, knobs(), keyLocation(report.code), DeviceKeyEvent::PressAndLift, press,
                           QStringLiteral("Knob %1"), 1, out)) {
        out << key(report, Utilities::mapToSoftwareLocation(report.modelKey, report.code),
                   DeviceModelRecords::of(report.modelKey).isGrelpScreen() ? DeviceKeyEvent::PressAndRelease
                                                                            : DeviceKeyEvent::OncePerPress);
    }
    // The pads ignore everything while the screen is locked.
    for (DeviceKeyEvent &event : out)
        event.gate = DeviceKeyEvent::ScreenUnlocked;
    return out;
}
