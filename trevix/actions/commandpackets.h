#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include "kxlibrary/imagestruct.h"

// The "CRT" command packets that key actions send to keyboards, pads and light strips, byte
// for byte: "CRT", two zero bytes, a tag, then the values. Values are cut to their low byte.
class CommandPackets
{
public:
    // (hardware key value, is a modifier bit)
    using KeyPairs = QList<QPair<quint8, bool>>;

    static constexpr int kKeyReportSlots = 8;
    static constexpr int kLightStripPayload = 118;

    static QByteArray keyboardInformation();        // "INFO", 9 bytes
    static QByteArray keyLayout(bool windows);      // "CPOS" 0 "W"/"M", 11 bytes
    static QByteArray ledMode(int mode);            // "LMOD" 0 mode, 11 bytes
    static QByteArray ledBrightness(int level);     // "LLUM" 0 level, 11 bytes
    static QByteArray ledSpeed(int speed);          // "LSPD" 0 speed, 11 bytes
    static QByteArray sleep();                      // "sleep" and five zeros, 15 bytes
    // "KEY", modifier bits at 10, key slots from 12: 20 bytes. Empty (refused) when more
    // keys than slots are given: a report never drops keys silently.
    static QByteArray keyReport(const KeyPairs &keys);
    static QByteArray keyReleaseAll();              // "KEY" and twelve zeros, 20 bytes
    // The order a device hotkey's keys are let go: n-2, n-3, ..., 0, then n-1.
    static KeyPairs releaseOrder(const KeyPairs &pressed);
    static QByteArray consumerCode(quint8 code);    // "KEY" 0 2 code, 16 bytes
    // "SETLB" and the bytes in a 128-byte packet; empty (refused) above 118 bytes.
    static QByteArray lightStrip(const QList<quint8> &bytes);

    // The command record of a packet (command 15, default send parameters, no key index).
    static ImageStruct record(const QByteArray &packet);
};

// The value of the last run of decimal digits in the text; -1 when there is none or it does
// not fit in 32 bits.
int lastNumberInString(const QString &text);
