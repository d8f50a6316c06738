#pragma once

#include <QSet>
#include <QStringList>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <mutex>

class QProcess;

// Starts plug-in processes on a thread of its own. Starting a program makes the starting
// thread wait until the kernel has loaded it (QProcess starts through vfork), which for a
// large program such as Node.js takes milliseconds each; the GUI thread hands the process
// over instead and gets it back, started, a moment later. Jobs pass under a standard mutex,
// so ThreadSanitizer sees every hand-over.
class PluginProcessStarter : public QThread
{
public:
    PluginProcessStarter();
    ~PluginProcessStarter() override;

    // The process (no parent, living in the caller's thread, signals connected) is started
    // with the program and arguments and then moved back to the caller's thread.
    void start(QProcess *process, const QString &program, const QStringList &arguments);
    // Waits until a process handed to start() is back (started or failed); at once otherwise.
    void waitUntilBack(QProcess *process);

protected:
    void run() override;

private:
    struct Job
    {
        QProcess *process;
        QString program;
        QStringList arguments;
        QThread *home;
    };

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    QSet<QProcess *> m_away;
    bool m_stopping = false;
};
