#pragma once

#include <QMutex>
#include <QObject>

class PollingThread;

// A monitor that looks at the system again and again on a thread of its own: the caller
// starts and stops the looks and chooses the time between them; checkNow looks once at
// once, on the caller's thread. Looks never overlap.
//
// The thread runs only while it was started and the subclass has something to look for
// (setPollingNeeded), so an unused monitor never wakes.
//
// A subclass stops the thread in its own destructor (stopThread), so that no look runs
// while its members are being destroyed.
class PollingMonitor : public QObject
{
    Q_OBJECT
public:
    void startThread();
    void stopThread();
    void setPollInterval(int ms);
    void checkNow();
    bool isPolling() const;

protected:
    PollingMonitor(int intervalMs, QObject *parent);
    ~PollingMonitor() override;

    // One look; runs on the polling thread, or on the caller's for checkNow.
    virtual void check() = 0;
    // Called without the subclass's own locks held: stopping waits for a look to end.
    void setPollingNeeded(bool needed);

private:
    void apply();

    PollingThread *m_poller = nullptr;
    mutable QMutex m_control;
    bool m_started = false;
    bool m_needed = true;
};
