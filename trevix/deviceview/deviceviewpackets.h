#pragma once

#include "kxlibrary/imagestruct.h"

#include <QByteArray>

// The command packets the device view writes itself, and the record that carries one.
namespace DeviceViewPackets {

// A command packet as a request record: command id 15, flag 0, the default send parameters.
ImageStruct commandRecord(const QByteArray &packet);

// "CRT", 0, 0, "sleep", 0 (11 bytes) and "CRT", 0, 0, "wake", 0 (10 bytes).
QByteArray keyboardSleep();
QByteArray keyboardWake();
// "CRT", 0, 0, "INFO" (9 bytes): asks a keyboard for its configuration report.
QByteArray keyboardInfoRequest();

// Header of one part of a Tolvane strip picture (18 bytes, big-endian): "CRT", 0, 0, "BAT",
// the part index, the frame counter, the part's byte length, 176 and 560.
QByteArray tolvaneStripHeader(qint8 part, qint8 counter, quint32 length);

} // namespace DeviceViewPackets

namespace DeviceViewPackets {

// "CRT", 0, 0, "WEB", 0, 0 and 1 (on) or 0 (off): 11 bytes. A keyboard in web mode is
// driven by its web configuration page instead of the key images.
QByteArray keyboardWebMode(bool on);
// "CRT", 0, 0, "LAYER", 0, 0, the page, 0: 12 bytes.
QByteArray keyboardLayer(quint8 page);

} // namespace DeviceViewPackets

namespace DeviceViewPackets {

// "CRT", 0, 0, "CHECK" and zeros: 64 bytes. Starts the magnetic calibration of a Grelp pad.
QByteArray calibrationStart();

} // namespace DeviceViewPackets
