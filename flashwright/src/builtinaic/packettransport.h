#pragma once

#include <QByteArray>

namespace BuiltinAic::detail {

// One ArtInChip transaction per call: command block, data stage, status block. Throws
// UpgradeError on any failure.
class PacketTransport
{
public:
    virtual ~PacketTransport() = default;
    virtual void send(const QByteArray &bytes) = 0;
    virtual QByteArray receive(int length) = 0;
};

}
