#pragma once

#include <QObject>
#include <QPointF>

class QTimer;

// One recognised gesture on a device's touch screen strip.
struct TouchGestureEvent
{
    enum Kind { Pressed = 0, Moved = 1, Tap = 2, LongPress = 3, Swipe = 4, Released = 5, Canceled = 6 };
    enum Direction { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

    Kind kind = Pressed;
    Direction direction = None;
    QPointF start;
    QPointF current;
    QPointF previous;
    qint64 timeMs = 0;
};

// Turns the raw touches of a strip (press, moves, release, cancel, with the device's time) into
// gestures: every press, a tap (released without moving beyond the tap tolerance, before the
// long press), a long press (held still that long; reported while still held), moves beyond the
// tolerance with the direction of each step, a swipe at a release that travelled at least the
// swipe distance, and the release or cancel itself.
class TouchGestureRecognizer : public QObject
{
    Q_OBJECT

public:
    using GestureEvent = TouchGestureEvent;

    struct InputEvent
    {
        enum Kind { Pressed = 0, Moved = 1, Released = 2, Cancelled = 3 };
        Kind kind = Pressed;
        double x = 0;
        double y = 0;
        qint64 timeMs = 0;
        int touchId = 1;
    };

    static constexpr double kDefaultTapMoveTolerance = 10.0;
    static constexpr double kDefaultSwipeMinimumDistance = 60.0;
    static constexpr int kDefaultLongPressMs = 500;

    explicit TouchGestureRecognizer(QObject *parent = nullptr);

    // False when not finite or not above the tap tolerance.
    bool setSwipeMinimumDistance(double distance);
    // False when negative, not finite, or not below the swipe distance.
    bool setTapMoveTolerance(double tolerance);
    double swipeMinimumDistance() const { return m_swipeDistance; }
    double tapMoveTolerance() const { return m_tapTolerance; }
    // How long a still touch must be held for a long press (on ActionClock, so tests advance it).
    void setLongPressDuration(int ms) { m_longPressMs = std::max(ms, 1); }

    void processInputEvent(const InputEvent &event);

signals:
    void gestureEventReady(const TouchGestureEvent &event);

private:
    void emitGesture(TouchGestureEvent::Kind kind, TouchGestureEvent::Direction direction, qint64 timeMs);
    static TouchGestureEvent::Direction directionOf(QPointF delta);
    void onLongPressDue(quint64 touch);

    double m_tapTolerance = kDefaultTapMoveTolerance;
    double m_swipeDistance = kDefaultSwipeMinimumDistance;
    int m_longPressMs = kDefaultLongPressMs;
    bool m_down = false;
    bool m_moved = false;
    bool m_longPressed = false;
    quint64 m_touch = 0;
    QPointF m_start;
    QPointF m_current;
    QPointF m_previous;
    qint64 m_pressTime = 0;
};
