#include "logthrottle.h"

#include <chrono>

namespace {
qint64 steadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

LogThrottle::LogThrottle(int burst, qint64 intervalMs)
    : m_clock(&steadyMilliseconds), m_burst(qMax(1, burst)), m_intervalMs(qMax<qint64>(1, intervalMs))
{
}

void LogThrottle::setClock(Clock clock)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clock = clock ? std::move(clock) : Clock(&steadyMilliseconds);
    m_windows.clear();
}

void LogThrottle::setBurst(int burst, qint64 intervalMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_burst = qMax(1, burst);
    m_intervalMs = qMax<qint64>(1, intervalMs);
}

LogThrottle::Verdict LogThrottle::take(const std::string &kind)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const qint64 now = m_clock();
    Verdict verdict;
    auto found = m_windows.find(kind);
    if (found == m_windows.end()) {
        found = m_windows.emplace(kind, Window{now, 0, 0}).first;
    } else if (now - found->second.startMs >= m_intervalMs) {
        verdict.leftOut = found->second.leftOut;
        found->second = Window{now, 0, 0};
    }
    Window &window = found->second;
    if (window.written < m_burst) {
        ++window.written;
        verdict.write = true;
    } else {
        ++window.leftOut;
    }
    return verdict;
}
