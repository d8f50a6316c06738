#pragma once

#include <QtGlobal>

#include <functional>

// Lets an event through at most once per interval: the first one after the interval has run
// out passes and starts it again. The clock is injectable so tests need not wait.
class KXActivityThrottle
{
public:
    using Clock = std::function<qint64()>; // milliseconds, monotonic

    explicit KXActivityThrottle(qint64 intervalMs, Clock clock = {});

    // Starts (or restarts) the interval now.
    void restart();
    // True when more than the interval has passed since the last restart; then restarts.
    bool tryPass();

private:
    qint64 m_intervalMs;
    Clock m_clock;
    qint64 m_startedAt = 0;
};
