/*
 * Holds one process-wide set of callbacks, which install() replaces whole and the other two
 * functions look up on each call, all under one mutex.
 */
#include "pluginmanager/pluginserverendpoint.h"

#include <QMutex>

namespace {

QMutex &hooksMutex()
{
    static QMutex mutex;
    return mutex;
}

PluginServerEndpoint::Hooks &installedHooks()
{
    static PluginServerEndpoint::Hooks hooks;
    return hooks;
}

// Returns a copy, so the callback runs after the lock is released and may itself call install()
// without deadlocking.
PluginServerEndpoint::Hooks current()
{
    QMutexLocker locker(&hooksMutex());
    return installedHooks();
}

} // namespace

void PluginServerEndpoint::install(const Hooks &hooks)
{
    QMutexLocker locker(&hooksMutex());
    installedHooks() = hooks;
}

quint16 PluginServerEndpoint::serverPort()
{
    const Hooks hooks = current();
    return hooks.serverPort ? hooks.serverPort() : 0;
}

void PluginServerEndpoint::forgetClosedSocket(QWebSocket *socket)
{
    const Hooks hooks = current();
    if (hooks.forgetClosedSocket)
        hooks.forgetClosedSocket(socket);
}
