#pragma once

#include "devicemodels/drivers/devicedriver.h"
#include "devicemodels/drivers/knobcodes.h"

// The Dresk pad: a key field between two columns of three knobs (J5 to J10 on the board).
// Keys at locations 20 to 26 act once per press, the others on press and release.
class DreskPadDriver : public DeviceDriver
{
public:
    struct Knob
    {
        KnobCodes codes;
        int column;
        int row;
    };
    static constexpr Knob kKnobJ5{{51, 144, 145}, 0, 2};
    static constexpr Knob kKnobJ6{{52, 96, 97}, 0, 1};
    static constexpr Knob kKnobJ7{{50, 128, 129}, 5, 2};
    static constexpr Knob kKnobJ8{{53, 80, 81}, 0, 0};
    static constexpr Knob kKnobJ9{{55, 160, 161}, 5, 0};
    static constexpr Knob kKnobJ10{{54, 112, 113}, 5, 1};
    static constexpr int kFirstOncePerPressLocation = 20;
    static constexpr int kLastOncePerPressLocation = 26;

    QString familyName() const override { return QStringLiteral("Dresk pad"); }
    bool drives(const QString &modelKey) const override;
    DeviceKeyEvents decodeReport(const DeviceReport &report) const override;
    QList<KnobCodes> knobs() const override { return {kKnobJ5.codes, kKnobJ6.codes, kKnobJ7.codes, kKnobJ8.codes, kKnobJ9.codes, kKnobJ10.codes}; }
    // The knob's key (by its place in the pad's grid) for its codes, else the code itself.
    int keyLocation(int code) const override;

    static bool actsOncePerPress(int location)
    {
        return location >= kFirstOncePerPressLocation && location <= kLastOncePerPressLocation;
    }
};
