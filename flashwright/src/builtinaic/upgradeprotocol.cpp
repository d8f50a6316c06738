#include "builtinaic/upgradeprotocol.h"

#include "builtinaic/upgradeerror.h"

#include "aiccommandheader.h"
#include "kxlibrary/protocol/deviceprotocol.h"

namespace BuiltinAic::detail {

namespace {

quint32 littleWord(const QByteArray &bytes, int offset)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + offset);
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

QByteArray wordBytes(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (8 * i));
    return bytes;
}

QString hex2(quint8 value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0'));
}

}

QString hex8(quint32 value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
}

UpgradeProtocol::UpgradeProtocol(PacketTransport &transport, const ProtocolCallbacks &callbacks)
    : m_transport(transport)
    , m_callbacks(callbacks)
{
}

QByteArray UpgradeProtocol::commandHeader(quint8 command, quint32 dataLength)
{
    const auto header = AicCommandHeader::build(command, dataLength);
    return QByteArray(reinterpret_cast<const char *>(header.data()), int(header.size()));
}

QByteArray UpgradeProtocol::triggerReport(int reportId)
{
    QByteArray report(513, '\0');
    int shift = 0;
    if (reportId >= 0)
        report[0] = char(reportId & 0xFF);
    else
        shift = -1;
    const QByteArray command = DeviceProtocol::bootloaderSwitch();
    report.replace(1 + shift, command.size(), command);
    return report;
}

quint32 UpgradeProtocol::transferUnit(quint32 blockSize)
{
    return blockSize > kMaximumUnit ? blockSize : kMaximumUnit - kMaximumUnit % blockSize;
}

void UpgradeProtocol::log(const QString &text) const
{
    if (m_callbacks.log)
        m_callbacks.log(text);
}

QByteArray UpgradeProtocol::response(quint8 command)
{
    const QByteArray bytes = m_transport.receive(16);
    if (bytes.size() != 16 || !bytes.startsWith("UPGR"))
        throw UpgradeError(QStringLiteral("Invalid UPGR answer header for command %1.").arg(hex2(command)));
    const quint8 status = quint8(bytes.at(7));
    if (status != 0)
        throw UpgradeError(QStringLiteral("Command 0x%1 returned UPGR status=%2.").arg(hex2(command)).arg(status));
    return bytes;
}

void UpgradeProtocol::sendCommand(quint8 command, const QByteArray &payload)
{
    m_transport.send(commandHeader(command, quint32(payload.size())));
    if (!payload.isEmpty())
        m_transport.send(payload);
    response(command);
}

quint32 UpgradeProtocol::query(quint8 command)
{
    m_transport.send(commandHeader(command, 0));
    const quint32 length = littleWord(response(command), 8);
    if (length != 4)
        throw UpgradeError(QStringLiteral("The query command returned an invalid length: %1.").arg(length));
    const QByteArray value = m_transport.receive(4);
    if (value.size() < 4)
        throw UpgradeError(QStringLiteral("The device returned too little data."));
    return littleWord(value, 0);
}

void UpgradeProtocol::checkHardwareInfo()
{
    m_transport.send(commandHeader(0x00, 0));
    const quint32 length = littleWord(response(0x00), 8);
    if (length < 8 || length > 4096)
        throw UpgradeError(QStringLiteral("Invalid device HWINFO length: %1.").arg(length));
    const QByteArray info = m_transport.receive(int(length));
    if (info.size() != int(length) || !info.startsWith("HWINFO"))
        throw UpgradeError(QStringLiteral("Invalid device HWINFO answer."));
    log(QStringLiteral("0x00 HWINFO: device answered (%1 bytes).").arg(length));
}

void UpgradeProtocol::dataPreservationSession(quint8 command)
{
    m_transport.send(commandHeader(command, 36));
    m_transport.send(wordBytes(32));
    m_transport.send(QByteArray(32, '\0'));
    response(command);
}

void UpgradeProtocol::reset()
{
    log(QStringLiteral("0x05 SHCMD: sending reset."));
    m_transport.send(commandHeader(0x05, 10));
    m_transport.send(wordBytes(6));
    m_transport.send(QByteArrayLiteral("reset "));
    response(0x05);
}

void UpgradeProtocol::sendComponentData(const FirmwareImage &image, const FirmwarePartition &partition,
                                        quint32 blockSize, quint64 done)
{
    const quint32 unit = transferUnit(blockSize);
    for (quint32 sent = 0; sent < partition.size; sent += unit) {
        const quint32 length = qMin(unit, partition.size - sent);
        QByteArray chunk = image.componentData(partition, sent, length);
        const quint32 remainder = length % blockSize;
        if (remainder != 0) {
            const quint32 fill = blockSize - remainder;
            chunk.append(QByteArray(int(fill), '\0'));
            log(QStringLiteral("%1 tail padded with %2 zero bytes to the device block.").arg(partition.name).arg(fill));
        }
        for (qsizetype at = 0; at < chunk.size(); at += kMaximumTransaction) {
            const qsizetype piece = qMin<qsizetype>(kMaximumTransaction, chunk.size() - at);
            m_transport.send(QByteArray::fromRawData(chunk.constData() + at, int(piece)));
            if (m_callbacks.progress) {
                const quint64 reached = done + sent + qMin<quint64>(length, quint64(at + piece));
                m_callbacks.progress(int(reached * 90 / image.totalSize + 5));
            }
        }
    }
}

void UpgradeProtocol::burn(const FirmwareImage &image, bool preserveData)
{
    if (image.partitions.isEmpty() || image.totalSize == 0)
        throw UpgradeError(QStringLiteral("The firmware has no partition to burn."));
    quint64 done = 0;
    const int count = image.partitions.size();
    for (int i = 0; i < count; ++i) {
        const FirmwarePartition &partition = image.partitions.at(i);
        checkHardwareInfo();
        if (i == 0 && preserveData)
            dataPreservationSession(0x0A);
        if (m_callbacks.status)
            m_callbacks.status(QStringLiteral("Flashing %1 (%2/%3)").arg(partition.name).arg(i + 1).arg(count));
        log(QStringLiteral("0x10 META: %1, %2 bytes, CRC=0x%3").arg(partition.name).arg(partition.size).arg(hex8(partition.crc)));
        sendCommand(0x10, partition.meta);
        const quint32 blockSize = query(0x11);
        if (blockSize == 0 || blockSize > 0x1000000)
            throw UpgradeError(QStringLiteral("Invalid device block size: %1.").arg(blockSize));
        log(QStringLiteral("0x11 block size=%1; 0x12 sending %2 bytes").arg(blockSize).arg(partition.size));
        m_transport.send(commandHeader(0x12, partition.size));
        sendComponentData(image, partition, blockSize, done);
        response(0x12);
        if (partition.run) {
            log(QStringLiteral("%1 has the run attribute: data phase done, 0x13/14/15 queries skipped.").arg(partition.name));
        } else {
            const quint32 crc = query(0x13);
            if (crc != partition.crc)
                throw UpgradeError(QStringLiteral("Partition %1 CRC mismatch: image 0x%2, device 0x%3.")
                                       .arg(partition.name, hex8(partition.crc), hex8(crc)));
            const quint32 burnResult = query(0x14);
            if (burnResult != 0)
                throw UpgradeError(QStringLiteral("Burning partition %1 failed: %2.").arg(partition.name).arg(burnResult));
            const quint32 runResult = query(0x15);
            if (runResult != 0)
                throw UpgradeError(QStringLiteral("Partition %1 returned an unexpected run result: %2.").arg(partition.name).arg(runResult));
            log(QStringLiteral("0x13/14/15: %1 CRC, flash result and run result all passed.").arg(partition.name));
        }
        done += partition.size;
    }
    if (preserveData) {
        checkHardwareInfo();
        dataPreservationSession(0x0B);
    }
}

}
