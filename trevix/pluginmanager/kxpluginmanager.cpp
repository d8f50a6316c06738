#include "pluginmanager/kxpluginmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTimer>

#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/monitorapplicationstool.h"
#include "pluginserver/kxpluginserver.h"

QRecursiveMutex KXPluginManager::releaseMutex;

namespace {
KXPluginManager *g_instance = nullptr;
bool g_released = false;

QString nativePrefix(const QString &path) { return QDir::toNativeSeparators(path); }
} // namespace

KXPluginManager *KXPluginManager::instance(QObject *parent)
{
    if (!g_instance && !g_released)
        g_instance = new KXPluginManager(parent);
    return g_instance;
}

void KXPluginManager::release()
{
    if (g_released)
        return;
    g_released = true;
    delete g_instance;
    g_instance = nullptr;
}

bool KXPluginManager::isInstancePointerRelease() { return g_released; }

void KXPluginManager::allowNewInstance() { g_released = false; }

KXPluginManager::KXPluginManager(QObject *parent) : QObject(parent)
{
    m_softwareUUID = KXCoreConfiguration::getSoftwareUUID();
}

KXPluginManager::~KXPluginManager()
{
    QMutexLocker locker(&releaseMutex);
    m_isClosing = true;
    for (const PluginCode &record : std::as_const(m_pluginCodes))
        stopPlugin(record, true);
}

void KXPluginManager::registerManifest(const QString &folderPath, const QJsonObject &manifest)
{
    ManifestEntry entry{QFileInfo(folderPath).fileName(), QDir(folderPath).absolutePath(), manifest};
    if (manifest.value(QStringLiteral("PrivateAPI")).toBool())
        m_privatePlugins.insert(entry.folderName, entry);
    else
        m_thirdPartyPlugins.append(entry);
}

QJsonObject KXPluginManager::getThirdPartyPluginData(const QString &folderName) const
{
    for (const ManifestEntry &entry : m_thirdPartyPlugins) {
        if (entry.folderName == folderName)
            return entry.manifest;
    }
    return {};
}

QJsonObject KXPluginManager::getPrivatePluginData(const QString &folderName) const
{
    const auto found = m_privatePlugins.constFind(folderName);
    return found == m_privatePlugins.constEnd() ? QJsonObject() : found->manifest;
}

const KXPluginManager::ManifestEntry *KXPluginManager::findEntryByActionUUID(const QString &actionUUID) const
{
    if (actionUUID.isEmpty())
        return nullptr;
    auto declares = [&actionUUID](const ManifestEntry &entry) {
        for (const QJsonValue &action : entry.manifest.value(QStringLiteral("Actions")).toArray()) {
            if (action.toObject().value(QStringLiteral("UUID")) == QJsonValue(actionUUID))
                return true;
        }
        return false;
    };
    // Built-in plug-ins win over installed ones; among installed ones the first loaded wins.
    for (const ManifestEntry &entry : m_privatePlugins) {
        if (declares(entry))
            return &entry;
    }
    for (const ManifestEntry &entry : m_thirdPartyPlugins) {
        if (declares(entry))
            return &entry;
    }
    return nullptr;
}

QString KXPluginManager::findPluginPathByUUID(const QString &actionUUID) const
{
    const ManifestEntry *entry = findEntryByActionUUID(actionUUID);
    return entry ? entry->folderPath : QString();
}

QJsonObject KXPluginManager::findActionDataFromPluginByUUID(const QString &actionUUID) const
{
    const ManifestEntry *entry = findEntryByActionUUID(actionUUID);
    if (!entry)
        return {};
    for (const QJsonValue &action : entry->manifest.value(QStringLiteral("Actions")).toArray()) {
        if (action.toObject().value(QStringLiteral("UUID")) == QJsonValue(actionUUID))
            return action.toObject();
    }
    return {};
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

bool KXPluginManager::isPluginRemoved(const QString &modelKey, const QString &actionUUID) const
{
    Q_UNUSED(modelKey)
    return findEntryByActionUUID(actionUUID) == nullptr;
}

QString KXPluginManager::getPluginUUID()
{
    const QStringList taken = m_pluginCodes.keys();
    QString id;
    do {
        id = Utilities::getRandomString(32, true, false);
    } while (taken.contains(id) || m_issuedIds.contains(id));
    m_issuedIds.insert(id);
    return id;
}

bool KXPluginManager::isIssuedRegistrationId(const QString &registrationId) const
{
    QMutexLocker locker(&releaseMutex);
    return !registrationId.isEmpty()
           && (m_issuedIds.contains(registrationId) || m_pluginCodes.contains(registrationId));
}

QStringList KXPluginManager::getAllRegisterUUID() const { return m_pluginCodes.keys(); }

bool KXPluginManager::setPluginWebSocket(const QString &registrationId, const QPointer<QWebSocket> &socket)
{
    if (registrationId.isEmpty())
        return false;
    QMutexLocker locker(&releaseMutex);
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
    QMutexLocker locker(&releaseMutex);
    m_pluginCodes.insert(registrationId, record);
    return true;
}

PluginCode KXPluginManager::getPluginCode(const QString &registrationId) const
{
    QMutexLocker locker(&releaseMutex);
    return m_pluginCodes.value(registrationId);
}

PluginCode KXPluginManager::getPluginCode(const QPointer<QWebSocket> &socket) const
{
    if (!socket)
        return {};
    return firstRecord([&socket](const PluginCode &record) { return record.webSocket == socket; });
}

PluginCode KXPluginManager::getPluginCode(const QString &name, const QString &folder) const
{
    QString prefix;
    if (!name.isEmpty())
        prefix = nativePrefix((folder.isEmpty() ? Utilities::getTrevixPluginsPath() : folder) + QLatin1Char('/') + name);
    else if (!folder.isEmpty())
        prefix = nativePrefix(folder);
    else
        return {};
    // The code file lies in that folder (or is it): "com.a.doVideva" must not also find the
    // plug-in of a folder whose name merely begins the same, such as "com.a.doVidevaOld".
    const QString inside = prefix.endsWith(QDir::separator()) ? prefix : prefix + QDir::separator();
    return firstRecord([&](const PluginCode &record) {
        const QString code = nativePrefix(record.codePath);
        return code == prefix || code.startsWith(inside);
    });
}

PluginCode KXPluginManager::getPluginCode(const QPointer<QProcess> &process) const
{
    if (!process)
        return {};
    return firstRecord([&process](const PluginCode &record) { return record.process == process; });
}

PluginCode KXPluginManager::firstRecord(const std::function<bool(const PluginCode &)> &matches) const
{
    QMutexLocker locker(&releaseMutex);
    for (const PluginCode &record : m_pluginCodes) {
        if (matches(record))
            return record;
    }
    return {};
}

bool KXPluginManager::removeFirstRecord(const std::function<bool(const PluginCode &)> &matches)
{
    QMutexLocker locker(&releaseMutex);
    for (auto it = m_pluginCodes.begin(); it != m_pluginCodes.end(); ++it) {
        if (matches(*it)) {
            const PluginCode record = *it;
            m_pluginCodes.erase(it);
            MonitorApplicationsTool::instance()->removeMonitorApplication(record.pluginUUID);
            stopPlugin(record, false);
            return true;
        }
    }
    return false;
}

QHash<QString, PluginCode> KXPluginManager::getAllPluginCode() const
{
    QMutexLocker locker(&releaseMutex);
    return m_pluginCodes;
}

bool KXPluginManager::updatePluginCodeSocket(const QPointer<QWebSocket> &oldSocket,
                                             const QPointer<QWebSocket> &newSocket)
{
    if (!oldSocket)
        return false;
    QMutexLocker locker(&releaseMutex);
    for (PluginCode &record : m_pluginCodes) {
        if (record.webSocket == oldSocket) {
            record.webSocket = newSocket;
            return true;
        }
    }
    return false;
}

bool KXPluginManager::removePluginCode(const QPointer<QWebSocket> &socket)
{
    qInfo() << "removePluginCode" << socket.data();
    if (!socket)
        return false;
    if (removeFirstRecord([&socket](const PluginCode &record) { return record.webSocket == socket; }))
        return true;
    socket->deleteLater();
    return false;
}

bool KXPluginManager::removePluginCode(const QString &folderName)
{
    if (folderName.isEmpty())
        return false;
    return removeFirstRecord([&folderName](const PluginCode &record) { return record.pluginName == folderName; });
}

void KXPluginManager::stopPlugin(const PluginCode &record, bool deleteSocketNow)
{
    if (QWebSocket *socket = record.webSocket.data()) {
        socket->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("Stop plugin"));
        if (deleteSocketNow) {
            delete socket;
        } else {
            socket->deleteLater();
            if (KXPluginServer::hasInstance())
                KXPluginServer::instance()->removeWebsocketDisconnection(socket);
        }
    }
    if (QProcess *process = record.process.data()) {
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
