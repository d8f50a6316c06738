#pragma once

#include <QMutex>
#include <QObject>

#include <functional>

class QThread;
class QTimer;

// Runs one check repeatedly on a thread of its own. The interval is a setting so that tests and
// callers choose it; pollNow runs the same check at once on the caller's thread. Checks never
// run concurrently.
class PollingThread : public QObject
{
    Q_OBJECT
public:
    PollingThread(std::function<void()> check, int intervalMs, QObject *parent = nullptr);
    ~PollingThread() override;

    void start();
    void stop();
    bool isRunning() const;
    void setInterval(int ms);
    void pollNow();

private:
    std::function<void()> m_check;
    QMutex m_checkMutex;
    QThread *m_thread = nullptr;
    QTimer *m_timer = nullptr;
    int m_intervalMs;
};
