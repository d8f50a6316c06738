#include "deviceview/touchstripsendthrottle.h"

#include <QElapsedTimer>

#include <memory>

TouchStripSendThrottle::TouchStripSendThrottle(Condition ready, Send send, QObject *parent)
    : QObject(parent), m_ready(std::move(ready)), m_send(std::move(send))
{
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    m_clock = [elapsed] { return elapsed->elapsed(); };
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TouchStripSendThrottle::sendNow);
}

void TouchStripSendThrottle::schedule()
{
    if (!m_ready || !m_ready()) {
        m_pending = false;
        m_timer.stop();
        return;
    }
    m_pending = true;
    const qint64 elapsed = m_clock() - m_lastSentMs;
    if (m_sentOnce && elapsed < m_minimumIntervalMs) {
        if (!m_timer.isActive())
            m_timer.start(int(std::max<qint64>(m_minimumIntervalMs - elapsed, 1)));
        return;
    }
    m_timer.stop();
    sendNow();
}

void TouchStripSendThrottle::sendNow()
{
    // Called early (not by the timer), it leaves nothing for the timer to do.
    m_timer.stop();
    if (!m_pending || !m_ready || !m_ready()) {
        m_pending = false;
        return;
    }
    m_pending = false;
    if (m_send)
        m_send();
    m_lastSentMs = m_clock();
    m_sentOnce = true;
}
