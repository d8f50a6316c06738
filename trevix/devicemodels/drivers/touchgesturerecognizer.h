#pragma once

#include <QMetaType>
#include <QObject>
#include <QPointF>

#include <functional>

// One recognised step of a touch on a device's touch screen or strip.
struct TouchGestureEvent
{
    Q_GADGET

public:
    enum class GestureType : qint32 { Pressed = 0, Moved = 1, Tap = 2, LongPress = 3, Swipe = 4, Released = 5, Canceled = 6 };
    Q_ENUM(GestureType)
    enum class SwipeDirection : qint32 { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };
    Q_ENUM(SwipeDirection)

    GestureType type = GestureType::Tap;
    SwipeDirection direction = SwipeDirection::None; // only for Moved and Swipe
    QPointF start;
    QPointF current;
    QPointF previous;   // position before the last move
    QPointF delta;      // current - previous
    QPointF totalDelta; // current - start
    qint64 time = 0;    // milliseconds, as the input carried them
    double distance = 0; // |current - start|
};
Q_DECLARE_METATYPE(TouchGestureEvent)

// Turns the raw touch reports of a strip (press, move, release, cancel, each timed from the
// press) into gestures: every press; moves once the touch left the tap tolerance; a tap or a
// long press when it stayed near the start; a swipe when it ended far enough away; then the
// release, or a cancel when the gesture is abandoned (also after the input time-out). Its
// timers run on the clock it is given (Qt's timers by default), so tests move time themselves.
// GUI thread only.
class TouchGestureRecognizer : public QObject
{
    Q_OBJECT

public:
    using GestureEvent = TouchGestureEvent;
    using GestureType = TouchGestureEvent::GestureType;
    using SwipeDirection = TouchGestureEvent::SwipeDirection;

    enum class InputEventType : qint32 { Pressed = 0, Moved = 1, Released = 2, Canceled = 3 };
    Q_ENUM(InputEventType)

    struct InputEvent
    {
        InputEventType type = InputEventType::Pressed;
        QPointF position;
        qint64 time = 0; // since the touch went down; 0 or less when the reporter has none
        qint32 touchId = 0;
    };

    static constexpr double kDefaultTapMoveTolerance = 12.0;
    static constexpr double kDefaultSwipeMinimumDistance = 45.0;
    static constexpr int kLongPressMs = 650;
    static constexpr int kDefaultInputTimeoutMs = 2000;

    // The time base: the time now (ms, monotonic) and a step after a delay. A function left
    // empty is Qt's: a monotonic clock, a single-shot timer.
    struct Clock
    {
        std::function<qint64()> now;
        std::function<void(int ms, std::function<void()> step)> after;
    };

    explicit TouchGestureRecognizer(QObject *parent = nullptr);
    explicit TouchGestureRecognizer(Clock clock, QObject *parent = nullptr);

    // Finite, not negative and below the swipe distance.
    bool setTapMoveTolerance(double tolerance);
    double tapMoveTolerance() const { return m_tapTolerance; }
    // Finite and above the tap tolerance.
    bool setSwipeMinimumDistance(double distance);
    double swipeMinimumDistance() const { return m_swipeDistance; }
    // 0 turns the time-out off; otherwise it must outlast the long press (at least 651).
    bool setInputTimeoutMilliseconds(int ms);
    int inputTimeoutMilliseconds() const { return m_inputTimeoutMs; }
    // Refused while a gesture runs and the mode would change.
    bool setSingleTouchMode(bool single);
    bool singleTouchMode() const { return m_singleTouch; }
    bool isActive() const { return m_active; }

    void resetState();
    void cancelCurrentGesture(qint64 time);
    void restartInputTimeout();
    GestureEvent makeGestureEvent(GestureType type, const QPointF &position, qint64 time) const;
    static SwipeDirection detectSwipeDirection(const QPointF &vector);

public slots:
    void processInputEvent(const TouchGestureRecognizer::InputEvent &event);

signals:
    void gestureEventReady(const TouchGestureEvent &event);

private:
    // A timer of the recogniser on its clock: a step that is stopped or started again before
    // it falls due does not run.
    class Timer
    {
    public:
        Timer(TouchGestureRecognizer *owner, void (TouchGestureRecognizer::*step)()) : m_owner(owner), m_step(step) {}
        void start(int ms);
        void stop() { ++m_generation; }

    private:
        TouchGestureRecognizer *m_owner;
        void (TouchGestureRecognizer::*m_step)();
        quint64 m_generation = 0;
    };

    qint64 now() const;
    void handlePressed(const InputEvent &event);
    void handleMoved(const InputEvent &event);
    void handleReleased(const InputEvent &event);
    void handleCanceled(const InputEvent &event);
    void onLongPressTimeout();
    void onInputTimeout();
    qint64 elapsedSincePress() const;
    qint64 pressClockElapsed() const;
    double distanceFromStart(const QPointF &position) const;

    bool m_active = false;
    bool m_singleTouch = true;
    qint32 m_touchId = 0;
    bool m_leftTolerance = false;
    bool m_longPressReported = false;
    QPointF m_start;
    QPointF m_current;
    QPointF m_previous;
    Clock m_clock;
    Timer m_longPressTimer{this, &TouchGestureRecognizer::onLongPressTimeout};
    Timer m_inputTimeoutTimer{this, &TouchGestureRecognizer::onInputTimeout};
    bool m_pressClockValid = false;
    qint64 m_pressClockStart = 0;
    qint64 m_lastTime = 0;
    double m_tapTolerance = kDefaultTapMoveTolerance;
    double m_swipeDistance = kDefaultSwipeMinimumDistance;
    int m_inputTimeoutMs = kDefaultInputTimeoutMs;
};
Q_DECLARE_METATYPE(TouchGestureRecognizer::InputEvent)
