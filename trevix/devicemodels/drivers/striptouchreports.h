#pragma once

#include "devicemodels/drivers/devicereports.h"

#include <QPointF>
#include <QSize>

#include <optional>

// One raw touch of a screen strip, as the gesture recogniser takes it.
struct StripTouchInput
{
    enum Kind { Pressed = 0, Moved = 1, Released = 2, Cancelled = 3 };

    Kind kind = Pressed;
    QPointF point;
    int touchId = 1;
    // Milliseconds since the press of this touch (device time).
    qint64 timeMs = 0;
};

// The touches of the Tolvane strip and of the Pirrel Pro strip (from firmware 16), as
// DeviceReports::stripTouch reads them from the reports. Touches beyond the strip's last point are dropped.
// The time of a touch counts from its press; one reader per strip (the Pirrel Pro strip's is
// its driver's, the Tolvane strip's its view's).
class StripTouchReports
{
public:
    static constexpr QSize kTolvaneLast{1679, 171};
    static constexpr QSize kPirrelProLast{799, 129};

    explicit StripTouchReports(QSize lastPoint) : m_last(lastPoint) {}

    std::optional<StripTouchInput> read(const DeviceReports::StripTouch &touch);
    quint16 lastTouchIdentifier() const { return m_lastIdentifier; }
    bool hasBase() const { return m_baseValid; }
    void invalidateTouchBase() { m_baseValid = false; }

private:
    QSize m_last;
    quint32 m_baseTime = 0;
    bool m_baseValid = false;
    quint16 m_lastIdentifier = 0;
};
