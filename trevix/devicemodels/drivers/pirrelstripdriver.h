#pragma once

#include "devicemodels/drivers/devicedriver.h"

// The Pirrel and Pirrel Pro pads with their touch strip: besides keys and knobs the strip
// reports slides and touches with codes of its own.
class PirrelStripDriver : public DeviceDriver
{
public:
    static constexpr int kSlideLeft = 177;
    static constexpr int kSlideRight = 178;
    static constexpr int kStripTouch = 121;
    static constexpr int kFirstStripArea = 151;
    static constexpr int kLastStripArea = 153;

    QString familyName() const override { return QStringLiteral("Pirrel strips"); }
    bool drives(const QString &modelKey) const override;

    static bool isSlide(int code) { return code == kSlideLeft || code == kSlideRight; }
    static bool isStripArea(int code) { return code >= kFirstStripArea && code <= kLastStripArea; }
    // Codes the pad also sends while its strip shows the control bar; the strip has them then.
    static bool isCoveredByStripMode(int code)
    {
        return code == 56 || code == 57 || (code >= 64 && code <= 67) || code == 120;
    }
};
