// The macro packets of the keyboards with on-board macros and their replies, and the key
// event to HID usage mapping the macro editor records with.
#include "kxlibrary/hidkeymapping.h"
#include "kxlibrary/protocol/keyboardmacropackets.h"

#include <QByteArray>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cstring>

namespace Packets = KeyboardMacroPackets;

// A command is CRT, two zero bytes, the command's name and, for REINF and REKEY, one byte of
// argument: 5 + 5 + 1 = 11. Builders return the bytes written, or -1 when the buffer is null or
// too short.
TEST(MacroPackets, BuildersWriteTheFramedCommandsAndRefuseShortBuffers)
{
    char out[64];
    const struct
    {
        const char *name;
        int length;
        // The expected bytes need an explicit length, because a plain literal would end at the
        // zero after CRT.
        QByteArray bytes;
        int needed;
    } cases[] = {
        {"REINF", macro_build_reinf(20, out, 64), QByteArray("CRT\0\0REINF\x14", 11), 11},
        {"REREC", macro_build_rerec(out, 64), QByteArray("CRT\0\0REREC", 10), 10},
        {"REKEY", macro_build_rekey(0x1234 & 0xFF, out, 64), QByteArray("CRT\0\0REKEY\x34", 11), 11},
    };
    // The builders in the table all wrote to the same buffer, which now holds only the last
    // command. This loop therefore compares lengths and leaves the bytes to the calls below.
    for (const auto &c : cases) {
        EXPECT_EQ(c.length, c.bytes.size()) << c.name;
        EXPECT_EQ(c.needed, c.bytes.size()) << c.name;
    }
    // Each checked on its own buffer, so that the bytes are those of that builder.
    ASSERT_EQ(macro_build_reinf(20, out, 11), 11);
    EXPECT_EQ(QByteArray(out, 11), QByteArray("CRT\0\0REINF\x14", 11));
    ASSERT_EQ(macro_build_rekey(7, out, 11), 11);
    EXPECT_EQ(QByteArray(out, 11), QByteArray("CRT\0\0REKEY\x07", 11));
    ASSERT_EQ(macro_build_rerec(out, 10), 10);
    EXPECT_EQ(QByteArray(out, 10), QByteArray("CRT\0\0REREC", 10));

    char untouched[16];
    // The filler shows whether a refused builder wrote anything: all 16 bytes must still be 'x' at
    // the end, not just the result be -1.
    std::memset(untouched, 'x', sizeof untouched);
    EXPECT_EQ(macro_build_reinf(20, untouched, 10), -1);
    EXPECT_EQ(macro_build_rerec(untouched, 9), -1);
    EXPECT_EQ(macro_build_rekey(1, untouched, 10), -1);
    EXPECT_EQ(macro_build_reinf(20, nullptr, 64), -1);
    EXPECT_EQ(QByteArray(untouched, 16), QByteArray(16, 'x'));
}

TEST(MacroPackets, RetransmissionRequestListsTheMissingChunksWithinOnePacket)
{
    const char list[] = {3, 7, char(0xFF)};
    char out[64];
    // The raw builder copies the three list bytes as they are, the caller's own 0xFF included, and
    // adds a closing 0xFF: 10 bytes of frame and name, 2 zeros, 3 from the list and 1 mark make
    // 16.
    ASSERT_EQ(macro_build_reack(list, 3, out, 64), 16);
    EXPECT_EQ(QByteArray(out, 16), QByteArray("CRT\0\0REACK\0\0\x03\x07\xFF\xFF", 16));
    EXPECT_EQ(macro_build_reack(list, 3, out, 15), -1);
    EXPECT_EQ(macro_build_reack(nullptr, 3, out, 64), -1);

    // askAgain takes only the indexes and adds the list's end mark itself, so {3, 7} gives the
    // same 16 bytes as the list above. The rest of the 64 is padding.
    EXPECT_EQ(Packets::askAgain({3, 7}, 64).left(16), QByteArray("CRT\0\0REACK\0\0\x03\x07\xFF\xFF", 16));
    EXPECT_EQ(Packets::askAgain({3, 7}, 64).size(), 64);
    // 50 indexes, their end mark and the packet's own 13 bytes fill 64; one more does not fit.
    QList<int> fifty, fiftyOne;
    // The lists differ only in the last index, 50. The first comes to 50 + 1 + 13 = 64 bytes and
    // the second to 65, which gives an empty packet and not a shortened list.
    for (int i = 0; i < 51; ++i) {
        if (i < 50)
            fifty << i;
        fiftyOne << i;
    }
    EXPECT_FALSE(Packets::askAgain(fifty, 64).isEmpty());
    EXPECT_TRUE(Packets::askAgain(fiftyOne, 64).isEmpty());
    // Reading the packet back stops at the end mark, so neither the marks nor the padding turn up
    // as chunks.
    EXPECT_EQ(Packets::askedChunks(Packets::askAgain({3, 7}, 64)), (QList<int>{3, 7}));
}

TEST(MacroPackets, RecordHeaderAndPacketSizes)
{
    const QByteArray header = Packets::recordHeader(4016, 64);
    ASSERT_EQ(header.size(), 64);
    // The length stands with its high byte first and ends at byte 11: 4016 is 0x0FB0, hence 0F B0
    // after two zeros.
    EXPECT_EQ(header.left(12), QByteArray("CRT\0\0REC\0\0\x0F\xB0", 12));
    EXPECT_EQ(header.mid(12), QByteArray(52, '\0'));
    EXPECT_EQ(Packets::recordHeaderLength(header), 4016);
    EXPECT_EQ(Packets::commandOf(header), QByteArray("REC"));
    EXPECT_EQ(Packets::commandOf(Packets::readAll(64)), QByteArray("REINF"));
    // The name has to match as a whole. RECORD begins with REC but is not taken for it, and the
    // answer is empty.
    EXPECT_EQ(Packets::commandOf(QByteArray("CRT\0\0RECORD", 11)), QByteArray());
    // A packet size of 0 falls back to 64.
    EXPECT_EQ(Packets::readAll(0).size(), 64);

    // A chunk spends 5 bytes on RECD and its index, so 64 leaves 59 and 512 leaves 507. Sizes that
    // leave nothing, such as 5, 0 or -3, are treated as 64, so the payload never comes out as zero
    // or negative in these cases.
    const struct
    {
        int reported, chunk;
    } sizes[] = {{64, 59}, {0, 59}, {-3, 59}, {512, 507}, {5, 59}};
    for (const auto &s : sizes)
        EXPECT_EQ(Packets::chunkPayload(s.reported), s.chunk) << s.reported;
}

TEST(MacroPackets, RepliesAreClassifiedByTheirFirstBytes)
{
    using Reply = Packets::Reply;
    const struct
    {
        // A literal given without a length ends at its first zero byte, so the CRTS row is only
        // those four letters. They are enough for the kind; the size is checked separately below.
        QByteArray report;
        Reply kind;
    } cases[] = {
        {"AC", Reply::TooShort},         {QByteArray("ACK\0", 4), Reply::Ack},       {"ACKX", Reply::Ack},
        {"CRTS\x00\x0F\xB0", Reply::TransferStart},                   {"RECD\x01", Reply::Chunk},
        {"CRTE", Reply::TransferEnd},    {"DEVCFG", Reply::OtherFeature}, {"GCRC", Reply::OtherFeature},
        {"LYDM", Reply::OtherFeature},   {"HANL", Reply::OtherFeature},   {"RGBF", Reply::OtherFeature},
        {"{\"macroId\"", Reply::Data},   {"CRTX", Reply::Data},
    };
    for (const auto &c : cases)
        EXPECT_EQ(int(Packets::classify(c.report)), int(c.kind)) << c.report.toStdString();
    // The size is three bytes after CRTS, high byte first: 00 0F B0 is 4016, and FF FF FF is the
    // largest that can be announced. With one of the three missing the size is 0.
    EXPECT_EQ(Packets::transferSize(QByteArray("CRTS\x00\x0F\xB0", 7)), 4016u);
    EXPECT_EQ(Packets::transferSize(QByteArray("CRTS\xFF\xFF\xFF", 7)), 0xFFFFFFu);
    EXPECT_EQ(Packets::transferSize(QByteArray("CRTS\x00\x0F", 6)), 0u);
    EXPECT_EQ(Packets::transferStart(4016, 64).left(7), QByteArray("CRTS\x00\x0F\xB0", 7));
    // The literal is split because a and b are hex digits: written together, they would be read as
    // part of the \x09 escape.
    EXPECT_EQ(Packets::chunk(9, "ab", 64).left(7), QByteArray("RECD\x09" "ab", 7));
}

// What the macro editor takes of a reply: its kind, the size a transfer announces, a chunk's
// index and data, and the data of a raw report, as it came.
TEST(MacroPackets, AReplyAsTheEditorTakesItCarriesItsKindSizeChunkAndData)
{
    using Reply = Packets::Reply;
    const struct
    {
        QByteArray report;
        Reply kind;
        uint32_t size;
        // -1 means that there is no chunk to store. A RECD report without data still has the kind
        // Chunk, so the kind alone does not say that the index can be used. The byte 0xFE must
        // give 254, not the -2 of a signed char.
        int chunk;
        QByteArray data;
    } cases[] = {
        {QByteArray("CRTS\x00\x0F\xB0", 7), Reply::TransferStart, 4016, -1, {}},
        {QByteArray("RECD\xFE" "abc", 8), Reply::Chunk, 0, 254, "abc"},
        {QByteArray("RECD\x03", 5), Reply::Chunk, 0, -1, {}}, // no data: no chunk
        {"{\"macroId\":\"M1\"}", Reply::Data, 0, -1, "{\"macroId\":\"M1\"}"},
        {QByteArray("ab\0\0cd", 6), Reply::Data, 0, -1, QByteArray("ab\0\0cd", 6)},
        {"CRTE", Reply::TransferEnd, 0, -1, {}},
        {"HANL0000", Reply::OtherFeature, 0, -1, {}},
        {"AC", Reply::TooShort, 0, -1, {}},
    };
    for (const auto &c : cases) {
        const KeyboardMacroReply reply = Packets::readReply(c.report);
        EXPECT_EQ(int(reply.kind), int(c.kind)) << c.report.toStdString();
        EXPECT_EQ(reply.transferSize, c.size) << c.report.toStdString();
        EXPECT_EQ(reply.chunkIndex, c.chunk) << c.report.toStdString();
        EXPECT_EQ(reply.data, c.data) << c.report.toStdString();
    }
}

TEST(HidKeyMapping, TablesGiveTheUsagesOfTheirKeys)
{
    // 0 as a usage means that the key has none, as for 63, 128 and the far too large 100000. As a
    // code, 0 is an ordinary key here, with usage 4.
    const struct
    {
        uint32_t code;
        uint16_t usage;
    } mac[] = {{0, 4}, {36, 40}, {48, 43}, {49, 44}, {53, 41}, {55, 227}, {54, 231}, {56, 225}, {60, 229},
               {58, 226}, {61, 230}, {59, 224}, {62, 228}, {63, 0}, {71, 83}, {114, 73}, {10, 100},
               {127, 102}, {82, 98}, {83, 89}, {128, 0}, {100000, 0}};
    for (const auto &m : mac)
        EXPECT_EQ(macVirtualKeyToHidCode(m.code), m.usage) << "mac " << m.code;

    // X11 scan codes are the evdev codes plus 8.
    const struct
    {
        // Scan code 38 is evdev 30, the A key, usage 4. The codes 8 and 0 test the lower edge: 8
        // leaves evdev 0, and 0 lies below the offset, where an unsigned subtraction would wrap
        // round.
        uint32_t scan;
        uint16_t usage;
    } xcb[] = {{38, 4}, {24, 20}, {10, 30}, {19, 39}, {9, 41}, {23, 43}, {36, 40}, {65, 44}, {50, 225}, {62, 229},
               {37, 224}, {105, 228}, {64, 226}, {108, 230}, {133, 227}, {134, 231}, {51, 49}, {94, 100},
               {87, 89}, {90, 98}, {104, 88}, {111, 82}, {113, 80}, {114, 79}, {116, 81}, {95, 68}, {96, 69},
               {191, 104}, {198, 111}, {8, 0}, {0, 0}, {93, 0}};
    for (const auto &x : xcb)
        EXPECT_EQ(nativeScanCodeToHidCode(x.scan), x.usage) << "scan " << x.scan;

    const struct
    {
        // Qt names letters by their capitals, so 'a' finds nothing. Key_Enter is the keypad's key,
        // 88, and Key_Return the main one, 40. F13 has no usage here although scan code 191 gives
        // 104.
        int key;
        uint16_t usage;
    } qt[] = {{Qt::Key_A, 4}, {Qt::Key_Z, 29}, {'a', 0}, {Qt::Key_1, 30}, {Qt::Key_0, 39}, {Qt::Key_Space, 44},
              {Qt::Key_Apostrophe, 52}, {Qt::Key_QuoteLeft, 53}, {Qt::Key_Backslash, 49}, {Qt::Key_Enter, 88},
              {Qt::Key_Return, 40}, {Qt::Key_Shift, 225}, {Qt::Key_Meta, 227}, {Qt::Key_F12, 69},
              {Qt::Key_F13, 0}, {Qt::Key_ScrollLock, 71}, {Qt::Key_Print, 70}};
    for (const auto &q : qt)
        EXPECT_EQ(qtKeyToHidCode(q.key), q.usage) << "qt " << q.key;
    // 65 is the A key on Windows; the expected 0 means that this table gives no usage in the build
    // under test.
    EXPECT_EQ(winVirtualKeyToHidCode(65), 0);
}

TEST(HidKeyMapping, EventsUseThePhysicalKeyAndFallBackToTheQtKey)
{
    // Shifted A on X11: the keysym is "A", the scan code still the A key.
    const QKeyEvent shiftedA(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, 38, 0x41, 0, QStringLiteral("A"));
    EXPECT_EQ(keyEventToHidCode(&shiftedA), 4);
    // Qt has one Key_Shift for both sides. Only scan code 62 tells that this is the right one,
    // 229; by the Qt key it would be recorded as 225.
    const QKeyEvent rightShift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 62, 0xffe2, 0);
    EXPECT_EQ(keyEventToHidCode(&rightShift), 229);
    // No scan code (an event made by a program): the Qt key, which knows only the left modifier.
    const QKeyEvent synthetic(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_EQ(keyEventToHidCode(&synthetic), 225);
    // A keypad digit through the scan code is the keypad usage; through the Qt key the main row's.
    const QKeyEvent keypad(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier, 87, 0xffb1, 0);
    EXPECT_EQ(keyEventToHidCode(&keypad), 89);
    const QKeyEvent keypadNoScan(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier);
    EXPECT_EQ(keyEventToHidCode(&keypadNoScan), 30);
    // A scan code without a usage falls back as well.
    const QKeyEvent unknown(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, 93, 0, 0);
    EXPECT_EQ(keyEventToHidCode(&unknown), 41);
    EXPECT_EQ(keyEventToHidCode(nullptr), 0);
}
