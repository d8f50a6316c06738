/*
 * Builds the macro command packets, interprets the reports that come back, and also produces the
 * keyboard's half of the exchange. Commands start in frame(); built() hands the macro_build
 * functions a zeroed buffer of full packet length, so the padding is already there. Incoming
 * reports pass through classify() into readReply(), which extracts what that kind carries. No
 * state is kept between calls, so joining chunks is left to the caller.
 */
#include "kxlibrary/protocol/keyboardmacropackets.h"

#include <cstring>

namespace {

constexpr int kTagOffset = 5;
constexpr int kParameterOffset = 10;

// length has to cover the tag, since only the callers check the buffer. Bytes 8-9 stay zero after
// a three-letter tag, which commandOf() needs to recognise REC.
void frame(char *out, int length, const char *tag)
{
    std::memset(out, 0, size_t(length));
    std::memcpy(out, "CRT", 3);
    std::memcpy(out + kTagOffset, tag, std::strlen(tag));
}

// Only grows: longer input comes back uncut, so chunk() exceeds the packet size when its data is
// larger than chunkPayload().
QByteArray padded(QByteArray bytes, int size)
{
    if (bytes.size() < size)
        bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

} // namespace

int macro_build_reinf(uint8_t parameter, char *out, int capacity)
{
    if (!out || capacity < 11)
        return -1;
    frame(out, 11, "REINF");
    out[kParameterOffset] = char(parameter);
    return 11;
}

int macro_build_rerec(char *out, int capacity)
{
    if (!out || capacity < 10)
        return -1;
    frame(out, 10, "REREC");
    return 10;
}

int macro_build_rekey(uint8_t key, char *out, int capacity)
{
    if (!out || capacity < 11)
        return -1;
    frame(out, 11, "REKEY");
    out[kParameterOffset] = char(key);
    return 11;
}

int macro_build_reack(const char *list, int listLength, char *out, int capacity)
{
    if (!list || !out || listLength < 0 || capacity < listLength + 13)
        return -1;
    // 13 is the ten-byte head, two zero bytes and the closing 0xFF. For chunks 2 and 5 askAgain()
    // passes 02 05 FF, so the packet takes 16 bytes and ends in 02 05 FF FF.
    const int length = listLength + 13;
    frame(out, length, "REACK");
    if (listLength > 0)
        std::memcpy(out + 12, list, size_t(listLength));
    out[12 + listLength] = char(0xFF);
    return length;
}

namespace KeyboardMacroPackets {

int packetSize(int reported) { return reported > 0 ? reported : kDefaultPacketSize; }

int chunkPayload(int reportedPacketSize)
{
    const int payload = reportedPacketSize - 5;
    // A reported 64 gives 59; sizes from 0 to 5 leave no room for data and fall back to 59 too.
    return reportedPacketSize > 0 && payload > 0 ? payload : kDefaultPacketSize - 5;
}

namespace {
template<typename Build>
QByteArray built(int size, Build build)
{
    QByteArray packet(packetSize(size), '\0');
    return build(packet.data(), int(packet.size())) > 0 ? packet : QByteArray();
}
} // namespace

QByteArray readAll(int size)
{
    return built(size, [](char *out, int capacity) { return macro_build_reinf(kReadAllParameter, out, capacity); });
}

QByteArray clearAll(int size)
{
    return built(size, [](char *out, int capacity) { return macro_build_rerec(out, capacity); });
}

QByteArray removeKey(uint8_t key, int size)
{
    return built(size, [key](char *out, int capacity) { return macro_build_rekey(key, out, capacity); });
}

QByteArray askAgain(const QList<int> &missingChunks, int size)
{
    QByteArray list;
    for (int index : missingChunks)
        list.append(char(index & 0xFF));
    list.append(char(0xFF));
    // A 64-byte packet holds 51 list bytes, thus 50 indexes and the 0xFF; with one more the
    // builder refuses and the result is empty.
    return built(size, [&list](char *out, int capacity) {
        return macro_build_reack(list.constData(), int(list.size()), out, capacity);
    });
}

QByteArray recordHeader(uint16_t dataLength, int size)
{
    // At least 12 bytes, so both length bytes have a place; 300 goes out as 01 2C.
    QByteArray packet(qMax(packetSize(size), 12), '\0');
    frame(packet.data(), 12, "REC");
    packet[kParameterOffset] = char(dataLength >> 8);
    packet[kParameterOffset + 1] = char(dataLength & 0xFF);
    return packet;
}

QByteArray commandOf(const QByteArray &packet)
{
    // The explicit length keeps the two zeros in the comparison; a plain literal would end at CRT.
    if (packet.size() < 10 || !packet.startsWith(QByteArray("CRT\0\0", 5)))
        return {};
    for (const char *tag : {"REINF", "REREC", "REKEY", "REACK"}) {
        if (packet.mid(kTagOffset, 5) == tag)
            return tag;
    }
    if (packet.mid(kTagOffset, 5) == QByteArray("REC\0\0", 5))
        return "REC";
    return {};
}

int recordHeaderLength(const QByteArray &packet)
{
    if (commandOf(packet) != "REC" || packet.size() < 12)
        return -1;
    return (quint8(packet[kParameterOffset]) << 8) | quint8(packet[kParameterOffset + 1]);
}

Reply classify(const QByteArray &report)
{
    if (report.size() < 4)
        return Reply::TooShort;
    if (report.startsWith("ACK"))
        return Reply::Ack;
    const QByteArray head = report.left(4);
    if (head == "CRTS")
        return Reply::TransferStart;
    if (head == "RECD")
        return Reply::Chunk;
    if (head == "CRTE")
        return Reply::TransferEnd;
    if (head == "DEVC" || head == "GCRC" || head == "LYDM" || head == "HANL" || head == "RGBF")
        return Reply::OtherFeature;
    return Reply::Data;
}

uint32_t transferSize(const QByteArray &report)
{
    if (report.size() < 7)
        return 0;
    return (uint32_t(quint8(report[4])) << 16) | (uint32_t(quint8(report[5])) << 8) | quint8(report[6]);
}

KeyboardMacroReply readReply(const QByteArray &report)
{
    KeyboardMacroReply reply;
    reply.kind = classify(report);
    switch (reply.kind) {
    case Reply::TransferStart: reply.transferSize = transferSize(report); break;
    case Reply::Chunk:
        // The data keeps the zero padding of a short last chunk, so the announced transfer size is
        // needed to trim it.
        if (report.size() >= 6) {
            reply.chunkIndex = quint8(report.at(4));
            reply.data = report.mid(5);
        }
        break;
    case Reply::Data: reply.data = report; break;
    default: break;
    }
    return reply;
}

QByteArray transferStart(uint32_t size, int reportSize)
{
    QByteArray report("CRTS");
    // Only the low 24 bits travel: 40256 (0x9D40) becomes 00 9D 40.
    report.append(char((size >> 16) & 0xFF));
    report.append(char((size >> 8) & 0xFF));
    report.append(char(size & 0xFF));
    return padded(report, packetSize(reportSize));
}

QByteArray chunk(uint8_t index, const QByteArray &data, int reportSize)
{
    QByteArray report("RECD");
    report.append(char(index));
    report.append(data);
    return padded(report, packetSize(reportSize));
}

QByteArray transferEnd(int reportSize) { return padded(QByteArray("CRTE"), packetSize(reportSize)); }

QList<int> askedChunks(const QByteArray &packet)
{
    QList<int> asked;
    if (commandOf(packet) != "REACK")
        return asked;
    // Stopping at the first 0xFF keeps the zero padding behind the list from being read as
    // requests for chunk 0.
    for (int i = 12; i < packet.size() && quint8(packet[i]) != 0xFF; ++i)
        asked.append(quint8(packet[i]));
    return asked;
}

} // namespace KeyboardMacroPackets
