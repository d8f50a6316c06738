#pragma once

#include <QPoint>

// The Pirrel Pro strip as four tap areas of 200 units, one per knob.
namespace PirrelTapRouting {

inline constexpr int kSegmentWidth = 200;

// Segment 0 below 200 (negative x too), x / 200 up to 799, 3 above.
inline int segmentOf(int x)
{
    if (x < kSegmentWidth)
        return 0;
    if (x > 4 * kSegmentWidth - 1)
        return 3;
    return x / kSegmentWidth;
}

// The point inside its segment: x limited to 0..199, y to 0..129.
inline QPoint pointInSegment(const QPoint &point)
{
    const int x = point.x() - kSegmentWidth * segmentOf(point.x());
    return QPoint(qBound(0, x, kSegmentWidth - 1), qBound(0, point.y(), 129));
}

} // namespace PirrelTapRouting
