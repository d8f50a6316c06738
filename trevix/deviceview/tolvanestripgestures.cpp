#include "deviceview/tolvanestripgestures.h"

#include "devicemodels/drivers/stripgesturesteps.h"

#include <QtDebug>

namespace {

template <typename Hook, typename... Args>
void call(const Hook &hook, Args... args)
{
    if (hook)
        hook(args...);
}

} // namespace

void TolvaneStripGestures::route(const TouchGestureEvent &event)
{
    const QPoint point = StripGestureSteps::rounded(event.current);
    switch (event.type) {
    case TouchGestureEvent::GestureType::Pressed:
        m_tapPending = false;
        call(m_hooks.pressed, point);
        break;
    case TouchGestureEvent::GestureType::Moved:
        if (StripGestureSteps::isSidewaysStep(event))
            call(m_hooks.moved, point);
        break;
    case TouchGestureEvent::GestureType::Tap:
        m_tapPending = true;
        break;
    case TouchGestureEvent::GestureType::LongPress:
        m_tapPending = true;
        call(m_hooks.longPressed, point);
        break;
    case TouchGestureEvent::GestureType::Swipe:
        m_tapPending = false;
        if (event.direction == TouchGestureEvent::SwipeDirection::Up)
            call(m_hooks.nextScene);
        else if (event.direction == TouchGestureEvent::SwipeDirection::Down)
            call(m_hooks.previousScene);
        else if (event.direction != TouchGestureEvent::SwipeDirection::None)
            call(m_hooks.moved, point);
        break;
    case TouchGestureEvent::GestureType::Released:
        if (m_tapPending)
            call(m_hooks.released, point);
        call(m_hooks.moveReleased, point);
        m_tapPending = false;
        break;
    case TouchGestureEvent::GestureType::Canceled:
        qWarning().noquote() << "[Tolvane Gesture] Canceled:" << point << "duration:" << event.time << "ms";
        call(m_hooks.touchBaseLost);
        m_tapPending = false;
        call(m_hooks.canceled, point);
        break;
    }
}
