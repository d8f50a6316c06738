#include "builtinaic/hidpackettransport.h"

#include "builtinaic/upgradeerror.h"

namespace BuiltinAic::detail {

namespace {
constexpr int kReportSize = HidFraming::kReportPayload;
constexpr int kMaximumReceive = 0x1000000;
}

HidPacketTransport::HidPacketTransport(HidUpgrader::Connection &connection, const HidUpgrader::Callbacks &callbacks,
                                       int timeoutMs, bool &writeStarted)
    : m_connection(connection)
    , m_callbacks(callbacks)
    , m_timeoutMs(timeoutMs)
    , m_writeStarted(writeStarted)
{
}

void HidPacketTransport::write(const QByteArray &payload)
{
    const QByteArray report = HidFraming::outputReport(payload);
    m_writeStarted = true;
    const int count = m_connection.writeReport(report);
    if (count != report.size())
        throw UpgradeError(QStringLiteral("HID write was short: %1/%2.").arg(count).arg(report.size()));
}

QByteArray HidPacketTransport::read()
{
    const QByteArray report = m_connection.readReport(m_timeoutMs);
    if (report.size() != kReportSize)
        throw UpgradeError(QStringLiteral("Bootloader HID report has a wrong length: %1/1024.").arg(report.size()));
    return report;
}

void HidPacketTransport::checkCsw(quint32 tag, Direction direction, quint32 requested)
{
    const QByteArray report = read();
    HidFraming::validateCsw(report.left(13), tag, direction, requested);
    const quint32 residue = quint32(uchar(report[8])) | (quint32(uchar(report[9])) << 8)
        | (quint32(uchar(report[10])) << 16) | (quint32(uchar(report[11])) << 24);
    if (direction == Direction::In && residue != 0 && m_callbacks.log)
        m_callbacks.log(QStringLiteral("CSW IN: tag=%1, residue=%2, status=0; accepted as compatible.").arg(tag).arg(residue));
}

void HidPacketTransport::send(const QByteArray &bytes)
{
    const quint32 tag = m_nextTag++;
    write(HidFraming::cbw(tag, quint32(bytes.size()), Direction::Out));
    for (qsizetype at = 0; at < bytes.size(); at += kReportSize)
        write(QByteArray::fromRawData(bytes.constData() + at, int(qMin<qsizetype>(kReportSize, bytes.size() - at))));
    checkCsw(tag, Direction::Out, quint32(bytes.size()));
}

QByteArray HidPacketTransport::receive(int length)
{
    if (length < 1 || length > kMaximumReceive)
        throw UpgradeError(QStringLiteral("Invalid read length for the HID transaction."));
    const quint32 tag = m_nextTag++;
    write(HidFraming::cbw(tag, quint32(length), Direction::In));
    QByteArray data;
    data.reserve(length);
    while (data.size() < length) {
        const QByteArray report = read();
        data.append(report.left(length - int(data.size())));
    }
    checkCsw(tag, Direction::In, quint32(length));
    return data;
}

}
