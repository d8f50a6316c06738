#pragma once

#include "builtinaic/hidupgrader.h"
#include "builtinaic/hidframing.h"
#include "builtinaic/packettransport.h"

namespace BuiltinAic::detail {

// ArtInChip transactions over 1024-byte HID reports: the command block, the data in slices of
// 1024 bytes and the status block, each in a report of its own.
class HidPacketTransport : public PacketTransport
{
public:
    HidPacketTransport(HidUpgrader::Connection &connection, const HidUpgrader::Callbacks &callbacks, int timeoutMs,
                       bool &writeStarted);

    void send(const QByteArray &bytes) override;
    QByteArray receive(int length) override;

private:
    void write(const QByteArray &payload);
    QByteArray read();
    void checkCsw(quint32 tag, Direction direction, quint32 requested);

    HidUpgrader::Connection &m_connection;
    HidUpgrader::Callbacks m_callbacks;
    int m_timeoutMs;
    bool &m_writeStarted;
    quint32 m_nextTag = 0;
};

}
