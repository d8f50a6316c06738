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
    QMutexLocker locker(&m_waitMutex);
    return m_stop;
}

void MonitorPluginProgressTool::startThread()
{
    {
        QMutexLocker locker(&m_waitMutex);
        if (!m_stop)
            return;
        m_stop = false;
    }
    m_timerId = startTimer(m_interval, Qt::PreciseTimer);
    start(QThread::InheritPriority);
}

void MonitorPluginProgressTool::quitThread()
{
    QMutexLocker locker(&m_waitMutex);
    if (m_stop)
        return;
    m_stop = true;
    if (m_timerId != -1) {
        killTimer(m_timerId);
        m_timerId = -1;
    }
    m_wake.wakeAll();
}

void MonitorPluginProgressTool::onWakeupThread()
{
    QMutexLocker locker(&m_waitMutex);
    m_wakeRequested = true;
    m_wake.wakeAll();
}

void MonitorPluginProgressTool::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timerId)
        onWakeupThread();
}

void MonitorPluginProgressTool::examineTable()
{
    QMutexLocker locker(&m_tableMutex);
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
    forever {
        examineTable();
        ++m_passes;
        QMutexLocker locker(&m_waitMutex);
        if (m_stop)
            return;
        // A wake-up that came during the pass is not lost.
        while (!m_wakeRequested && !m_stop)
            m_wake.wait(&m_waitMutex);
        m_wakeRequested = false;
        if (m_stop)
            return;
    }
}
