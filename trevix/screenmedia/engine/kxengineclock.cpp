#include "kxengineclock.h"

#include <chrono>

KxEngineClock::~KxEngineClock() = default;

namespace {

class SteadyEngineClock final : public KxEngineClock
{
public:
    int64_t nowMs() override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    bool waitUntil(std::unique_lock<std::mutex> &lock, std::condition_variable &cv, int64_t deadlineMs,
                   const std::function<bool()> &pred) override
    {
        const auto deadline = std::chrono::steady_clock::time_point(std::chrono::milliseconds(deadlineMs));
        return cv.wait_until(lock, deadline, pred);
    }
};

} // namespace

std::shared_ptr<KxEngineClock> KxEngineClock::steady()
{
    static const std::shared_ptr<KxEngineClock> clock = std::make_shared<SteadyEngineClock>();
    return clock;
}
