#include "kxlibrary/monitordisplayfrontapplicationtool.h"

#include "kxlibrary/processwideinstance.h"
#include "os/processtable.h"
#include "os/x11activewindowwatcher.h"
#include "os/x11windows.h"

#include <QSet>

#include <algorithm>

MonitorDisplayFrontApplicationTool *MonitorDisplayFrontApplicationTool::instance()
{
    return ProcessWideInstance<MonitorDisplayFrontApplicationTool>::get();
}

void MonitorDisplayFrontApplicationTool::release()
{
    ProcessWideInstance<MonitorDisplayFrontApplicationTool>::release();
}

MonitorDisplayFrontApplicationTool::MonitorDisplayFrontApplicationTool(QObject *parent)
    : PollingMonitor(500, parent)
{
}

MonitorDisplayFrontApplicationTool::~MonitorDisplayFrontApplicationTool()
{
    stopThread();
}

void MonitorDisplayFrontApplicationTool::startThread()
{
    {
        QMutexLocker locker(&m_mutex);
        m_wanted = true;
    }
    updateWatching();
}

void MonitorDisplayFrontApplicationTool::stopThread()
{
    {
        QMutexLocker locker(&m_mutex);
        m_wanted = false;
    }
    updateWatching();
}

void MonitorDisplayFrontApplicationTool::setPollInterval(int ms)
{
    QMutexLocker control(&m_controlMutex);
    m_pollIntervalMs = qMax(1, ms);
    PollingMonitor::setPollInterval(m_pollIntervalMs);
    if (m_events)
        m_events->setFallbackInterval(m_pollIntervalMs);
}

bool MonitorDisplayFrontApplicationTool::isWatching() const
{
    QMutexLocker control(&m_controlMutex);
    return m_events || m_polling;
}

bool MonitorDisplayFrontApplicationTool::isEventDriven() const
{
    QMutexLocker control(&m_controlMutex);
    return m_events && m_events->isEventDriven();
}

void MonitorDisplayFrontApplicationTool::updateWatching()
{
    bool needed = false;
    {
        QMutexLocker locker(&m_mutex);
        // While the main window is visible nothing is reported, and without bindings there
        // is nothing to report: no watch, no wake-ups.
        needed = m_wanted && !m_visible && !m_bindings.isEmpty();
    }
    // The threads are started and stopped outside m_mutex: their looks take it.
    QMutexLocker control(&m_controlMutex);
    if (!needed) {
        if (m_events) {
            m_events->stopWatching();
            delete m_events;
            m_events = nullptr;
        }
        if (m_polling) {
            PollingMonitor::stopThread();
            m_polling = false;
        }
        return;
    }
    if (m_events || m_polling)
        return;
    auto *events = new X11ActiveWindowWatcher([this] { checkNow(); }, m_pollIntervalMs);
    if (events->startWatching()) {
        m_events = events;
        return;
    }
    // No X server of our own to listen to: look at intervals as before.
    delete events;
    PollingMonitor::startThread();
    m_polling = true;
}

void MonitorDisplayFrontApplicationTool::addMonitorProfile(const QString &application, const QString &deviceUUID,
                                                           const QString &sceneKey, const QVariant &scene)
{
    if (application.trimmed().isEmpty() || application == QLatin1String("*"))
        return;
    QMutexLocker locker(&m_mutex);
    for (Binding &binding : m_bindings) {
        if (binding.application == application && binding.deviceUUID == deviceUUID && binding.sceneKey == sceneKey) {
            binding.scene = scene;
            return;
        }
    }
    m_bindings.append({application, deviceUUID, sceneKey, scene});
    locker.unlock();
    updateWatching();
}

void MonitorDisplayFrontApplicationTool::removeMonitorProfile(const QString &application, const QString &deviceUUID,
                                                              const QString &sceneKey)
{
    QMutexLocker locker(&m_mutex);
    m_bindings.erase(std::remove_if(m_bindings.begin(), m_bindings.end(),
                                    [&](const Binding &b) {
                                        return b.application == application && b.deviceUUID == deviceUUID
                                            && b.sceneKey == sceneKey;
                                    }),
                     m_bindings.end());
    locker.unlock();
    updateWatching();
}

void MonitorDisplayFrontApplicationTool::removeMonitorProfiles(const QString &deviceUUID, const QString &sceneKey)
{
    QMutexLocker locker(&m_mutex);
    m_bindings.erase(std::remove_if(m_bindings.begin(), m_bindings.end(),
                                    [&](const Binding &b) { return b.deviceUUID == deviceUUID && b.sceneKey == sceneKey; }),
                     m_bindings.end());
    locker.unlock();
    updateWatching();
}

void MonitorDisplayFrontApplicationTool::updateAppVisibleState(bool visible)
{
    QMutexLocker locker(&m_mutex);
    m_visible = visible;
    // Whatever is in front when the window goes away counts as new at the next look.
    if (!visible)
        m_haveFront = false;
    locker.unlock();
    updateWatching();
}

QString MonitorDisplayFrontApplicationTool::frontApplication() const
{
    QMutexLocker locker(&m_mutex);
    return m_frontPath;
}

void MonitorDisplayFrontApplicationTool::check()
{
    const qint64 pid = X11Windows::processOfWindow(X11Windows::activeWindow());
    const ProcessInfo process = pid > 0 ? ProcessTable::process(pid) : ProcessInfo();
    QList<QVariant> targets;
    QList<QString> defaults;
    {
        QMutexLocker locker(&m_mutex);
        if (m_haveFront && pid == m_frontPid)
            return;
        m_haveFront = true;
        m_frontPid = pid;
        m_frontPath = !process.executable.isEmpty() ? process.executable : process.argv0;
        if (m_visible)
            return;
        // Per device, the first scene bound to the application in front; else its default.
        QList<QString> devices;
        QSet<QString> matched;
        for (const Binding &binding : qAsConst(m_bindings)) {
            if (!devices.contains(binding.deviceUUID))
                devices.append(binding.deviceUUID);
            if (process.pid && !matched.contains(binding.deviceUUID) && ProcessTable::matches(binding.application, process)) {
                matched.insert(binding.deviceUUID);
                targets.append(binding.scene);
            }
        }
        for (const QString &device : qAsConst(devices)) {
            if (!matched.contains(device))
                defaults.append(device);
        }
    }
    for (const QVariant &scene : qAsConst(targets))
        emit sigTargetApplicationDisplayFront(scene);
    for (const QString &device : qAsConst(defaults))
        emit sigSwitchToDefaultScene(device);
}
