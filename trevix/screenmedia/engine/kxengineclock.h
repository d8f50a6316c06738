#pragma once

// The clock of the video engine: watchdog deadlines and frame pacing read it, so tests can
// drive them with a clock of their own instead of waiting real seconds.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class KxEngineClock
{
public:
    virtual ~KxEngineClock();

    // Monotonic milliseconds.
    virtual int64_t nowMs() = 0;

    // Waits on cv (lock held by the caller) until pred holds or the clock reaches
    // deadlineMs; returns pred().
    virtual bool waitUntil(std::unique_lock<std::mutex> &lock, std::condition_variable &cv, int64_t deadlineMs,
                           const std::function<bool()> &pred) = 0;

    // The process-wide steady clock.
    static std::shared_ptr<KxEngineClock> steady();
};
