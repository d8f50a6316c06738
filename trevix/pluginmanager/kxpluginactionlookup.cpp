/*
 * Forwards questions about plug-ins to the manager singleton and falls back to an empty value, a
 * null socket or a default version when there is no manager to ask. The path and action data
 * queries go through instance(), which may create the manager, while the socket and version
 * queries use existingInstance().
 */
#include "pluginmanager/kxpluginactionlookup.h"

#include "pluginmanager/kxpluginmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QWebSocket>

bool KXPluginActionLookup::isPluginRemoved(const QString &modelKey, const QString &uuid) const
{
    return KXPluginManager::isPluginRemoved(modelKey, uuid);
}

QString KXPluginActionLookup::findPluginPathByUUID(const QString &uuid) const
{
    // While release() is deleting the manager, instance() still returns the old pointer, so the
    // released flag is tested first.
    KXPluginManager *manager = KXPluginManager::isInstancePointerRelease() ? nullptr : KXPluginManager::instance();
    return manager ? manager->findPluginPathByUUID(uuid) : QString();
}

QJsonObject KXPluginActionLookup::findActionDataFromPluginByUUID(const QString &uuid) const
{
    KXPluginManager *manager = KXPluginManager::isInstancePointerRelease() ? nullptr : KXPluginManager::instance();
    return manager ? manager->findActionDataFromPluginByUUID(uuid) : QJsonObject();
}

QPointer<QWebSocket> KXPluginActionLookup::pluginSocketByPath(const QString &pluginPath) const
{
    KXPluginManager *manager = KXPluginManager::existingInstance();
    if (!manager || pluginPath.isEmpty())
        return nullptr;
    // Cleaning drops a trailing slash, which would otherwise leave fileName() empty:
    // "/a/plugins/x/" is looked up as name "x" in folder "/a/plugins".
    const QFileInfo folder(QDir::cleanPath(pluginPath));
    return manager->getPluginCode(folder.fileName(), folder.absolutePath()).webSocket;
}

QPointer<QWebSocket> KXPluginActionLookup::pluginSocketByRegistration(const QString &registrationId) const
{
    KXPluginManager *manager = KXPluginManager::existingInstance();
    if (!manager || registrationId.isEmpty())
        return nullptr;
    return manager->getPluginCode(registrationId).webSocket;
}

int KXPluginActionLookup::actionSDKVersion(const QString &uuid) const
{
    // The server reads the version from the manifest of the manager that exists already.
    return KXPluginManager::existingInstance() ? KXPluginManager::actionSDKVersion(uuid) : 2;
}
