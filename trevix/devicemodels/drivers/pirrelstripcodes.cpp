/*
 * Turns the byte reports of the older strip firmware into key codes with values, handed to
 * m_keyReport. read sorts a report into a strip code or a touch state; readTouch compares each
 * touch state with the one before to find press and release, and uses later for the hold and the
 * delayed lift. All reports of a device must pass through the same object in order, since the
 * result depends on the remembered state.
 */
#include "devicemodels/drivers/pirrelstripcodes.h"

#include "devicemodels/drivers/devicekeyevent.h"
#include "devicemodels/drivers/devicereports.h"
#include "devicemodels/drivers/pirrelstripdriver.h"

PirrelStripCodes::PirrelStripCodes(KeyReport keyReport, Schedule schedule)
    : m_keyReport(std::move(keyReport)), m_schedule(std::move(schedule))
{
}

bool PirrelStripCodes::read(const DeviceReport &report)
{
    // Every report of the pad comes here: its bytes are looked at before the settings.
    const std::optional<int> code = DeviceReports::stripCode(report.bytes);
    const std::optional<DeviceReports::StripTouchState> touch =
        code ? std::nullopt : DeviceReports::stripTouchState(report.bytes);
    if (!code && !touch)
        return false;
    // The strip speaks so only in its control-bar mode, and the touch firmware not at all.
    if (!report.modes.stripControlBar || PirrelStripDriver::reportsTouches(report))
        return false;
    if (code) {
        if (*code != m_lastStripCode) {
            m_keyReport(PirrelStripDriver::kStripTouch, *code);
            // A new strip code means the finger is sliding: dropping the pending press keeps the
            // 500 ms step from sending a hold.
            m_lastStripCode = quint16(*code);
            m_pressPending = false;
        }
        return true;
    }
    readTouch(touch->state, touch->code);
    return true;
}

void PirrelStripCodes::later(int ms, std::function<void()> step)
{
    // The step uses the reader's own fields, so it must not run after the reader is gone. The
    // timer holds only a weak reference; a shared one would make the test pass at any time.
    m_schedule(ms, [alive = std::weak_ptr<void>(m_alive), step = std::move(step)] {
        if (alive.lock())
            step();
    });
}

void PirrelStripCodes::readTouch(int state, int code)
{
    using P = PirrelStripDriver;
    m_lastStripCode = 0;
    // Only the change from 0 to 1 is a press; repeated reports of state 1 do not start the hold
    // time again.
    if (m_previousState == 0 && state == 1 && code != 0) {
        m_pressPending = true;
        const quint64 press = ++m_pressGeneration;
        m_keyReport(P::kStripPress, code);
        later(kHoldMs, [this, press, code] {
            // Both tests are needed: the first fails after a release or a slide, the second when a
            // newer press has set the flag again.
            if (m_pressPending && press == m_pressGeneration) {
                m_pressPending = false;
                m_keyReport(P::kStripHold, code);
            }
        });
    } else if (m_previousState == 1 && state == 0 && code != 0 && code == m_previousCode) {
        const quint16 released = m_previousCode;
        if (m_pressPending) {
            m_pressPending = false;
            // Released early, for example after 200 ms: 152 goes out now and 153 follows 50 ms
            // later. After a full hold, the branch below sends 153 at once.
            m_keyReport(P::kStripHold, code);
            const quint64 press = m_pressGeneration;
            later(kReleaseGapMs, [this, press, released] {
                m_keyReport(P::kStripLift, released);
                // A press that came in the meantime keeps its own state.
                if (press == m_pressGeneration) {
                    m_previousCode = 0;
                    m_previousState = 0;
                }
            });
        } else {
            m_keyReport(P::kStripLift, released);
            m_previousCode = 0;
            m_previousState = 0;
        }
    }
    m_previousState = quint16(state);
    m_previousCode = quint16(code);
    m_lastStripCode = quint16(code);
}
