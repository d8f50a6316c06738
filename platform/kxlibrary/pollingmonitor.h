#pragma once

#include <QObject>

class PollingThread;

// A monitor that looks at the system again and again on a thread of its own: the caller
// starts and stops the looks and chooses the time between them; checkNow looks once at
// once, on the caller's thread. Looks never overlap.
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

protected:
    PollingMonitor(int intervalMs, QObject *parent);
    ~PollingMonitor() override;

    // One look; runs on the polling thread, or on the caller's for checkNow.
    virtual void check() = 0;

private:
    PollingThread *m_poller = nullptr;
};
