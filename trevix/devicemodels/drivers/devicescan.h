#pragma once

#include <QJsonObject>

// Which of the system's HID interfaces the program drives, from an interface record of
// KXDevice::getAllConnectedDevices ("VID", "PID", "UsagePage", "Usage").
namespace DeviceScan {

// The vendor-defined interface (usage 1 on usage page 0xFFA0 or 0x8C) of a controller, or any
// interface of the older pads that use the chip maker's generic ids (0x0483:0x5750).
bool isCandidateInterface(const QJsonObject &record);

} // namespace DeviceScan
