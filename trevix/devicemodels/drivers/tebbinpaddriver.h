#pragma once

#include "devicemodels/drivers/devicedriver.h"
#include "devicemodels/drivers/knobcodes.h"

#include <array>

// The Tebbin three-knob pads: six keys, three buttons and three knobs. A knob reports its
// press and its two turn directions with codes of its own; all three stand for the knob's key.
class TebbinPadDriver : public DeviceDriver
{
public:
    // The three knob keys and the codes each reports (press, turn left, turn right).
    static constexpr int kFirstKnobLocation = 7;
    static constexpr int kFirstKnobPress = 53;
    static constexpr int kFirstKnobLeft = 80;
    static constexpr int kFirstKnobRight = 81;
    static constexpr int kSecondKnobLocation = 8;
    static constexpr int kSecondKnobPress = 51;
    static constexpr int kSecondKnobLeft = 144;
    static constexpr int kSecondKnobRight = 145;
    static constexpr int kThirdKnobLocation = 9;
    static constexpr int kThirdKnobPress = 52;
    static constexpr int kThirdKnobLeft = 96;
    static constexpr int kThirdKnobRight = 97;
    // The three buttons: code 37 is button 1, codes 48 and 49 buttons 2 and 3.
    static constexpr int kButton1 = 37;
    static constexpr int kButton2 = 48;
    static constexpr int kButton3 = 49;

    QString familyName() const override { return QStringLiteral("Tebbin pads"); }
    bool drives(const QString &modelKey) const override;
    QList<KnobCodes> knobs() const override
    {
        return {{kFirstKnobPress, kFirstKnobLeft, kFirstKnobRight},
                {kSecondKnobPress, kSecondKnobLeft, kSecondKnobRight},
                {kThirdKnobPress, kThirdKnobLeft, kThirdKnobRight}};
    }
    int keyLocation(int code) const override { return knobOrKeyLocation(code); }

    // The location a code stands for: a knob's key for its press and turn codes, else the
    // code itself.
    static int knobOrKeyLocation(int code);
    // The button (1 to 3) a code reports; 0 for other codes.
    static int buttonOf(int code);

    DeviceKeyEvents decodeReport(const DeviceReport &report) const override;
    // The three-knob pads of either generation (false: not one of them). The key pads whose
    // records list them as Tebbin pads decode with it too.
    static bool decodeTebbinPad(const DeviceReport &report, bool v25, DeviceKeyEvents &out);
    // The knobs of the three-knob pads and keyboards at `location`: the press codes (logged as
    // "0x33", "0x34", "0x35") and the turn codes 80, 81, 96, 97, 144 and 145.
    static bool threeKnobEvent(const DeviceReport &report, int location, const std::array<int, 3> &pressCodes,
                               DeviceKeyEvent::KnobPress press, DeviceKeyEvents &out);
};
