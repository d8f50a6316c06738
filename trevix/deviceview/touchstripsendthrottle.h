#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Throttles the pictures of a touch strip to the device: a burst of changes sends one picture
// at once and then at most one per minimum interval, always the newest. The clock and the
// send itself are injected, so the timing is tested without waiting.
class TouchStripSendThrottle : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>;   // milliseconds, monotonic
    using Condition = std::function<bool()>;
    using Send = std::function<void()>;

    static constexpr int kMinimumIntervalMs = 33;

    TouchStripSendThrottle(Condition ready, Send send, QObject *parent = nullptr);

    void setClock(const Clock &clock) { m_clock = clock; }
    void setMinimumInterval(int milliseconds) { m_minimumIntervalMs = milliseconds; }

    // A strip picture changed: send it now or when the interval has passed.
    void schedule();
    // Sends the pending picture, if any and if the strip can be sent.
    void sendNow();

    bool isPending() const { return m_pending; }
    bool isTimerActive() const { return m_timer.isActive(); }
    int timerInterval() const { return m_timer.interval(); }

private:
    Condition m_ready;
    Send m_send;
    Clock m_clock;
    QTimer m_timer;
    bool m_pending = false;
    bool m_sentOnce = false;
    qint64 m_lastSentMs = 0;
    int m_minimumIntervalMs = kMinimumIntervalMs;
};
