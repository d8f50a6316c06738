#pragma once

#include "devicemodels/drivers/devicedriver.h"
#include "devicemodels/drivers/knobcodes.h"

// The Nevrok pad: keys above a row of four knobs. The knobs report the Pirrel codes, but the
// second and the fourth knob sit in swapped columns.
class NevrokPadDriver : public DeviceDriver
{
public:
    static constexpr KnobCodes kKnob1{55, 160, 161};
    static constexpr int kKnob1Column = 0;
    static constexpr KnobCodes kKnob2{53, 80, 81};
    static constexpr int kKnob2Column = 3;
    static constexpr KnobCodes kKnob3{51, 144, 145};
    static constexpr int kKnob3Column = 2;
    static constexpr KnobCodes kKnob4{54, 112, 113};
    static constexpr int kKnob4Column = 1;
    static constexpr int kKnobRow = 2;

    QString familyName() const override { return QStringLiteral("Nevrok pad"); }
    bool drives(const QString &modelKey) const override;
    DeviceKeyEvents decodeReport(const DeviceReport &report) const override;
    QList<KnobCodes> knobs() const override { return {kKnob1, kKnob2, kKnob3, kKnob4}; }
    // The knob's key (by its place in the pad's grid) for its codes, else the code itself.
    int keyLocation(int code) const override;
};
