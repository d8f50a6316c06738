// KXDeviceDisplayWidget: what plug-ins drive on a view: the interactive background key of
// the big-screen pads and its preview picture, the scene names every key carries, and the
// calibration dialog of the Grelp family.
#include "deviceview/kxdevicedisplaywidget.h"
#include "deviceview/kxdevicedisplaywidget_p.h"
#include "keys/screendevicewidget.h"
#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"

#include "actions/pluginactionlookup.h"
#include "deviceview/kxactiontouchbarwidget.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "deviceview/actionringpanel.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/elbrincalibrationdialog.h"
#include "deviceview/kxdevicebackgrounddisplaywidget.h"
#include "sceneeditor/kxpages.h"
#include "scenes/kxprofilemanager.h"
#include "scenes/scenefolders.h"

#include <QDebug>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTimer>

namespace {

// The strip and screen widgets keep the main scene they show; only ones that have the
// setters (the strip, and the Tolvane and Jorsk screens once they carry scenes) follow.
void followMainScene(QObject *widget, const QString &mainName, const QString &mainPath)
{
    if (!widget)
        return;
    if (auto *strip = qobject_cast<KXActionTouchBarWidget *>(widget)) {
        // The path alone decides: an unchanged main scene does not trigger another update.
        if (strip->getCurrentMainProfilePath() == mainPath)
            return;
        strip->setCurrentMainProfileName(mainName);
        strip->setCurrentMainProfilePath(mainPath);
        strip->updateData();
        return;
    }
    ScreenDeviceWidget *screen = ScreenDeviceWidget::of(widget);
    if (!screen || !screen->followsMainScene() || screen->getCurrentMainProfilePath() == mainPath)
        return;
    screen->setCurrentMainProfileName(mainName);
    screen->setCurrentMainProfilePath(mainPath);
    screen->updateData();
}

} // namespace

// The hidden extra key joins m_labels on the first call and just once, so loops over m_labels such
// as updateProfileInfo() reach it from then on. Returns null on views without such a key.
KXActionCanvasLabel *KXDeviceDisplayWidget::getInteractiveBackgroundLabel()
{
    if (!d->hiddenExtraKey())
        return nullptr;
    if (!d->m_labels.contains(d->hiddenExtraKey().label())) {
        d->hiddenExtraKey()->setThisSerialNumber(d->m_serialNumber);
        d->m_labels.append(d->hiddenExtraKey().label());
    }
    return d->hiddenExtraKey().label();
}

// Plays a full key press on the key's action: appear and key down now, key up after
// kInteractiveBackgroundKeyUpDelayMs. The key must not be null; both callers check it.
void KXDeviceDisplayWidget::runInteractiveBackgroundAction(DeviceViewSceneKey *key)
{
    key->willAppear();
    key->keyDown();
    key->keyDownCord();
    // The lambda holds a bare key pointer, so the key's widget is watched in its place and a key
    // deleted during the delay is not touched.
    const QPointer<QWidget> guarded(DeviceViewKeys::widgetOf(key));
    QTimer::singleShot(kInteractiveBackgroundKeyUpDelayMs, this, [guarded, key] {
        if (!guarded)
            return;
        key->keyUp();
        key->keyUpCord();
    });
    if (const auto &append = DeviceViewServices::instance().appendBackgroundDeviceSocket)
        append(key->getActionUUID(), d->m_modelKey, d->m_serialNumber);
}

// Runs the action once its plug-in is connected. Until then each call arms a timer that calls this
// method again, up to kInteractiveBackgroundRetryLimit times: a limit of 3 would mean the first
// check and three more.
void KXDeviceDisplayWidget::performActionOneInteractiveBackgroundLabel()
{
    DeviceViewSceneKey *key = DeviceViewKeys::of(getInteractiveBackgroundLabel());
    if (!key)
        return;
    // Created on first use and then reused, so the timeout stays connected once.
    if (!d->m_interactiveRetryTimer) {
        d->m_interactiveRetryTimer = new QTimer(this);
        d->m_interactiveRetryTimer->setSingleShot(true);
        connect(d->m_interactiveRetryTimer, &QTimer::timeout, this,
                &KXDeviceDisplayWidget::performActionOneInteractiveBackgroundLabel);
    }
    const QString action = key->getActionUUID();
    if (action.isEmpty())
        return;
    const auto &connected = DeviceViewServices::instance().pluginActionConnected;
    if (connected && connected(action)) {
        // Also cancels a retry still pending when this call did not come from the timer, which
        // would otherwise run the action a second time.
        d->m_interactiveRetryTimer->stop();
        d->m_interactiveRetryCount = 0;
        runInteractiveBackgroundAction(key);
        return;
    }
    if (d->m_interactiveRetryCount < kInteractiveBackgroundRetryLimit) {
        ++d->m_interactiveRetryCount;
        d->m_interactiveRetryTimer->start(d->m_interactiveRetryIntervalMs);
    } else {
        d->m_interactiveRetryTimer->stop();
        d->m_interactiveRetryCount = 0;
    }
}

// Does not wait for the plug-in to connect, unlike performActionOneInteractiveBackgroundLabel().
void KXDeviceDisplayWidget::performActionInteractiveBackgroundLabel()
{
    DeviceViewSceneKey *key = DeviceViewKeys::of(getInteractiveBackgroundLabel());
    if (!key)
        return;
    // setPluginBackGroundDisplayWidget() ignores pictures while one is shown, so the old preview
    // is cleared before the action runs and a new one can be set.
    cleanPluginBackGroundDisplayWidget();
    runInteractiveBackgroundAction(key);
}

void KXDeviceDisplayWidget::cleanPluginBackGroundDisplayWidget()
{
    if (!d->m_pluginBackgroundShown)
        return;
    d->m_pluginBackgroundShown = false;
    if (d->m_backgroundWidget && !d->m_backgroundWidget->baseImage().isNull()) {
        d->m_backgroundWidget->setKeepBaseImage(false);
        d->m_backgroundWidget->setBaseImage(QImage());
        d->m_backgroundWidget->repaint();
    }
}

void KXDeviceDisplayWidget::setPluginBackGroundDisplayWidget(const QImage &image)
{
    // The first picture stays until the preview is cleaned.
    if (d->m_pluginBackgroundShown)
        return;
    d->m_pluginBackgroundShown = true;
    if (d->m_backgroundWidget) {
        // A QImage can refer to pixel memory it does not own; copy() gives the widget its own
        // pixels, whatever the sender does with its buffer.
        d->m_backgroundWidget->setBaseImage(image.copy());
        d->m_backgroundWidget->setKeepBaseImage(true);
        d->m_backgroundWidget->repaint();
    }
}

void KXDeviceDisplayWidget::deleteActionInteractiveBackgroundLabel()
{
    if (!d->hiddenExtraKey())
        return;
    // deleteAction() comes last, after the key was put back on the main scene and its position
    // set, so the removal does not run with the sub-scene the key last carried.
    d->hiddenExtraKey()->setCurrentProfileName(d->hiddenExtraKey()->getCurrentMainProfileName());
    d->hiddenExtraKey()->setCurrentProfilePath(d->hiddenExtraKey()->getCurrentMainProfilePath());
    d->hiddenExtraKey()->setColumn(10);
    d->hiddenExtraKey()->setRow(10);
    d->hiddenExtraKey()->deleteAction();
}

void KXDeviceDisplayWidget::updateProfileInfo(const QString &name, const QString &path, const QString &mainName,
                                              const QString &mainPath)
{
    for (DeviceViewSceneKey *key : DeviceViewKeys::of(std::as_const(d->m_labels))) {
        // Keys whose controller is btn keep the scene they have.
        if (!key || key->getController() == QLatin1String("btn"))
            continue;
        key->setCurrentProfileName(name);
        key->setCurrentProfilePath(path);
        key->setCurrentMainProfileName(mainName);
        key->setCurrentMainProfilePath(mainPath);
    }
    if (mainPath.isEmpty())
        return;
    followMainSceneOnStrips(mainName, mainPath);
}

void KXDeviceDisplayWidget::followMainSceneOnStrips(const QString &mainName, const QString &mainPath)
{
    if (mainPath.isEmpty())
        return;
    followMainScene(d->m_touchStrip.data(), mainName, mainPath);
    followMainScene(d->m_tolvaneShowWidget.data(), mainName, mainPath);
    followMainScene(d->m_jorskShowWidget.data(), mainName, mainPath);
}

void KXDeviceDisplayWidget::closeGrelpCalibrationDialog()
{
    if (d->m_calibrationDialog)
        d->m_calibrationDialog->close();
}

// The hook, when set, decides. Otherwise the top-level window does; window() returns the view
// itself when it has no parent, so it is not null.
bool KXDeviceDisplayWidget::isMainWindowAway() const
{
    if (d->m_mainWindowAway)
        return d->m_mainWindowAway();
    const QWidget *main = window();
    return main->isHidden() || main->isMinimized();
}

// An action already on show is toggled away. Otherwise the ring action loads its scene, and the
// ring floats if it was already floating or the main window is away.
void KXDeviceDisplayWidget::displayActionWidget(const ActionData &action)
{
    ActionRingPanel *ring = d->m_actionRingPanel;
    if (!ring || !ring->hasActionRing())
        return;
    const QString ringAction = QString::fromLatin1(kActionRingAction);
    // A second double-click on the same key: the floating ring runs its slot and closes; the
    // ring page inside the window returns to the dial pad.
    if (ring->isActionRingShown() && ring->currentActionId() == action.ActionID) {
        ring->clickedCanvasLabel();
        ring->closeActionRingWidgetAnimation();
        return;
    }
    if (ring->isActionRingPageCurrent() && ring->currentActionId() == action.ActionID) {
        ring->goWidgetForWidgetName(QString::fromUtf8(ActionRingPanel::kDialpodPage));
        // With the main window away, the same action goes on and opens the floating ring at the
        // end of this method.
        if (!isMainWindowAway())
            return;
    }
    {
        // Slots connected directly to these signals run with m_viewLock held, as does
        // loadActionRingScene(). The lock ends with this block, before the floating ring is shown.
        QMutexLocker lock(&d->m_viewLock);
        qInfo("void KXDeviceDisplayWidget::displayActionWidget(const ActionData &)");
        emit sigPrintLog(QStringLiteral("displayActionWidget"));
        emit sigShowActionCanvasWidget();
        if (action.UUID == ringAction)
            loadActionRingScene(action);
    }
    // The ring floats for another action here, as the same id returned above. It is closed, given
    // the new id and shown again, in that order.
    if (ring->isActionRingShown() && action.UUID == ringAction) {
        ring->closeActionRingWidgetSteps();
        ring->setCurrentActionId(action.ActionID);
        ring->showActionRingWidget();
    } else if (isMainWindowAway()) {
        ring->setCurrentActionId(action.ActionID);
        ring->showActionRingWidget();
    }
}

// Expects a ring panel, which displayActionWidget() has checked. It first takes leave of the
// actions on the ring's keys, then gives those keys the new scene.
void KXDeviceDisplayWidget::loadActionRingScene(const ActionData &action)
{
    ActionRingPanel *ring = d->m_actionRingPanel;
    if (!isMainWindowAway()) {
        ring->setCurrentActionId(action.ActionID);
        ring->showPageForName(QString::fromUtf8(ActionRingPanel::kActionRingPage));
    }
    resetActionCanvasLabelClickState();
    const QList<DeviceViewSceneKey *> keys = DeviceViewKeys::of(ring->ringKeys());
    PluginActionLookup *plugins = PluginActionLookup::instance();
    for (DeviceViewSceneKey *key : keys) {
        if (!key || !key->haveAction()
            || (plugins && plugins->isPluginRemoved(key->getCurrentDeviceUUID(), key->getActionUUID())))
            continue;
        DeviceViewKeys::announcePrivatePluginLeaving(key, key->getActionUUID(), key->getContext());
        key->willDisappear();
        key->willDisappearMultiActionItems(QStringList());
    }
    const QString id = action.Settings.value(QLatin1String("ProfileUUID")).toString();
    const QString mainPath = d->m_pages ? d->m_pages->getCurrentMainProfilePath() : QString();
    // An action without a ProfileUUID setting gives an empty id, and a view without pages an empty
    // path; neither can name a scene.
    if (id.isEmpty() || mainPath.isEmpty())
        return;
    // The ring's scene is a sub-scene of the main scene: only a generated name inside it.
    const QString folder = SceneFolders::subSceneFolder(mainPath, id);
    const bool present = !folder.isEmpty()
                         && (QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(SceneFolders::manifestFileName))
                             || QFileInfo::exists(folder + QLatin1Char('/')
                                                  + QLatin1String(SceneFolders::packageManifestFileName)));
    const ProfileData scene =
        present ? KXProfileManager::instance()->getProfileData(id, SceneFolders::native(folder)) : ProfileData();
    // The empty ProfileData from above lands here too, so the keys keep their scene when there is
    // none to load.
    if (scene.folderName.isEmpty()) {
        qCritical().noquote() << "Profile is not exists:"
                              << QStringLiteral("\"%1\"").arg(SceneFolders::native(folder.isEmpty() ? mainPath + QStringLiteral("/profiles/") + id : folder));
        return;
    }
    // Only the ring's slots carry the ring's scene, so what is edited on them is stored there.
    // The view and the dial pod's keys keep the scene they show: a key dropped on the dial pod
    // once the ring was shown is stored in the scene that loads it at the next start.
    for (DeviceViewSceneKey *key : keys) {
        if (!key)
            continue;
        key->setCurrentProfileName(scene.folderName);
        key->setCurrentProfilePath(scene.folderPath);
        // m_pages is not null here: without it mainPath would be empty and the method would have
        // returned.
        key->setCurrentMainProfileName(d->m_pages->getCurrentMainProfileName());
        key->setCurrentMainProfilePath(d->m_pages->getCurrentMainProfilePath());
    }
    // The keys carry the scene's name and path before it is loaded into them, and the list passed
    // along names the ring's slots as the keys to fill.
    loadSceneIntoKeys(scene, true, keys);
}
