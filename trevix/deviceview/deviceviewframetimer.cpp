/*
 * Drives the view's shared timer from the view's own events: the constructor starts it at once and
 * installs the filter that stops and restarts it.
 */
#include "deviceview/deviceviewframetimer.h"

#include <QEvent>
#include <QWidget>

DeviceViewFrameTimer::DeviceViewFrameTimer(QWidget *view, std::function<void()> onViewClosed, int intervalMs)
    : QObject(view), m_onViewClosed(std::move(onViewClosed))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    // A zero interval would fire whenever the event loop is idle, so 0 becomes 1 ms.
    m_timer.setInterval(qMax(1, intervalMs));
    m_timer.start();
    view->installEventFilter(this);
}

bool DeviceViewFrameTimer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        m_timer.stop();
        if (m_onViewClosed)
            m_onViewClosed();
    } else if (event->type() == QEvent::Show && !m_timer.isActive()) {
        m_timer.start();
    }
    // The base filter returns false, so the view still handles the event itself.
    return QObject::eventFilter(watched, event);
}
