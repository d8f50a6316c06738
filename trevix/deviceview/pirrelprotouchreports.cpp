#include "pirrelprotouchreports.h"

#include "devicecontrol/devicecontroller.h"
#include "devicemodels/drivers/devicereports.h"
#include "devicemodels/drivers/pirrelstripdriver.h"

#include <QtDebug>

bool PirrelProTouchReports::isNewFirmware(const DeviceController *device)
{
    return device
           && PirrelStripDriver::reportsTouches(device->modelKey(), device->firmwareVersion(),
                                                device->firmwareVersionDotted());
}

std::optional<TouchGestureRecognizer::InputEvent> PirrelProTouchReports::toInput(const QByteArray &report)
{
    const std::optional<DeviceReports::StripTouch> touch = DeviceReports::stripTouch(report);
    if (!touch || touch->x > kMaximumX || touch->y > kMaximumY)
        return std::nullopt;
    const int x = touch->x;
    const int y = touch->y;
    const quint32 deviceTime = touch->deviceTime;
    m_lastTouchId = touch->touchId;

    TouchGestureRecognizer::InputEvent input;
    input.type = TouchGestureRecognizer::InputEventType(touch->kind);
    input.position = QPointF(x, y);
    input.touchId = 1;
    switch (input.type) {
    case TouchGestureRecognizer::InputEventType::Pressed:
        input.time = 0;
        m_baseTime = deviceTime;
        m_baseValid = true;
        break;
    case TouchGestureRecognizer::InputEventType::Moved:
        input.time = qint64(deviceTime - m_baseTime);
        break;
    case TouchGestureRecognizer::InputEventType::Released:
        input.time = qint64(deviceTime - m_baseTime);
        m_baseValid = false;
        break;
    case TouchGestureRecognizer::InputEventType::Canceled:
        input.time = m_baseValid ? qint64(deviceTime - m_baseTime) : 0;
        qInfo().noquote() << "[Tolvane Input] Canceled:" << x << y;
        m_baseValid = false;
        break;
    }
    return input;
}
