#pragma once

#include "kxlibrary/imagestruct.h"

#include <QByteArray>

// A record of the command with the flag and payload, every other field at its default: the
// start commands, videos, animations and interrupts the screen windows hand to a device.
inline ImageStruct uploadRecord(int command, bool flag, const QByteArray &payload)
{
    ImageStruct made;
    made.command = command;
    made.flag = flag;
    made.payload = payload;
    return made;
}
