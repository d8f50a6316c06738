#pragma once

#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>

// A worker thread that looks at a copy of the running-plug-in table once a minute or when
// woken. It declares the request to restart a plug-in; no check leads to one yet.
class MonitorPluginProgressTool : public QThread
{
    Q_OBJECT
public:
    static MonitorPluginProgressTool *instance(QObject *parent = nullptr);
    // Stops the worker, waits for it without a time limit and deletes the singleton.
    static void release();

    void startThread();
    void quitThread();
    // The wake-up interval; 60000 ms unless a test asks for another before startThread.
    void setWakeupInterval(int milliseconds) { m_interval = milliseconds; }
    bool isStopped() const;
    // Passes made so far (each took one copy of the table, or none once the manager is gone).
    int passCount() const { return m_passes.load(); }

public slots:
    void onWakeupThread();

signals:
    void sigPluginProgressNeedToRestart(const QString &registrationId);

protected:
    ~MonitorPluginProgressTool() override;
    void timerEvent(QTimerEvent *event) override;
    void run() override;

private:
    explicit MonitorPluginProgressTool(QObject *parent = nullptr);
    void examineTable();

    bool m_stop = true;
    int m_timerId = -1;
    int m_interval = 60000;
    // Standard locks, so that ThreadSanitizer sees them.
    std::recursive_mutex m_tableMutex;
    mutable std::mutex m_waitMutex;
    std::condition_variable m_wake;
    bool m_wakeRequested = false;
    std::atomic<int> m_passes{0};
    static MonitorPluginProgressTool *instancePointer;
};
