#pragma once

#include "capture/touchgesturerecognizer.h"
#include "deviceview/striptouchreports.h"

#include <optional>

// The strip touch reports of a Pirrel Pro with the new firmware, turned into the recogniser's
// input: times count from the press of the touch (the touch base).
class PirrelProTouchReports
{
public:
    // The input of one touch; nullopt for a touch outside the strip.
    std::optional<TouchGestureRecognizer::InputEvent> toInput(const DeviceReports::StripTouch &touch);
    bool isTouchBaseValid() const { return m_reports.hasBase(); }
    void invalidateTouchBase() { m_reports.invalidateTouchBase(); }
    quint16 lastTouchId() const { return m_reports.lastTouchIdentifier(); }

private:
    StripTouchReports m_reports{StripTouchReports::kPirrelProLast};
};
