#pragma once

#include "devicemodels/drivers/devicedriver.h"

// The Hadrix dial pad: keys, two knobs and the link state of its wireless connection. It is
// asked for its status as soon as it is open and answers on code 0.
class HadrixDialPadDriver : public DeviceDriver
{
public:
    static constexpr int kFirstKnobLocation = 4;
    static constexpr int kFirstKnobPress = 4;
    static constexpr int kFirstKnobLeft = 80;
    static constexpr int kFirstKnobRight = 81;
    static constexpr int kSecondKnobLocation = 5;
    static constexpr int kSecondKnobLeft = 96;
    static constexpr int kSecondKnobRight = 97;
    static constexpr int kStatusCode = 0;
    // Link states as the window title shows them.
    static constexpr int kLinkDisconnected = 1;
    static constexpr int kLinkSleeping = 2;
    static constexpr int kLinkConnected = 3;

    QString familyName() const override { return QStringLiteral("Hadrix dial pad"); }
    bool drives(const QString &modelKey) const override;
    DeviceKeyEvents decodeReport(const DeviceReport &report) const override;
    void sendArrival(KXDevice *device, const QString &modelKey, const DeviceArrival &arrival) const override;
    int keyLocation(int code) const override { return knobOrKeyLocation(code); }
    // The dial (pressed and turned) and the ring around it (turned only: no press code).
    static constexpr int kNoPress = -1;
    QList<KnobCodes> knobs() const override
    {
        return {KnobCodes{kFirstKnobPress, kFirstKnobLeft, kFirstKnobRight},
                KnobCodes{kNoPress, kSecondKnobLeft, kSecondKnobRight}};
    }

    static bool isKnobCode(int code)
    {
        return code == kFirstKnobPress || code == kFirstKnobLeft || code == kFirstKnobRight || code == kSecondKnobLeft
            || code == kSecondKnobRight;
    }
    static bool isLeftTurn(int code) { return code == kFirstKnobLeft || code == kSecondKnobLeft; }
    static bool isRightTurn(int code) { return code == kFirstKnobRight || code == kSecondKnobRight; }
    static int knobOrKeyLocation(int code);
    // The link state of a status report's value ("C", "D", "S"); 0 for other values.
    static int linkStateOf(int value);
};
