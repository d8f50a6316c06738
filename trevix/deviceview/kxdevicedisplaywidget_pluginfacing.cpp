// KXDeviceDisplayWidget: what plug-ins drive on a view: the interactive background key of
// the big-screen pads and its preview picture, the scene names every key carries, and the
// calibration dialog of the Grelp family.
#include "deviceview/kxdevicedisplaywidget.h"

#include "actions/pluginactionlookup.h"
#include "deviceview/kxactiontouchbarwidget.h"
#include "common/utilities.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/modelkeys.h"
#include "deviceview/actionringpanel.h"
#include "deviceview/deviceviewservices.h"
#include "deviceview/elbrincalibrationdialog.h"
#include "deviceview/kxdevicebackgrounddisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/kxdevice.h"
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
        if (strip->getCurrentMainProfilePath() == mainPath)
            return;
        strip->setCurrentMainProfileName(mainName);
        strip->setCurrentMainProfilePath(mainPath);
        strip->updateData();
        return;
    }
    QString current;
    if (!QMetaObject::invokeMethod(widget, "getCurrentMainProfilePath", Q_RETURN_ARG(QString, current))
        || current == mainPath)
        return;
    QMetaObject::invokeMethod(widget, "setCurrentMainProfileName", Q_ARG(QString, mainName));
    QMetaObject::invokeMethod(widget, "setCurrentMainProfilePath", Q_ARG(QString, mainPath));
    QMetaObject::invokeMethod(widget, "updateData");
}

} // namespace

void KXDeviceDisplayWidget::createInteractiveBackgroundKey()
{
    if (m_hiddenExtraKey)
        return;
    // Never shown and never written by a full refresh: it only carries the action at "10,10"
    // of the main scene, whose plug-in paints the device background.
    auto *key = new KXActionCanvasLabel(m_device.data(), this);
    key->setObjectName(QStringLiteral("InteractiveBackgroundLabel"));
    key->setFallbackDeviceIdentity(m_modelKey, m_serialNumber);
    key->setColumn(10);
    key->setRow(10);
    key->setProfileStorageCoordinates(QStringLiteral("10,10"));
    key->hide();
    m_hiddenExtraKey = key;
    // Bound to the device with the grid keys, though the full refresh leaves it out.
    setTransferActionLabel(key);
}

KXActionCanvasLabel *KXDeviceDisplayWidget::getInteractiveBackgroundLabel()
{
    if (!m_hiddenExtraKey)
        return nullptr;
    if (!m_labels.contains(m_hiddenExtraKey.data())) {
        m_hiddenExtraKey->setThisSerialNumber(m_serialNumber);
        m_labels.append(m_hiddenExtraKey.data());
    }
    return m_hiddenExtraKey.data();
}

void KXDeviceDisplayWidget::runInteractiveBackgroundAction(KXActionCanvasLabel *key)
{
    key->willAppear();
    key->keyDown();
    key->keyDownCord();
    const QPointer<KXActionCanvasLabel> guarded(key);
    QTimer::singleShot(kInteractiveBackgroundKeyUpDelayMs, this, [guarded] {
        if (!guarded)
            return;
        guarded->keyUp();
        guarded->keyUpCord();
    });
    if (const auto &append = DeviceViewServices::instance().appendBackgroundDeviceSocket)
        append(key->getActionUUID(), m_modelKey, m_serialNumber);
}

void KXDeviceDisplayWidget::performActionOneInteractiveBackgroundLabel()
{
    KXActionCanvasLabel *key = getInteractiveBackgroundLabel();
    if (!key)
        return;
    if (!m_interactiveRetryTimer) {
        m_interactiveRetryTimer = new QTimer(this);
        m_interactiveRetryTimer->setSingleShot(true);
        connect(m_interactiveRetryTimer, &QTimer::timeout, this,
                &KXDeviceDisplayWidget::performActionOneInteractiveBackgroundLabel);
    }
    const QString action = key->getActionUUID();
    if (action.isEmpty())
        return;
    const auto &connected = DeviceViewServices::instance().pluginActionConnected;
    if (connected && connected(action)) {
        m_interactiveRetryTimer->stop();
        m_interactiveRetryCount = 0;
        runInteractiveBackgroundAction(key);
        return;
    }
    if (m_interactiveRetryCount < kInteractiveBackgroundRetryLimit) {
        ++m_interactiveRetryCount;
        m_interactiveRetryTimer->start(m_interactiveRetryIntervalMs);
    } else {
        m_interactiveRetryTimer->stop();
        m_interactiveRetryCount = 0;
    }
}

void KXDeviceDisplayWidget::performActionInteractiveBackgroundLabel()
{
    KXActionCanvasLabel *key = getInteractiveBackgroundLabel();
    if (!key)
        return;
    cleanPluginBackGroundDisplayWidget();
    runInteractiveBackgroundAction(key);
}

void KXDeviceDisplayWidget::cleanPluginBackGroundDisplayWidget()
{
    if (!m_pluginBackgroundShown)
        return;
    m_pluginBackgroundShown = false;
    if (m_backgroundWidget && !m_backgroundWidget->baseImage().isNull()) {
        m_backgroundWidget->setKeepBaseImage(false);
        m_backgroundWidget->setBaseImage(QImage());
        m_backgroundWidget->repaint();
    }
}

void KXDeviceDisplayWidget::setPluginBackGroundDisplayWidget(const QImage &image)
{
    // The first picture stays until the preview is cleaned.
    if (m_pluginBackgroundShown)
        return;
    m_pluginBackgroundShown = true;
    if (m_backgroundWidget) {
        m_backgroundWidget->setBaseImage(image.copy());
        m_backgroundWidget->setKeepBaseImage(true);
        m_backgroundWidget->repaint();
    }
}

void KXDeviceDisplayWidget::deleteActionInteractiveBackgroundLabel()
{
    if (!m_hiddenExtraKey)
        return;
    m_hiddenExtraKey->setCurrentProfileName(m_hiddenExtraKey->getCurrentMainProfileName());
    m_hiddenExtraKey->setCurrentProfilePath(m_hiddenExtraKey->getCurrentMainProfilePath());
    m_hiddenExtraKey->setColumn(10);
    m_hiddenExtraKey->setRow(10);
    m_hiddenExtraKey->deleteAction();
}

void KXDeviceDisplayWidget::updateProfileInfo(const QString &name, const QString &path, const QString &mainName,
                                              const QString &mainPath)
{
    for (KXActionCanvasLabel *key : std::as_const(m_labels)) {
        if (!key || key->getController() == QLatin1String("btn"))
            continue;
        key->setCurrentProfileName(name);
        key->setCurrentProfilePath(path);
        key->setCurrentMainProfileName(mainName);
        key->setCurrentMainProfilePath(mainPath);
    }
    if (mainPath.isEmpty())
        return;
    for (QObject *widget : {static_cast<QObject *>(m_touchStrip.data()), static_cast<QObject *>(m_tolvaneShowWidget.data()),
                            static_cast<QObject *>(m_jorskShowWidget.data())})
        followMainScene(widget, mainName, mainPath);
}

void KXDeviceDisplayWidget::closeGrelpCalibrationDialog()
{
    if (m_calibrationDialog)
        m_calibrationDialog->close();
}

bool KXDeviceDisplayWidget::isMainWindowAway() const
{
    if (m_mainWindowAway)
        return m_mainWindowAway();
    const QWidget *main = window();
    return main->isHidden() || main->isMinimized();
}

void KXDeviceDisplayWidget::displayActionWidget(const ActionData &action)
{
    ActionRingPanel *ring = m_actionRingPanel;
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
        ring->goWidgetForWidgetName(QString::fromUtf8(ModelKeys::OrvoHadrixDialpod));
        if (!isMainWindowAway())
            return;
    }
    {
        QMutexLocker lock(&m_viewLock);
        qInfo("void KXDeviceDisplayWidget::displayActionWidget(const ActionData &)");
        emit sigPrintLog(QStringLiteral("displayActionWidget"));
        emit sigShowActionCanvasWidget();
        if (action.UUID == ringAction)
            loadActionRingScene(action);
    }
    if (ring->isActionRingShown() && action.UUID == ringAction) {
        ring->closeActionRingWidgetSteps();
        ring->setCurrentActionId(action.ActionID);
        ring->showActionRingWidget();
    } else if (isMainWindowAway()) {
        ring->setCurrentActionId(action.ActionID);
        ring->showActionRingWidget();
    }
}

void KXDeviceDisplayWidget::loadActionRingScene(const ActionData &action)
{
    ActionRingPanel *ring = m_actionRingPanel;
    if (!isMainWindowAway()) {
        ring->setCurrentActionId(action.ActionID);
        ring->showPageForName(QStringLiteral("Orvo-Hadrix-ActionRing"));
    }
    resetActionCanvasLabelClickState();
    QList<KXActionCanvasLabel *> keys = ring->ringKeys();
    PluginActionLookup *plugins = PluginActionLookup::instance();
    for (KXActionCanvasLabel *key : std::as_const(keys)) {
        if (!key || !key->haveAction()
            || (plugins && plugins->isPluginRemoved(key->getCurrentDeviceUUID(), key->getActionUUID())))
            continue;
        emit key->sigWillDisappearForPrivatePluginAction(key->getActionUUID(), key->getContext());
        key->willDisappear();
        key->willDisappearMultiActionItems(QStringList());
    }
    const QString id = action.Settings.value(QLatin1String("ProfileUUID")).toString();
    const QString mainPath = m_pages ? m_pages->getCurrentMainProfilePath() : QString();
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
    if (scene.folderName.isEmpty()) {
        qCritical().noquote() << "Profile is not exists:"
                              << QStringLiteral("\"%1\"").arg(SceneFolders::native(folder.isEmpty() ? mainPath + QStringLiteral("/profiles/") + id : folder));
        return;
    }
    m_pages->setCurrentProfileName(scene.folderName);
    m_pages->setCurrentProfilePath(scene.folderPath);
    updateProfileInfo(m_pages->getCurrentProfileName(), m_pages->getCurrentProfilePath(),
                      m_pages->getCurrentMainProfileName(), m_pages->getCurrentMainProfilePath());
    // The ring's keys belong to the dial-pad widget: they carry the ring's scene as well, so
    // what is edited on them is stored there.
    for (KXActionCanvasLabel *key : std::as_const(keys)) {
        if (!key || m_labels.contains(key))
            continue;
        key->setCurrentProfileName(scene.folderName);
        key->setCurrentProfilePath(scene.folderPath);
        key->setCurrentMainProfileName(m_pages->getCurrentMainProfileName());
        key->setCurrentMainProfilePath(m_pages->getCurrentMainProfilePath());
    }
    updateActionData(scene, true, &keys);
}
