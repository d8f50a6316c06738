#pragma once

#include "capture/touchgesturerecognizer.h"
#include "deviceview/striptouchreports.h"

#include <QByteArray>
#include <QString>

#include <optional>

class DeviceController;

// The strip touch reports of a Pirrel Pro with the new firmware, turned into the recogniser's
// input: times count from the press of the touch (the touch base).
class PirrelProTouchReports
{
public:
    // The device reports its strip as touches (a Pirrel Pro with its touch firmware, the
    // driver's rule).
    static bool isNewFirmware(const DeviceController *device);

    // The input of one report; nullopt for a report that is no strip touch, too short, of an
    // unknown kind or outside the strip.
    std::optional<TouchGestureRecognizer::InputEvent> toInput(const QByteArray &report);
    bool isTouchBaseValid() const { return m_reports.hasBase(); }
    void invalidateTouchBase() { m_reports.invalidateTouchBase(); }
    quint16 lastTouchId() const { return m_reports.lastTouchIdentifier(); }

private:
    StripTouchReports m_reports{StripTouchReports::kPirrelProLast};
};
