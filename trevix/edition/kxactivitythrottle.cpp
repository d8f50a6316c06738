#include "kxactivitythrottle.h"

#include <QElapsedTimer>

namespace {

qint64 monotonicMilliseconds()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer.elapsed();
}

} // namespace

KXActivityThrottle::KXActivityThrottle(qint64 intervalMs, Clock clock)
    : m_intervalMs(intervalMs)
    , m_clock(clock ? std::move(clock) : Clock(monotonicMilliseconds))
{
    restart();
}

void KXActivityThrottle::restart()
{
    m_startedAt = m_clock();
}

bool KXActivityThrottle::tryPass()
{
    if (m_clock() - m_startedAt < m_intervalMs)
        return false;
    restart();
    return true;
}
