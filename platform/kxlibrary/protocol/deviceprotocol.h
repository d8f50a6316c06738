#pragma once

#include "kxlibrary/imagestruct.h"

#include <QByteArray>
#include <QList>
#include <QPair>

// Every command packet the devices take, one function per intent, each returning the bytes
// to put into a command record. A packet is "CRT", two zero bytes, a tag and the tag's
// parameters; lengths are fixed per command (docs/devices.md lists them). Values are cut to
// their low byte. Nothing here writes: callers hand the bytes to KXDevice in a record.
namespace DeviceProtocol {

// ---- Framing ----

// "CRT", two zero bytes, the tag, zeros up to byte 9, then the parameters from byte 10.
QByteArray commandPacket(const QByteArray &tag, const QByteArray &parameters = {});
// "CRT", two zero bytes and the tag, zero-filled to size bytes.
QByteArray fixedPacket(const char *tag, int size);
// The tag of a command packet ("STP", "sleep", ...); empty when the bytes are none.
QByteArray tagOf(const QByteArray &packet);
// True when the packet is the command packet of that tag.
bool hasTag(const QByteArray &packet, const char *tag);

// A packet as a command record: command 15, flag false, the default send parameters. The
// key index stays 0 unless given; key actions and typed keys mark theirs kNoKey.
constexpr int kNoKey = -1;
ImageStruct commandRecord(const QByteArray &packet, int keyIndex = 0);

// ---- The device library's own commands ----

QByteArray showWritten();                          // "STP": show what was written
QByteArray clearKey(quint8 keyIndex);              // "CLE" key index (0xFF: every key)
QByteArray brightness(quint8 percent);             // "LIG" percent
QByteArray wakeScreen();                           // "DIS", 8 bytes
QByteArray screenOff();                            // "HAN"
QByteArray displayMode(quint8 mode);               // "MOD" mode (also a Lorva's mode character)
QByteArray direction(quint8 first, quint8 second); // "DIR" first, second
QByteArray bleFlag();                              // "BLEF"
QByteArray linkStateRequest();                     // "LINK"
QByteArray uploadFinished();                       // "UPEND"

// ---- Keyboards and pads acting as a USB keyboard (key actions, typed keys) ----

// (hardware key value, is a modifier bit)
using KeyPairs = QList<QPair<quint8, bool>>;
constexpr int kKeyReportSlots = 8;

QByteArray keyboardInformationRequest();    // "INFO", 9 bytes
QByteArray keyLayout(bool windows);         // "CPOS" 0 "W"/"M", 11 bytes
QByteArray ledMode(int mode);               // "LMOD" 0 mode, 11 bytes
QByteArray ledBrightness(int level);        // "LLUM" 0 level, 11 bytes
QByteArray ledSpeed(int speed);             // "LSPD" 0 speed, 11 bytes
// The device sleep action's "sleep": five zeros after the tag, 15 bytes. The view's own
// keyboard sleep (keyboardSleep) is a different, 11-byte packet; both are what the
// keyboards take from their senders.
QByteArray deviceSleepAction();
// "KEY", modifier bits at 10, key slots from 12: 20 bytes. Empty (refused) when more keys
// than slots are given: a report never drops keys silently.
QByteArray keyReport(const KeyPairs &keys);
QByteArray keyReleaseAll();                 // "KEY" and twelve zeros, 20 bytes
QByteArray consumerCode(quint8 code);       // "KEY" 0 2 code, 16 bytes

// Typed keys of a plug-in: the twelve-byte "KEY" head, then the held keys.
constexpr int kTypedKeysHeaderSize = 12;
constexpr int kTypedKeysMaxHeld = 6;
QByteArray typedKeys(quint8 modifiers, const QByteArray &heldKeys);  // byte 9 = 0
QByteArray typedMediaKey(quint8 usage);                              // byte 9 = 2, 10 = usage

// ---- Light strips ----

constexpr int kLightStripPayload = 118;
// "SETLB" and the bytes in a 128-byte packet; empty (refused) above 118 bytes.
QByteArray lightStrip(const QList<quint8> &bytes);
// The 64-byte "SETLB" packet of the light swatches: previous (64 bytes, else zeros) with
// red, green and blue of one position written at 10 + 3 * position.
constexpr int kLightSwatchPacketSize = 64;
QByteArray lightSwatches(const QByteArray &previous);
QByteArray withSwatchColour(QByteArray packet, int position, quint8 red, quint8 green, quint8 blue);

// ---- Keyboard views ----

QByteArray keyboardSleep();                 // "sleep" 0, 11 bytes
QByteArray keyboardWake();                  // "wake" 0, 10 bytes
// "WEB", 0, 0 and 1 (on) or 0 (off): 11 bytes. A keyboard in web mode is driven by its web
// configuration page instead of the key images.
QByteArray keyboardWebMode(bool on);
QByteArray keyboardLayer(quint8 page);      // "LAYER", 0, 0, the page, 0: 12 bytes

// ---- Screens and strips ----

// Header of one part of a Tolvane strip picture (18 bytes, big-endian): "BAT", the part
// index, the frame counter, the part's byte length, 176 and 560.
QByteArray tolvaneStripHeader(qint8 part, qint8 counter, quint32 length);
// "BGPIC" header of a background picture: 10-13 byte count, 14-21 x, y, width, height,
// 22 layer; a PNG picture adds 0xFF at 23.
QByteArray backgroundPictureHeader(quint32 imageBytes, int x, int y, int width, int height, int layer,
                                   bool png);
// "BGCLE" and the area byte (area 0 or less gives 2, 1 gives 1, others 3): 11 bytes.
QByteArray clearBackground(int area);
QByteArray clearTouchStrip();               // "BGCLE", 0, 0xFF: 12 bytes
// Boot videos: the start record's payload ("M_V", 0xAA) that precedes the video, and the
// command that stops a video upload the device is taking ("INTVID", 0: 12 bytes).
QByteArray bootVideoStart();
QByteArray interruptVideo();
// The same stop as a 1024-byte control packet, as the four-position screensaver window
// sends it ("CRT", 0, 0, "INTVID", zeros).
QByteArray interruptVideoControl();
// "fix", 0 and 0 (transfer mode on) or 1 (off): 11 bytes.
QByteArray transferMode(bool on);
QByteArray calibrationStart();              // "CHECK" and zeros, 64 bytes
// A calibration acknowledgement ("ACK", 0, "ARXCHECK", then two status bytes): 0 when the
// calibration finished ("OK"), the step 1 to 15 (followed by 3) while it runs, -1 for
// anything else, also a short or foreign report.
int calibrationAckStatus(const QByteArray &report);

// ---- Tolvane keyboards and the screen-device commands sent when a device opens ----

// "LAYER" and the page's low byte at 10: the 128-byte packet that selects a keyboard page.
QByteArray tolvaneLayer(int page);
// "DIS" zero-filled to 129 bytes: asks a Tolvane keyboard to acknowledge the connection.
QByteArray tolvaneConnect();
// "RTCT", 0, then year (16-bit), month, day, hour, minute, second: 129 bytes.
struct ClockTime
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
QByteArray tolvaneClock(const ClockTime &time);
// "QUCMD": light control 0x1F (on) or 0x11 at 10, 0x11 at 11, vibration 0x11 (on) or 0xFF at
// 13, 0x11 at 15; 64 bytes.
QByteArray lightControlAndVibration(bool lightControlOn, bool vibrationOn);
// "SENS", 0 and (sensitivity + 1) mod 256 at 10; 64 bytes.
QByteArray keySensitivity(int storedSensitivity);
// "SLIDE" and 0 (screen on) or 1 (off) at 10; 1024 bytes.
QByteArray screenSwitch(bool on);

// ---- Dial pads ----

// "KEY", 0, 0, "S", "T" in 64 bytes: asks a dial pad for its status.
QByteArray dialPadStatusRequest();
// "KEY", the knob (1 wheel, 2 dial) at 10 and its rotation sensitivity at 11, in 64 bytes.
QByteArray knobSensitivity(quint8 knob, quint8 value);

// ---- Sorvand keyboard: F-key functions ----

constexpr int kFunctionKeyCount = 12;
constexpr int kFunctionCodeSize = 4;
constexpr int kFunctionCount = 13;   // the last one, "none", is four zero bytes
constexpr int kFunctionKeyPacketSize = 63;
constexpr int kFunctionKeyTableOffset = 15;
// The four bytes of function index 0..12 (brightness down and up, action centre, dock,
// search, backlight, previous, play/pause, next, mute, volume down and up, none); an index
// outside the table gives the "none" code.
QByteArray functionKeyCode(int function);
// "KEYNUM" (bytes 5-10), the checksum of bytes 15-62 as a big-endian 32-bit sum at 11-14,
// then the code of F1..F12 from byte 15: 63 bytes. A missing or short code counts as none.
QByteArray functionKeyTable(const QList<QByteArray> &codes);

// ---- Light strips and key-pad LEDs ----

// "LBLIG" with the LED brightness at byte 10: 12 bytes for a change, 1024 for on and off.
QByteArray ledStripBrightness(quint8 brightness, int size = 12);
constexpr int kLongLightPacketSize = 1024;
// "QUCMD" with the light mode at byte 10, 1024 bytes.
QByteArray lightStripMode(quint8 mode);
// Whether bytes a keyboard's web page sends are its light colours ("CRT", 0, 0, "RGBS" at the
// start), which only the shown page may send.
bool isKeyboardLightColours(const QByteArray &packet);
// "DELED": back to the device's own colours, 12 bytes.
QByteArray lightStripDeviceColours();
// "SETLB" with ledCount times red, green, blue from byte 10, 1024 bytes.
QByteArray lightStripSolidColour(quint8 red, quint8 green, quint8 blue, int ledCount);
// The strip's colour limit: value (HSV) capped at 120 of 255, hue and saturation kept.
struct Rgb
{
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    bool operator==(const Rgb &o) const { return red == o.red && green == o.green && blue == o.blue; }
};
Rgb cappedStripColour(quint8 red, quint8 green, quint8 blue);
// "SETLB" of a four-segment strip (Pirrel Pro): segment s at 10 + 3 s, 64 bytes.
constexpr int kSegmentCount = 4;
QByteArray lightStripSegments(const QList<Rgb> &segments);

// ---- Firmware upgrade ----

// "APPNEW" (11 bytes): the application firmware restarts into its boot loader.
QByteArray bootloaderSwitch();

// ---- Key-cap skins and key styles ----

// Varnok keyboards: "STYL", 0, the chosen skin's index (from 0), four zeros: 15 bytes.
QByteArray keycapSkinSelect(quint8 index);
// Varnok keyboards: "STYL", 0, the slot number (from 1): 11 bytes; the pictures follow.
QByteArray keycapSkinBegin(quint8 slotNumber);
// Varnok keyboards: "CRT", 0, 0, "LOG", the picture's byte count (big-endian), three zeros,
// the key (1..6), the row (0 or 1), the slot number: 18 bytes before each picture.
QByteArray keycapSkinPictureHeader(quint32 length, quint8 key, quint8 row, quint8 slotNumber);
// Lorva pads: "M_V" and the slot number, 4 bytes without the "CRT" framing.
QByteArray keyStyleSelect(quint8 slotNumber);
// Lorva pads: "CRT", 0, 0xFF, "LOG", the picture's byte count (big-endian), the set code, the
// slot number, the page (0 or 1), the position (from 1), zeros up to 1024 bytes.
QByteArray keyStylePictureHeader(quint32 length, quint8 setCode, quint8 slotNumber, quint8 page, quint8 position);

} // namespace DeviceProtocol
