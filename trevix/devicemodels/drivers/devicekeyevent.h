#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPoint>
#include <QString>

// How the user set the device's input up, as the device's view tells its controller whenever
// it changes (the drivers read no settings): whether a Pirrel strip shows the control bar (else
// it serves the knobs below it), and whether a swipe across a Pirrel screen turns pages (else
// scenes).
struct DeviceInputModes
{
    bool stripControlBar = false;
    bool swipeTurnsPages = false;

    bool operator==(const DeviceInputModes &other) const
    {
        return stripControlBar == other.stripControlBar && swipeTurnsPages == other.swipeTurnsPages;
    }
};

// One report as the device sent it, with what its family's rules read besides the code and
// value: the device's model, serial number and firmware, and the input modes the user chose. A
// report that is no key event comes as its bytes.
struct DeviceReport
{
    QString modelKey;
    QString serialNumber;
    QString firmwareVersion;
    DeviceInputModes modes;
    int code = 0;
    int value = 0;
    QByteArray bytes;
};

// One piece of a device's input, as the family's driver decodes it from the report: where on
// the device it happened, what happened and how much, and which of the standard behaviours
// the key (or the canvas) runs for it. A report may give more than one (a side button that
// also stands on a key); a release gives at most one.
struct DeviceKeyEvent
{
    enum Kind { Press, Release, TurnLeft, TurnRight, Touch, Swipe };

    // What the event acts on.
    enum Target {
        Key,           // the key at `location`
        KeyAtPosition, // the key at index `location` of the view's key order
        Knob,          // the knob key at `location`: turned, or pressed as `knobPress` says
        SideButton,    // a button key at position `position`; its screen key at `location`
                       // decides: without an action, the press steps the scene by `step`
        SceneStep,     // the scene before (-1), the first (0) or the next (1)
        PageStep,      // the page before (-1), the first (0) or the next (1)
        KeyPageStep,   // the page before (-1) or next (1), asked of the first key
        ModeReport,    // the display mode the device reports, for its view (code, reportedValue)
        StripReport,   // a touch-strip report for the view's strip (stripStep, value)
        KeyboardArea,  // a keyboard area of the device (value)
        LinkState,     // the link state of a wireless device (value: 1, 2, 3)
        SystemChoice,  // the operating system chosen on the device (value: its index)
        Note,          // nothing but the family's log line
    };

    // How the key's action runs for a key report.
    enum Behaviour {
        OncePerPress,             // one step for any value but 0
        OncePerPressShowsNext,    // the same; the key then shows its next state, and shows
                                  // itself again on the release
        TriggerShowsNext,         // the same; a trigger key then shows its next state
        PressAndRelease,          // key down on 1, key up on 0, one step otherwise
        PressAndReleaseLookFirst, // the same, the press look sent before the action
        KeypadOrOncePerPress,     // press and release (look first) on keys, one step on others
        RunsOnRelease,            // the press look on 1 and 2, one step on 0 (keys with an action)
        DownAndUp,                // key down on 1, key up on 0, nothing else
    };

    // How a knob's press runs.
    enum KnobPress {
        Single,            // one press however many reports
        WithEffect,        // the press look and the press on 1, the look off on 0
        PressAndLift,      // the press on 1, the lift on 0
        NavigationOnLift,  // scene and page knobs act on the lift, others press and lift
        NavigationOnPress, // scene and page knobs act on the press (the release is swallowed)
        LookThenLift,      // the look on 1 and 2, the press when the knob is lifted
    };

    // A setting of the window the event depends on.
    enum Gate { Always, TouchSlideOn, TouchSlideOff, TouchClickOn, ScreenUnlocked };

    // What a strip report asks of the view's touch strip. The strip codes of the control-bar
    // mode and the touches of a Pirrel Pro's touch firmware, as its driver recognises them.
    enum StripStep {
        StripMode,      // the strip's mode key: the view applies the mode stored for the device (value)
        StripSlide,     // the finger slides to x (value): the row scrolls
        StripPress,     // the finger is down on the item under x (value)
        StripHold,      // the touch holds: that item's key-down
        StripLift,      // the finger is lifted: that item's key-up
        StripMove,      // the finger moved off the item: the touch of the item ends, no action
        StripLongPress, // the finger stayed down on the item: its key-down
        StripRelease,   // the finger lifted after a tap or a long press: the item runs (or lifts)
        StripCancel,    // the touch ended without a tap: the item shows released, no action
        StripKnobTap,   // a tap on the strip above the knobs (knob mode) at `point`; value 1: a long press
    };

    // The key's location in the device's grid, as the keys of its view are numbered (or the
    // position, for KeyAtPosition).
    int location = -1;
    Kind kind = Press;
    // Press/release: the value as reported (1, 0, or a repeat); turn: the steps; touch: the
    // position; swipe: the direction; the other targets: what they name.
    int value = 0;
    // The code and value the device reported, for log lines and remembered presses.
    int code = -1;
    int reportedValue = 0;

    Target target = Key;
    Behaviour behaviour = OncePerPress;
    KnobPress knobPress = Single;
    Gate gate = Always;
    StripStep stripStep = StripMode;
    int step = 0;
    int position = -1;
    // The family's own log line ("Knob 2 CW"); empty: the standard key line.
    QString note;
    // The location the key line names; -1: the key's own.
    int shownLocation = -1;
    // The report counts as the user's activity on the device (it wakes the screen).
    bool activity = false;
    // Where on the strip a strip tap happened (the strip's own coordinates).
    QPoint point;
    // The device it came from, as its controller gives it on every event: whoever runs the
    // event needs not ask the controller.
    QString modelKey;
    QString serialNumber;
};

using DeviceKeyEvents = QList<DeviceKeyEvent>;

Q_DECLARE_METATYPE(DeviceKeyEvent)
