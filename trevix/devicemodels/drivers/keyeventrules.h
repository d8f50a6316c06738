#pragma once

#include "devicemodels/drivers/devicekeyevent.h"
#include "devicemodels/drivers/knobcodes.h"
#include "devicemodels/utilities_devicemodels.h"

// The shapes the families' decodings share: one event made from a report, and the events of
// knob codes with their log lines.
namespace KeyEventRules {

inline DeviceKeyEvent event(const DeviceReport &report, DeviceKeyEvent::Target target, int location = -1)
{
    DeviceKeyEvent event;
    event.target = target;
    event.location = location;
    event.code = report.code;
    event.reportedValue = report.value;
    event.value = report.value;
    event.kind = report.value == 0 ? DeviceKeyEvent::Release : DeviceKeyEvent::Press;
    return event;
}

inline DeviceKeyEvent key(const DeviceReport &report, int location, DeviceKeyEvent::Behaviour behaviour,
                          int shownLocation = -1)
{
    DeviceKeyEvent made = event(report, DeviceKeyEvent::Key, location);
    made.behaviour = behaviour;
    made.shownLocation = shownLocation;
    return made;
}

inline DeviceKeyEvent keyAtPosition(const DeviceReport &report, int position, DeviceKeyEvent::Behaviour behaviour,
                                    int shownLocation = -1)
{
    DeviceKeyEvent made = key(report, position, behaviour, shownLocation);
    made.target = DeviceKeyEvent::KeyAtPosition;
    return made;
}

inline DeviceKeyEvent knobTurn(const DeviceReport &report, int location, bool left, const QString &note = QString())
{
    DeviceKeyEvent made = event(report, DeviceKeyEvent::Knob, location);
    made.kind = left ? DeviceKeyEvent::TurnLeft : DeviceKeyEvent::TurnRight;
    made.value = 1;
    made.note = note;
    return made;
}

// The log line of a knob's release: its press line ("Knob 1 pressed") as a release ("Knob 1
// released"); a line that names no press stays.
inline QString releaseNote(const QString &pressNote)
{
    static const QString pressed = QStringLiteral(" pressed");
    if (!pressNote.endsWith(pressed))
        return pressNote;
    return pressNote.chopped(pressed.size()) + QStringLiteral(" released");
}

inline DeviceKeyEvent knobPress(const DeviceReport &report, int location, DeviceKeyEvent::KnobPress press,
                                const QString &note = QString())
{
    DeviceKeyEvent made = event(report, DeviceKeyEvent::Knob, location);
    made.knobPress = press;
    made.note = made.kind == DeviceKeyEvent::Release ? releaseNote(note) : note;
    return made;
}

inline DeviceKeyEvent step(const DeviceReport &report, DeviceKeyEvent::Target target, int step)
{
    DeviceKeyEvent made = event(report, target);
    made.step = step;
    return made;
}

inline DeviceKeyEvent withNote(DeviceKeyEvent event, const QString &note)
{
    event.note = note;
    return event;
}

// What a knob code does: press the knob, or turn it left or right.
struct KnobCode
{
    enum Does { Press, Left, Right };
};

// The knob (numbered from 1 in the family's list) that reports the code, and what the code
// does; 0 for a code of no knob.
inline int knobOf(const QList<KnobCodes> &knobs, int code, KnobCode::Does *does)
{
    for (int i = 0; i < knobs.size(); ++i) {
        const KnobCodes &knob = knobs.at(i);
        if (!knob.has(code))
            continue;
        *does = code == knob.press ? KnobCode::Press : (code == knob.left ? KnobCode::Left : KnobCode::Right);
        return i + 1;
    }
    return 0;
}

// The event of a numbered knob's code: pressNote and turnNote ("Knob %1 pressed", "Knob %1")
// name the knob; turns add " CCW" or " CW".
inline bool numberedKnobEvent(const DeviceReport &report, const QList<KnobCodes> &knobs, int location,
                              DeviceKeyEvent::KnobPress press, const QString &pressNote, const QString &turnNote,
                              int firstNumber, DeviceKeyEvents &out)
{
    KnobCode::Does does = KnobCode::Press;
    const int number = knobOf(knobs, report.code, &does);
    if (number == 0)
        return false;
    const int shown = number + firstNumber - 1;
    if (does == KnobCode::Press)
        out << knobPress(report, location, press, pressNote.arg(shown));
    else
        out << knobTurn(report, location, does == KnobCode::Left,
                        turnNote.arg(shown) + (does == KnobCode::Left ? QStringLiteral(" CCW") : QStringLiteral(" CW")));
    return true;
}

} // namespace KeyEventRules
