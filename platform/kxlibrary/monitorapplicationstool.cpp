#include "kxlibrary/monitorapplicationstool.h"

#include "os/pollingthread.h"
#include "os/processtable.h"

#include <QPointer>

#include <tuple>

namespace {
MonitorApplicationsTool *g_tool = nullptr;
QMutex g_toolMutex;
}

MonitorApplicationsTool *MonitorApplicationsTool::instance()
{
    QMutexLocker locker(&g_toolMutex);
    if (!g_tool)
        g_tool = new MonitorApplicationsTool;
    return g_tool;
}

void MonitorApplicationsTool::release()
{
    QMutexLocker locker(&g_toolMutex);
    delete g_tool;
    g_tool = nullptr;
}

MonitorApplicationsTool::MonitorApplicationsTool(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<ApplicationToMonitor>();
    m_poller = new PollingThread([this] { check(); }, 2000, this);
}

MonitorApplicationsTool::~MonitorApplicationsTool()
{
    m_poller->stop();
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
}

void MonitorApplicationsTool::removeMonitorApplication(const QString &registrationId)
{
    QMutexLocker locker(&m_mutex);
    m_registrations.remove(registrationId);
}

void MonitorApplicationsTool::startThread()
{
    m_poller->start();
}

void MonitorApplicationsTool::stopThread()
{
    m_poller->stop();
}

void MonitorApplicationsTool::setPollInterval(int ms)
{
    m_poller->setInterval(ms);
}

void MonitorApplicationsTool::checkNow()
{
    m_poller->pollNow();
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
