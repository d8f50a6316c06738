#pragma once

#include "devicemodels/drivers/devicedriver.h"
#include "devicemodels/drivers/knobcodes.h"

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
    // The four knobs below the strip, left to right, and their row when their locations are
    // asked for by coordinates (knob n is location n; the scene stores it at "n-1,0").
    static constexpr KnobCodes kKnob1{55, 160, 161};
    static constexpr KnobCodes kKnob2{53, 80, 81};
    static constexpr KnobCodes kKnob3{51, 144, 145};
    static constexpr KnobCodes kKnob4{54, 112, 113};
    static constexpr int kKnobRow = 2;
    static constexpr int knobColumn(int knob) { return knob - 1; }
    // A swipe across the screen, and a touch of the screen above knob 1 to 4.
    static constexpr int kSwipeLeft = 56;
    static constexpr int kSwipeRight = 57;
    static constexpr int kFirstKnobTouch = 64;
    static constexpr int kLastKnobTouch = 67;
    static constexpr int kStripModeReport = 120;

    QString familyName() const override { return QStringLiteral("Pirrel strips"); }
    bool drives(const QString &modelKey) const override;
    DeviceKeyEvents decodeReport(const DeviceReport &report) const override;
    QList<KnobCodes> knobs() const override { return {kKnob1, kKnob2, kKnob3, kKnob4}; }

    static bool isSlide(int code) { return code == kSlideLeft || code == kSlideRight; }
    static bool isStripArea(int code) { return code >= kFirstStripArea && code <= kLastStripArea; }
    static bool isSwipe(int code) { return code == kSwipeLeft || code == kSwipeRight; }
    // The knob (1 to 4) whose screen part a touch code reports; 0 for other codes.
    static int touchedKnobOf(int code)
    {
        return code >= kFirstKnobTouch && code <= kLastKnobTouch ? code - kFirstKnobTouch + 1 : 0;
    }
    // Codes the pad also sends while its strip shows the control bar; the strip has them then.
    static bool isCoveredByStripMode(int code)
    {
        return isSwipe(code) || touchedKnobOf(code) != 0 || code == kStripModeReport;
    }

    // The strip areas are a touch of the strip in its control-bar mode: down on an item, held,
    // lifted.
    static constexpr int kStripPress = kFirstStripArea;
    static constexpr int kStripHold = kFirstStripArea + 1;
    static constexpr int kStripLift = kLastStripArea;
    // The Pirrel Pro firmware from which the strip reports its touches ("TP" reports, whose
    // gestures PirrelProStripTouches recognises) in place of the strip codes.
    static constexpr int kTouchFirmware = 16;

    // The strip's reader: the strip codes of the control-bar mode before the touch firmware
    // (PirrelStripCodes), the touches of the touch firmware (PirrelProStripTouches).
    std::unique_ptr<DeviceReportReader> makeReportReader(DeviceReportReader::Output output) const override;
    // The firmware number: the last run of decimal digits of the trimmed version text; -1
    // without one.
    static int firmwareNumber(const QString &version);
    // The one rule for the touch firmware: a Pirrel Pro whose firmware (its version text, else
    // its dotted form) is the touch firmware or newer.
    static bool reportsTouches(const DeviceReport &report);
};
