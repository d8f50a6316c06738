/*
 * Turns a strip touch into the recogniser's input: a touch beyond the last point is dropped, and
 * device times become milliseconds since the press, whose time is kept as the base.
 */
#include "devicemodels/drivers/striptouchreports.h"

std::optional<StripTouchInput> StripTouchReports::read(const DeviceReports::StripTouch &touch)
{
    // The last point itself still counts: with a width of 799, x 799 passes and 800 does not.
    if (touch.x > m_last.width() || touch.y > m_last.height())
        return std::nullopt;
    const int x = touch.x;
    const int y = touch.y;
    const quint32 deviceTime = touch.deviceTime;
    m_lastIdentifier = touch.touchId;

    StripTouchInput input;
    input.kind = StripTouchInput::Kind(touch.kind);
    input.point = QPointF(x, y);
    // The device clock wraps; the unsigned difference stays right across the wrap.
    switch (input.kind) {
    case StripTouchInput::Pressed:
        m_baseTime = deviceTime;
        m_baseValid = true;
        input.timeMs = 0;
        break;
    case StripTouchInput::Moved:
        input.timeMs = qint64(quint32(deviceTime - m_baseTime));
        break;
    case StripTouchInput::Released:
        input.timeMs = qint64(quint32(deviceTime - m_baseTime));
        m_baseValid = false;
        break;
    case StripTouchInput::Cancelled:
        // Without a valid base there is no press to count from, so the cancel gets time 0.
        input.timeMs = m_baseValid ? qint64(quint32(deviceTime - m_baseTime)) : 0;
        m_baseValid = false;
        break;
    }
    return input;
}
