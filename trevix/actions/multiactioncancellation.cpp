/*
 * Lets a run sleep through its delays yet be woken by cancellation, with a replaceable waiter in
 * between.
 */
#include "actions/multiactioncancellation.h"

#include <chrono>

void MultiActionCancellation::cancel()
{
    {
        // Set under the mutex so that it cannot fall between a waiter's check of the flag and its
        // going to sleep, where the wake-up would be lost.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled.store(true, std::memory_order_release);
    }
    m_condition.notify_all();
}

void MultiActionCancellation::waitFor(qint64 ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (ms < 0) {
        m_condition.wait(lock, [this] { return cancelled(); });
        return;
    }
    // A fixed deadline keeps early wake-ups from lengthening the wait, and the steady clock
    // ignores changes of the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    m_condition.wait_until(lock, deadline, [this] { return cancelled(); });
}

namespace {

class TokenWaiter final : public MultiActionWaiter
{
public:
    void wait(MultiActionCancellation &token, qint64 ms) override { token.waitFor(ms); }
};

std::atomic<MultiActionWaiter *> &installedWaiter()
{
    static std::atomic<MultiActionWaiter *> waiter{nullptr};
    return waiter;
}

} // namespace

MultiActionWaiter *MultiActionWaiter::instance()
{
    static TokenWaiter real;
    MultiActionWaiter *waiter = installedWaiter().load(std::memory_order_acquire);
    return waiter ? waiter : &real;
}

void MultiActionWaiter::setInstance(MultiActionWaiter *waiter)
{
    installedWaiter().store(waiter, std::memory_order_release);
}
