#include "pluginmanager/pluginprocessstarter.h"

#include <QProcess>

PluginProcessStarter::PluginProcessStarter()
{
    setObjectName(QStringLiteral("PluginProcessStarter"));
    QThread::start();
}

PluginProcessStarter::~PluginProcessStarter()
{
    {
        std::lock_guard locker(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    wait();
    // Taken once more so that the worker's last unlock is seen to come before the members
    // are destroyed (QThread::wait is invisible to ThreadSanitizer).
    std::lock_guard locker(m_mutex);
}

void PluginProcessStarter::start(QProcess *process, const QString &program, const QStringList &arguments)
{
    QThread *home = process->thread();
    process->moveToThread(this);
    {
        std::lock_guard locker(m_mutex);
        m_away.insert(process);
        m_jobs.push_back({process, program, arguments, home});
    }
    m_changed.notify_all();
}

void PluginProcessStarter::waitUntilBack(QProcess *process)
{
    std::unique_lock locker(m_mutex);
    m_changed.wait(locker, [this, process] { return !m_away.contains(process); });
}

void PluginProcessStarter::run()
{
    // No event loop: the thread only starts processes (its event dispatcher takes their
    // notifiers until they move back).
    std::unique_lock locker(m_mutex);
    forever {
        m_changed.wait(locker, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty())
            return;
        const Job job = m_jobs.front();
        m_jobs.pop_front();
        locker.unlock();
        job.process->start(job.program, job.arguments, QIODevice::ReadWrite);
        job.process->moveToThread(job.home);
        locker.lock();
        m_away.remove(job.process);
        m_changed.notify_all();
    }
}
