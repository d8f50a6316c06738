#pragma once

#include <QThread>

#include <atomic>
#include <functional>

typedef struct _XDisplay Display;

// Tells when the window manager names another active window, from the X server's own
// events: a thread on a private connection waits for PropertyNotify of _NET_ACTIVE_WINDOW on
// the root window, so nothing runs while the desktop is still. Where the root carries no such
// property (no window manager, or one that does not keep it), the thread looks every
// fallback interval instead, until the property appears. The callback runs on the thread:
// once at start, then at every change (or look).
class X11ActiveWindowWatcher : public QThread
{
public:
    X11ActiveWindowWatcher(std::function<void()> onChange, int fallbackIntervalMs);
    ~X11ActiveWindowWatcher() override;

    // False when no X server can be reached (the reason is given).
    bool startWatching(QString *reason = nullptr);
    void stopWatching();
    void setFallbackInterval(int ms);
    // Whether the last look found the property, so that changes arrive as events.
    bool isEventDriven() const { return m_eventDriven.load(); }

protected:
    void run() override;

private:
    void wake();

    std::function<void()> m_onChange;
    std::atomic<int> m_fallbackMs;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_eventDriven{false};
    Display *m_display = nullptr;
    int m_wakeFd = -1;
};
