// Whether the keys of a plug-in still work: its folder exists and it is enabled for the
// key's device. The key itself shows and announces the verdict (thePluginHaveBeenRemoved).
#include "canvas/kxactioncanvaswidget_p.h"

#include "devicemodels/devicemodelrecord.h"
#include "keys/kxactioncanvaslabel.h"
#include "pluginmanager/kxpluginmanager.h"
#include "store/kxstorecachehandler.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace {

const QString kObsPlugin = QStringLiteral("com.quenby.trevix.obsstudio.doVideva");

// The set is built from the model records on the first call and kept for the life of the program,
// so later calls cost one lookup.
bool isObsRestrictedModel(const QString &modelKey)
{
    static const QSet<QString> models = DeviceModelRecords::keySet(ModelList::ObsRestrictedModels);
    return models.contains(modelKey);
}

// The store cache's device list; a plug-in it has no entry for counts as enabled everywhere
// (a plug-in installed by hand must not lose its keys).
std::optional<QStringList> storeCacheDeviceList(const QString &pluginName)
{
    // No entry and an empty device list are different answers: nullopt makes the plug-in enabled
    // on every model, while an entry with an empty list enables it on none.
    if (!KXStoreCacheHandler::hasPluginEntry(pluginName))
        return std::nullopt;
    return KXStoreCacheHandler::getDeviceArrayByPluginName(pluginName);
}

// Folder paths are compared as plain strings below, so both sides must pass through here;
// otherwise a difference in separators alone would make a key look like another plug-in's.
QString nativeFolder(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

void KXActionCanvasWidget::isPluginHaveBeenDeleted(const QString &deviceUUID, const QString &pluginName,
                                                   const QString &pluginsFolder)
{
    // This runs over the whole canvas, before the model filter, so keys of other models are
    // released as well.
    for (KXActionCanvasLabel *key : getAllActionCanvasLabel())
        static_cast<DeviceViewSceneKey &>(*key).changeToReleaseStyles();
    // Every view of the model: a model key alone names no serial number, and a lookup with
    // an empty one would miss every real device.
    QList<KXActionCanvasLabel *> keys;
    for (KXActionCanvasLabel *key : getAllActionCanvasLabel()) {
        if (deviceUUID.isEmpty() || key->getCurrentDeviceUUID() == deviceUUID)
            keys.append(key);
    }
    // Without a plug-in name and folder there is nothing to judge: the chosen keys are only
    // redrawn and none gets a verdict.
    if (pluginName.isEmpty() || pluginsFolder.isEmpty()) {
        for (KXActionCanvasLabel *key : keys)
            key->updateThisPixmap();
        return;
    }
    KXPluginManager *manager = KXPluginManager::instance();
    const QString folder = nativeFolder(pluginsFolder + QLatin1Char('/') + pluginName);
    const bool exists = QFileInfo(folder).isDir();
    // Private plug-in data is asked only when the third-party lookup gives nothing. If both are
    // empty, hasActions is false and an existing folder is enough for the keys to count as
    // working.
    QJsonObject record = manager->getThirdPartyPluginData(pluginName);
    if (record.isEmpty())
        record = manager->getPrivatePluginData(pluginName);
    const bool hasActions = !record.value(QStringLiteral("Actions")).toArray().isEmpty();
    const bool privateApi = record.value(QStringLiteral("PrivateAPI")).toBool(false);
    // A device list function set on the canvas takes the place of the store cache entirely; its
    // nullopt also means enabled everywhere.
    const std::optional<QStringList> enabled =
        d->m_storeDeviceList ? d->m_storeDeviceList(pluginName) : storeCacheDeviceList(pluginName);
    const auto enabledFor = [&](const QString &model) { return !enabled || enabled->contains(model); };

    for (KXActionCanvasLabel *key : keys) {
        const QString uuid = key->getActionUUID();
        if (uuid.isEmpty() || nativeFolder(manager->findPluginPathByUUID(uuid)) != folder)
            continue;
        const QString model = key->getCurrentDeviceUUID();
        bool removed;
        // The order matters: a missing folder outweighs everything else. For example, with the
        // folder present, actions declared, no private API and a list holding only model A, a key
        // on model A stays and one on model B counts as removed. With the private API the list
        // counts only for kObsPlugin on a restricted model.
        if (!exists)
            removed = true;
        else if (!hasActions)
            removed = false;
        else if (!privateApi)
            removed = !enabledFor(model);
        else
            removed = isObsRestrictedModel(model) && pluginName == kObsPlugin && !enabledFor(model);
        key->thePluginHaveBeenRemoved(removed, true);
    }
}

// This can only lift a removed verdict, never set one: keys whose plug-in the manager still
// reports as removed for their model are left as they are.
void KXActionCanvasWidget::onPluginLoaded(const QString &kxPluginName, const QString &kxPluginPath)
{
    if (kxPluginName.isEmpty() || kxPluginPath.isEmpty())
        return;
    KXPluginManager *manager = KXPluginManager::instance();
    const QString folder = nativeFolder(kxPluginPath + QLatin1Char('/') + kxPluginName);
    if (!QFileInfo(folder).isDir())
        return;
    for (KXActionCanvasLabel *key : getAllActionCanvasLabel()) {
        const QString uuid = key->getActionUUID();
        if (uuid.isEmpty() || nativeFolder(manager->findPluginPathByUUID(uuid)) != folder)
            continue;
        if (!manager->isPluginRemoved(key->getCurrentDeviceUUID(), uuid))
            key->thePluginHaveBeenRemoved(false, false);
    }
}

void KXActionCanvasWidget::privatePluginActionWillAppear()
{
    KXPluginManager *manager = KXPluginManager::instance();
    for (KXActionCanvasLabel *key : getAllActionCanvasLabel()) {
        if (key->haveAction() && !manager->isPluginRemoved(key->getCurrentDeviceUUID(), key->getActionUUID()))
            emit key->sigWillAppearForPrivatePluginAction(key->getActionUUID(), key->getContext(), key->getSettings(-2));
    }
}
