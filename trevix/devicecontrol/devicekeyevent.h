#pragma once

#include <QMetaType>

// One piece of a device's input, as the family's driver decodes it from the report: where on
// the device it happened, what happened and how much.
struct DeviceKeyEvent
{
    enum Kind { Press, Release, TurnLeft, TurnRight, Touch, Swipe };

    // The key's location in the device's grid, as the keys of its view are numbered.
    int location = -1;
    Kind kind = Press;
    // Press/release: 1/0 as reported; turn: the steps; touch: the position; swipe: the
    // direction.
    int value = 0;
    // The code and value the device reported, for log lines and remembered presses.
    int code = -1;
    int reportedValue = 0;
};

Q_DECLARE_METATYPE(DeviceKeyEvent)
