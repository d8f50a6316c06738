#pragma once

#include "builtinaic/usbpackettransport.h"

namespace BuiltinAic::detail {

// The USB burn's own forms of the commands: stricter answers (the command echoed in the
// UPGR) and the HWINFO stage byte.
class UsbCommands
{
public:
    static QByteArray response(UsbPacketTransport &transport, quint8 command, bool run = false, bool allowLeave = false);
    static quint32 word(const QByteArray &block, int offset);
    static quint32 query(UsbPacketTransport &transport, quint8 command);
    // The HWINFO block: 44 to 4096 bytes, "HWINFO" first, stage byte (offset 40) 0 or 1.
    static QByteArray hardwareInfo(UsbPacketTransport &transport);
    static bool inUpdater(const QByteArray &hardwareInfo) { return hardwareInfo.at(40) != 0; }
};

}
