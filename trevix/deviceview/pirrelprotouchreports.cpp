#include "deviceview/pirrelprotouchreports.h"

#include <QtDebug>

std::optional<TouchGestureRecognizer::InputEvent> PirrelProTouchReports::toInput(const DeviceReports::StripTouch &report)
{
    const std::optional<StripTouchInput> touch = m_reports.read(report);
    if (!touch)
        return std::nullopt;
    TouchGestureRecognizer::InputEvent input;
    input.type = TouchGestureRecognizer::InputEventType(touch->kind);
    input.position = touch->point;
    input.touchId = 1;
    input.time = touch->timeMs;
    if (touch->kind == StripTouchInput::Cancelled)
        qInfo().noquote() << "[Tolvane Input] Canceled:" << touch->point.x() << touch->point.y();
    return input;
}
