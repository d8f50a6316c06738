// Scene removal from the settings window, what the window's panes do once a scene is
// deleted, and the background clean-up of card-only plug-ins it starts for the card-screen
// keyboard.
#include "mainwindow/trevix.h"

#include "actionlist/kxactiontreewidget.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/utilities_devicemodels.h"
#include "mainwindow/cardplugincleanup.h"
#include "scenes/kxprofilemanager.h"
#include "kxlibrary/custommessagebox.h"

#include <QDir>
#include <QFutureWatcher>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>

void Trevix::onProfileDeleteFailed(const ProfileInformation &scene, const QString &reason)
{
    CustomMessageBox::showWarning(
        LanguageUtilities::instance(), this, LanguageUtilities::text("Scene", "场景"),
        LanguageUtilities::text("SceneDeleteFailed", "The scene \"%1\" could not be deleted: %2.\nIt is kept as it was.")
            .arg(scene.Name, reason));
}

void Trevix::onRemoveProfile(const ProfileInformation &scene)
{
    KXProfileManager *store = KXProfileManager::instance();
    // Read before anything is deleted: the clean-up looks for what this scene used.
    const QJsonDocument manifest = store->getProfileData(scene.folderName, scene.folderPath).manifest;
    // The panes follow the store's report of the deletion (onProfileDeleted).
    if (store->removeProfile(scene) && DeviceDatasheet::getOriginType(scene.DeviceUUID) == DeviceOriginType::OriginTolvane)
        scheduleUnusedCardPluginCleanup(manifest);
}

namespace {

// Whether a device's recorded scene (folder name and path) is the scene or a page below it.
bool recordsScene(const QString &name, const QString &path, const ProfileInformation &scene)
{
    if (name.isEmpty())
        return false;
    if (name == scene.folderName)
        return true;
    const QString recorded = QDir::cleanPath(QDir::fromNativeSeparators(path));
    const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(scene.folderPath));
    return !folder.isEmpty() && (recorded == folder || recorded.startsWith(folder + QLatin1Char('/')));
}

} // namespace

void Trevix::onProfileDeleted(const ProfileInformation &scene)
{
    // The bar drops the button; when it was the checked one, the top scene is selected and
    // shown (onSelectProfile records it), and when none is left a new one is made.
    if (sceneBar())
        sceneBar()->onDeleteProfile(scene);

    // A device that still records the deleted scene (one the bar does not show) takes the
    // first scene left in its order, or a new one.
    QString name;
    QString path;
    Utilities::getDeviceConfig(scene.DeviceUUID, name, path, scene.DeviceSerialNumber);
    if (!recordsScene(name, path, scene))
        return;
    KXProfileManager *store = KXProfileManager::instance();
    ProfileInformation next;
    for (const ProfileInformation &candidate : store->getProfileInformationList(scene.DeviceUUID)) {
        if (candidate.DeviceSerialNumber == scene.DeviceSerialNumber) {
            next = candidate;
            break;
        }
    }
    bool made = false;
    if (next.folderName.isEmpty()) {
        const ProfileData created = store->createProfile(scene.DeviceUUID, scene.DeviceSerialNumber);
        if (created.folderName.isEmpty()) {
            Utilities::saveDeviceConfig(scene.DeviceUUID, QString(), QString(), scene.DeviceSerialNumber, QString());
            return;
        }
        next = ProfileInformation(created.folderName, created.folderPath, created.DeviceUUID, created.Name, QString(),
                                  created.DeviceSerialNumber);
        made = true;
    }
    onProfileChanged(next, true);
    if (made && sceneBar() && scene.DeviceUUID == Utilities::getCurrentDevice()
        && scene.DeviceSerialNumber == Utilities::getCurrentSerialNumber())
        sceneBar()->onAddProfile(next, true);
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
            // Nobody was asked: the folder goes to the trash, where the user can get it back.
            qInfo().noquote() << "Uninstalling unused card-only plugin:" << plugin.folderName
                              << "(its folder goes to the trash)";
            list->requestUninstallPluginToTrash(plugin.folderName, plugin.pluginsFolder);
        }
    });
    watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), scanUnusedCardPlugins, pluginsFolder,
                                         removedManifest, before));
}
