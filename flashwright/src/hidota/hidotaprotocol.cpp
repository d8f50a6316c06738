#include "hidota/hidotaprotocol.h"

#include "kxlibrary/hidotabodycrc.h"

namespace HidOtaProtocol {

namespace {

constexpr quint32 kPage = 4096;
constexpr qsizetype kHeader = 256;

QString hex8(quint32 value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
}

QByteArray word(quint32 value)
{
    QByteArray bytes;
    appendLe32(bytes, value);
    return bytes;
}

}

void appendLe16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
}

void appendLe32(QByteArray &bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char(value >> (8 * i)));
}

quint16 readLe16(const QByteArray &bytes, qint32 offset)
{
    if (offset < 0 || bytes.size() - offset < 2)
        return 0;
    return quint16(uchar(bytes[offset]) | (uchar(bytes[offset + 1]) << 8));
}

quint32 readLe32(const QByteArray &bytes, qint32 offset)
{
    if (offset < 0 || bytes.size() - offset < 4)
        return 0;
    return quint32(readLe16(bytes, offset)) | (quint32(readLe16(bytes, offset + 2)) << 16);
}

QByteArray makeRequest(Opcode opcode, const QByteArray &payload)
{
    QByteArray frame;
    frame.append(char(opcode));
    appendLe16(frame, quint16(payload.size()));
    frame.append(payload);
    return frame;
}

Response parseResponse(const QByteArray &frame)
{
    Response response;
    if (frame.size() < 4) {
        response.error = QStringLiteral("Response shorter than the 4-byte header");
        return response;
    }
    if (frame.size() != readLe16(frame, 2) + 4) {
        response.error = QStringLiteral("Response length field does not match");
        return response;
    }
    response.valid = true;
    response.ok = frame[0] == 0;
    response.opcode = quint8(frame[1]);
    response.payload = frame.mid(4);
    if (!response.ok)
        response.error = QStringLiteral("Device reported failure: result=%1, opcode=0x%2").arg(uchar(frame[0])).arg(response.opcode, 2, 16, QLatin1Char('0'));
    return response;
}

const std::array<quint32, 256> &deviceCrcTable()
{
    return HidOtaBodyCrc::table();
}

quint32 calculateBodyCrc(const QByteArray &bytes)
{
    return HidOtaBodyCrc::compute(bytes);
}

FirmwareUpgradeClient::FirmwareUpgradeClient(IProtocolTransport *transport)
    : m_transport(transport)
{
}

bool FirmwareUpgradeClient::transactOk(Opcode opcode, const QByteArray &payload, Response &response, QString &error) const
{
    if (!m_transport) {
        error = QStringLiteral("no protocol transport");
        return false;
    }
    response = m_transport->transact(makeRequest(opcode, payload));
    if (response.valid && response.ok && response.opcode == quint8(opcode))
        return true;
    error = response.error.isEmpty() ? QStringLiteral("answer invalid, failed or with another opcode") : response.error;
    return false;
}

UpgradeResult FirmwareUpgradeClient::upgrade(const QByteArray &image, qint32 chunkSize)
{
    UpgradeResult result;
    auto fail = [&result](const QString &message) {
        result.message = message;
        return result;
    };
    if (image.size() <= kHeader)
        return fail(QStringLiteral("Firmware must be longer than 256 bytes"));
    if (chunkSize < 1 || chunkSize > 55 || quint32(chunkSize) > maxChunkSize)
        return fail(QStringLiteral("HID firmware packet size must be 1..55 bytes"));

    report(Stage::ReadDevice);
    say(QStringLiteral("Reading the device version and the start address of bank B"));
    Response response;
    QString error;
    const bool versionOk = transactOk(Opcode::ReadVersion, word(0), response, error);
    if (!versionOk || response.payload.size() != 4)
        return fail(QStringLiteral("Reading the version failed: %1").arg(versionOk ? QString() : error));
    result.deviceVersion = readLe32(response.payload, 0);
    const bool baseOk = transactOk(Opcode::ReadStartAddress, word(0), response, error);
    if (!baseOk || response.payload.size() != 4)
        return fail(QStringLiteral("Reading the start address failed: %1").arg(baseOk ? QString() : error));
    const quint32 base = readLe32(response.payload, 0);
    result.startAddress = base;

    const quint64 size = quint64(image.size());
    const quint64 eraseLength = (size + kPage - 1) / kPage * kPage;
    if (base % kPage != 0 || quint64(base) + eraseLength > 0x100000000ull)
        return fail(QStringLiteral("Write address not 4 KB aligned or beyond the 32-bit range: base=0x%1, erase length=%2").arg(hex8(base)).arg(eraseLength));

    report(Stage::EraseStart);
    say(QStringLiteral("Erasing: base=0x%1, %2 pages").arg(hex8(base)).arg((size + kPage - 1) / kPage));
    for (quint64 offset = 0; offset < size; offset += kPage) {
        const quint32 address = base + quint32(offset);
        if (!transactOk(Opcode::ErasePage, word(address), response, error))
            return fail(QStringLiteral("Erase failed: %1").arg(error));
        if (response.payload.size() != 4 || readLe32(response.payload, 0) != address)
            return fail(QStringLiteral("Erase answer names another address"));
        if (++result.erasedPages == 1)
            report(Stage::Erasing);
    }
    report(Stage::EraseDone);
    say(QStringLiteral("Erased; writing (at most %1 bytes a packet)").arg(chunkSize));
    report(Stage::Writing);
    for (quint64 offset = 0; offset < size; offset += quint64(chunkSize)) {
        const QByteArray data = image.mid(qsizetype(offset), chunkSize);
        const quint32 address = base + quint32(offset);
        QByteArray payload = word(address);
        appendLe16(payload, quint16(data.size()));
        payload.append(data);
        if (!transactOk(Opcode::WriteData, payload, response, error))
            return fail(QStringLiteral("Write failed: %1").arg(error));
        if (response.payload.size() != 6 || readLe32(response.payload, 0) != address
            || readLe16(response.payload, 4) != quint16(data.size()))
            return fail(QStringLiteral("Write answer names another address or length"));
        result.bytesWritten += readLe16(response.payload, 4);
        if (progress)
            progress(result.bytesWritten, qint64(size));
    }
    const quint32 crc = calculateBodyCrc(image.mid(kHeader));
    report(Stage::WriteDone);
    say(QStringLiteral("Written; sending the device CRC: 0x%1").arg(hex8(crc)));
    QByteArray finish = word(quint32(size));
    appendLe32(finish, crc);
    report(Stage::CrcVerify);
    if (!transactOk(Opcode::Finish, finish, response, error))
        return fail(QStringLiteral("CRC check or restart failed: %1").arg(error));
    if (!response.payload.isEmpty())
        return fail(QStringLiteral("Finish answer has the wrong length"));
    result.success = true;
    result.message = QStringLiteral("Device confirmed the CRC check and the reset");
    return result;
}

}
