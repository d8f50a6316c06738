#include "pluginmanager/kxpluginactionlookup.h"

#include "pluginmanager/kxpluginmanager.h"

bool KXPluginActionLookup::isPluginRemoved(const QString &modelKey, const QString &uuid) const
{
    return KXPluginManager::isPluginRemoved(modelKey, uuid);
}

QString KXPluginActionLookup::findPluginPathByUUID(const QString &uuid) const
{
    KXPluginManager *manager = KXPluginManager::isInstancePointerRelease() ? nullptr : KXPluginManager::instance();
    return manager ? manager->findPluginPathByUUID(uuid) : QString();
}

QJsonObject KXPluginActionLookup::findActionDataFromPluginByUUID(const QString &uuid) const
{
    KXPluginManager *manager = KXPluginManager::isInstancePointerRelease() ? nullptr : KXPluginManager::instance();
    return manager ? manager->findActionDataFromPluginByUUID(uuid) : QJsonObject();
}
