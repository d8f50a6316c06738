#include "deviceview/pirrelprostripgestures.h"

#include "deviceview/kxactiontouchbarwidget.h"
#include "deviceview/stripgesturesteps.h"

void PirrelProStripGestures::route(const TouchGestureEvent &event)
{
    const QPoint point = StripGestureSteps::rounded(event.current);
    if (m_hooks.controlBarMode && m_hooks.controlBarMode())
        routeControlBar(event, point);
    else
        routeKnobMode(event, point);
}

void PirrelProStripGestures::emitKey(int code)
{
    if (m_hooks.keyEvent)
        m_hooks.keyEvent(code, 1);
}

void PirrelProStripGestures::routeControlBar(const TouchGestureEvent &event, QPoint point)
{
    KXActionTouchBarWidget *strip = m_strip.data();
    switch (event.type) {
    case TouchGestureEvent::GestureType::Pressed:
        m_tapPending = false;
        if (strip)
            strip->touchPressedItem(strip->getTouchbarLoactionFromX(point.x()));
        break;
    case TouchGestureEvent::GestureType::Moved:
        if (!strip)
            break;
        if (StripGestureSteps::isSidewaysStep(event))
            strip->setCoreX(point.x());
        else
            strip->touchMovedItem();
        break;
    case TouchGestureEvent::GestureType::Tap:
        m_tapPending = true;
        break;
    case TouchGestureEvent::GestureType::LongPress:
        m_tapPending = true;
        if (strip)
            strip->touchLongPressedItem();
        break;
    case TouchGestureEvent::GestureType::Swipe:
        m_tapPending = false;
        if (strip)
            strip->touchMovedItem();
        if (event.direction == TouchGestureEvent::SwipeDirection::Up)
            emitKey(177);
        else if (event.direction == TouchGestureEvent::SwipeDirection::Down)
            emitKey(178);
        break;
    case TouchGestureEvent::GestureType::Released:
        if (strip) {
            if (m_tapPending)
                strip->touchReleasedItem();
            else
                strip->touchCanceledItem();
        }
        m_tapPending = false;
        break;
    case TouchGestureEvent::GestureType::Canceled:
        if (m_hooks.touchBaseLost)
            m_hooks.touchBaseLost();
        if (strip)
            strip->touchCanceledItem();
        m_tapPending = false;
        break;
    }
}

void PirrelProStripGestures::routeKnobMode(const TouchGestureEvent &event, QPoint point)
{
    switch (event.type) {
    case TouchGestureEvent::GestureType::Tap:
    case TouchGestureEvent::GestureType::LongPress:
        m_tapPending = false;
        if (m_hooks.knobTap)
            m_hooks.knobTap(point, event.type == TouchGestureEvent::GestureType::LongPress);
        break;
    case TouchGestureEvent::GestureType::Swipe: {
        m_tapPending = false;
        static const int codes[] = {0, 177, 178, 56, 57};
        if (event.direction != TouchGestureEvent::SwipeDirection::None)
            emitKey(codes[int(event.direction)]);
        break;
    }
    case TouchGestureEvent::GestureType::Canceled:
        if (m_hooks.touchBaseLost)
            m_hooks.touchBaseLost();
        m_tapPending = false;
        break;
    case TouchGestureEvent::GestureType::Moved:
        break;
    default:
        m_tapPending = false;
        break;
    }
}
