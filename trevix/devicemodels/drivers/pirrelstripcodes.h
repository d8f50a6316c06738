#pragma once

#include "devicemodels/drivers/devicereportreader.h"

#include <QtGlobal>

#include <functional>
#include <memory>

// A Pirrel strip in its control-bar mode, before its touch firmware, reports itself in reports
// of its own; they become the family's key reports: 121 for a strip code (the same code twice
// in a row once), and for a touch 151 on the press, 152 when it is held 500 ms or released
// sooner, 153 on the release (50 ms after 152 when the release came first). One per device:
// two devices never share a touch.
class PirrelStripCodes : public DeviceReportReader
{
public:
    static constexpr int kHoldMs = 500;
    static constexpr int kReleaseGapMs = 50;

    PirrelStripCodes(KeyReport keyReport, Schedule schedule);

    bool read(const DeviceReport &report) override;

private:
    void readTouch(int state, int code);
    // Schedules a step that runs only while this reader lives: the controller replaces its
    // reader when the device's model changes, and the step's timer outlives it.
    void later(int ms, std::function<void()> step);

    KeyReport m_keyReport;
    Schedule m_schedule;
    quint16 m_lastStripCode = 0;
    bool m_pressPending = false;
    quint16 m_previousState = 0;
    quint16 m_previousCode = 0;
    // Raised by every press: a delayed step of an earlier touch leaves a newer one alone.
    quint64 m_pressGeneration = 0;
    std::shared_ptr<void> m_alive = std::make_shared<int>(0);
};
