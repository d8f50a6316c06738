#pragma once

#include "devicemodels/drivers/devicedriver.h"

// The Obrech pads: twelve screen keys, reported by codes 1 to 12 that give the key's place in
// the pad's key list, and four buttons (two display modes, previous and next page). The
// Mundrik pads and the small twelve-key pads report their keys and modes with the same codes;
// there codes 49 to 51 are three display modes.
class ObrechPadDriver : public DeviceDriver
{
public:
    static constexpr int kFirstKeyCode = 1;
    static constexpr int kLastKeyCode = 12;
    static constexpr int kFirstModeCode = 49;
    static constexpr int kSecondModeCode = 50;
    static constexpr int kPreviousPageCode = 51;
    static constexpr int kNextPageCode = 52;
    static constexpr int kLastMundrikModeCode = 51;

    QString familyName() const override { return QStringLiteral("Obrech pads"); }
    bool drives(const QString &modelKey) const override;

    static bool isKeyCode(int code) { return code >= kFirstKeyCode && code <= kLastKeyCode; }
    // The key's index in the pad's key list; -1 for codes that are no key.
    static int keyPositionOf(int code) { return isKeyCode(code) ? code - kFirstKeyCode : -1; }
    static bool isModeCode(int code) { return code == kFirstModeCode || code == kSecondModeCode; }
    static bool isPageCode(int code) { return code == kPreviousPageCode || code == kNextPageCode; }
    static bool isMundrikModeCode(int code) { return code >= kFirstModeCode && code <= kLastMundrikModeCode; }

    DeviceKeyEvents decodeReport(const DeviceReport &report) const override;
    // The Mundrik group (keys by position, mode buttons, one step per report) and the Obrech
    // pads with the current firmware's Mundrik and Dunvel screens (the press look, the
    // action on release, mode and page buttons); false: not one of them.
    static bool decodeMundrikPad(const DeviceReport &report, DeviceKeyEvents &out);
    static bool decodeObrechPad(const DeviceReport &report, DeviceKeyEvents &out);
};
