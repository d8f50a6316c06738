#pragma once

#include "builtinaic/firmwareimage.h"
#include "builtinaic/packettransport.h"

#include <QString>

#include <functional>

namespace BuiltinAic::detail {

struct ProtocolCallbacks
{
    std::function<void(const QString &)> log;
    std::function<void(const QString &)> status;
    std::function<void(int)> progress;
};

// The ArtInChip command layer over any transport: UPGC headers, UPGR responses, queries, and
// the burn of a whole image component by component. Keeps no state between operations.
class UpgradeProtocol
{
public:
    static constexpr quint32 kMaximumUnit = 0x100000;
    static constexpr quint32 kMaximumTransaction = 0x10000;

    UpgradeProtocol(PacketTransport &transport, const ProtocolCallbacks &callbacks);

    static QByteArray commandHeader(quint8 command, quint32 dataLength);
    static QByteArray triggerReport(int reportId);
    // The transfer unit for a block size: the largest multiple of it not above 1 MiB, or the
    // block itself when blocks are larger.
    static quint32 transferUnit(quint32 blockSize);

    void log(const QString &text) const;
    QByteArray response(quint8 command);
    void sendCommand(quint8 command, const QByteArray &payload);
    quint32 query(quint8 command);
    void checkHardwareInfo();
    void dataPreservationSession(quint8 command);
    void burn(const FirmwareImage &image, bool preserveData);
    void reset();

private:
    void sendComponentData(const FirmwareImage &image, const FirmwarePartition &partition, quint32 blockSize,
                           quint64 done);

    PacketTransport &m_transport;
    ProtocolCallbacks m_callbacks;
};

QString hex8(quint32 value);

}
