#pragma once

#include <QtGlobal>

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

// How many lines of one kind a flood may write to the log: the first `burst` lines of each
// kind in an interval (a minute by default), then none until the interval has passed; the
// first line after it is told how many were left out meanwhile, so the log says how big the
// flood was in one line a minute. Safe to use from several threads.
class LogThrottle
{
public:
    // Milliseconds on a clock that never goes back; a steady clock unless a test sets another.
    using Clock = std::function<qint64()>;

    explicit LogThrottle(int burst = 1, qint64 intervalMs = 60000);

    void setClock(Clock clock);
    void setBurst(int burst, qint64 intervalMs);

    struct Verdict
    {
        bool write = false;   // the line goes to the log
        quint64 leftOut = 0;  // lines of the kind not written in the interval before this one
    };
    // One line of the kind: whether it is written, and what was left out before it.
    Verdict take(const std::string &kind = std::string());

private:
    struct Window
    {
        qint64 startMs = 0;
        int written = 0;
        quint64 leftOut = 0;
    };

    std::mutex m_mutex;
    Clock m_clock;
    int m_burst;
    qint64 m_intervalMs;
    std::unordered_map<std::string, Window> m_windows;
};
