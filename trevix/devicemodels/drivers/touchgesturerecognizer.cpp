/*
 * Follows one touch at a time from press to release or cancel and emits the gestures it finds on
 * the way. processInputEvent filters the input and hands it to one handler per type; the handlers
 * update the shared touch state, and makeGestureEvent builds each event from it. Two timers work
 * alongside: one reports a long press while the finger rests, the other cancels a touch that has
 * gone silent. A gesture ends in resetState, which runs after the last event is emitted because
 * that event is built from the state.
 */
#include "devicemodels/drivers/touchgesturerecognizer.h"

#include <QElapsedTimer>
#include <QLineF>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

TouchGestureRecognizer::TouchGestureRecognizer(QObject *parent) : TouchGestureRecognizer(Clock(), parent) {}

TouchGestureRecognizer::TouchGestureRecognizer(Clock clock, QObject *parent) : QObject(parent), m_clock(std::move(clock))
{
    // Registered by name so that queued connections can carry these types; the last line adds the
    // nested alias as a second name for the same type.
    qRegisterMetaType<TouchGestureRecognizer::InputEvent>("TouchGestureRecognizer::InputEvent");
    qRegisterMetaType<TouchGestureEvent>("TouchGestureEvent");
    qRegisterMetaType<TouchGestureEvent>("TouchGestureRecognizer::GestureEvent");
}

// A pending step cannot be withdrawn from the clock, so each one remembers the generation it was
// started in. Started as generation 1 and then stopped (now 2), it still falls due but finds 1
// unequal to 2 and does nothing.
void TouchGestureRecognizer::Timer::start(int ms)
{
    const quint64 generation = ++m_generation;
    const QPointer<TouchGestureRecognizer> owner(m_owner);
    // The owner is tested first, since m_generation is gone once the recogniser is.
    auto step = [owner, this, generation] {
        // The timer lives in its recogniser: a gone recogniser took it along.
        if (owner && m_generation == generation)
            (owner->*m_step)();
    };
    if (m_owner->m_clock.after)
        m_owner->m_clock.after(ms, std::move(step));
    else
        QTimer::singleShot(ms, m_owner, std::move(step));
}

qint64 TouchGestureRecognizer::now() const
{
    if (m_clock.now)
        return m_clock.now();
    // One clock shared by all recognisers, started on first use. Its zero point does not matter,
    // as only differences are taken.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

bool TouchGestureRecognizer::setTapMoveTolerance(double tolerance)
{
    // Tolerance stays below swipe distance, and both setters guard this, so order matters: to go
    // from 12 and 45 to 50 and 90, raise the swipe distance first. NaN needs its own check because
    // it passes every comparison here.
    if (!std::isfinite(tolerance) || tolerance < 0 || tolerance >= m_swipeDistance)
        return false;
    m_tapTolerance = tolerance;
    return true;
}

bool TouchGestureRecognizer::setSwipeMinimumDistance(double distance)
{
    if (!std::isfinite(distance) || distance <= m_tapTolerance)
        return false;
    m_swipeDistance = distance;
    return true;
}

bool TouchGestureRecognizer::setInputTimeoutMilliseconds(int ms)
{
    if (ms != 0 && ms <= kLongPressMs)
        return false;
    m_inputTimeoutMs = ms;
    // During a touch the new time-out counts from now, not from the last report.
    if (ms == 0)
        m_inputTimeoutTimer.stop();
    else if (m_active)
        m_inputTimeoutTimer.start(std::max(ms, 1));
    return true;
}

bool TouchGestureRecognizer::setSingleTouchMode(bool single)
{
    if (m_active && single != m_singleTouch)
        return false;
    m_singleTouch = single;
    return true;
}

// Forgets the touch but keeps the settings (tolerances, time-out, touch mode). Stopping the timers
// also disarms steps already on their way.
void TouchGestureRecognizer::resetState()
{
    m_longPressTimer.stop();
    m_inputTimeoutTimer.stop();
    m_active = false;
    m_touchId = 0;
    m_leftTolerance = false;
    m_longPressReported = false;
    m_start = m_current = m_previous = QPointF();
    m_lastTime = 0;
    m_pressClockValid = false;
}

void TouchGestureRecognizer::cancelCurrentGesture(qint64 time)
{
    if (!m_active)
        return;
    m_longPressTimer.stop();
    m_inputTimeoutTimer.stop();
    // Listeners still see isActive() as true while they handle this event.
    emit gestureEventReady(makeGestureEvent(GestureType::Canceled, m_current, time));
    resetState();
}

void TouchGestureRecognizer::restartInputTimeout()
{
    if (m_inputTimeoutMs > 0)
        m_inputTimeoutTimer.start(m_inputTimeoutMs);
}

TouchGestureEvent TouchGestureRecognizer::makeGestureEvent(GestureType type, const QPointF &position, qint64 time) const
{
    GestureEvent event;
    event.type = type;
    event.start = m_start;
    event.current = position;
    event.previous = m_previous;
    event.delta = position - m_previous;
    event.totalDelta = position - m_start;
    event.time = time;
    event.distance = QLineF(m_start, position).length();
    if (type == GestureType::Swipe || type == GestureType::Moved)
        event.direction = detectSwipeDirection(event.totalDelta);
    return event;
}

TouchGestureRecognizer::SwipeDirection TouchGestureRecognizer::detectSwipeDirection(const QPointF &vector)
{
    // Screen coordinates (y grows downwards); a tie goes to the horizontal axis.
    if (std::abs(vector.x()) >= std::abs(vector.y()))
        return vector.x() >= 0 ? SwipeDirection::Right : SwipeDirection::Left;
    return vector.y() >= 0 ? SwipeDirection::Down : SwipeDirection::Up;
}

void TouchGestureRecognizer::processInputEvent(const InputEvent &event)
{
    // In single-touch mode a second finger is ignored altogether, its release and cancel included,
    // so it cannot end the first finger's gesture.
    if (m_singleTouch && m_active && (event.type == InputEventType::Pressed || event.touchId != m_touchId))
        return;
    switch (event.type) {
    case InputEventType::Pressed:
        handlePressed(event);
        return;
    case InputEventType::Moved:
        handleMoved(event);
        return;
    case InputEventType::Released:
        handleReleased(event);
        return;
    case InputEventType::Canceled:
        handleCanceled(event);
        return;
    }
}

qint64 TouchGestureRecognizer::pressClockElapsed() const
{
    return m_pressClockValid ? now() - m_pressClockStart : m_lastTime;
}

// Takes the later of the reported time and the press clock, so a cancel is never timed before the
// last report: with 900 reported and 850 on the clock it gives 900.
qint64 TouchGestureRecognizer::elapsedSincePress() const
{
    return m_pressClockValid ? std::max(m_lastTime, pressClockElapsed()) : m_lastTime;
}

double TouchGestureRecognizer::distanceFromStart(const QPointF &position) const
{
    return QLineF(m_start, position).length();
}

void TouchGestureRecognizer::handlePressed(const InputEvent &event)
{
    // Reached with a running gesture only outside single-touch mode; the old gesture gets its
    // cancel before the new press is reported.
    if (m_active)
        cancelCurrentGesture(elapsedSincePress());
    else
        resetState();
    m_active = true;
    m_touchId = event.touchId;
    m_leftTolerance = false;
    m_start = m_current = m_previous = event.position;
    m_lastTime = event.time;
    m_pressClockStart = now();
    m_pressClockValid = true;
    m_longPressTimer.start(kLongPressMs);
    restartInputTimeout();
    emit gestureEventReady(makeGestureEvent(GestureType::Pressed, event.position, event.time));
}

void TouchGestureRecognizer::handleMoved(const InputEvent &event)
{
    if (!m_active)
        return;
    m_previous = m_current;
    m_current = event.position;
    m_lastTime = event.time;
    restartInputTimeout();
    // A distance equal to the tolerance is still near. Moves inside it are not reported, though
    // they restart the time-out above. Once the touch has left, every move is reported, even back
    // near the start.
    if (distanceFromStart(m_current) > m_tapTolerance) {
        m_longPressTimer.stop();
        m_leftTolerance = true;
    } else if (!m_leftTolerance) {
        return;
    }
    emit gestureEventReady(makeGestureEvent(GestureType::Moved, m_current, event.time));
}

void TouchGestureRecognizer::handleReleased(const InputEvent &event)
{
    if (!m_active)
        return;
    m_current = event.position;
    m_lastTime = event.time;
    m_longPressTimer.stop();
    m_inputTimeoutTimer.stop();
    // After a long press only the release follows. Otherwise, with the default distances, a touch
    // that ends 30 from its start is neither tap nor swipe, and one that left the tolerance and
    // came back is no tap either.
    if (!m_longPressReported) {
        const double distance = distanceFromStart(m_current);
        const bool near = !m_leftTolerance && distance <= m_tapTolerance;
        // The release can be handled before the long-press timer has run; the reported time then
        // decides, so 700 ms is a long press and not a tap.
        if (near && event.time >= kLongPressMs) {
            m_longPressReported = true;
            emit gestureEventReady(makeGestureEvent(GestureType::LongPress, m_current, event.time));
        } else if (near) {
            emit gestureEventReady(makeGestureEvent(GestureType::Tap, m_current, event.time));
        } else if (distance >= m_swipeDistance) {
            emit gestureEventReady(makeGestureEvent(GestureType::Swipe, m_current, event.time));
        }
    }
    emit gestureEventReady(makeGestureEvent(GestureType::Released, m_current, event.time));
    resetState();
}

void TouchGestureRecognizer::handleCanceled(const InputEvent &event)
{
    if (!m_active)
        return;
    // A cancel at (0, 0) carries no position: keep the last known one.
    if (event.position.x() != 0 || event.position.y() != 0) {
        m_previous = m_current;
        m_current = event.position;
    }
    // A cancel without a time takes the press clock's alone (the reports' last time only when
    // there is no clock).
    cancelCurrentGesture(event.time > 0 ? event.time : pressClockElapsed());
}

void TouchGestureRecognizer::onLongPressTimeout()
{
    if (!m_active || m_longPressReported || distanceFromStart(m_current) > m_tapTolerance)
        return;
    m_longPressReported = true;
    // Carries the fixed 650 ms, not a measured time.
    emit gestureEventReady(makeGestureEvent(GestureType::LongPress, m_current, kLongPressMs));
}

void TouchGestureRecognizer::onInputTimeout()
{
    if (m_active)
        cancelCurrentGesture(elapsedSincePress());
}
