/*
 * Sums detents while a timer window is open and hands over their net result once it closes.
 */
#include "actions/knobcoalescer.h"

KnobCoalescer::KnobCoalescer(QObject *owner, std::function<void(bool, bool, const QString &)> flush)
    : m_flush(std::move(flush))
    , m_timer(new ActionClock::Repeater(owner, [this] { onWindowClosed(); }))
{
}

void KnobCoalescer::addDetent(int direction, bool pressed, const QString &uuid)
{
    m_pending += direction > 0 ? 1 : -1;
    m_pressed = pressed;
    m_uuid = uuid;
    if (!m_timer->isActive())
        m_timer->start(kWindowMs);
}

void KnobCoalescer::flushNow()
{
    if (!m_timer->isActive())
        return;
    m_timer->stop();
    onWindowClosed();
}

void KnobCoalescer::onWindowClosed()
{
    const int steps = m_pending;
    const bool pressed = m_pressed;
    const QString uuid = m_uuid;
    // Cleared before the callback, so a detent added while it runs counts toward the next turn.
    m_pending = 0;
    m_pressed = false;
    m_uuid.clear();
    // Two detents one way and two back sum to 0 and run nothing.
    if (steps == 0)
        return;
    m_inFlight = steps;
    m_flushing = true;
    m_flush(steps > 0, pressed, uuid);
    m_flushing = false;
    m_inFlight = 0;
}
