#pragma once

#include "devicemodels/drivers/devicedriver.h"
#include "devicemodels/drivers/knobcodes.h"

// The Grelp pads: keys and three knobs. A knob's press and turn codes stand for the knob's
// key; key codes go through the model's location map.
class GrelpPadDriver : public DeviceDriver
{
public:
    static constexpr KnobCodes kKnob1{55, 160, 161};
    static constexpr int kKnob1Location = 18;
    static constexpr KnobCodes kKnob2{53, 80, 81};
    static constexpr int kKnob2Location = 16;
    static constexpr KnobCodes kKnob3{51, 144, 145};
    static constexpr int kKnob3Location = 17;

    QString familyName() const override { return QStringLiteral("Grelp pads"); }
    bool drives(const QString &modelKey) const override;
    DeviceKeyEvents decodeReport(const DeviceReport &report) const override;
    QList<KnobCodes> knobs() const override { return {kKnob1, kKnob2, kKnob3}; }
    // The view stands the knobs at 16, 17 and 18 from the top: the log's knob 2 first.
    QList<KnobCodes> knobsAsShown() const override { return {kKnob2, kKnob3, kKnob1}; }
    // A knob's key for its codes, else the code itself.
    int keyLocation(int code) const override;
};
