// The keyboard macro codec: binary sizes and limits, the JSON writer, both JSON readers on
// one corpus, heads, key names, and decoders that stay inside the bytes they are given.
#include "kxlibrary/protocol/keyboardmacrocodec.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The pattern lets a test work out the values of a step: step i has key 4 + i % 200, is down when
// i is even, and has the interval i * 10. Step 499 is therefore key 103, up, with 4990.
std::unique_ptr<MacroRecord> recordWithSteps(int steps)
{
    auto record = std::make_unique<MacroRecord>();
    record->macroId = 2;
    record->bindKeyCount = 2;
    record->bindKeys[0] = 17;
    record->bindKeys[1] = 40;
    // The count keeps the number asked for while the loop below stops at the end of the array.
    // With 501 the record claims more steps than it can hold, yet nothing is written past actions.
    record->actionCount = uint16_t(steps);
    for (int i = 0; i < steps && i < kMacroMaxActions; ++i)
        record->actions[i] = MacroAction{uint16_t(4 + i % 200), uint8_t(i % 2 == 0), 0, uint32_t(i * 10)};
    return record;
}

using Reader = int (*)(const char *, int, int, MacroRecord *);

} // namespace

// A binary macro takes 16 bytes plus 8 for each step: 3 steps make 16 + 24 = 40 bytes, 500 make
// 4016. The encoder returns the bytes written, or -1 when it refuses.
TEST(MacroCodec, BinarySizesAndLimits)
{
    std::vector<char> buffer(kMacroMaxBinaryBytes + 16);
    const struct
    {
        int steps, capacity, result;
    } cases[] = {
        {0, 16, 16}, {500, 4016, 4016}, {501, 5000, -1}, {3, 40, 40}, {3, 39, -1},
    };
    // 501 steps would come to 4024 bytes, less than the stated 5000, so that -1 is due to the step
    // limit. The 3 steps in 39 bytes fail for room alone, since 40 bytes are enough.
    for (const auto &c : cases) {
        const auto record = recordWithSteps(c.steps);
        EXPECT_EQ(macro_encode(record.get(), MacroModeBinary, buffer.data(), c.capacity), c.result)
            << c.steps << " steps, capacity " << c.capacity;
    }
    const auto record = recordWithSteps(500);
    // The buffer is larger than the macro, so 4016 shows that the result is the size used and not
    // the room given.
    ASSERT_EQ(macro_encode(record.get(), MacroModeBinary, buffer.data(), int(buffer.size())), 4016);
    auto back = std::make_unique<MacroRecord>();
    ASSERT_EQ(macro_decode(buffer.data(), 4016, MacroModeBinary, back.get()), 0);
    EXPECT_EQ(back->actionCount, 500);
    EXPECT_EQ(back->actions[499].keyCode, record->actions[499].keyCode);
    EXPECT_EQ(back->actions[499].timeInterval, 4990u);
    // One byte less cuts into step 499, and the macro is refused as a whole instead of being read
    // with 499 steps.
    EXPECT_EQ(macro_decode(buffer.data(), 4015, MacroModeBinary, back.get()), -1);

    // 15 bytes are too few; 16 with no steps is an empty macro; 3 steps need 40.
    QByteArray empty(16, '\0');
    // The macro id is read from byte 0; the step count, set further down, starts at byte 10.
    empty[0] = 3;
    EXPECT_EQ(macro_decode(empty.constData(), 15, MacroModeBinary, back.get()), -1);
    EXPECT_EQ(macro_decode(empty.constData(), 16, MacroModeBinary, back.get()), 0);
    EXPECT_EQ(back->macroId, 3);
    EXPECT_EQ(back->actionCount, 0);
    empty[10] = 3;
    // 16 + 23 = 39 bytes, one short of the three steps announced. The padded array is a temporary,
    // but it lives until the whole expression ends, so its pointer holds during the call.
    EXPECT_EQ(macro_decode(QByteArray(empty + QByteArray(23, '\0')).constData(), 39, MacroModeBinary, back.get()), -1);
    // In binary mode this record fits and gives 4016, so the -1 answers the format number 2, which
    // is neither of the two modes.
    EXPECT_EQ(macro_encode(record.get(), 2, buffer.data(), 5000), -1);
}

TEST(MacroCodec, JsonWriterTextEscapesAndCuts)
{
    auto record = recordWithSteps(0);
    record->actionCount = 2;
    // Code 49 is the backslash, the key whose name needs escaping. The expected text is a raw
    // literal, so its two backslashes are two characters of JSON that stand for one.
    record->actions[0] = MacroAction{49, 1, 0, 0};
    record->actions[1] = MacroAction{228, 0, 0, 25};
    char text[512];
    const int written = macro_encode(record.get(), MacroModeJson, text, sizeof text);
    const std::string expected =
        R"({"macroId":"M2","bindKeys":[17,40],"actions":[{"key":"\\","keyCode":49,"timeInterval":0,"isKeyDown":true},)"
        R"({"key":"ControlRight","keyCode":228,"timeInterval":25,"isKeyDown":false}]})";
    // The result of an uncut text counts the closing zero byte, so the JSON itself is written - 1
    // characters long.
    ASSERT_EQ(written, int(expected.size()) + 1);
    EXPECT_EQ(std::string(text), expected);

    // A short buffer cuts the text: capacity - 1 characters, no zero byte.
    char small[21];
    // The filler makes an untouched byte visible: small[19] must still be 'x' after the call. As a
    // cut text has no zero byte, it has to be compared by length.
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(macro_encode(record.get(), MacroModeJson, small, 20), 19);
    EXPECT_EQ(std::string(small, 19), expected.substr(0, 19));
    EXPECT_EQ(small[19], 'x');
    // Exactly one byte short of the zero: still cut.
    std::vector<char> tight(expected.size() + 1);
    // The characters and their zero would just fit, yet the result is capacity - 1 as for other
    // cut texts, one less than with room to spare.
    EXPECT_EQ(macro_encode(record.get(), MacroModeJson, tight.data(), int(expected.size()) + 1), int(expected.size()));
}

TEST(MacroCodec, BothJsonReadersAgreeOnOneCorpus)
{
    // Odd values are repaired, not refused: M0, M256, X2 and an empty id become macro 1, ten bind
    // keys are cut to eight, an interval of -4 becomes 0, and a step without keyCode keeps its
    // place with key 0. The rows that fail hold no JSON object at all, only blanks or an array.
    const struct
    {
        const char *text;
        int result;
        int macroId, binds, steps;
        // These are compared only when steps is above 0; the rows without steps just fill them
        // with zeros.
        int firstKey, firstDown, firstInterval;
    } corpus[] = {
        {R"({"macroId":"M7","bindKeys":[1,2],"actions":[{"keyCode":4,"isKeyDown":true,"timeInterval":5}]})", 0, 7, 2, 1, 4, 1, 5},
        {R"({"macroId":"m4","bindKeys":[],"actions":[]})", 0, 4, 0, 0, 0, 0, 0},
        {R"({"macroId":"M0","bindKeys":[],"actions":[]})", 0, 1, 0, 0, 0, 0, 0},
        {R"({"macroId":"M256","bindKeys":[],"actions":[]})", 0, 1, 0, 0, 0, 0, 0},
        {R"({"macroId":"X2","bindKeys":[],"actions":[]})", 0, 1, 0, 0, 0, 0, 0},
        {R"({"macroId":"","bindKeys":[],"actions":[]})", 0, 1, 0, 0, 0, 0, 0},
        {R"({"macroId":"M1","bindKeys":[1,2,3,4,5,6,7,8,9,10],"actions":[]})", 0, 1, 8, 0, 0, 0, 0},
        {R"({"macroId":"M1","bindKeys":[3],"actions":[{"keyCode":9,"timeInterval":-4}]})", 0, 1, 1, 1, 9, 0, 0},
        {R"({"macroId":"M1","bindKeys":[],"actions":[{"isKeyDown":true},{"keyCode":7}]})", 0, 1, 0, 2, 0, 1, 0},
        {R"({ "actions" : [ { "timeInterval" : 9, "keyCode" : 30, "isKeyDown" : false } ], "bindKeys" : [ 5 ], "macroId" : "M3" })", 0, 3, 1, 1, 30, 0, 9},
        {"   ", -1, 0, 0, 0, 0, 0, 0},
        {"[1,2]", -1, 0, 0, 0, 0, 0, 0},
    };
    // The shared signature lets one loop drive both readers, so a row added to the corpus binds
    // both to the same result.
    const Reader readers[] = {macro_decode, readMacroRecord};
    for (Reader read : readers) {
        for (const auto &c : corpus) {
            // A new zeroed record for each text, so that values left by the row before cannot make
            // a check pass.
            auto record = std::make_unique<MacroRecord>();
            const int length = int(std::strlen(c.text));
            ASSERT_EQ(read(c.text, length, MacroModeJson, record.get()), c.result) << c.text;
            if (c.result != 0)
                continue;
            EXPECT_EQ(record->macroId, c.macroId) << c.text;
            EXPECT_EQ(record->bindKeyCount, c.binds) << c.text;
            EXPECT_EQ(record->actionCount, c.steps) << c.text;
            if (c.steps > 0) {
                EXPECT_EQ(record->actions[0].keyCode, c.firstKey) << c.text;
                EXPECT_EQ(record->actions[0].isKeyDown, c.firstDown) << c.text;
                EXPECT_EQ(record->actions[0].timeInterval, uint32_t(c.firstInterval)) << c.text;
            }
        }
    }
    // What the writer writes, both read back.
    const auto record = recordWithSteps(40);
    std::vector<char> text(8000);
    const int written = macro_encode(record.get(), MacroModeJson, text.data(), int(text.size()));
    for (Reader read : readers) {
        auto back = std::make_unique<MacroRecord>();
        // Passing written - 1 leaves out the zero byte, which is not part of the JSON. Step 39
        // must come back as key 43 with the interval 390.
        ASSERT_EQ(read(text.data(), written - 1, MacroModeJson, back.get()), 0);
        EXPECT_EQ(back->actionCount, 40);
        EXPECT_EQ(back->actions[39].keyCode, record->actions[39].keyCode);
        EXPECT_EQ(back->actions[39].timeInterval, record->actions[39].timeInterval);
        EXPECT_EQ(back->bindKeys[1], 40);
    }
}

TEST(MacroCodec, ScannerStaysInsideTheGivenLength)
{
    // The record text ends before "actions": what follows in memory is not read.
    const QByteArray memory(R"({"macroId":"M2","bindKeys":[1]},"actions":[{"keyCode":4}]})");
    // The length ends just after the brace that closes the object. A scanner that ran on would
    // find the actions and return 0, so the -1 proves that it stopped.
    const int length = memory.indexOf(",\"actions\"");
    auto record = std::make_unique<MacroRecord>();
    EXPECT_EQ(macro_decode(memory.constData(), length, MacroModeJson, record.get()), -1);
    // A digit run longer than any integer saturates instead of overflowing.
    const QByteArray huge(R"({"macroId":"M99999999999999999999","bindKeys":[],"actions":[{"keyCode":4,"timeInterval":99999999999999999999}]})");
    ASSERT_EQ(macro_decode(huge.constData(), int(huge.size()), MacroModeJson, record.get()), 0);
    // The saturated number is out of range for an id and falls back to 1, as M256 does; the
    // interval keeps the largest int, 2147483647.
    EXPECT_EQ(record->macroId, 1);
    EXPECT_EQ(record->actions[0].timeInterval, 2147483647u);
}

TEST(MacroCodec, HeadsAndKeyNames)
{
    MacroHead head;
    const char json[] = R"({"size":-5,"event":"record"})";
    EXPECT_EQ(macro_decode_head(json, int(sizeof json - 1), MacroModeJson, &head), 0);
    EXPECT_EQ(head.size, 0);
    EXPECT_EQ(head.event, 1);
    // The size comes first, four bytes with the lowest first, and the event follows in byte 4.
    const char binary[] = {100, 0, 0, 0, 2};
    head = MacroHead();
    // The fields are filled in even though the result is -1, so a caller has to go by the result
    // and not by the fields.
    EXPECT_EQ(macro_decode_head(binary, 5, MacroModeBinary, &head), -1);
    EXPECT_EQ(head.size, 100);
    EXPECT_EQ(head.event, 2);
    head = MacroHead();
    const char qt[] = R"({"event":"record","size":4016})";
    EXPECT_EQ(readMacroHead(qt, int(sizeof qt - 1), &head), 0);
    EXPECT_EQ(head.size, 4016);
    EXPECT_EQ(readMacroHead("{\"event\":\"other\"}", 17, &head), -1);

    // A code without a name becomes K and its number. The two lists differ in this: 71 is K71 in
    // JSON but ScrollLock on display, while 500 has no name in either.
    const struct
    {
        uint16_t code;
        const char *json, *display;
    } names[] = {
        {228, "ControlRight", "Ctrl(R)"}, {71, "K71", "ScrollLock"}, {500, "K500", "K500"}, {49, "\\", "\\"},
        {4, "A", "A"}, {39, "0", "0"}, {88, "NumpadEnter", "Numpad Enter"}, {98, "Numpad0", "Numpad 0"},
        {100, "ISOBackslash", "ISO\\"}, {103, "KeypadEqual", "Kp="}, {111, "F20", "F20"},
        {145, "fn6K6", "fn6K6"}, {1003, "rotary03", "rotary03"}, {79, "ArrowRight", "Right"},
    };
    for (const auto &n : names) {
        EXPECT_EQ(macroKeyCodeToJsonName(n.code).toStdString(), n.json) << n.code;
        EXPECT_EQ(macroKeyCodeToName(n.code).toStdString(), n.display) << n.code;
    }
}

TEST(MacroCodec, DecodersTakeRandomBytes)
{
    // The fixed seed gives the same bytes in each run, so a failing round can be repeated.
    QRandomGenerator random(20261219);
    auto record = std::make_unique<MacroRecord>();
    MacroHead head;
    for (int round = 0; round < 3000; ++round) {
        const int length = int(random.bounded(1, 600));
        // Exactly the bytes given, on the heap, so a read past them is caught by a sanitizer.
        std::unique_ptr<char[]> bytes(new char[size_t(length)]);
        // Even rounds draw from the characters of real macros, which gets the JSON scanner past
        // its first checks more often; odd rounds use arbitrary bytes. The - 1 below keeps the
        // literal's zero byte out of the draw.
        const char alphabet[] = "{}[]\":,-0123456789 tMkeyCodeisKeyDowntimeIntervalbindKeysactionsmacroIdsizeevent";
        for (int i = 0; i < length; ++i)
            bytes[i] = round % 2 ? char(random.bounded(256)) : alphabet[random.bounded(int(sizeof alphabet - 1))];
        for (int format : {MacroModeJson, MacroModeBinary}) {
            // Random input may decode by chance. Then only the counts matter, since code that
            // loops over the arrays relies on them staying within the limits.
            if (macro_decode(bytes.get(), length, format, record.get()) == 0) {
                EXPECT_LE(record->actionCount, kMacroMaxActions);
                EXPECT_LE(record->bindKeyCount, kMacroMaxBindKeys);
            }
            // The result is ignored on purpose: the call only has to return without reading
            // outside the bytes.
            macro_decode_head(bytes.get(), length, format, &head);
        }
    }
}
