#include "pluginmanager/pluginprocessstarter.h"

#include <QProcess>

PluginProcessStarter::PluginProcessStarter()
{
    m_thread.setObjectName(QStringLiteral("PluginProcessStarter"));
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

PluginProcessStarter::~PluginProcessStarter()
{
    m_thread.quit();
    m_thread.wait();
}

void PluginProcessStarter::start(QProcess *process, const QString &program, const QStringList &arguments)
{
    QThread *home = process->thread();
    {
        std::lock_guard locker(m_mutex);
        m_away.insert(process);
    }
    process->moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        m_context,
        [this, process, program, arguments, home] {
            process->start(program, arguments, QIODevice::ReadWrite);
            process->moveToThread(home);
            std::lock_guard locker(m_mutex);
            m_away.remove(process);
            m_back.notify_all();
        },
        Qt::QueuedConnection);
}

void PluginProcessStarter::waitUntilBack(QProcess *process)
{
    std::unique_lock locker(m_mutex);
    m_back.wait(locker, [this, process] { return !m_away.contains(process); });
}
