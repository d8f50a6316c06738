#include "kxlibrary/monitorapplicationstool.h"

#include "kxlibrary/processwideinstance.h"
#include "os/processtable.h"

#include <tuple>

MonitorApplicationsTool *MonitorApplicationsTool::instance()
{
    return ProcessWideInstance<MonitorApplicationsTool>::get();
}

void MonitorApplicationsTool::release()
{
    ProcessWideInstance<MonitorApplicationsTool>::release();
}

MonitorApplicationsTool::MonitorApplicationsTool(QObject *parent)
    : PollingMonitor(2000, parent)
{
    qRegisterMetaType<ApplicationToMonitor>();
    setPollingNeeded(false);
}

MonitorApplicationsTool::~MonitorApplicationsTool()
{
    stopThread();
}

void MonitorApplicationsTool::addMonitorApplication(const QString &registrationId,
                                                    const QList<ApplicationToMonitor> &applications)
{
    QList<ApplicationToMonitor> kept;
    for (const ApplicationToMonitor &application : applications) {
        if (!application.name.trimmed().isEmpty())
            kept.append(application);
    }
    QMutexLocker locker(&m_mutex);
    if (kept.isEmpty())
        m_registrations.remove(registrationId);
    else
        m_registrations.insert(registrationId, kept);
    const bool needed = !m_registrations.isEmpty();
    locker.unlock();
    setPollingNeeded(needed);
}

void MonitorApplicationsTool::removeMonitorApplication(const QString &registrationId)
{
    QMutexLocker locker(&m_mutex);
    m_registrations.remove(registrationId);
    const bool needed = !m_registrations.isEmpty();
    locker.unlock();
    setPollingNeeded(needed);
}

void MonitorApplicationsTool::check()
{
    {
        QMutexLocker locker(&m_mutex);
        if (m_registrations.isEmpty())
            return;
    }
    const QList<ProcessInfo> processes = ProcessTable::snapshot();
    QList<std::tuple<QString, QString, bool>> changes;
    {
        QMutexLocker locker(&m_mutex);
        for (auto it = m_registrations.begin(); it != m_registrations.end(); ++it) {
            for (ApplicationToMonitor &application : it.value()) {
                const bool running = ProcessTable::isRunning(application.name, processes);
                if (running != application.launched) {
                    application.launched = running;
                    changes.append({it.key(), application.name, running});
                }
            }
        }
    }
    for (const auto &change : changes)
        emit applicationLaunchedStateChanged(std::get<0>(change), std::get<1>(change), std::get<2>(change));
}
