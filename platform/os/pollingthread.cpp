#include "os/pollingthread.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

PollingThread::PollingThread(std::function<void()> check, int intervalMs, QObject *parent)
    : QObject(parent), m_check(std::move(check)), m_intervalMs(qMax(1, intervalMs))
{
}

PollingThread::~PollingThread()
{
    stop();
}

void PollingThread::start()
{
    if (m_thread)
        return;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("PollingThread"));
    m_timer = new QTimer;
    m_timer->setInterval(m_intervalMs);
    m_timer->moveToThread(m_thread);
    connect(m_timer, &QTimer::timeout, m_timer, [this] { pollNow(); }, Qt::DirectConnection);
    connect(m_thread, &QThread::started, m_timer, qOverload<>(&QTimer::start));
    connect(m_thread, &QThread::finished, m_timer, &QObject::deleteLater);
    m_thread->start();
}

void PollingThread::stop()
{
    if (!m_thread)
        return;
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_timer = nullptr;   // deleted with the thread's last events
}

bool PollingThread::isRunning() const
{
    return m_thread != nullptr;
}

void PollingThread::setInterval(int ms)
{
    m_intervalMs = qMax(1, ms);
    if (m_timer)
        QMetaObject::invokeMethod(m_timer, [timer = m_timer, ms = m_intervalMs] { timer->setInterval(ms); });
}

void PollingThread::pollNow()
{
    QMutexLocker locker(&m_checkMutex);
    if (m_check)
        m_check();
}
