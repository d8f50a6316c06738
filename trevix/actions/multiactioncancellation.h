#pragma once

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

// The cancellation token of one multi-action run. Cancelling is final and wakes every wait
// in progress at once; the run notices it at its next wait or check.
class MultiActionCancellation
{
public:
    bool cancelled() const { return m_cancelled.load(std::memory_order_acquire); }
    void cancel();
    // Blocks until the token is cancelled or the time has passed (a negative time: until
    // cancelled). The caller reads cancelled() to learn which.
    void waitFor(qint64 ms);

private:
    std::atomic<bool> m_cancelled{false};
    std::mutex m_mutex;
    std::condition_variable m_condition;
};

using MultiActionToken = std::shared_ptr<MultiActionCancellation>;

// How a run waits its delays. The default waits on the token; tests install one that records
// the delays and returns at once, so run orders are checked without waiting.
class MultiActionWaiter
{
public:
    virtual ~MultiActionWaiter() = default;
    static MultiActionWaiter *instance();
    // Installs the process-wide waiter (not owned); null restores the real one. Only while
    // no run is going.
    static void setInstance(MultiActionWaiter *waiter);

    virtual void wait(MultiActionCancellation &token, qint64 ms) = 0;

    // The longest delay a run waits in one step: a stored value beyond it (or a negative one,
    // which the token would read as "for ever") is held to this range.
    static constexpr qint64 kLongestDelayMs = 60 * 60 * 1000;
    static qint64 clampedDelay(qint64 ms) { return qBound<qint64>(0, ms, kLongestDelayMs); }
};
