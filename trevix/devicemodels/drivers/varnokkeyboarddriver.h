#pragma once

#include "devicemodels/drivers/devicedriver.h"

// The Varnok keyboards: asked for their configuration ("INFO") a moment after they are open;
// the keyboard needs the pause, and a timer keeps the window responsive and the steps in order.
// Its three knobs are the Tebbin pads' knobs with other press codes.
class VarnokKeyboardDriver : public DeviceDriver
{
public:
    static constexpr int kFirstKnobLocation = 7;
    static constexpr int kFirstKnobPress = 37;
    static constexpr int kFirstKnobLeft = 80;
    static constexpr int kFirstKnobRight = 81;
    static constexpr int kSecondKnobLocation = 8;
    static constexpr int kSecondKnobPress = 49;
    static constexpr int kSecondKnobLeft = 144;
    static constexpr int kSecondKnobRight = 145;
    static constexpr int kThirdKnobLocation = 9;
    static constexpr int kThirdKnobPress = 48;
    static constexpr int kThirdKnobLeft = 96;
    static constexpr int kThirdKnobRight = 97;
    // The operating-system switch reports "WI" (Windows) and "MA" (Mac) as code and value.
    static constexpr int kWindowsCode = 'W';
    static constexpr int kWindowsValue = 'I';
    static constexpr int kMacCode = 'M';
    static constexpr int kMacValue = 'A';
    enum OsSwitch { NoSwitch = -1, SwitchedToWindows = 0, SwitchedToMac = 1 };

    QString familyName() const override { return QStringLiteral("Varnok keyboards"); }
    bool drives(const QString &modelKey) const override;
    DeviceKeyEvents decodeReport(const DeviceReport &report) const override;
    QList<KnobCodes> knobs() const override
    {
        return {{kFirstKnobPress, kFirstKnobLeft, kFirstKnobRight},
                {kSecondKnobPress, kSecondKnobLeft, kSecondKnobRight},
                {kThirdKnobPress, kThirdKnobLeft, kThirdKnobRight}};
    }
    void sendArrival(KXDevice *device, const QString &modelKey, const DeviceArrival &arrival) const override;
    int keyLocation(int code) const override { return knobOrKeyLocation(code); }

    static int knobOrKeyLocation(int code);
    // The switch position a report gives (the index of the settings window's choice).
    static OsSwitch osSwitchOf(int code, int value);
};
