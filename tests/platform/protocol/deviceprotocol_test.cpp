// Every command packet of the device protocol, byte for byte against hex texts written out
// by hand (never computed by the builder under test).
#include "kxlibrary/protocol/deviceprotocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct PacketCase
{
    const char *name;
    QByteArray packet;
    std::string hex;
};

std::string zeros(int bytes) { return std::string(size_t(bytes) * 2, '0'); }

} // namespace

TEST(DeviceProtocolBytes, KeyActionPackets)
{
    struct Case
    {
        QByteArray packet;
        const char *hex;
    };
    const Case cases[] = {
        {DeviceProtocol::keyboardInformationRequest(), "4352540000494e464f"},
        {DeviceProtocol::keyLayout(true), "435254000043504f530057"},
        {DeviceProtocol::keyLayout(false), "435254000043504f53004d"},
        {DeviceProtocol::ledMode(9), "43525400004c4d4f440009"},
        {DeviceProtocol::ledBrightness(0x105), "43525400004c4c554d0005"},
        {DeviceProtocol::ledSpeed(7), "43525400004c53504400" "07"},
        {DeviceProtocol::deviceSleepAction(), "4352540000736c6565700000000000"},
        {DeviceProtocol::consumerCode(0xE9), "43525400004b455900" "02e90000000000"},
        {DeviceProtocol::keyReleaseAll(), "43525400004b4559000000000000000000000000"},
        {DeviceProtocol::keyReport({{0x02, true}, {0x08, true}, {0x04, false}}),
         "43525400004b45590000" "0a00" "0400000000000000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.packet.toHex().toStdString(), std::string(c.hex));

    const QByteArray strip = DeviceProtocol::lightStrip({1, 2, 3});
    ASSERT_EQ(strip.size(), 128);
    EXPECT_EQ(strip.left(13).toHex(), QByteArray("43525400005345544c42010203"));
    EXPECT_EQ(strip.mid(13), QByteArray(115, '\0'));
    EXPECT_EQ(DeviceProtocol::lightStrip(QList<quint8>(118, 7)).size(), 128);
    EXPECT_TRUE(DeviceProtocol::lightStrip(QList<quint8>(119, 7)).isEmpty());

    DeviceProtocol::KeyPairs eight, nine;
    for (int i = 0; i < 9; ++i)
        (i < 8 ? eight : nine).append({quint8(4 + i), false});
    nine = eight + nine;
    EXPECT_EQ(DeviceProtocol::keyReport(eight).size(), 20);
    EXPECT_TRUE(DeviceProtocol::keyReport(nine).isEmpty());

    const ImageStruct record = DeviceProtocol::commandRecord(DeviceProtocol::deviceSleepAction(), DeviceProtocol::kNoKey);
    EXPECT_EQ(record.command, 15);
    EXPECT_FALSE(record.flag);
    EXPECT_EQ(record.sendParameters, ImageStruct::kDefaultSendParameters);
    EXPECT_TRUE(record.targetRect.isNull());
}

TEST(DeviceProtocolBytes, EveryOtherPacket)
{
    using namespace DeviceProtocol;
    const PacketCase cases[] = {
        {"show written", showWritten(), "4352540000535450"},
        {"clear key 3", clearKey(3), "4352540000434c45000003"},
        {"clear every key", clearKey(0xFF), "4352540000434c450000ff"},
        {"brightness 80", brightness(80), "43525400004c4947000050"},
        {"wake screen", wakeScreen(), "4352540000444953"},
        {"screen off", screenOff(), "435254000048414e"},
        {"display mode 50", displayMode(50), "43525400004d4f44000032"},
        {"Lorva mode character 3", displayMode(quint8('3')), "43525400004d4f44000033"},
        {"direction 0 1", direction(0, 1), "435254000044495200000001"},
        {"BLE flag", bleFlag(), "4352540000424c4546"},
        {"link state", linkStateRequest(), "43525400004c494e4b"},
        {"upload finished", uploadFinished(), "43525400005550454e44"},
        {"keyboard sleep", keyboardSleep(), "4352540000736c65657000"},
        {"keyboard wake", keyboardWake(), "435254000077616b6500"},
        {"web mode on", keyboardWebMode(true), "4352540000574542000001"},
        {"web mode off", keyboardWebMode(false), "4352540000574542000000"},
        {"layer 3", keyboardLayer(3), "43525400004c415945520300"},
        {"strip part header", tolvaneStripHeader(1, 7, 0x01020304), "4352540000424154" "01" "07" "01020304" "00b0" "0230"},
        {"background JPEG header", backgroundPictureHeader(0x1234, 10, 20, 800, 130, 1, false),
         "43525400004247504943" "00001234" "000a" "0014" "0320" "0082" "01"},
        {"background PNG header", backgroundPictureHeader(0x1234, 10, 20, 800, 130, 1, true),
         "43525400004247504943" "00001234" "000a" "0014" "0320" "0082" "01" "ff"},
        {"clear background area 0", clearBackground(0), "43525400004247434c45" "02"},
        {"clear background area -1", clearBackground(-1), "43525400004247434c45" "02"},
        {"clear background area 1", clearBackground(1), "43525400004247434c45" "01"},
        {"clear background area 2", clearBackground(2), "43525400004247434c45" "03"},
        {"clear touch strip", clearTouchStrip(), "43525400004247434c45" "00ff"},
        {"transfer mode on", transferMode(true), "4352540000666978000000"},
        {"transfer mode off", transferMode(false), "4352540000666978000001"},
        {"calibration start", calibrationStart(), "4352540000434845434b" + zeros(54)},
        {"dial pad status", dialPadStatusRequest(), "43525400004b455900005354" + zeros(52)},
        {"typed keys", typedKeys(0x02, QByteArray("\x04\x05", 2)), "43525400004b455900000200" "0405"},
        {"typed keys, none held", typedKeys(0, {}), "43525400004b455900000000"},
        {"typed media key", typedMediaKey(0xE9), "43525400004b45590002e900"},
        {"light swatches", lightSwatches({}), "43525400005345544c42" + zeros(54)},
        {"swatch 1 coloured", withSwatchColour(lightSwatches({}), 1, 0x10, 0x20, 0x30),
         "43525400005345544c42" "000000" "102030" + zeros(48)},
        {"boot loader switch", bootloaderSwitch(), "43525400004150504e4557"},
        {"skin select index 4", keycapSkinSelect(4), "43525400005354594c00" "04" "00000000"},
        {"skin begin slot 3", keycapSkinBegin(3), "43525400005354594c00" "03"},
        {"skin picture header 70000 B", keycapSkinPictureHeader(70000, 6, 1, 3),
         "43525400004c4f47" "00011170" "000000" "06" "01" "03"},
        {"key style select slot 5", keyStyleSelect(5), "4d5f5605"},
    };
    for (const PacketCase &c : cases)
        EXPECT_EQ(c.packet.toHex().toStdString(), c.hex) << c.name;
}

TEST(DeviceProtocolBytes, FramingAndRecords)
{
    using namespace DeviceProtocol;
    EXPECT_EQ(commandPacket("LIG", QByteArray(1, char(80))), QByteArray("CRT\0\0LIG\0\0P", 11));
    EXPECT_EQ(commandPacket("STP"), QByteArray("CRT\0\0STP", 8));
    EXPECT_EQ(tagOf(keyboardSleep()), QByteArray("sleep"));
    EXPECT_EQ(tagOf(dialPadStatusRequest()), QByteArray("KEY"));
    EXPECT_EQ(tagOf(backgroundPictureHeader(1, 0, 0, 1, 1, 0, false)), QByteArray("BGPIC"));
    EXPECT_TRUE(tagOf(QByteArray("ACK\0\0OK", 7)).isEmpty());
    EXPECT_TRUE(hasTag(keyboardLayer(0), "LAYER"));
    EXPECT_FALSE(hasTag(keyboardLayer(0), "WEB"));
    // A web page's light colours: the framed "RGBS" tag at the start and nothing else.
    EXPECT_TRUE(isKeyboardLightColours(QByteArray("CRT\0\0RGBS\x01\x02", 11)));
    EXPECT_TRUE(isKeyboardLightColours(QByteArray("CRT\0\0RGBS", 9)));
    EXPECT_FALSE(isKeyboardLightColours(QByteArray("CRT\0\0RGB", 8)));
    EXPECT_FALSE(isKeyboardLightColours(QByteArray("CRT\0\xFFRGBS", 9)));
    EXPECT_FALSE(isKeyboardLightColours(QByteArray("xCRT\0\0RGBS", 10)));
    EXPECT_FALSE(isKeyboardLightColours(QByteArray("CRT\0\0SETLB", 10)));

    // A swatch packet kept between calls keeps the other positions' colours.
    const QByteArray first = withSwatchColour(lightSwatches({}), 0, 1, 2, 3);
    const QByteArray second = withSwatchColour(lightSwatches(first), 2, 7, 8, 9);
    EXPECT_EQ(second.mid(10, 9).toHex(), QByteArray("010203000000070809"));
    EXPECT_EQ(withSwatchColour(lightSwatches({}), 40, 1, 1, 1), lightSwatches({})) << "no room: unchanged";

    const ImageStruct view = commandRecord(keyboardWake());
    EXPECT_EQ(view.command, 15);
    EXPECT_FALSE(view.flag);
    EXPECT_EQ(view.keyIndex, 0);
    EXPECT_EQ(view.sendParameters, ImageStruct::kDefaultSendParameters);
    EXPECT_EQ(commandRecord(keyReleaseAll(), kNoKey).keyIndex, -1);
}

// The key action's device sleep and the keyboard view's sleep share their tag but not their
// length: each sender's packet is what its keyboards take, so both stay.
TEST(DeviceProtocolBytes, TheTwoSleepPacketsDifferOnlyInLength)
{
    EXPECT_EQ(DeviceProtocol::deviceSleepAction().size(), 15);
    EXPECT_EQ(DeviceProtocol::keyboardSleep().size(), 11);
    EXPECT_TRUE(DeviceProtocol::deviceSleepAction().startsWith(DeviceProtocol::keyboardSleep()));
}

TEST(FunctionKeyTable, CodesGoInKeyOrderWithTheirBigEndianChecksum)
{
    QList<QByteArray> codes(12, DeviceProtocol::functionKeyCode(12));
    codes[0] = DeviceProtocol::functionKeyCode(9); // mute
    const QByteArray packet = DeviceProtocol::functionKeyTable(codes);
    ASSERT_EQ(packet.size(), 63);
    EXPECT_EQ(packet.left(11), QByteArray("CRT\0\0KEYNUM", 11));
    EXPECT_EQ(packet.mid(11, 4), QByteArray::fromHex("000000E3"));
    EXPECT_EQ(packet.mid(15, 4), QByteArray::fromHex("01E20000"));
    EXPECT_EQ(packet.mid(19), QByteArray(44, '\0'));

    // Every key on the largest code: the sum stays below 48 x 255, bytes 11 and 12 zero.
    const QByteArray full = DeviceProtocol::functionKeyTable(QList<QByteArray>(12, QByteArray::fromHex("FF082C00")));
    EXPECT_EQ(full.mid(11, 4), QByteArray::fromHex("00000E64"));
    EXPECT_EQ(DeviceProtocol::functionKeyCode(-1), QByteArray(4, '\0'));
    EXPECT_EQ(DeviceProtocol::functionKeyCode(4), QByteArray::fromHex("FF082C00"));
}

TEST(LightStripPackets, BrightnessModeResetAndColoursAreByteExact)
{
    const QByteArray change = DeviceProtocol::ledStripBrightness(quint8(260));
    EXPECT_EQ(change, QByteArray("CRT\0\0LBLIG\x04\0", 12));
    const QByteArray off = DeviceProtocol::ledStripBrightness(0, DeviceProtocol::kLongLightPacketSize);
    EXPECT_EQ(off.size(), 1024);
    EXPECT_EQ(off.left(10), QByteArray("CRT\0\0LBLIG", 10));
    EXPECT_EQ(off.mid(10), QByteArray(1014, '\0'));
    for (quint8 mode : {quint8(0x1F), quint8(0x11), quint8(0xFF)}) {
        const QByteArray packet = DeviceProtocol::lightStripMode(mode);
        EXPECT_EQ(packet.size(), 1024);
        EXPECT_EQ(packet.left(10), QByteArray("CRT\0\0QUCMD", 10));
        EXPECT_EQ(quint8(packet.at(10)), mode);
    }
    EXPECT_EQ(DeviceProtocol::lightStripDeviceColours(), QByteArray("CRT\0\0DELED\0\0", 12));
    for (int leds : {6, 10, 24}) {
        const QByteArray packet = DeviceProtocol::lightStripSolidColour(1, 2, 3, leds);
        EXPECT_EQ(packet.size(), 1024);
        EXPECT_EQ(packet.mid(10, 3 * leds), QByteArray("\x01\x02\x03").repeated(leds)) << leds;
        EXPECT_EQ(packet.mid(10 + 3 * leds), QByteArray(1014 - 3 * leds, '\0')) << leds;
    }
}

TEST(LightStripPackets, TheStripColourIsCappedAtValue120KeepingHueAndSaturation)
{
    using Rgb = DeviceProtocol::Rgb;
    const struct
    {
        Rgb in;
        Rgb out;
    } cases[] = {
        {{255, 255, 255}, {120, 120, 120}}, {{255, 0, 0}, {120, 0, 0}},  {{200, 100, 50}, {120, 60, 30}},
        {{255, 128, 0}, {120, 60, 0}},      {{0, 128, 255}, {0, 60, 120}}, {{100, 50, 0}, {100, 50, 0}},
        {{10, 20, 30}, {10, 20, 30}},
    };
    for (const auto &c : cases) {
        const Rgb out = DeviceProtocol::cappedStripColour(c.in.red, c.in.green, c.in.blue);
        EXPECT_TRUE(out == c.out) << int(c.in.red) << "," << int(c.in.green) << "," << int(c.in.blue) << " -> "
                                  << int(out.red) << "," << int(out.green) << "," << int(out.blue);
    }
    const QByteArray segments = DeviceProtocol::lightStripSegments({{1, 2, 3}, {0, 0, 0}, {7, 8, 9}, {0, 0, 0}});
    EXPECT_EQ(segments.size(), 64);
    EXPECT_EQ(segments.left(10), QByteArray("CRT\0\0SETLB", 10));
    EXPECT_EQ(segments.mid(10, 12), QByteArray("\x01\x02\x03\0\0\0\x07\x08\x09\0\0\0", 12));
    EXPECT_EQ(segments.mid(22), QByteArray(42, '\0'));
}

TEST(DeviceProtocolBytes, TolvaneAndOpenTimePackets)
{
    const auto zeroFilled = [](const std::string &head, int size) { return head + zeros(size - int(head.size() / 2)); };
    const PacketCase cases[] = {
        {"layer 260 is sent as its low byte", DeviceProtocol::tolvaneLayer(260),
         zeroFilled("43525400004c41594552" "04", 128)},
        {"connect", DeviceProtocol::tolvaneConnect(), zeroFilled("4352540000444953", 129)},
        {"clock 2024-03-05 07:08:09", DeviceProtocol::tolvaneClock({2024, 3, 5, 7, 8, 9}),
         zeroFilled("435254000052544354" "00" "07e8" "03" "05" "07" "08" "09", 129)},
        {"light control off, vibration off", DeviceProtocol::lightControlAndVibration(false, false),
         zeroFilled("4352540000515543 4d44" "11" "11" "00" "ff" "00" "11", 64)},
        {"light control on, vibration on", DeviceProtocol::lightControlAndVibration(true, true),
         zeroFilled("4352540000515543 4d44" "1f" "11" "00" "11" "00" "11", 64)},
        {"sensitivity 255 wraps to 0", DeviceProtocol::keySensitivity(255), zeroFilled("435254000053454e53" "00" "00", 64)},
        {"sensitivity 0 is sent as 1", DeviceProtocol::keySensitivity(0), zeroFilled("435254000053454e53" "00" "01", 64)},
        {"screen on", DeviceProtocol::screenSwitch(true), zeroFilled("4352540000534c494445" "00", 1024)},
        {"screen off", DeviceProtocol::screenSwitch(false), zeroFilled("4352540000534c494445" "01", 1024)},
    };
    for (const PacketCase &c : cases) {
        std::string hex = c.hex;
        hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
        EXPECT_EQ(c.packet.toHex().toStdString(), hex) << c.name;
    }
}

TEST(DeviceProtocolBytes, CalibrationAcknowledgements)
{
    const QByteArray prefix = QByteArray::fromHex("41434b00415258434845434b");
    const struct
    {
        QByteArray report;
        int status;
    } cases[] = {
        {prefix + "OK", 0},
        {prefix + QByteArray::fromHex("0503"), 5},
        {prefix + QByteArray::fromHex("0f03"), 15},
        {prefix + QByteArray::fromHex("0003"), -1},
        {prefix + QByteArray::fromHex("1003"), -1},
        {prefix + QByteArray::fromHex("0502"), -1},
        {prefix + "O", -1},              // 13 bytes: too short
        {QByteArray("ACK\0ARXCHECX", 12) + "OK", -1}, // another prefix
        {QByteArray(), -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DeviceProtocol::calibrationAckStatus(c.report), c.status) << c.report.toHex().toStdString();
}

TEST(DeviceProtocolBytes, KeyStylePictureHeaderIsOneKilobyte)
{
    const QByteArray header = DeviceProtocol::keyStylePictureHeader(70000, 0x1F, 5, 1, 13);
    ASSERT_EQ(header.size(), 1024);
    EXPECT_EQ(header.left(16).toHex().toStdString(), "435254" "00" "ff" "4c4f47" "00011170" "1f" "05" "01" "0d");
    EXPECT_EQ(header.mid(16), QByteArray(1008, '\0'));
}
