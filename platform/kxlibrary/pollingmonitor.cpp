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
    m_poller->start();
}

void PollingMonitor::stopThread()
{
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
