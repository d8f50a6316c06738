/*
 * Decodes the reports of the Tebbin three-knob pads into key events. decodeReport tries
 * decodeTebbinPad with v25 off and then on, and the model's record settles which applies. Inside,
 * buttons are looked at first, then knobs through threeKnobEvent, and whatever remains is taken as
 * a key. The decoding helpers are static and keep no state between reports.
 */
#include "devicemodels/drivers/tebbinpaddriver.h"

#include "devicemodels/drivers/keyeventrules.h"

#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/modelkeys.h"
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
    // The two arrays run in parallel, so their order must match. Code 145 gives location 8; code 3
    // belongs to no knob and stays 3.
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

// Adds one event for a knob's press or turn code, at the location the caller worked out. The order
// of pressCodes picks the log note: the first entry is logged as 0x33, the second as 0x34, the
// third as 0x35. On false, out is unchanged and the caller can treat the code as a key.
bool TebbinPadDriver::threeKnobEvent(const DeviceReport &report, int location, const std::array<int, 3> &pressCodes,
                                     DeviceKeyEvent::KnobPress press, DeviceKeyEvents &out)
{
    using namespace KeyEventRules;
    static const char *const pressNotes[] = {"0x33 knob pressed", "0x34 knob pressed", "0x35 knob pressed"};
    for (int i = 0; i < 3; ++i) {
        if (report.code == pressCodes[size_t(i)]) {
            out << knobPress(report, location, press, QString::fromLatin1(pressNotes[i]));
            return true;
        }
    }
    // The turn codes are the Tebbin pads' (the keyboards share them).
    static const struct
    {
        int code;
        const char *note;
        bool left;
    } turns[] = {{kFirstKnobLeft, "0x50 knob CCW", true},   {kFirstKnobRight, "0x51 knob CW", false},
                 {kThirdKnobLeft, "0x60 knob CCW", true},   {kThirdKnobRight, "J10 knob CW", false},
                 {kSecondKnobLeft, "0x90 knob CCW", true},  {kSecondKnobRight, "0x91 knob CW", false}};
    for (const auto &turn : turns) {
        if (turn.code == report.code) {
            out << knobTurn(report, location, turn.left, QString::fromLatin1(turn.note));
            return true;
        }
    }
    return false;
}

bool TebbinPadDriver::decodeTebbinPad(const DeviceReport &report, bool v25, DeviceKeyEvents &out)
{
    using namespace KeyEventRules;
    const DeviceModelRecord &record = DeviceModelRecords::of(report.modelKey);
    // Nothing is appended before this check, so decodeReport can try again with the same list.
    if (!(v25 ? record.isTebbinV25Pad() : record.isTebbinPad()))
        return false;
    const int code = report.code;
    const QString &model = report.modelKey;
    if (const int button = buttonOf(code)) {
        // Buttons that are keys sit after the six screen keys.
        const int position = 5 + button;
        const QString pressed = QStringLiteral("Button %1 pressed").arg(button);
        if (!v25) {
            // These two models use the buttons as keys: button 1 is position 6, button 3 is
            // position 8.
            const bool oneShotModel =
                model == QLatin1String(ModelKeys::OrvoTebbin) || model == QLatin1String(ModelKeys::OrvoTebbinE);
            if (oneShotModel) {
                out << withNote(keyAtPosition(report, position, DeviceKeyEvent::OncePerPress), pressed);
                return true;
            }
            if (button > 1)
                out << withNote(event(report, DeviceKeyEvent::Note), pressed);
            // Button 1 steps -1, button 2 steps 0 and button 3 steps 1; value 0 adds no step.
            if (report.value != 0)
                out << step(report, DeviceKeyEvent::SceneStep, button - 2);
            return true;
        }
        const bool oldFirmware = Utilities::isVersionInRange(report.firmwareVersion, QStringLiteral("00.000"),
                                                             QStringLiteral("02.010"), true, true);
        // Must come before the down and up handling: in this firmware range the two models get a
        // once-per-press key whatever the value is.
        if (oldFirmware
            && (model == QLatin1String(ModelKeys::OrvoTebbinWithBlank)
                || model == QLatin1String(ModelKeys::OrvoTebbinEWithBlank))) {
            out << withNote(keyAtPosition(report, position, DeviceKeyEvent::OncePerPress), pressed);
            return true;
        }
        // Button keys send both edges, value 1 as down and value 0 as up. Without them the scene
        // step waits for value 0; value 1 then adds nothing but still counts as handled.
        const bool buttonKeys = record.hasTebbinButtonKeys();
        if (report.value == 1 && buttonKeys) {
            out << withNote(keyAtPosition(report, position, DeviceKeyEvent::DownAndUp), pressed);
        } else if (report.value == 0) {
            if (buttonKeys)
                out << withNote(keyAtPosition(report, position, DeviceKeyEvent::DownAndUp),
                                QStringLiteral("Button %1 released").arg(button));
            else
                out << step(report, DeviceKeyEvent::SceneStep, button - 2);
        }
        return true;
    }
    const int location = knobOrKeyLocation(code);
    // Ordered by code, not by knob: 51 is 0x33 (second knob), 52 is 0x34 (third), 53 is 0x35
    // (first).
    if (threeKnobEvent(report, location, {kSecondKnobPress, kThirdKnobPress, kFirstKnobPress},
                       v25 ? DeviceKeyEvent::WithEffect : DeviceKeyEvent::Single, out))
        return true;
    // All knob codes were handled above, so location equals the code here.
    out << key(report, location, v25 ? DeviceKeyEvent::PressAndReleaseLookFirst : DeviceKeyEvent::OncePerPress,
               location);
    return true;
}

DeviceKeyEvents TebbinPadDriver::decodeReport(const DeviceReport &report) const
{
    DeviceKeyEvents out;
    if (!decodeTebbinPad(report, false, out))
        decodeTebbinPad(report, true, out);
    return out;
}
