/*
 * Holds the plug-in manager's singleton life cycle, its default folders and the bookkeeping of
 * registration ids. An id is issued by getPluginUUID, counts as valid while it is issued or has a
 * record in m_pluginCodes, and once retired is not handed out again. Three locks divide the state:
 * g_instanceMutex guards the singleton pointer, releaseMutex the ids and records, and
 * m_manifestLock the software id and category.
 */
#include "pluginmanager/kxpluginmanager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "pluginmanager/kxpluginactionlookup.h"

// Recursive because methods holding it call others that lock it again, as
// revokeInspectorRegistrationId does with retireRegistrationId.
std::recursive_mutex KXPluginManager::releaseMutex;

namespace {
// The singleton pointer is read by other threads (the progress monitor, the MCP server).
QMutex g_instanceMutex;
KXPluginManager *g_instance = nullptr;
std::atomic<bool> g_released{false};
} // namespace

// Both arguments count only in the call that creates the manager. The constructor runs with
// g_instanceMutex held, and that mutex is not recursive, so nothing the constructor calls may ask
// for instance() or existingInstance().
KXPluginManager *KXPluginManager::instance(LanguageUtilities *languageUtilities, QObject *parent)
{
    QMutexLocker locker(&g_instanceMutex);
    if (!g_instance && !g_released)
        g_instance = new KXPluginManager(languageUtilities, parent);
    return g_instance;
}

void KXPluginManager::release()
{
    KXPluginManager *manager = nullptr;
    {
        QMutexLocker locker(&g_instanceMutex);
        if (g_released)
            return;
        // Set before the lock is dropped, so that no other thread can create a second manager
        // while this one is being deleted.
        g_released = true;
        manager = g_instance;
    }
    // Deleted without the lock, since shutdown code that asks for the manager would otherwise
    // deadlock. The pointer is cleared only afterwards, so existingInstance() still returns the
    // manager while its destructor runs.
    delete manager;
    QMutexLocker locker(&g_instanceMutex);
    g_instance = nullptr;
}

bool KXPluginManager::isInstancePointerRelease() { return g_released; }

KXPluginManager *KXPluginManager::existingInstance()
{
    QMutexLocker locker(&g_instanceMutex);
    return g_instance;
}

// After release(), instance() creates no manager until this has been called.
void KXPluginManager::allowNewInstance()
{
    QMutexLocker locker(&g_instanceMutex);
    g_released = false;
}

KXPluginManager::KXPluginManager(LanguageUtilities *languageUtilities, QObject *parent)
    : QObject(parent), m_languageUtilities(languageUtilities)
{
    m_softwareUUID = KXCoreConfiguration::getSoftwareUUID();
    m_privatePluginsPath = defaultPrivatePluginsPath();
    m_thirdPartyPluginsPath = QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/plugins/"));
    // birthTime() is invalid where the file system keeps no creation time; setFolderTimeSource
    // replaces this source.
    m_folderTime = [](const QString &path) { return QFileInfo(path).birthTime(); };
    m_actionLookup = new KXPluginActionLookup;
    PluginActionLookup::setInstance(m_actionLookup);
}

QString KXPluginManager::defaultPrivatePluginsPath()
{
    // With the program in "/x/Contents/MacOS" this gives "/x/Contents/Resources/plugins/".
    return QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath()
                                    + QStringLiteral("/Resources/plugins/"));
}

KXPluginManager::~KXPluginManager()
{
    // Another lookup may have been installed since; only our own is withdrawn, and before it is
    // deleted, so that the global pointer does not dangle.
    if (PluginActionLookup::instance() == m_actionLookup)
        PluginActionLookup::setInstance(nullptr);
    delete m_actionLookup;
    std::lock_guard locker(releaseMutex);
    m_isClosing = true;
    for (const PluginCode &record : std::as_const(m_pluginCodes))
        stopPlugin(record, true);
}

void KXPluginManager::setSoftwareUUID(const QString &editionId)
{
    std::unique_lock locker(m_manifestLock);
    m_softwareUUID = editionId;
}

void KXPluginManager::setSoftwareCategory(const QString &category)
{
    std::unique_lock locker(m_manifestLock);
    m_softwareCategory = category;
}

QString KXPluginManager::softwareUUID() const
{
    std::shared_lock locker(m_manifestLock);
    return m_softwareUUID;
}

QString KXPluginManager::themePluginsPath()
{
    return QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/Theme"));
}

void KXPluginManager::setFolderTimeSource(const std::function<QDateTime(const QString &)> &source)
{
    m_folderTime = source;
}

void KXPluginManager::setPluginDeviceList(const std::optional<QList<QPair<QString, QString>>> &devices)
{
    m_pluginDevices = devices;
}

// The lock spans both the search and the insert, so two threads cannot be given the same id.
QString KXPluginManager::getPluginUUID()
{
    std::lock_guard locker(releaseMutex);
    QString id;
    do {
        id = Utilities::getRandomString(32, true, false);
    } while (m_pluginCodes.contains(id) || m_issuedIds.contains(id) || m_retiredIds.contains(id));
    m_issuedIds.insert(id);
    return id;
}

bool KXPluginManager::isIssuedRegistrationId(const QString &registrationId) const
{
    std::lock_guard locker(releaseMutex);
    return !registrationId.isEmpty()
           && (m_issuedIds.contains(registrationId) || m_pluginCodes.contains(registrationId));
}

// A record left in m_pluginCodes would still make the id count as issued, so
// revokeInspectorRegistrationId erases the record first.
void KXPluginManager::retireRegistrationId(const QString &registrationId)
{
    std::lock_guard locker(releaseMutex);
    m_issuedIds.remove(registrationId);
    m_retiredIds.insert(registrationId);
}

bool KXPluginManager::isPluginCodeRunning(const QString &registrationId)
{
    const PluginCode record = getPluginCode(registrationId);
    if (record.pluginUUID.isEmpty() || record.isCrashed)
        return false;
    // A plug-in with a web view counts as running without any look at a process.
    if (record.webView)
        return true;
    QProcess *process = record.process.data();
    if (!process)
        return false;
    m_processStarter.waitUntilBack(process);
    // Starting: forked, and its start is reported in the next turn of the event loop. A
    // plug-in that connected has started; one whose start failed is NotRunning.
    return process->state() != QProcess::NotRunning;
}

QStringList KXPluginManager::getAllRegisterUUID() const
{
    std::lock_guard locker(releaseMutex);
    return m_pluginCodes.keys();
}

void KXPluginManager::revokeInspectorRegistrationId(const QString &registrationId)
{
    if (registrationId.isEmpty())
        return;
    std::lock_guard locker(releaseMutex);
    const auto record = m_pluginCodes.constFind(registrationId);
    // Only an inspector's id: a plug-in launch keeps its own.
    if (record != m_pluginCodes.constEnd()) {
        // A record with a plug-in name belongs to a plug-in launch and stays untouched. An id
        // without a record is retired all the same.
        if (!record->pluginName.isEmpty())
            return;
        m_pluginCodes.erase(record);
    }
    retireRegistrationId(registrationId);
}
