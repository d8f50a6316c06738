// The running-plug-in table: records, lookups, removals and the stop sequence.
#include "pluginmanager/kxpluginmanager.h"

#include <QDir>
#include <QTimer>

#include "common/utilities.h"
#include "kxlibrary/monitorapplicationstool.h"
#include "pluginmanager/qtcefviewwidget.h"
#include "pluginmanager/pluginserverendpoint.h"

namespace {
// How long a plug-in whose socket is gone may take to be reported as ended.
constexpr int kLostSocketEndGraceMs = 200;
QString native(const QString &path) { return QDir::toNativeSeparators(path); }
} // namespace

bool KXPluginManager::setPluginWebSocket(const QString &registrationId, const QPointer<QWebSocket> &socket)
{
    if (registrationId.isEmpty())
        return false;
    std::lock_guard locker(releaseMutex);
    PluginCode record = m_pluginCodes.value(registrationId);
    record.webSocket = socket;
    record.isConnected = true;
    m_pluginCodes.insert(registrationId, record);
    return true;
}

bool KXPluginManager::setPluginCode(const QString &registrationId, const PluginCode &record)
{
    if (registrationId.isEmpty())
        return false;
    std::lock_guard locker(releaseMutex);
    m_pluginCodes.insert(registrationId, record);
    return true;
}

PluginCode KXPluginManager::getPluginCode(const QString &registrationId) const
{
    std::lock_guard locker(releaseMutex);
    return m_pluginCodes.value(registrationId);
}

PluginCode KXPluginManager::getPluginCode(const QString &folder, const QString &baseFolder) const
{
    if (!folder.isEmpty()) {
        const QString base = baseFolder.isEmpty() ? Utilities::getTrevixPluginsPath() : baseFolder;
        return firstRecordWithCodeIn(native(base + QLatin1Char('/') + folder));
    }
    if (!baseFolder.isEmpty())
        return firstRecordWithCodeIn(native(baseFolder));
    return {};
}

PluginCode KXPluginManager::firstRecordWithCodeIn(const QString &prefix) const
{
    // The code file lies in that folder (or is it): "com.a.doVideva" must not also find the
    // plug-in of a folder whose name merely begins the same, such as "com.a.doVideva2".
    const QString inside = prefix.endsWith(QDir::separator()) ? prefix : prefix + QDir::separator();
    return firstRecord([&](const PluginCode &record) {
        const QString code = native(record.codePath);
        return code == prefix || code.startsWith(inside);
    });
}

PluginCode KXPluginManager::getPluginCode(const QPointer<QtCefViewWidget> &view) const
{
    if (!view)
        return {};
    const QWidget *page = view.data();
    return firstRecord([page](const PluginCode &record) { return record.webView.data() == page; });
}

PluginCode KXPluginManager::getPluginCode(const QPointer<QProcess> &process) const
{
    if (!process)
        return {};
    return firstRecord([&process](const PluginCode &record) { return record.process == process; });
}

PluginCode KXPluginManager::getPluginCode(int pid) const
{
    if (pid == -1)
        return {};
    return firstRecord([pid](const PluginCode &record) { return record.pid == pid; });
}

PluginCode KXPluginManager::getPluginCode(const QPointer<QWebSocket> &socket) const
{
    if (!socket)
        return {};
    return firstRecord([&socket](const PluginCode &record) { return record.webSocket == socket; });
}

PluginCode KXPluginManager::firstRecord(const std::function<bool(const PluginCode &)> &matches) const
{
    std::lock_guard locker(releaseMutex);
    for (const PluginCode &record : m_pluginCodes) {
        if (matches(record))
            return record;
    }
    return {};
}

QHash<QString, PluginCode> KXPluginManager::getAllPluginCode() const
{
    std::lock_guard locker(releaseMutex);
    return m_pluginCodes;
}

bool KXPluginManager::updatePluginCodeSocket(const QPointer<QWebSocket> &oldSocket,
                                             const QPointer<QWebSocket> &newSocket)
{
    if (!oldSocket)
        return false;
    std::lock_guard locker(releaseMutex);
    for (PluginCode &record : m_pluginCodes) {
        if (record.webSocket == oldSocket) {
            record.webSocket = newSocket;
            return true;
        }
    }
    return false;
}

bool KXPluginManager::removeFirstRecord(const std::function<bool(const PluginCode &)> &matches)
{
    std::lock_guard locker(releaseMutex);
    for (auto it = m_pluginCodes.begin(); it != m_pluginCodes.end(); ++it) {
        if (matches(*it)) {
            const PluginCode record = *it;
            MonitorApplicationsTool::instance()->removeMonitorApplication(record.pluginUUID);
            m_pluginCodes.erase(it);
            retireRegistrationId(record.pluginUUID);
            stopPlugin(record, false);
            return true;
        }
    }
    return false;
}

bool KXPluginManager::removePluginCode(const QPointer<QWebSocket> &socket)
{
    qInfo() << "removePluginCode" << socket.data();
    std::lock_guard locker(releaseMutex);
    if (!socket)
        return false;
    const PluginCode record = getPluginCode(socket);
    if (record.pluginUUID.isEmpty()) {
        socket->deleteLater();
        return false;
    }
    if (m_isClosing || record.isPropertyInspector)
        return removeFirstRecord([&socket](const PluginCode &candidate) { return candidate.webSocket == socket; });
    // The plug-in lost its socket (it crashed or quit): it is started again, once control is
    // back in the event loop and no caller holds the table.
    const QString id = record.pluginUUID;
    QTimer::singleShot(0, this, [this, id] { restartPlugin(id); });
    return false;
}

bool KXPluginManager::removePluginCode(const QString &folderName)
{
    if (folderName.isEmpty())
        return false;
    return removeFirstRecord([&folderName](const PluginCode &record) { return record.pluginName == folderName; });
}

void KXPluginManager::onUninstallPlugin(const QString &folderName, const QString &containingFolder)
{
    PluginCode record;
    {
        std::lock_guard locker(releaseMutex);
        record = firstRecordWithCodeIn(native(containingFolder + QLatin1Char('/') + folderName));
        if (record.pluginUUID.isEmpty())
            return;
        m_pluginCodes.remove(record.pluginUUID);
        retireRegistrationId(record.pluginUUID);
        MonitorApplicationsTool::instance()->removeMonitorApplication(record.pluginUUID);
    }
    stopPlugin(record, false);
}

void KXPluginManager::stopPlugin(const PluginCode &record, bool deleteSocketNow)
{
    // A plug-in killed from outside closes its socket while the kernel is still ending it, so
    // a lost socket gives the process a moment to be reported as ended before it is stopped.
    const bool socketLost = record.webSocket && record.webSocket->state() == QAbstractSocket::UnconnectedState;
    if (QWebSocket *socket = record.webSocket.data()) {
        socket->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("Stop plugin"));
        if (deleteSocketNow) {
            delete socket;
        } else {
            socket->deleteLater();
            PluginServerEndpoint::forgetClosedSocket(socket);
        }
    }
    if (QProcess *process = record.process.data()) {
        // A process is handled on this thread only, once the starter has handed it back.
        m_processStarter.waitUntilBack(process);
        // A process that has ended already (its socket went first) has its end reported, and
        // logged, now; the crash handler must not hear of a process that is stopped on purpose.
        if (process->state() != QProcess::NotRunning)
            process->waitForFinished(socketLost ? kLostSocketEndGraceMs : 0);
        process->disconnect(this);
        process->close();
        process->kill();
        process->waitForFinished(3000);
        delete process;
    }
    if (QWidget *page = record.webView.data()) {
        page->disconnect();
        page->close();
        delete page;
    }
}

QStringList KXPluginManager::getApplicationToMonitorByActionUUID(const QString &actionUUID) const
{
    return getApplicationToMonitorByPluginPath(findPluginPathByUUID(actionUUID));
}

QStringList KXPluginManager::getApplicationToMonitorByPluginPath(const QString &folderPath)
{
    if (folderPath.isEmpty())
        return {};
    return applicationsToMonitor(Utilities::getManifestJsonData(folderPath));
}

QStringList KXPluginManager::applicationsToMonitor(const QJsonObject &manifest)
{
    const QJsonObject monitored = manifest.value(QStringLiteral("ApplicationsToMonitor")).toObject();
    // Manifests written for macOS name only "mac"; a "linux" list, when present, is the one
    // that names programs of this platform.
    const QString platform = monitored.contains(QStringLiteral("linux")) ? QStringLiteral("linux")
                                                                          : QStringLiteral("mac");
    QStringList names;
    for (const QJsonValue &name : monitored.value(platform).toArray())
        names.append(name.toString());
    return names;
}
