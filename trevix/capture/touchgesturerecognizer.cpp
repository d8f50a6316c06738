/*
 * Keeps the state of one touch at a time and derives gestures from it as raw events arrive. A
 * press resets that state, reports itself and arms a delayed check; later events update the points
 * and may mark the touch as moved, which rules out a tap or long press. Events other than a press
 * are dropped while no touch is down. Press, release and cancel each change the touch number, so a
 * check armed for an earlier touch does nothing.
 */
#include "touchgesturerecognizer.h"

#include "actions/actionclock.h"

#include <QLineF>

#include <cmath>

TouchGestureRecognizer::TouchGestureRecognizer(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<TouchGestureEvent>("TouchGestureEvent");
}

bool TouchGestureRecognizer::setSwipeMinimumDistance(double distance)
{
    // The swipe distance must stay above the tolerance, so the order of calls matters: going from
    // 10 and 60 to 80 and 200 needs the distance set first.
    if (!std::isfinite(distance) || distance <= m_tapTolerance)
        return false;
    m_swipeDistance = distance;
    return true;
}

bool TouchGestureRecognizer::setTapMoveTolerance(double tolerance)
{
    if (tolerance < 0 || !std::isfinite(tolerance) || tolerance >= m_swipeDistance)
        return false;
    m_tapTolerance = tolerance;
    return true;
}

TouchGestureEvent::Direction TouchGestureRecognizer::directionOf(QPointF delta)
{
    if (delta.isNull())
        return TouchGestureEvent::None;
    // A tie counts as horizontal, so (5, -5) gives Right.
    if (std::abs(delta.x()) >= std::abs(delta.y()))
        return delta.x() < 0 ? TouchGestureEvent::Left : TouchGestureEvent::Right;
    return delta.y() < 0 ? TouchGestureEvent::Up : TouchGestureEvent::Down;
}

void TouchGestureRecognizer::emitGesture(TouchGestureEvent::Kind kind, TouchGestureEvent::Direction direction,
                                         qint64 timeMs)
{
    TouchGestureEvent gesture;
    gesture.kind = kind;
    gesture.direction = direction;
    gesture.start = m_start;
    gesture.current = m_current;
    gesture.previous = m_previous;
    gesture.timeMs = timeMs;
    emit gestureEventReady(gesture);
}

void TouchGestureRecognizer::processInputEvent(const InputEvent &event)
{
    const QPointF point(event.x, event.y);
    switch (event.kind) {
    case InputEvent::Pressed: {
        m_down = true;
        m_moved = false;
        m_longPressed = false;
        m_start = m_current = m_previous = point;
        m_pressTime = event.timeMs;
        const quint64 touch = ++m_touch;
        emitGesture(TouchGestureEvent::Pressed, TouchGestureEvent::None, event.timeMs);
        ActionClock::after(this, m_longPressMs, [this, touch] { onLongPressDue(touch); });
        return;
    }
    case InputEvent::Moved:
        if (!m_down)
            return;
        m_previous = m_current;
        m_current = point;
        // Stays set until the next press, so returning to the start makes no tap. At tolerance 10,
        // moves along x to 6 and 12 report only the step from 6 to 12.
        if (!m_moved && QLineF(m_start, m_current).length() > m_tapTolerance)
            m_moved = true; // no tap and no long press any more
        if (m_moved && m_current != m_previous)
            emitGesture(TouchGestureEvent::Moved, directionOf(m_current - m_previous), event.timeMs);
        return;
    case InputEvent::Released: {
        if (!m_down)
            return;
        m_down = false;
        ++m_touch;
        m_previous = m_current;
        m_current = point;
        const QPointF travel = m_current - m_start;
        // A quick touch may bring no Moved event, so the release point is tested too. With the
        // defaults, 0 to 70 gives Swipe then Released; 0 to 30 gives only Released.
        if (!m_moved && QLineF(m_start, m_current).length() > m_tapTolerance)
            m_moved = true;
        if (!m_moved && !m_longPressed)
            emitGesture(TouchGestureEvent::Tap, TouchGestureEvent::None, event.timeMs);
        else if (m_moved && QLineF(QPointF(), travel).length() >= m_swipeDistance)
            emitGesture(TouchGestureEvent::Swipe, directionOf(travel), event.timeMs);
        emitGesture(TouchGestureEvent::Released, TouchGestureEvent::None, event.timeMs);
        return;
    }
    case InputEvent::Cancelled:
        if (!m_down)
            return;
        m_down = false;
        ++m_touch;
        emitGesture(TouchGestureEvent::Canceled, TouchGestureEvent::None, event.timeMs);
        return;
    }
}

void TouchGestureRecognizer::onLongPressDue(quint64 touch)
{
    // Only for the touch that armed it, still down and still in place.
    if (touch != m_touch || !m_down || m_moved || m_longPressed)
        return;
    m_longPressed = true;
    // Stamped in the input events' time, not the timer's.
    emitGesture(TouchGestureEvent::LongPress, TouchGestureEvent::None, m_pressTime + m_longPressMs);
}
