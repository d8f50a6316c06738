#include "kxlibrary/pollingmonitor.h"

#include "os/pollingthread.h"

PollingMonitor::PollingMonitor(int intervalMs, QObject *parent)
    : QObject(parent), m_poller(new PollingThread([this] { check(); }, intervalMs, this))
{
}

PollingMonitor::~PollingMonitor()
{
    m_poller->stop();
}

void PollingMonitor::startThread()
{
    QMutexLocker locker(&m_control);
    m_started = true;
    apply();
}

void PollingMonitor::stopThread()
{
    QMutexLocker locker(&m_control);
    m_started = false;
    apply();
}

void PollingMonitor::setPollingNeeded(bool needed)
{
    QMutexLocker locker(&m_control);
    m_needed = needed;
    apply();
}

bool PollingMonitor::isPolling() const
{
    QMutexLocker locker(&m_control);
    return m_poller->isRunning();
}

void PollingMonitor::apply()
{
    if (m_started && m_needed)
        m_poller->start();
    else
        m_poller->stop();
}

void PollingMonitor::setPollInterval(int ms)
{
    m_poller->setInterval(ms);
}

void PollingMonitor::checkNow()
{
    m_poller->pollNow();
}
