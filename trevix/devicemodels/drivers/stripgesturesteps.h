#pragma once

#include "devicemodels/drivers/touchgesturerecognizer.h"

#include <QPoint>

#include <cmath>

// What the strip gesture tables read off a gesture.
namespace StripGestureSteps {

inline QPoint rounded(const QPointF &point)
{
    return QPoint(int(std::lround(point.x())), int(std::lround(point.y())));
}

// A move sideways that reached a new whole x: the strip follows it.
inline bool isSidewaysStep(const TouchGestureEvent &event)
{
    const bool sideways = event.direction == TouchGestureEvent::SwipeDirection::Left || event.direction == TouchGestureEvent::SwipeDirection::Right;
    return sideways && rounded(event.current).x() != int(std::lround(event.previous.x()));
}

} // namespace StripGestureSteps
