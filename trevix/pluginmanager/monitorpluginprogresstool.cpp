/*
 * Runs a singleton worker thread that makes one pass over a copy of the plug-in table, then sleeps
 * until it is woken or stopped. The timer belongs to the thread the object lives in, so its ticks
 * arrive there and only set a flag the worker waits on. For that reason startThread and quitThread
 * have to be called on that thread. m_waitMutex guards the stop and wake-up flags both sides
 * share.
 */
#include "pluginmanager/monitorpluginprogresstool.h"

#include <QTimerEvent>

#include "pluginmanager/kxpluginmanager.h"

MonitorPluginProgressTool *MonitorPluginProgressTool::instancePointer = nullptr;

MonitorPluginProgressTool *MonitorPluginProgressTool::instance(QObject *parent)
{
    if (!instancePointer)
        instancePointer = new MonitorPluginProgressTool(parent);
    return instancePointer;
}

void MonitorPluginProgressTool::release()
{
    MonitorPluginProgressTool *monitor = instancePointer;
    if (!monitor)
        return;
    // quitThread only asks for the stop, so the wait has to come before the delete. The destructor
    // repeats both calls, which then return at once.
    monitor->quitThread();
    monitor->wait();
    instancePointer = nullptr;
    delete monitor;
}

MonitorPluginProgressTool::MonitorPluginProgressTool(QObject *parent) : QThread(parent) {}

MonitorPluginProgressTool::~MonitorPluginProgressTool()
{
    quitThread();
    wait();
}

bool MonitorPluginProgressTool::isStopped() const
{
    std::lock_guard locker(m_waitMutex);
    return m_stop;
}

void MonitorPluginProgressTool::startThread()
{
    {
        std::lock_guard locker(m_waitMutex);
        // m_stop begins as true, so the first call passes; another call while the worker is
        // running returns here and starts no second timer.
        if (!m_stop)
            return;
        m_stop = false;
    }
    m_timerId = startTimer(m_interval, Qt::PreciseTimer);
    start(QThread::InheritPriority);
}

void MonitorPluginProgressTool::quitThread()
{
    std::lock_guard locker(m_waitMutex);
    if (m_stop)
        return;
    m_stop = true;
    if (m_timerId != -1) {
        killTimer(m_timerId);
        m_timerId = -1;
    }
    m_wake.notify_all();
}

void MonitorPluginProgressTool::onWakeupThread()
{
    std::lock_guard locker(m_waitMutex);
    m_wakeRequested = true;
    m_wake.notify_all();
}

void MonitorPluginProgressTool::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timerId)
        onWakeupThread();
}

void MonitorPluginProgressTool::examineTable()
{
    std::lock_guard locker(m_tableMutex);
    if (KXPluginManager::isInstancePointerRelease())
        return;
    KXPluginManager *manager = KXPluginManager::existingInstance();
    if (!manager)
        return;
    // A copy only: pages, processes and sockets belong to the GUI thread and are not touched.
    const QHash<QString, PluginCode> records = manager->getAllPluginCode();
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        const bool isPage = it->codePath.endsWith(QLatin1String(".html"));
        Q_UNUSED(isPage)
        Q_UNUSED(it->pid)
        Q_UNUSED(it->isConnected)
    }
}

void MonitorPluginProgressTool::run()
{
    // The first pass runs before any wait. Several wake-ups during one pass share one flag and so
    // lead to a single further pass.
    forever {
        examineTable();
        ++m_passes;
        std::unique_lock locker(m_waitMutex);
        if (m_stop)
            return;
        // A wake-up that came during the pass is not lost.
        m_wake.wait(locker, [this] { return m_wakeRequested || m_stop; });
        m_wakeRequested = false;
        if (m_stop)
            return;
    }
}
