#include "deviceview/touchbarkeycodes.h"

namespace {

const QByteArray kArxPrefix("ACK\0ARX", 7);
const QByteArray kOkPrefix("ACK\0\0OK", 7);

quint16 be16(const QByteArray &data, int offset)
{
    return quint16((quint8(data.at(offset)) << 8) | quint8(data.at(offset + 1)));
}

} // namespace

TouchBarKeyCodes::TouchBarKeyCodes(Emit emitEvent, Schedule schedule)
    : m_emit(std::move(emitEvent)), m_schedule(std::move(schedule))
{
}

bool TouchBarKeyCodes::handleReport(const QByteArray &report)
{
    if (report.size() < 13)
        return false;
    if (report.startsWith(kArxPrefix)) {
        const quint16 code = be16(report, 10);
        if (code != m_lastArxCode) {
            m_emit(121, code);
            m_lastArxCode = code;
            m_pressPending = false;
        }
        return true;
    }
    if (!report.startsWith(kOkPrefix))
        return false;
    const quint16 state = quint8(report.at(10));
    const quint16 code = be16(report, 11);
    m_lastArxCode = 0;

    if (m_previousState == 0 && state == 1 && code != 0) {
        m_pressPending = true;
        const quint64 press = ++m_pressGeneration;
        m_emit(151, code);
        m_schedule(kHoldMs, [this, press, code] {
            if (m_pressPending && press == m_pressGeneration) {
                m_pressPending = false;
                m_emit(152, code);
            }
        });
    } else if (m_previousState == 1 && state == 0 && code != 0 && code == m_previousCode) {
        const quint16 released = m_previousCode;
        if (m_pressPending) {
            m_pressPending = false;
            m_emit(152, code);
            const quint64 press = m_pressGeneration;
            m_schedule(kReleaseGapMs, [this, press, released] {
                m_emit(153, released);
                // A press that came in the meantime keeps its own state.
                if (press == m_pressGeneration) {
                    m_previousCode = 0;
                    m_previousState = 0;
                }
            });
        } else {
            m_emit(153, released);
            m_previousCode = 0;
            m_previousState = 0;
        }
    }
    m_previousState = state;
    m_previousCode = code;
    m_lastArxCode = code;
    return true;
}
