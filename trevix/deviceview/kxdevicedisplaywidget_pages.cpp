// KXDeviceDisplayWidget: the main scene of the device, page changes, opening a folder and
// returning from it. Every change announces the old keys as gone first, then loads the new
// scene (each key that receives an action announces it) and then refreshes the device.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"

#include "actions/pluginactionlookup.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "sceneeditor/kxpages.h"
#include "scenes/kxprofilemanager.h"
#include "model/profiledata.h"
#include "scenes/scenefolders.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QMenu>
#include <QMutexLocker>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

// Moves the view between scenes: it finds or creates the device's main scene, fills the page bar
// and switches the keys to a page, a folder or a folder's holder. onPageChanged,
// displayChildWidget and displayParentWidget each resolve a ProfileData and pass it to showScene,
// which records the scene in m_pages and in the keys before updateActionData loads the actions.
// m_pages therefore holds the current position, and the next change starts from the names and
// paths stored there. The page and folder locks are recursive, so a nested call on the same thread
// does not block itself.
const QString kFolderAction = QString::fromLatin1(SceneFolders::openChildActionUuid);
const QString kReturnAction = QStringLiteral("com.quenby.trevix.profile.backtoparent");

// Either manifest name is enough. An empty folder has to fail first, because the paths built here
// would otherwise begin at the file system root.
bool holdsManifest(const QString &folder)
{
    return !folder.isEmpty()
           && (QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(SceneFolders::manifestFileName))
               || QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(SceneFolders::packageManifestFileName)));
}

// One plain folder name inside root: no separators, no "." or "..", and still inside root once
// symbolic links are resolved.
QString plainChildFolder(const QString &root, const QString &name)
{
    // A refused name yields an empty string, which holdsManifest turns down, so callers need no
    // separate test. The backslash is refused on every platform, not just where it separates
    // folders.
    if (root.isEmpty() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QString();
    const QString folder = root + QLatin1Char('/') + name;
    return SceneFolders::isStrictlyInside(folder, root) ? folder : QString();
}

void logMissingScene(const QString &folder)
{
    qCritical().noquote() << "Profile is not exists:" << QStringLiteral("\"%1\"").arg(folder);
}

} // namespace

// The view's keys for scene changes: its own, or the plain grid the canvas built for it.
static QList<DeviceViewSceneKey *> sceneKeysOf(const QList<DeviceViewSceneKey *> &own,
                                               const QList<DeviceViewKey *> &viewKeys)
{
    // The view's own keys are passed on unchecked, which is why callers test each key for null;
    // the fallback list below leaves null entries out.
    if (!own.isEmpty())
        return own;
    QList<DeviceViewSceneKey *> keys;
    for (DeviceViewKey *key : viewKeys) {
        if (DeviceViewSceneKey *sceneKey = DeviceViewKeys::of(key))
            keys.append(sceneKey);
    }
    return keys;
}

// Settles the main scene first (stored configuration, then the model's first scene, then a new
// one) and builds the page bar from its page list afterwards. It can be called again whenever that
// list changes, as addPageAfterCurrent does.
void KXDeviceDisplayWidget::initPageWidget()
{
    QString mainName;
    QString mainPath;
    Utilities::getDeviceConfig(d->m_modelKey, mainName, mainPath, d->m_serialNumber);
    KXProfileManager *store = KXProfileManager::instance();
    if (mainName.isEmpty() || mainPath.isEmpty()) {
        const QList<ProfileInformation> scenes = store->getProfileInformationList(d->m_modelKey);
        // Only the first scene of the model is considered. It is taken when it carries this
        // device's serial number or has the category TrevixProfileTest, whatever its serial
        // number; otherwise a scene is created for this device.
        if (scenes.isEmpty()
            || (scenes.first().DeviceSerialNumber != d->m_serialNumber
                && scenes.first().sceneCategory != QLatin1String("TrevixProfileTest"))) {
            const ProfileData created = store->createProfile(d->m_modelKey, d->m_serialNumber);
            mainName = created.folderName;
            mainPath = created.folderPath;
        } else {
            mainName = scenes.first().folderName;
            mainPath = scenes.first().folderPath;
        }
        // Stored under the same model and serial number that the lookup at the top uses.
        Utilities::saveDeviceConfig(d->m_modelKey, mainName, mainPath, d->m_serialNumber, QString());
    }
    // No key load reaches the strips and the screen: they take the main scene here, at the
    // view's start and at every scene switch.
    followMainSceneOnStrips(mainName, mainPath);
    // A view without a page bar is finished here, with its main scene settled and handed to the
    // strips.
    if (!d->m_pages)
        return;
    d->m_pages->setCurrentMainProfileName(mainName);
    d->m_pages->setCurrentMainProfilePath(mainPath);
    d->m_pages->setCurrentDeviceSerialNumber(d->m_serialNumber);
    // Only an empty current scene falls back to the main one; on a repeated call the page or
    // folder being shown stays current.
    if (d->m_pages->getCurrentProfileName().isEmpty()) {
        d->m_pages->setCurrentProfileName(mainName);
        d->m_pages->setCurrentProfilePath(mainPath);
    }
    const QJsonArray pages = store->getProfilePages(mainName, mainPath).value(QLatin1String("Pages")).toArray();
    // A page list that is missing or empty still counts as one page, the main scene itself.
    int count = qMax(1, int(pages.size()));
    if (!d->m_pagesVisible)
        return;
    // This edition has six pages whatever the manifest lists.
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("QUEMO"))
        count = 6;
    d->m_pages->clearPageLayout();
    d->m_pages->createButtonAndMenus(count, true);
    // The keys hold the main scene already: the build announces nothing, and only a stored
    // current page other than the main scene's own is loaded, so bar and keys agree.
    d->m_pages->initPageWidget(QJsonObject(), false);
    const QString current = d->m_pages->currentPageId();
    if (!current.isEmpty() && current != mainName && d->m_pages->currentPage() > 0)
        onPageChanged(current);
    else
        updateKeyBoardWeb(); // as a page change would: the keyboard page or the keys of the scene
}

// The add button follows the manifest of the main scene, not of the page shown. It is hidden for a
// keyboard scene and in the edition whose page count initPageWidget fixes at six.
void KXDeviceDisplayWidget::UpDateKeyBoardAddPageLabelControl()
{
    if (!d->m_pages || !d->m_pages->addPageButton() || d->m_pages->getCurrentMainProfilePath().isEmpty())
        return;
    const bool keyboard = d->m_pages->hasIsKeyBoardField(d->m_pages->getCurrentMainProfilePath() + QStringLiteral("/manifest.json"));
    d->m_pages->addPageButton()->setVisible(!keyboard && KXCoreConfiguration::getSoftwareUUID() != QLatin1String("QUEMO"));
}

// Creates a page behind the current one and goes to it. The page list is written only once the new
// scene exists, so a failed creation leaves the list as it was.
bool KXDeviceDisplayWidget::addPageAfterCurrent()
{
    constexpr int kMostPages = 10;
    if (!d->m_pages)
        return false;
    const QString mainName = d->m_pages->getCurrentMainProfileName();
    const QString mainPath = d->m_pages->getCurrentMainProfilePath();
    if (mainName.isEmpty() || mainPath.isEmpty())
        return false;
    KXProfileManager *store = KXProfileManager::instance();
    QJsonObject pageData = store->getProfilePages(mainName, mainPath);
    QJsonArray pages = pageData.value(QLatin1String("Pages")).toArray();
    // The main scene is the first page even when the manifest lists none. Without this entry the
    // new page would take its place in the list.
    if (pages.isEmpty())
        pages.append(mainName);
    if (pages.size() >= kMostPages)
        return false;
    const ProfileData page = store->createPageProfile(d->m_modelKey, mainName, QJsonObject());
    if (page.folderName.isEmpty())
        return false;
    // The one-based number of the current page is also the zero-based index of the place behind
    // it. On page 2 of 3 the new page goes in at index 2, becomes the third, and clickPage gets 3.
    // The lower bound keeps the main scene first when the current page is 0.
    const int after = qBound(1, d->m_pages->currentPage(), int(pages.size()));
    pages.insert(after, page.folderName);
    pageData.insert(QStringLiteral("Pages"), pages);
    // Must be saved before initPageWidget, which reads the page list from the store again to count
    // the buttons.
    store->saveProfilePages(pageData, mainName, mainPath);
    initPageWidget();
    d->m_pages->clickPage(after + 1);
    // The click reports nothing itself, so success is judged by the scene that is current
    // afterwards.
    return d->m_pages->getCurrentProfileName() == page.folderName;
}

void KXDeviceDisplayWidget::gotoPreviousPage()
{
    if (d->m_pages)
        d->m_pages->previousPage();
}

void KXDeviceDisplayWidget::gotoNextPage()
{
    if (d->m_pages)
        d->m_pages->nextPage();
}

// Pages are numbered from 1, as in addPageAfterCurrent. Without a page bar this and the two
// methods above do nothing.
void KXDeviceDisplayWidget::gotoPage(int page)
{
    if (d->m_pages)
        d->m_pages->clickPage(page);
}

void KXDeviceDisplayWidget::resetActionCanvasLabelClickState()
{
    // While Control is held the selection grows: the selected keys keep their look.
    const bool keep = d->m_controlHeld && d->m_controlHeld();
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(std::as_const(d->m_labels))) {
        if (!key || !key->isOnClickStyles())
            continue;
        if (!keep)
            key->changeToReleaseStyles();
        // Runs for each key in the clicked style, whether or not that style was just released.
        DeviceViewKeys::showSelectActionTips(key);
    }
}

// Has to run while the keys still hold their old actions, since the checks and the notice read the
// action from the key. Calling it after updateActionData would announce the new actions as gone.
void KXDeviceDisplayWidget::willDisappear()
{
    for (DeviceViewSceneKey *key : sceneKeysOf(DeviceViewKeys::of(d->m_labels), d->m_keys)) {
        if (!key || !key->haveAction())
            continue;
        // A removed plug-in has nothing left to receive the notice.
        if (PluginActionLookup::instance()->isPluginRemoved(key->getCurrentDeviceUUID(), key->getActionUUID()))
            continue;
        key->willDisappear();
    }
}

// The page is the folder name of a scene. An empty name loads nothing, but the clean-up at the
// start and the family steps at the end still run.
void KXDeviceDisplayWidget::onPageChanged(const QString &page)
{
    QMutexLocker lock(&d->m_pageLock);
    if (d->m_changeCounter)
        d->m_changeCounter(QStringLiteral("onPageChanged"));
    // Looks at the top-level widgets of the whole application, so a menu opened from another
    // window is closed too before the actions change.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *menu = qobject_cast<QMenu *>(widget); menu && menu->isVisible())
            menu->close();
    }
    const QList<DeviceViewSceneKey *> keys = sceneKeysOf(DeviceViewKeys::of(d->m_labels), d->m_keys);
    const QList<DeviceViewSceneKey *> withStrips = DeviceViewKeys::of(allKeyLabels());
    // Timers and running routines can also sit on strip keys, so the wider list is used here, with
    // the plain keys as the fallback when it is empty. restoreSourceControllers below gets the
    // plain keys only.
    for (DeviceViewSceneKey *key : withStrips.isEmpty() ? keys : withStrips) {
        if (!key)
            continue;
        if (key->getActionUUID() == QLatin1String("com.quenby.trevix.multiactions.routine")
            && key->getmultiactionCycleIndex() == 1)
            key->clearMultiThreadControlList();
        key->stopHotkeyTimer();
    }
    restoreSourceControllers(keys);
    emit sigPrintLog(QStringLiteral("onPageChanged"));

    if (!page.isEmpty() && d->m_pages) {
        resetActionCanvasLabelClickState();
        // showPageOfNewScene sets this flag so that the old actions are not announced as gone
        // twice.
        if (!d->m_keysAlreadyLeft)
            willDisappear();
        KXProfileManager *store = KXProfileManager::instance();
        const QString mainName = d->m_pages->getCurrentMainProfileName();
        const QString mainPath = d->m_pages->getCurrentMainProfilePath();
        ProfileData scene;
        // The main scene lies at the main path itself, while the other pages lie in folders below
        // it and need the manifest check.
        if (page == mainName) {
            scene = store->getProfileData(mainName, mainPath);
        } else {
            // A page name comes from the manifest: only a generated name inside "profiles".
            const QString folder = SceneFolders::subSceneFolder(mainPath, page);
            if (holdsManifest(folder))
                scene = store->getProfileData(page, SceneFolders::native(folder));
            else
                logMissingScene(SceneFolders::native(mainPath + QStringLiteral("/profiles/") + page));
        }
        const DeviceOriginType family = DeviceDatasheet::getOriginType(d->m_modelKey);
        // Display-mode models and these two families skip the common refresh. m_composeAfterLoad
        // then stays false, so their keys do not wait for refreshSceneKeys to make their pictures.
        const bool refreshes = !isDisplayModeModel(d->m_modelKey) && family != OriginObrech && family != OriginJorsk;
        // The refresh composes each new key's picture once, for the window and the device.
        d->m_composeAfterLoad = refreshes;
        // A page that could not be read bypasses showScene: the empty data goes to
        // updateActionData, while the current name and path in m_pages and the keys stay
        // unchanged.
        if (!scene.folderName.isEmpty())
            showScene(scene);
        else
            updateActionData(scene, true);
        // The flag covers the load only. refreshSceneKeys is queued after this point and so starts
        // with the flag cleared.
        d->m_composeAfterLoad = false;
        if (refreshes)
            refreshAfterSceneChange(true);
    }

    const DeviceOriginType family = DeviceDatasheet::getOriginType(d->m_modelKey);
    if (family == OriginVarnok)
        UpDateLabelShowTipToolTitle();
    if (family == OriginVarnok || family == OriginTolvane) {
        UpDateWincMac(true);
        updateKeyBoardWeb();
    }
}

// For callers that have already announced the old keys as gone. The rollback restores the earlier
// flag value on every way out.
void KXDeviceDisplayWidget::showPageOfNewScene(const QString &page)
{
    const QScopedValueRollback<bool> left(d->m_keysAlreadyLeft, true);
    onPageChanged(page);
}

// Needs m_pages, which it uses unchecked: onPageChanged and displayParentWidget test it, and in
// displayChildWidget a missing page bar gives an empty folder that never gets this far. Callers
// run willDisappear first where the notice is still due, because the old actions are replaced at
// the end.
void KXDeviceDisplayWidget::showScene(const ProfileData &scene)
{
    d->m_pages->setCurrentProfileName(scene.folderName);
    d->m_pages->setCurrentProfilePath(scene.folderPath);
    // Every key now belongs to the scene shown (updateProfileInfo).
    const QString mainName = d->m_pages->getCurrentMainProfileName();
    const QString mainPath = d->m_pages->getCurrentMainProfilePath();
    const QList<DeviceViewSceneKey *> withStrips = DeviceViewKeys::of(allKeyLabels());
    for (DeviceViewSceneKey *key : withStrips.isEmpty() ? sceneKeysOf(DeviceViewKeys::of(d->m_labels), d->m_keys) : withStrips) {
        if (!key)
            continue;
        key->setCurrentProfileName(scene.folderName);
        key->setCurrentProfilePath(scene.folderPath);
        key->setCurrentMainProfileName(mainName);
        key->setCurrentMainProfilePath(mainPath);
    }
    // The hidden extra key is told only the main scene; its current scene is left alone.
    if (d->hiddenExtraKey()) {
        d->hiddenExtraKey()->setCurrentMainProfileName(mainName);
        d->hiddenExtraKey()->setCurrentMainProfilePath(mainPath);
    }
    // Reached with an empty scene when displayParentWidget finds neither a holder nor the main
    // scene; no actions are loaded then.
    if (scene.folderName.isEmpty())
        return;
    updateActionData(scene, true);
}

void KXDeviceDisplayWidget::refreshAfterSceneChange(bool withStrip)
{
    // Writes still waiting were queued before this refresh, so they are dropped before the new
    // pictures are requested.
    if (d->m_controller)
        d->m_controller->dropPendingWrites();
    // Runs once control is back in the event loop, after the scene change has finished. With the
    // view as context, the call is cancelled if the view is deleted first.
    QTimer::singleShot(0, this, &KXDeviceDisplayWidget::refreshSceneKeys);
    if (withStrip)
        scheduleTouchStripReshow();
}

// Returns an empty string when the action names no scene or there is no main scene. The view's own
// folders are looked up below the main scene even when the key sits inside another folder; a
// plug-in's are direct children of the plug-in's folder.
QString KXDeviceDisplayWidget::folderOfFolderAction(const ActionData &action, bool plugin) const
{
    const QString id = action.Settings.value(QLatin1String("ProfileUUID")).toString();
    const QString mainPath = d->m_pages ? d->m_pages->getCurrentMainProfilePath() : QString();
    if (id.isEmpty() || mainPath.isEmpty())
        return QString();
    if (!plugin)
        return SceneFolders::subSceneFolder(mainPath, id);
    const QString pluginFolder = PluginActionLookup::instance()->findPluginPathByUUID(action.UUID);
    // The separators are converted because plainChildFolder joins with a slash: on Windows, C:\p
    // and the name abc become C:/p/abc.
    return plainChildFolder(QDir::fromNativeSeparators(pluginFolder), id);
}

// Without force only the view's own folder action is accepted. With force any other action is
// treated as a plug-in's and its scene is sought in that plug-in's folder.
void KXDeviceDisplayWidget::displayChildWidget(const ActionData &action, bool force)
{
    QMutexLocker lock(&d->m_folderLock);
    qInfo() << "void KXDeviceDisplayWidget::displayChildWidget(const ActionData &, bool)";
    emit sigPrintLog(QStringLiteral("displayChildWidget"));
    const bool folderKey = action.UUID == kFolderAction;
    if (!folderKey && !force)
        return;
    const QString folder = folderOfFolderAction(action, !folderKey);
    const QString id = action.Settings.value(QLatin1String("ProfileUUID")).toString();
    // The folder is checked before the keys are announced as gone: a missing folder leaves
    // the keys as they are and the plug-ins told nothing.
    if (holdsManifest(folder)) {
        KXProfileManager *store = KXProfileManager::instance();
        ProfileData scene = store->getProfileData(id, folderKey ? SceneFolders::native(folder) : folder);
        // A plug-in's folder scenes are read from its own folder the first time they open.
        if (scene.folderName.isEmpty() && !folderKey)
            scene = store->loadPluginFolderActionProfile(id, folder);
        // A scene still empty after both attempts changes nothing. The old keys are announced as
        // gone only when there is something to replace them.
        if (!scene.folderName.isEmpty()) {
            resetActionCanvasLabelClickState();
            willDisappear();
            showScene(scene);
        }
    } else if (!id.isEmpty() && d->m_pages && !d->m_pages->getCurrentMainProfilePath().isEmpty()) {
        // The folder is empty when the name was refused, so the bare name is logged instead.
        logMissingScene(folder.isEmpty() ? id : folder);
    }
    // This refresh also runs when no scene was opened.
    if (!isDisplayModeModel(d->m_modelKey))
        refreshAfterSceneChange(false);
}

void KXDeviceDisplayWidget::displayParentWidget(const ActionData &action, bool force)
{
    QMutexLocker lock(&d->m_folderLock);
    qInfo() << "void KXDeviceDisplayWidget::displayParentWidget(const ActionData &, bool)";
    emit sigPrintLog(QStringLiteral("displayParentWidget"));
    // With force any action leads back, but never without a page bar, which holds the scene to
    // return from.
    if ((action.UUID != kReturnAction && !force) || !d->m_pages)
        return;
    resetActionCanvasLabelClickState();
    // Can come before the lookup, unlike in displayChildWidget, because the fallback to the main
    // scene means a return is attempted in any case.
    willDisappear();
    KXProfileManager *store = KXProfileManager::instance();
    const QString mainName = d->m_pages->getCurrentMainProfileName();
    const QString mainPath = d->m_pages->getCurrentMainProfilePath();
    // The holder is found from the current scene's name, not from a history of opened folders, so
    // each return climbs one level: from B inside A it goes to A, and from A to the main scene.
    ProfileData parent = store->getFolderProfileData(d->m_pages->getCurrentProfileName(), mainPath);
    // A scene without a holder (the main scene itself, a holder since removed) returns to
    // the main scene rather than leaving every key empty.
    if (parent.folderName.isEmpty())
        parent = store->getProfileData(mainName, mainPath);
    showScene(parent);
    if (!isDisplayModeModel(d->m_modelKey))
        refreshAfterSceneChange(false);
}
