/*
 * Holds back a window's UpdateRequest events that come sooner than one frame after the last paint.
 * A due request passes the event filter at once; an early one is swallowed and a single-shot timer
 * sends a fresh one in its place. Both ways set m_lastPaint, from which the next wait is measured.
 */
#include "mainwindow/windowframepacer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>

#include <cmath>

namespace {

qint64 monotonicMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

} // namespace

WindowFramePacer::WindowFramePacer(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_clock(monotonicMs)
{
    m_frame.setSingleShot(true);
    m_frame.setTimerType(Qt::PreciseTimer);
    connect(&m_frame, &QTimer::timeout, this, &WindowFramePacer::onFrameDue);
    window->installEventFilter(this);
}

int WindowFramePacer::frameInterval() const
{
    if (m_frameMs > 0)
        return m_frameMs;
    const QScreen *screen = m_window ? m_window->screen() : nullptr;
    const qreal rate = screen ? screen->refreshRate() : 0;
    // Rounded down: 60 Hz gives 16 ms, 144 Hz gives 6. Without a usable rate it is 16.
    return rate >= 1 ? qMax(1, int(std::floor(1000.0 / rate))) : 16;
}

bool WindowFramePacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest || m_sending)
        return QObject::eventFilter(watched, event);
    if (m_held)
        return true; // the held paint takes this one with it
    const qint64 now = m_clock();
    const qint64 since = now - m_lastPaint;
    // A clock that ran backwards counts as due, or the wait could grow past a frame.
    if (!m_painted || since >= frameInterval() || since < 0) {
        m_painted = true;
        m_lastPaint = now;
        return false;
    }
    // Qt asks for no further paint until this one is delivered: the frame's end delivers it.
    m_held = true;
    // With a 16 ms frame, a request 10 ms after the last paint waits 6 ms.
    m_frame.start(int(frameInterval() - since));
    return true;
}

void WindowFramePacer::onFrameDue()
{
    m_frame.stop();
    if (!m_held || !m_window)
        return;
    m_held = false;
    m_lastPaint = m_clock();
    // Lets the filter pass this request; m_lastPaint was just set, so it would otherwise be held
    // again.
    m_sending = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_window, &request);
    m_sending = false;
}
