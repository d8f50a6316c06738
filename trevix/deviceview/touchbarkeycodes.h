#pragma once

#include <QByteArray>

#include <functional>

// The key codes a device in touch-bar mode reports for its strip, turned into the canvas's
// events: 121 for a strip code ("ACK\0ARX", the same code twice in a row once), and for a
// touch ("ACK\0\0OK" with state and code) 151 on the press, 152 when it is held 500 ms or
// released sooner, 153 on the release (50 ms after 152 when the release came first).
// One per view: two devices never share a touch. The delays are injectable.
class TouchBarKeyCodes
{
public:
    static constexpr int kHoldMs = 500;
    static constexpr int kReleaseGapMs = 50;

    using Emit = std::function<void(int event, int code)>;
    using Schedule = std::function<void(int ms, std::function<void()> run)>;

    TouchBarKeyCodes(Emit emitEvent, Schedule schedule);

    // True when the report was one of the two strip forms (at least 13 bytes).
    bool handleReport(const QByteArray &report);

private:
    Emit m_emit;
    Schedule m_schedule;
    quint16 m_lastArxCode = 0;
    bool m_pressPending = false;
    quint16 m_previousState = 0;
    quint16 m_previousCode = 0;
    // Raised by every press: a delayed step of an earlier touch leaves a newer one alone.
    quint64 m_pressGeneration = 0;
};
