// The device layer's byte formats: record framing and input reports.
#include "kxlibrary/protocol/kxreportcodec.h"

#include <gtest/gtest.h>

namespace {

// Reads four bytes, high byte first; offset + 3 must lie inside the array. The cast to quint8
// matters where char is signed: in 1000, which is 00 00 03 E8, the E8 would otherwise be extended
// to FFFFFFE8 and spoil the bytes above it.
quint32 be32(const QByteArray &bytes, int offset)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | quint8(bytes.at(offset + i));
    return v;
}

} // namespace

TEST(ReportFraming, KeyImageHeaderThenBodyInZeroPaddedReports)
{
    ImageStruct record;
    record.command = ImageStructCommand::KeyImage;
    record.keyIndex = 7;
    record.payload = QByteArray(1000, 'J');
    // The arguments after the record are the data bytes in a report, the report id and the bytes
    // reserved at a report's end. The header takes a report of its own, so 1000 bytes of body make
    // three reports and not two.
    const QList<QByteArray> reports = KXReportCodec::frameRecord(record, 512, 0, 0);
    ASSERT_EQ(reports.size(), 3); // header + 512 + 488
    for (const QByteArray &report : reports) {
        EXPECT_EQ(report.size(), 513); // report id byte + data
        EXPECT_EQ(report.at(0), char(0));
    }
    // Without the report id, offsets count from the start of the record: the body length is at 10
    // to 13 and the key index at 14.
    const QByteArray header = reports.at(0).mid(1);
    EXPECT_TRUE(header.startsWith(QByteArray("CRT\0\0BAT", 8)));
    EXPECT_EQ(be32(header, 10), 1000u);
    EXPECT_EQ(header.at(14), char(7));
    EXPECT_EQ(reports.at(1).mid(1), QByteArray(512, 'J'));
    EXPECT_EQ(reports.at(2).mid(1, 488), QByteArray(488, 'J'));
    // 489 is the id byte plus the last 488 bytes of the body; the 24 zeros bring the data up to
    // 512.
    EXPECT_EQ(reports.at(2).mid(489), QByteArray(24, '\0'));
}

TEST(ReportFraming, ReservedBytesReportIdAndRawRecords)
{
    ImageStruct packet;
    packet.command = ImageStructCommand::CommandPacket;
    packet.payload = QByteArray(20, 'p');
    // A command packet goes out as it stands, with the report id first.
    QList<QByteArray> reports = KXReportCodec::frameRecord(packet, 64, 4, 0);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.at(0).at(0), char(4));
    EXPECT_EQ(reports.at(0).mid(1, 20), QByteArray(20, 'p'));
    // Reserved bytes at the end of each report carry no payload.
    packet.payload = QByteArray(100, 'q');
    // 14 reserved bytes leave 64 - 14 = 50 for the payload, so 100 bytes need two reports. The
    // zeros start at 51 because of the id byte in front.
    reports = KXReportCodec::frameRecord(packet, 64, 0, 14);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports.at(0).mid(1, 50), QByteArray(50, 'q'));
    EXPECT_EQ(reports.at(0).mid(51), QByteArray(14, '\0'));
    EXPECT_EQ(reports.at(1).mid(1, 50), QByteArray(50, 'q'));
    // Nothing to send, nothing framed.
    EXPECT_TRUE(KXReportCodec::frameRecord(ImageStruct(), 64, 0, 0).isEmpty());
}

TEST(ReportFraming, PlacedRecordsCarryTheirPlacement)
{
    ImageStruct strip;
    strip.command = ImageStructCommand::SecondaryScreenImage;
    strip.keyIndex = 3;
    strip.targetRect = QRect(176, 10, 176, 124);
    strip.payload = "abc";
    QByteArray header = KXReportCodec::recordHeader(strip);
    EXPECT_TRUE(header.startsWith(QByteArray("CRT\0\0RECT", 9)));
    EXPECT_EQ(be32(header, 10), 3u);
    // Left, top, width and height take two bytes each, high byte first: 176 is 00b0, 10 is 000a
    // and 124 is 007c. They move the key index from byte 14 to byte 22.
    EXPECT_EQ(header.mid(14, 8), QByteArray::fromHex("00b0000a00b0007c"));
    EXPECT_EQ(header.at(22), char(3));

    ImageStruct address;
    address.command = ImageStructCommand::AddressDocument;
    address.extraData1 = "{\"k\":1}";
    header = KXReportCodec::recordHeader(address);
    EXPECT_TRUE(header.startsWith(QByteArray("CRT\0\0ADDR", 9)));
    // An address document travels in extraData1, not in payload, so the length in the header is
    // that of its 7 characters.
    EXPECT_EQ(be32(header, 10), 7u);
    EXPECT_EQ(KXReportCodec::recordBody(address), QByteArray("{\"k\":1}"));

    ImageStruct frame;
    frame.command = ImageStructCommand::CompositeFrame;
    frame.payload = "jpeg";
    // A composite frame has no header, even with a payload set.
    EXPECT_TRUE(KXReportCodec::recordHeader(frame).isEmpty());
}

TEST(ReportCodec, InputReportsAndVersions)
{
    // None of the decoded values is -1, so the checks below show that the decoders really set
    // them.
    int code = -1, value = -1, status = -1;
    const QByteArray key = KXReportCodec::keyEventReport(12, 1, 512);
    EXPECT_EQ(key.size(), 512);
    ASSERT_TRUE(KXReportCodec::decodeKeyEvent(key, &code, &value));
    EXPECT_EQ(code, 12);
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(KXReportCodec::decodeKeyEvent(QByteArray("ACK\0\0OK\0\0", 9), &code, &value)); // too short
    EXPECT_FALSE(KXReportCodec::decodeKeyEvent(QByteArray("ACK\0ARX\0\0\0\0\0", 12), &code, &value));
    ASSERT_TRUE(KXReportCodec::decodeLinkStatus(KXReportCodec::linkStatusReport(1, 64), &status));
    EXPECT_EQ(status, 1);
    // A key report is not taken for a link status, so a reader can tell the two apart by trying
    // each decoder.
    EXPECT_FALSE(KXReportCodec::decodeLinkStatus(key, &status));

    EXPECT_EQ(KXReportCodec::dottedVersion("V3.0.1.22"), QStringLiteral("3.0.1.22"));
    EXPECT_EQ(KXReportCodec::dottedVersion("V25"), QStringLiteral("25"));
    EXPECT_EQ(KXReportCodec::dottedVersion(""), QString());
}
