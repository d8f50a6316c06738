// Scene removal from the settings window, and the background clean-up of card-only plug-ins
// it starts for the card-screen keyboard.
#include "mainwindow/trevix.h"

#include "actionlist/kxactiontreewidget.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "mainwindow/cardplugincleanup.h"
#include "scenes/kxprofilemanager.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>

void Trevix::onRemoveProfile(const ProfileInformation &scene)
{
    KXProfileManager *store = KXProfileManager::instance();
    // Read before anything is deleted: the clean-up looks for what this scene used.
    const QJsonDocument manifest = store->getProfileData(scene.folderName, scene.folderPath).manifest;
    // The scene bar lists what the store's name table holds: removing the name updates it.
    store->removeManifestProfileName(scene);
    if (store->deleteProfile(scene.folderName)
        && DeviceDatasheet::getOriginType(scene.DeviceUUID) == DeviceOriginType::OriginTolvane)
        scheduleUnusedCardPluginCleanup(manifest);
}

void Trevix::scheduleUnusedCardPluginCleanup(const QJsonDocument &removedManifest)
{
    if (!removedManifest.isObject())
        return;
    CardSceneSnapshots before;
    if (!captureCardSceneSnapshots(before))
        return;
    const QString pluginsFolder = Utilities::getTrevixPluginsPath();

    auto *watcher = new QFutureWatcher<CardPluginCleanupResult>(this);
    watcher->setObjectName(QStringLiteral("cardPluginCleanup"));
    const QPointer<KXActionTreeWidget> list = actionList();
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, list, before] {
        const CardPluginCleanupResult result = watcher->result();
        watcher->deleteLater();
        if (!result.complete) {
            qWarning().noquote() << "Card plugin cleanup scan was incomplete; no plugin was removed";
            return;
        }
        if (!list || result.pluginsToRemove.isEmpty())
            return;
        // The decision holds only for the scenes it was taken on: any edit meanwhile voids it.
        CardSceneSnapshots after;
        if (!captureCardSceneSnapshots(after))
            return;
        if (after != before) {
            qInfo().noquote() << "Card-device scenes changed during cleanup; no plugin was removed";
            return;
        }
        for (const CardPluginCandidate &plugin : result.pluginsToRemove) {
            if (!list)
                return;
            qInfo().noquote() << "Uninstalling unused card-only plugin:" << plugin.folderName;
            list->requestUninstallPlugin(plugin.folderName, plugin.pluginsFolder);
        }
    });
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), scanUnusedCardPlugins, pluginsFolder,
                                         removedManifest, before));
}
