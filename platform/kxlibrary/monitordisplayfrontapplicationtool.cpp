#include "kxlibrary/monitordisplayfrontapplicationtool.h"

#include "kxlibrary/processwideinstance.h"
#include "os/processtable.h"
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
}

void MonitorDisplayFrontApplicationTool::removeMonitorProfiles(const QString &deviceUUID, const QString &sceneKey)
{
    QMutexLocker locker(&m_mutex);
    m_bindings.erase(std::remove_if(m_bindings.begin(), m_bindings.end(),
                                    [&](const Binding &b) { return b.deviceUUID == deviceUUID && b.sceneKey == sceneKey; }),
                     m_bindings.end());
}

void MonitorDisplayFrontApplicationTool::updateAppVisibleState(bool visible)
{
    QMutexLocker locker(&m_mutex);
    m_visible = visible;
    // Whatever is in front when the window goes away counts as new at the next look.
    if (!visible)
        m_haveFront = false;
}

bool MonitorDisplayFrontApplicationTool::isAppVisible() const
{
    QMutexLocker locker(&m_mutex);
    return m_visible;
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
