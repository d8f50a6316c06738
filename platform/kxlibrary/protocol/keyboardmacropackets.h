#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>

#include <cstdint>

// The command packets of a keyboard's on-board macros and the keyboard's replies. Every
// packet is "CRT", two zero bytes, the tag in bytes 5-9 and its parameters from byte 10, built
// zero-filled in a buffer as long as the device's packet; the builders write nothing and
// return -1 when the buffer is null or too small, else the packet's length.

int macro_build_reinf(uint8_t parameter, char *out, int capacity);   // "REINF", parameter: 11
int macro_build_rerec(char *out, int capacity);                       // "REREC": 10
int macro_build_rekey(uint8_t key, char *out, int capacity);         // "REKEY", key: 11
// "REACK", two zero bytes, the list (missing chunk indexes and 0xFF), one more 0xFF.
int macro_build_reack(const char *list, int listLength, char *out, int capacity);

namespace KeyboardMacroPackets {

// A device that reports no packet size takes 64-byte packets.
constexpr int kDefaultPacketSize = 64;
// The read parameter of "REINF".
constexpr uint8_t kReadAllParameter = 20;
// The send buffer of one record: also the most a read may announce.
constexpr int kMaxRecordBytes = 40256;
// A chunk index is one byte.
constexpr int kMaxChunks = 256;

int packetSize(int reported);
// Record data bytes one "RECD" chunk carries: the packet size less its five-byte head.
int chunkPayload(int reportedPacketSize);

// Packets of the builders above, packetSize long (empty when the builder refuses).
QByteArray readAll(int packetSize);
QByteArray clearAll(int packetSize);
QByteArray removeKey(uint8_t key, int packetSize);
QByteArray askAgain(const QList<int> &missingChunks, int packetSize);
// "REC" with the record data's length in bytes 10-11, high byte first.
QByteArray recordHeader(uint16_t dataLength, int packetSize);
// Which command a packet is ("REINF", "REREC", "REKEY", "REACK", "REC"); empty for none.
QByteArray commandOf(const QByteArray &packet);
// The length a "REC" header announces.
int recordHeaderLength(const QByteArray &packet);

// What a report from the keyboard is, by its first bytes.
enum class Reply { TooShort, Ack, TransferStart, Chunk, TransferEnd, OtherFeature, Data };
Reply classify(const QByteArray &report);
// "CRTS": the total size (24-bit big-endian in bytes 4-6; 0 when shorter than 7 bytes).
uint32_t transferSize(const QByteArray &report);

// The keyboard's side, for the simulated keyboard and tests.
QByteArray transferStart(uint32_t size, int packetSize);
QByteArray chunk(uint8_t index, const QByteArray &data, int packetSize);
QByteArray transferEnd(int packetSize);
// The chunk indexes an "REACK" asks for (up to the first 0xFF).
QList<int> askedChunks(const QByteArray &packet);

} // namespace KeyboardMacroPackets

// A keyboard's report as the macro editor takes it: what it is and what it carries. The
// editor puts records together from the data and reads no report itself.
struct KeyboardMacroReply
{
    KeyboardMacroPackets::Reply kind = KeyboardMacroPackets::Reply::TooShort;
    // TransferStart: the size the transfer announces.
    uint32_t transferSize = 0;
    // Chunk: its index (the byte after "RECD"), -1 for a chunk without data.
    int chunkIndex = -1;
    // Chunk: the record data after its index; Data: the report as it came, a piece of a record.
    QByteArray data;
};
Q_DECLARE_METATYPE(KeyboardMacroReply)

namespace KeyboardMacroPackets {
KeyboardMacroReply readReply(const QByteArray &report);
} // namespace KeyboardMacroPackets
