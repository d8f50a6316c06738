#include "kxlibrary/protocol/deviceprotocol.h"

#include <algorithm>
#include <cmath>

#include <QtEndian>

namespace {

// A function rather than a static object: other files build packets while their own statics
// are initialised, before this file's would be.
QByteArray commandPrefix() { return QByteArray("CRT\0\0", 5); }
constexpr int kTagOffset = 5;
constexpr int kParameterOffset = 10;
constexpr int kLightStripPacketSize = 128;
constexpr int kDialPadPacketSize = 64;
constexpr int kCalibrationPacketSize = 64;
constexpr int kTolvaneLayerPacketSize = 128;
constexpr int kTolvanePacketSize = 129;
constexpr int kOpenDefaultsPacketSize = 64;
constexpr int kScreenSwitchPacketSize = 1024;

// Byte 9 of a "KEY" packet: what bytes 10 on carry.
constexpr char kKeyKindKeyboard = 0;
constexpr char kKeyKindConsumer = 2;

QByteArray oneByte(int value) { return QByteArray(1, char(value & 0xFF)); }

} // namespace

namespace DeviceProtocol {

QByteArray commandPacket(const QByteArray &tag, const QByteArray &parameters)
{
    QByteArray packet = commandPrefix() + tag;
    if (!parameters.isEmpty()) {
        if (packet.size() < kParameterOffset)
            packet.resize(kParameterOffset, '\0');
        packet += parameters;
    }
    return packet;
}

QByteArray fixedPacket(const char *tag, int size)
{
    QByteArray packet(size, '\0');
    const QByteArray head = commandPrefix() + QByteArray(tag);
    packet.replace(0, head.size(), head);
    return packet;
}

QByteArray tagOf(const QByteArray &packet)
{
    if (!packet.startsWith(commandPrefix().left(3)) || packet.size() < kTagOffset + 1)
        return {};
    QByteArray tag = packet.mid(kTagOffset, 6);
    const int end = tag.indexOf('\0');
    return end >= 0 ? tag.left(end) : tag;
}

bool hasTag(const QByteArray &packet, const char *tag)
{
    return packet.startsWith(commandPrefix() + QByteArray(tag));
}

bool isKeyboardLightColours(const QByteArray &packet) { return hasTag(packet, "RGBS"); }

ImageStruct commandRecord(const QByteArray &packet, int keyIndex)
{
    ImageStruct record;
    record.command = ImageStructCommand::CommandPacket;
    record.flag = false;
    record.keyIndex = keyIndex;
    record.payload = packet;
    return record;
}

// ---- The device library's own commands ----

QByteArray showWritten() { return commandPacket("STP"); }
QByteArray clearKey(quint8 keyIndex) { return commandPacket("CLE", oneByte(keyIndex)); }
QByteArray brightness(quint8 percent) { return commandPacket("LIG", oneByte(percent)); }
QByteArray wakeScreen() { return commandPacket("DIS"); }
QByteArray screenOff() { return commandPacket("HAN"); }
QByteArray displayMode(quint8 mode) { return commandPacket("MOD", oneByte(mode)); }
QByteArray direction(quint8 first, quint8 second) { return commandPacket("DIR", oneByte(first) + oneByte(second)); }
QByteArray bleFlag() { return commandPacket("BLEF"); }
QByteArray linkStateRequest() { return commandPacket("LINK"); }
QByteArray uploadFinished() { return commandPacket("UPEND"); }

// ---- Keyboards and pads acting as a USB keyboard ----

QByteArray keyboardInformationRequest() { return fixedPacket("INFO", 9); }
QByteArray keyLayout(bool windows) { return commandPacket("CPOS", windows ? "W" : "M"); }
QByteArray ledMode(int mode) { return commandPacket("LMOD", oneByte(mode)); }
QByteArray ledBrightness(int level) { return commandPacket("LLUM", oneByte(level)); }
QByteArray ledSpeed(int speed) { return commandPacket("LSPD", oneByte(speed)); }
QByteArray deviceSleepAction() { return fixedPacket("sleep", 15); }

QByteArray keyReport(const KeyPairs &keys)
{
    QByteArray report = keyReleaseAll();
    int slot = 12;
    for (const auto &key : keys) {
        if (key.second) {
            report[10] = char(quint8(report.at(10)) | key.first);
            continue;
        }
        if (slot >= report.size())
            return QByteArray();
        report[slot++] = char(key.first);
    }
    return report;
}

QByteArray keyReleaseAll() { return fixedPacket("KEY", 20); }

QByteArray consumerCode(quint8 code)
{
    QByteArray packet = fixedPacket("KEY", 16);
    packet[9] = kKeyKindConsumer;
    packet[10] = char(code);
    return packet;
}

QByteArray typedKeys(quint8 modifiers, const QByteArray &heldKeys)
{
    QByteArray packet = fixedPacket("KEY", kTypedKeysHeaderSize);
    packet[9] = kKeyKindKeyboard;
    packet[10] = char(modifiers);
    return packet + heldKeys;
}

QByteArray typedMediaKey(quint8 usage)
{
    QByteArray packet = fixedPacket("KEY", kTypedKeysHeaderSize);
    packet[9] = kKeyKindConsumer;
    packet[10] = char(usage);
    return packet;
}

// ---- Light strips ----

QByteArray lightStrip(const QList<quint8> &bytes)
{
    if (bytes.size() > kLightStripPayload)
        return QByteArray();
    QByteArray packet = fixedPacket("SETLB", kLightStripPacketSize);
    for (int i = 0; i < bytes.size(); ++i)
        packet[kParameterOffset + i] = char(bytes.at(i));
    return packet;
}

QByteArray lightSwatches(const QByteArray &previous)
{
    QByteArray packet = previous.size() == kLightSwatchPacketSize ? previous
                                                                  : QByteArray(kLightSwatchPacketSize, '\0');
    const QByteArray head = commandPacket("SETLB");
    packet.replace(0, head.size(), head);
    return packet;
}

QByteArray withSwatchColour(QByteArray packet, int position, quint8 red, quint8 green, quint8 blue)
{
    const int at = kParameterOffset + 3 * position;
    if (position < 0 || at + 2 >= packet.size())
        return packet;
    packet[at] = char(red);
    packet[at + 1] = char(green);
    packet[at + 2] = char(blue);
    return packet;
}

// ---- Keyboard views ----

QByteArray keyboardSleep() { return fixedPacket("sleep", 11); }
QByteArray keyboardWake() { return fixedPacket("wake", 10); }
QByteArray keyboardWebMode(bool on) { return commandPacket("WEB", oneByte(on ? 1 : 0)); }

QByteArray keyboardLayer(quint8 page)
{
    QByteArray packet = fixedPacket("LAYER", 12);
    packet[10] = char(page);
    return packet;
}

// ---- Screens and strips ----

QByteArray tolvaneStripHeader(qint8 part, qint8 counter, quint32 length)
{
    QByteArray header = fixedPacket("BAT", 18);
    header[8] = char(part);
    header[9] = char(counter);
    qToBigEndian<quint32>(length, header.data() + 10);
    qToBigEndian<quint16>(176, header.data() + 14);
    qToBigEndian<quint16>(560, header.data() + 16);
    return header;
}

QByteArray backgroundPictureHeader(quint32 imageBytes, int x, int y, int width, int height, int layer, bool png)
{
    QByteArray header = fixedPacket("BGPIC", png ? 24 : 23);
    qToBigEndian<quint32>(imageBytes, header.data() + 10);
    qToBigEndian<quint16>(quint16(x), header.data() + 14);
    qToBigEndian<quint16>(quint16(y), header.data() + 16);
    qToBigEndian<quint16>(quint16(width), header.data() + 18);
    qToBigEndian<quint16>(quint16(height), header.data() + 20);
    header[22] = char(layer);
    if (png)
        header[23] = char(0xFF);
    return header;
}

QByteArray clearBackground(int area)
{
    const char areaByte = area <= 0 ? 2 : area == 1 ? 1 : 3;
    return commandPacket("BGCLE", QByteArray(1, areaByte));
}

QByteArray bootVideoStart() { return QByteArray("M_V\xAA", 4); }
QByteArray interruptVideo() { return fixedPacket("INTVID", 12); }
QByteArray interruptVideoControl() { return fixedPacket("INTVID", 1024); }
QByteArray clearTouchStrip() { return commandPacket("BGCLE", QByteArray("\0\xFF", 2)); }
QByteArray transferMode(bool on) { return commandPacket("fix", oneByte(on ? 0 : 1)); }
QByteArray calibrationStart() { return fixedPacket("CHECK", kCalibrationPacketSize); }

int calibrationAckStatus(const QByteArray &report)
{
    static const QByteArray prefix("ACK\0ARXCHECK", 12);
    if (report.size() < 14 || !report.startsWith(prefix))
        return -1;
    const quint8 step = quint8(report.at(12));
    const quint8 mark = quint8(report.at(13));
    if (step == 'O' && mark == 'K')
        return 0;
    if (mark == 3 && step >= 1 && step <= 15)
        return step;
    return -1;
}

// ---- Tolvane keyboards and the screen-device commands sent when a device opens ----

QByteArray tolvaneLayer(int page)
{
    QByteArray packet = fixedPacket("LAYER", kTolvaneLayerPacketSize);
    packet[kParameterOffset] = char(page & 0xFF);
    return packet;
}

QByteArray tolvaneConnect() { return fixedPacket("DIS", kTolvanePacketSize); }

QByteArray tolvaneClock(const ClockTime &time)
{
    QByteArray packet = fixedPacket("RTCT", kTolvanePacketSize);
    qToBigEndian<quint16>(quint16(time.year), packet.data() + kParameterOffset);
    packet[12] = char(time.month);
    packet[13] = char(time.day);
    packet[14] = char(time.hour);
    packet[15] = char(time.minute);
    packet[16] = char(time.second);
    return packet;
}

QByteArray lightControlAndVibration(bool lightControlOn, bool vibrationOn)
{
    QByteArray packet = fixedPacket("QUCMD", kOpenDefaultsPacketSize);
    packet[10] = char(lightControlOn ? 0x1F : 0x11);
    packet[11] = char(0x11);
    packet[13] = char(vibrationOn ? 0x11 : 0xFF);
    packet[15] = char(0x11);
    return packet;
}

QByteArray keySensitivity(int storedSensitivity)
{
    QByteArray packet = fixedPacket("SENS", kOpenDefaultsPacketSize);
    packet[kParameterOffset] = char((storedSensitivity + 1) & 0xFF);
    return packet;
}

QByteArray screenSwitch(bool on)
{
    QByteArray packet = fixedPacket("SLIDE", kScreenSwitchPacketSize);
    packet[kParameterOffset] = char(on ? 0 : 1);
    return packet;
}

// ---- Dial pads ----

QByteArray dialPadStatusRequest()
{
    return fixedPacket("KEY", kDialPadPacketSize).replace(kParameterOffset, 2, "ST");
}

QByteArray knobSensitivity(quint8 knob, quint8 value)
{
    QByteArray packet = fixedPacket("KEY", kDialPadPacketSize);
    packet[kParameterOffset] = char(knob);
    packet[kParameterOffset + 1] = char(value);
    return packet;
}

// ---- Sorvand keyboard: F-key functions ----

QByteArray functionKeyCode(int function)
{
    static const char *const kCodes[kFunctionCount] = {"01700000", "016F0000", "019F0200", "01A00200", "FF082C00",
                                                       "F0F60000", "01B60000", "01CD0000", "01B50000", "01E20000",
                                                       "01EA0000", "01E90000", "00000000"};
    if (function < 0 || function >= kFunctionCount)
        function = kFunctionCount - 1;
    return QByteArray::fromHex(kCodes[function]);
}

QByteArray functionKeyTable(const QList<QByteArray> &codes)
{
    QByteArray packet(kFunctionKeyPacketSize, '\0');
    const QByteArray head = commandPrefix() + QByteArray("KEYNUM");
    packet.replace(0, head.size(), head);
    for (int key = 0; key < kFunctionKeyCount; ++key) {
        const QByteArray code = codes.value(key);
        if (code.size() == kFunctionCodeSize)
            packet.replace(kFunctionKeyTableOffset + kFunctionCodeSize * key, kFunctionCodeSize, code);
    }
    quint32 sum = 0;
    for (int i = kFunctionKeyTableOffset; i < kFunctionKeyPacketSize; ++i)
        sum += quint8(packet.at(i));
    for (int i = 0; i < 4; ++i)
        packet[11 + i] = char((sum >> (24 - 8 * i)) & 0xFF);
    return packet;
}

// ---- Light strips and key-pad LEDs ----

QByteArray ledStripBrightness(quint8 brightness, int size)
{
    QByteArray packet = fixedPacket("LBLIG", size);
    packet[kParameterOffset] = char(brightness);
    return packet;
}

QByteArray lightStripMode(quint8 mode)
{
    QByteArray packet = fixedPacket("QUCMD", kLongLightPacketSize);
    packet[kParameterOffset] = char(mode);
    return packet;
}

QByteArray lightStripDeviceColours()
{
    return fixedPacket("DELED", 12);
}

QByteArray lightStripSolidColour(quint8 red, quint8 green, quint8 blue, int ledCount)
{
    QByteArray packet = fixedPacket("SETLB", kLongLightPacketSize);
    const int count = qBound(0, ledCount, (kLongLightPacketSize - kParameterOffset) / 3);
    for (int i = 0; i < count; ++i) {
        packet[kParameterOffset + 3 * i] = char(red);
        packet[kParameterOffset + 3 * i + 1] = char(green);
        packet[kParameterOffset + 3 * i + 2] = char(blue);
    }
    return packet;
}

Rgb cappedStripColour(quint8 red, quint8 green, quint8 blue)
{
    const float r = red / 255.0f;
    const float g = green / 255.0f;
    const float b = blue / 255.0f;
    const float maximum = std::max({r, g, b});
    const float minimum = std::min({r, g, b});
    const float delta = maximum - minimum;
    float hue = 0;
    if (delta != 0) {
        if (maximum == r)
            hue = 60 * std::fmod((g - b) / delta, 6.0f);
        else if (maximum == g)
            hue = 60 * ((b - r) / delta + 2);
        else
            hue = 60 * ((r - g) / delta + 4);
    }
    if (hue < 0)
        hue += 360;
    const float saturation = maximum == 0 ? 0 : delta / maximum;
    float value = maximum;
    if (255 * value > 120)
        value = 120.0f / 255.0f;
    hue = std::fmod(hue, 360.0f);
    if (hue < 0)
        hue += 360;
    const float h = hue / 60;
    const int sector = int(h);
    const float c = saturation * value;
    const float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
    const float m = value - c;
    float rgb[3] = {0, 0, 0};
    switch (sector) {
    case 0: rgb[0] = c; rgb[1] = x; break;
    case 1: rgb[0] = x; rgb[1] = c; break;
    case 2: rgb[1] = c; rgb[2] = x; break;
    case 3: rgb[1] = x; rgb[2] = c; break;
    case 4: rgb[0] = x; rgb[2] = c; break;
    case 5: rgb[0] = c; rgb[2] = x; break;
    default: break;
    }
    const auto channel = [m](float v) { return quint8(std::lround((v + m) * 255)); };
    if (sector < 0 || sector > 5)
        return {channel(0), channel(0), channel(0)};
    return {channel(rgb[0]), channel(rgb[1]), channel(rgb[2])};
}

QByteArray lightStripSegments(const QList<Rgb> &segments)
{
    QByteArray packet = fixedPacket("SETLB", kLightSwatchPacketSize);
    for (int s = 0; s < kSegmentCount && s < segments.size(); ++s) {
        packet[kParameterOffset + 3 * s] = char(segments.at(s).red);
        packet[kParameterOffset + 3 * s + 1] = char(segments.at(s).green);
        packet[kParameterOffset + 3 * s + 2] = char(segments.at(s).blue);
    }
    return packet;
}

// ---- Firmware upgrade ----

QByteArray bootloaderSwitch() { return commandPacket("APPNEW"); }

namespace {

void putBigEndian32(QByteArray &packet, int offset, quint32 value)
{
    packet[offset] = char((value >> 24) & 0xFF);
    packet[offset + 1] = char((value >> 16) & 0xFF);
    packet[offset + 2] = char((value >> 8) & 0xFF);
    packet[offset + 3] = char(value & 0xFF);
}

} // namespace

QByteArray keycapSkinSelect(quint8 index)
{
    return commandPacket("STYL", QByteArray(1, char(index)) + QByteArray(4, '\0'));
}

QByteArray keycapSkinBegin(quint8 slotNumber) { return commandPacket("STYL", QByteArray(1, char(slotNumber))); }

QByteArray keycapSkinPictureHeader(quint32 length, quint8 key, quint8 row, quint8 slotNumber)
{
    QByteArray packet = commandPrefix() + QByteArray("LOG");
    packet.resize(18, '\0');
    putBigEndian32(packet, 8, length);
    packet[15] = char(key);
    packet[16] = char(row);
    packet[17] = char(slotNumber);
    return packet;
}

QByteArray keyStyleSelect(quint8 slotNumber) { return QByteArray("M_V") + char(slotNumber); }

QByteArray keyStylePictureHeader(quint32 length, quint8 setCode, quint8 slotNumber, quint8 page, quint8 position)
{
    QByteArray packet("CRT\0\xFFLOG", 8);
    packet.resize(1024, '\0');
    putBigEndian32(packet, 8, length);
    packet[12] = char(setCode);
    packet[13] = char(slotNumber);
    packet[14] = char(page);
    packet[15] = char(position);
    return packet;
}

} // namespace DeviceProtocol
