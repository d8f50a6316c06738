#pragma once

#include "devicemodels/drivers/devicedriver.h"
#include "devicemodels/drivers/knobcodes.h"

// The Lorva pads: fifteen screen keys, two side keys and one knob. A report of value 255 is
// the pad telling its display mode, not a key.
class LorvaPadDriver : public DeviceDriver
{
public:
    static constexpr int kModeReportValue = 255;
    static constexpr int kFirstKeyLocation = 1;
    static constexpr int kLastKeyLocation = 17;
    // The two side keys report codes 30 and 31 and sit at locations 16 and 17.
    static constexpr int kSideKey1Code = 30;
    static constexpr int kSideKey1Location = 16;
    static constexpr int kSideKey2Code = 31;
    static constexpr int kSideKey2Location = 17;
    // The knob's key and its codes.
    static constexpr int kKnobLocation = 18;
    static constexpr int kKnobPress = 35;
    static constexpr int kKnobLeft = 50;
    static constexpr int kKnobRight = 51;

    QString familyName() const override { return QStringLiteral("Lorva pads"); }
    bool drives(const QString &modelKey) const override;
    QList<KnobCodes> knobs() const override { return {KnobCodes{kKnobPress, kKnobLeft, kKnobRight}}; }
    int keyLocation(int code) const override { return keyLocationOf(code); }

    // The key location of a key code (side keys moved to their places); knob codes and codes
    // outside the keys give the code itself.
    static int keyLocationOf(int code);
    static bool isKeyLocation(int location) { return location >= kFirstKeyLocation && location <= kLastKeyLocation; }

    DeviceKeyEvents decodeReport(const DeviceReport &report) const override;
    // The Lorva screen pads (false: not one of them); the key pads listed with them decode
    // with it too.
    static bool decodeLorvaPad(const DeviceReport &report, DeviceKeyEvents &out);
};
