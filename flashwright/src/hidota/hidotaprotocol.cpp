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
        response.error = QStringLiteral("响应短于 4 字节头部");
        return response;
    }
    if (frame.size() != readLe16(frame, 2) + 4) {
        response.error = QStringLiteral("响应长度字段不匹配");
        return response;
    }
    response.valid = true;
    response.ok = frame[0] == 0;
    response.opcode = quint8(frame[1]);
    response.payload = frame.mid(4);
    if (!response.ok)
        response.error = QStringLiteral("设备返回失败：result=%1, opcode=0x%2").arg(uchar(frame[0])).arg(response.opcode, 2, 16, QLatin1Char('0'));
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
        error = QStringLiteral("没有协议传输对象");
        return false;
    }
    response = m_transport->transact(makeRequest(opcode, payload));
    if (response.valid && response.ok && response.opcode == quint8(opcode))
        return true;
    error = response.error.isEmpty() ? QStringLiteral("应答无效、失败或 opcode 不匹配") : response.error;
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
        return fail(QStringLiteral("固件长度必须大于 256 字节"));
    if (chunkSize < 1 || chunkSize > 55 || quint32(chunkSize) > maxChunkSize)
        return fail(QStringLiteral("HID 固件分包大小必须为 1..55 字节"));

    report(Stage::ReadDevice);
    say(QStringLiteral("读取设备版本和 B 区起始地址"));
    Response response;
    QString error;
    const bool versionOk = transactOk(Opcode::ReadVersion, word(0), response, error);
    if (!versionOk || response.payload.size() != 4)
        return fail(QStringLiteral("读取版本失败：%1").arg(versionOk ? QString() : error));
    result.deviceVersion = readLe32(response.payload, 0);
    const bool baseOk = transactOk(Opcode::ReadStartAddress, word(0), response, error);
    if (!baseOk || response.payload.size() != 4)
        return fail(QStringLiteral("读取起始地址失败：%1").arg(baseOk ? QString() : error));
    const quint32 base = readLe32(response.payload, 0);
    result.startAddress = base;

    const quint64 size = quint64(image.size());
    const quint64 eraseLength = (size + kPage - 1) / kPage * kPage;
    if (base % kPage != 0 || quint64(base) + eraseLength > 0x100000000ull)
        return fail(QStringLiteral("写入地址未按 4KB 对齐或超出 32 位地址范围：base=0x%1，擦除长度=%2").arg(hex8(base)).arg(eraseLength));

    report(Stage::EraseStart);
    say(QStringLiteral("开始擦除：base=0x%1，共 %2 页").arg(hex8(base)).arg((size + kPage - 1) / kPage));
    for (quint64 offset = 0; offset < size; offset += kPage) {
        const quint32 address = base + quint32(offset);
        if (!transactOk(Opcode::ErasePage, word(address), response, error))
            return fail(QStringLiteral("擦除失败：%1").arg(error));
        if (response.payload.size() != 4 || readLe32(response.payload, 0) != address)
            return fail(QStringLiteral("擦除应答地址不匹配"));
        if (++result.erasedPages == 1)
            report(Stage::Erasing);
    }
    report(Stage::EraseDone);
    say(QStringLiteral("擦除完成，开始写入（每包最多 %1 字节）").arg(chunkSize));
    report(Stage::Writing);
    for (quint64 offset = 0; offset < size; offset += quint64(chunkSize)) {
        const QByteArray data = image.mid(qsizetype(offset), chunkSize);
        const quint32 address = base + quint32(offset);
        QByteArray payload = word(address);
        appendLe16(payload, quint16(data.size()));
        payload.append(data);
        if (!transactOk(Opcode::WriteData, payload, response, error))
            return fail(QStringLiteral("写入失败：%1").arg(error));
        if (response.payload.size() != 6 || readLe32(response.payload, 0) != address
            || readLe16(response.payload, 4) != quint16(data.size()))
            return fail(QStringLiteral("写入应答地址或长度不匹配"));
        result.bytesWritten += readLe16(response.payload, 4);
        if (progress)
            progress(result.bytesWritten, qint64(size));
    }
    const quint32 crc = calculateBodyCrc(image.mid(kHeader));
    report(Stage::WriteDone);
    say(QStringLiteral("写入完成，提交设备 CRC：0x%1").arg(hex8(crc)));
    QByteArray finish = word(quint32(size));
    appendLe32(finish, crc);
    report(Stage::CrcVerify);
    if (!transactOk(Opcode::Finish, finish, response, error))
        return fail(QStringLiteral("CRC 校验或重启失败：%1").arg(error));
    if (!response.payload.isEmpty())
        return fail(QStringLiteral("结束命令应答长度不正确"));
    result.success = true;
    result.message = QStringLiteral("设备已确认 CRC 校验及复位命令");
    return result;
}

}
