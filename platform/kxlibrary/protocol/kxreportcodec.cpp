/*
 * Turns image records into output reports and lays out key, link and touch events as input
 * reports. frameRecord() is the sending path: it cuts the header and then the body into reports,
 * and recordHeader() measures the same recordBody() that is sent, so the two must keep agreeing.
 * The event builders zero-fill a report and enforce a minimum length, so their fixed offsets fit
 * even when reportSize is smaller.
 */
#include "kxlibrary/protocol/kxreportcodec.h"

#include "kxlibrary/protocol/deviceprotocol.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The length is given because the text contains zeros; these nine bytes also fix byte 9 as the
// place of the first value.
const QByteArray kAckOkPrefix("ACK\0\0OK\0\0", 9);
const QByteArray kLinkPrefix("ACK\0\0LINK", 9);
constexpr int kParameterOffset = 10;

void putBe16(QByteArray &bytes, int offset, quint16 value)
{
    bytes[offset] = char((value >> 8) & 0xFF);
    bytes[offset + 1] = char(value & 0xFF);
}

void putBe32(QByteArray &bytes, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((value >> (24 - 8 * i)) & 0xFF);
}

QByteArray placedHeader(const char *tag, int extraBytes, quint32 bodyLength)
{
    QByteArray header = DeviceProtocol::commandPacket(tag);
    // Makes room for the four length bytes and the command's own fields, which the callers then
    // write by index: BAT ends up 15 bytes long, RECT and SETIM 23, ADDR 14.
    header.resize(kParameterOffset + 4 + extraBytes, '\0');
    putBe32(header, kParameterOffset, bodyLength);
    return header;
}

} // namespace

namespace KXReportCodec {

QByteArray recordHeader(const ImageStruct &record)
{
    const quint32 length = quint32(recordBody(record).size());
    switch (record.command) {
    case ImageStructCommand::KeyImage: {
        QByteArray header = placedHeader("BAT", 1, length);
        header[14] = char(record.keyIndex & 0xFF);
        return header;
    }
    case ImageStructCommand::SecondaryScreenImage: {
        QByteArray header = placedHeader("RECT", 9, length);
        const QRect r = record.targetRect;
        putBe16(header, 14, quint16(r.x()));
        putBe16(header, 16, quint16(r.y()));
        putBe16(header, 18, quint16(r.width()));
        putBe16(header, 20, quint16(r.height()));
        header[22] = char(record.keyIndex & 0xFF);
        return header;
    }
    case ImageStructCommand::SettingsImage: {
        QByteArray header = placedHeader("SETIM", 9, length);
        header[14] = char(record.keyIndex & 0xFF);
        putBe32(header, 15, quint32(record.extraValue1));
        putBe32(header, 19, quint32(record.extraValue2));
        return header;
    }
    case ImageStructCommand::AddressDocument:
        return placedHeader("ADDR", 0, length);
    default:
        // An empty header yields no report in frameRecord(), whose chunk loop does not run for
        // zero bytes.
        return {};
    }
}

QByteArray recordBody(const ImageStruct &record)
{
    // extraData1 is only a fallback: a payload wins when both are set.
    if (record.command == ImageStructCommand::AddressDocument && record.payload.isEmpty())
        return record.extraData1;
    return record.payload;
}

QList<QByteArray> frameRecord(const ImageStruct &record, int reportSize, quint8 reportId,
                              uint reservedBytes)
{
    QList<QByteArray> reports;
    if (reportSize <= 0 || record.isEmpty())
        return reports;
    // With reportSize 1024 and 24 reserved, capacity is 1000, so a body of 2500 bytes fills three
    // reports with 1000, 1000 and 500. The lower bound of 1 keeps the loop advancing when the
    // reserve takes up the whole report.
    const int capacity = qMax(1, reportSize - int(qMin<uint>(reservedBytes, uint(reportSize))));
    auto appendChunks = [&](const QByteArray &bytes) {
        for (int offset = 0; offset < bytes.size(); offset += capacity) {
            // One byte more than reportSize, for the report id in front of the data area.
            QByteArray report(reportSize + 1, '\0');
            report[0] = char(reportId);
            const int n = qMin(capacity, int(bytes.size()) - offset);
            memcpy(report.data() + 1, bytes.constData() + offset, size_t(n));
            reports.append(report);
        }
    };
    appendChunks(recordHeader(record));
    appendChunks(recordBody(record));
    return reports;
}

QByteArray keyEventReport(int code, int value, int reportSize)
{
    QByteArray report(qMax(reportSize, 11), '\0');
    memcpy(report.data(), kAckOkPrefix.constData(), size_t(kAckOkPrefix.size()));
    report[9] = char(code & 0xFF);
    report[10] = char(value & 0xFF);
    return report;
}

// On false, code and value are left untouched. Values come back as 0-255, because keyEventReport()
// keeps only the low byte: 300 returns as 44.
bool decodeKeyEvent(const QByteArray &report, int *code, int *value)
{
    if (report.size() < 11 || !report.startsWith(kAckOkPrefix))
        return false;
    *code = quint8(report[9]);
    *value = quint8(report[10]);
    return true;
}

QByteArray linkStatusReport(int status, int reportSize)
{
    QByteArray report(qMax(reportSize, 10), '\0');
    memcpy(report.data(), kLinkPrefix.constData(), size_t(kLinkPrefix.size()));
    report[9] = char(status & 0xFF);
    return report;
}

bool decodeLinkStatus(const QByteArray &report, int *status)
{
    if (report.size() < 10 || !report.startsWith(kLinkPrefix))
        return false;
    *status = quint8(report[9]);
    return true;
}

QByteArray touchReport(int kind, int x, int y, quint32 deviceTime, quint16 touchId, int reportSize)
{
    QByteArray report(qMax(reportSize, 14), '\0');
    report[0] = 'T';
    report[1] = 'P';
    report[2] = char(kind & 0xFF);
    // Byte 3 stays zero; the coordinates start at byte 4.
    putBe16(report, 4, quint16(x));
    putBe16(report, 6, quint16(y));
    putBe32(report, 8, deviceTime);
    putBe16(report, 12, touchId);
    return report;
}

QByteArray screenTouchReport(int kind, int x, int vertical, int reportSize)
{
    static const QByteArray prefix("ACK\0\0touch", 10);
    QByteArray report(qMax(reportSize, 16), '\0');
    memcpy(report.data(), prefix.constData(), size_t(prefix.size()));
    static constexpr char kScreenKinds[] = {2, 3, 1, 1};
    // Kinds outside the table pass through as their low byte. Byte 10, between the prefix and the
    // kind, stays zero.
    report[11] = kind >= 0 && kind <= 3 ? kScreenKinds[kind] : char(kind & 0xFF);
    putBe16(report, 12, quint16(vertical));
    putBe16(report, 14, quint16(x));
    return report;
}

QByteArray screenClickReport(int x, int y, int reportSize)
{
    static const QByteArray prefix("ACK\0ARX", 7);
    QByteArray report(qMax(reportSize, 14), '\0');
    memcpy(report.data(), prefix.constData(), size_t(prefix.size()));
    // Bytes 7-9 stay zero after the seven-byte prefix. Here x comes first, whereas
    // screenTouchReport() puts the vertical position first.
    putBe16(report, 10, quint16(x));
    putBe16(report, 12, quint16(y));
    return report;
}

QString dottedVersion(const QString &version)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QStringList parts;
    auto it = digits.globalMatch(version);
    // Each run of digits becomes one part, whatever separates them: "V2-10b" gives "2.10", and a
    // text without digits gives an empty string.
    while (it.hasNext())
        parts << it.next().captured(0);
    return parts.join(QLatin1Char('.'));
}

} // namespace KXReportCodec
