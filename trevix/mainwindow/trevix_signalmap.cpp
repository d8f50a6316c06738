// The connections between the panes of the main window, each made right after the pane it
// needs exists (initWidget calls these in its creation order), and the first show's switch
// to the scene of the application in front. Rows whose receiver is a main-window slot of the
// scene, store and quit handling are connected where those slots are built.
#include "mainwindow/trevix.h"

#include "account/kxuser.h"
#include "actionlist/kxactiontreewidget.h"
#include "actionlist/kxsearchwidget.h"
#include "canvas/kxactioncanvaswidget.h"
#include "capture/kxuploaddialog.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicedatasheet.h"
#include "devicebar/kxdebugger.h"
#include "devicebar/kxdeviceconnectlistwidget.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "devicemodels/modelkeys.h"
#include "inspector/kxactionpropertyinspectorlabel.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "keys/kxactioncanvaslabel.h"
#include "kxlibrary/monitordisplayfrontapplicationtool.h"
#include "mainwindow/kxtoolbarwidget.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "pluginmanager/kxpluginmanager.h"
#include "scenes/kxprofilemanager.h"
#include "settings/kxsetting.h"
#include "storewindow/kxdownloadprogresswidget.h"
#include "storewindow/kxstore.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtDebug>

void Trevix::createSignalMapPanes()
{
    m_uploadDialog = new KXUploadDialog(this);
    m_uploadDialog->setWindowFlag(Qt::Window);
    m_uploadDialog->hide();
    m_downloadList = new KXDownloadProgressWidget(this);
    m_downloadList->hide();
}

void Trevix::wireSettingWindow()
{
    connect(m_setting, &KXSetting::sigStartInstallNewVersion, this, [this] { quitApp(); });
    connect(m_setting, &KXSetting::sigShowUploadProgressDialog, this,
            [this](const QString &modelKey, const QString &serialNumber) {
                if (!m_uploadDialog)
                    return;
                m_uploadDialog->setCurrentDevice(m_canvas ? m_canvas->getDevice(modelKey, serialNumber).data() : nullptr);
                m_uploadDialog->show();
            });
    connect(m_setting, &KXSetting::sigSetIsMollunUpLoad, this, [this](bool followUp) {
        if (m_uploadDialog)
            m_uploadDialog->setIsMollunUpLoad(followUp);
    });
    connect(m_setting, &KXSetting::sigCloseUploadProgressDialog, this, [this] {
        if (m_uploadDialog)
            m_uploadDialog->close();
    });
    // The index goes on with the device shown now, whatever the settings page named.
    connect(m_setting, &KXSetting::sigComboxIdxChanged, this, [this](int index, const QString &, const QString &) {
        if (m_canvas)
            emit m_canvas->sigComboxIdxChanged(index, Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber());
    });
    connect(m_setting, &KXSetting::sigLoadPlugin, this, &Trevix::loadPlugin);
}

void Trevix::wireToolbarsAndAccount()
{
    connect(m_rightToolbar, &KXToolbarRightWidget::sigShowdownloadprogressWidget, m_downloadList,
            &KXDownloadProgressWidget::showDownloadProgressWidget);
    // A bundle the account downloaded opens as a second start would; the file goes once the
    // open request has read it.
    connect(m_user, &KXUser::sigInstallBundle, this, [this](const QString &path) {
        restoreWindow(QStringLiteral("exe;") + path);
        QTimer::singleShot(m_bundleRemovalDelayMs, this, [path] { QFile::remove(path); });
    });
}

void Trevix::wireSceneBar()
{
    connect(m_setting, &KXSetting::sigProfileItemPositionChanged, m_sceneBar,
            &KXDeviceProfileManageWidget::onAdjustProfileDisplaySequence);
    connect(m_sceneBar, &KXDeviceProfileManageWidget::sigRemoveProfile, this, [this](const ProfileInformation &profile) {
        if (m_setting)
            m_setting->updateProfileEditWidgetDisplay(profile, true);
    });
    connect(m_sceneBar, &KXDeviceProfileManageWidget::sigOpenEditProfileWidget, m_setting,
            &KXSetting::openEditProfileWidget);
    connect(m_sceneBar, &KXDeviceProfileManageWidget::sigShareProfile, m_setting, &KXSetting::shareProfile);
    connect(m_sceneBar, &KXDeviceProfileManageWidget::sigUpdateLanguageCombox, m_setting,
            &KXSetting::onUpdateLanguageCombox);
    connect(m_setting, &KXSetting::sigDeviceDisplayNameChanged, m_sceneBar,
            &KXDeviceProfileManageWidget::refreshDeviceDisplayName);
    connect(m_setting, &KXSetting::sigDeviceDisplayNameChanged, m_deviceChooser,
            &KXDeviceConnectListWidget::refreshDeviceDisplayName);
    connect(m_setting, &KXSetting::sigForgetDeviceRequested, m_sceneBar, &KXDeviceProfileManageWidget::forgetDevice);
}

void Trevix::wireMultiActionEditor()
{
    connect(m_multiActionConfig, &KXMultiActionConfigWidget::sigMultiActionConfigCompleted, this,
            &Trevix::showActionCanvasWidget);
}

void Trevix::wireCanvas()
{
    connect(m_sceneBar, &KXDeviceProfileManageWidget::sigShowTransferMode, m_canvas,
            &KXActionCanvasWidget::sigShowTransferMode);
    connect(m_setting, &KXSetting::sigOSComboxIndexChanged, m_canvas, &KXActionCanvasWidget::sigOSComboxIndexChanged);
    connect(m_setting, &KXSetting::sigHotKeyToVirtualTrevix, m_canvas, &KXActionCanvasWidget::toggleVirtualTrevix,
            Qt::UniqueConnection);
    connect(m_canvas, &KXActionCanvasWidget::sigUpdateKeycapSkinWidget, m_setting, &KXSetting::sigUpdateKeycapSkinWidget);
    connect(m_sceneBar, &KXDeviceProfileManageWidget::sigSaveSettings, m_canvas, &KXActionCanvasWidget::sendSettingsToDevice);
    connect(m_canvas, &KXActionCanvasWidget::sigDeviceDisconnectNotification, this,
            [this](const QPointer<KXDevice> &device, const QString &text) {
                qCritical().noquote() << text;
                updateTitleDisplay(device.data());
                if (device)
                    updateWindowTiteDeviceStatus(device.data(), true, StatusNone);
            });
    connect(m_canvas, &KXActionCanvasWidget::sigUpdateSettingBrightDisply, m_setting, &KXSetting::updateDeviceBrightDisplay);
    connect(m_canvas, &KXActionCanvasWidget::sigShowActionCanvasWidget, this, &Trevix::showActionCanvasWidget);
    connect(m_setting, &KXSetting::sigDisplayAngleChanged, m_canvas, &KXActionCanvasWidget::refreshDisplay);
    connect(m_setting, &KXSetting::sigFontStyleGlobalChanged, m_canvas,
            &KXActionCanvasWidget::updateAllAndDeviceDisplayWidget);
    connect(m_setting, &KXSetting::sigUpdateDeviceBrightnessDisplay, m_canvas,
            &KXActionCanvasWidget::onUpdateDeviceBrightnessDisplay);
    connect(m_canvas, &KXActionCanvasWidget::sigShowUploadProgressDialog, this, [this](KXDevice *device, int count) {
        if (!m_uploadDialog)
            return;
        m_uploadDialog->setCurrentDevice(device);
        m_uploadDialog->setMaxProgressSize(count);
        m_uploadDialog->updateUploadProgress(0);
        m_uploadDialog->show();
    });
    connect(m_canvas, &KXActionCanvasWidget::sigChangeDisplayDevice, m_sceneBar,
            &KXDeviceProfileManageWidget::changeDisplayDevice);
    // By signature: the scene bar's two switch slots share one name.
    connect(m_setting, "2sigSwitchProfile(const QString &,const QString &,QString)", m_sceneBar,
            "1onSwitchProfile (const QString &,const QString &,QString)");
    connect(m_canvas, "2sigSwitchProfile(const QString &,const QString &,QString)", m_sceneBar,
            "1onSwitchProfile (const QString &,const QString &,QString)");
    connect(m_canvas, "2sigSwitchProfile(const QString &,const QString &,qint32,QString)", m_sceneBar,
            "1onSwitchProfile (const QString &,const QString &,qint32,QString)");
    connect(m_canvas, &KXActionCanvasWidget::sigSwitchToDefaultProfile, m_sceneBar,
            &KXDeviceProfileManageWidget::onSwitchToDefaultProfile);
    connect(m_canvas, &KXActionCanvasWidget::sigSwitchToPreviousProfile, m_sceneBar,
            &KXDeviceProfileManageWidget::onSwitchToPreviousProfile);
    connect(m_canvas, &KXActionCanvasWidget::sigSwitchToNextProfile, m_sceneBar,
            &KXDeviceProfileManageWidget::onSwitchToNextProfile);
    connect(m_canvas, &KXActionCanvasWidget::sigAddMultiActionItem, this,
            [this](KXActionCanvasLabel *key, PluginData &plugin, ActionData &action, QPoint position) {
                if (!m_multiActionConfig)
                    return;
                m_multiActionConfig->setMultiActionPointer(key);
                emit m_multiActionConfig->sigAddMultiActionItem(plugin, action, position);
            });
}

void Trevix::wireInspector()
{
    connect(m_inspector, &KXPropertyInspectorWidget::sigDeleteMultiActionItemData, m_multiActionConfig,
            &KXMultiActionConfigWidget::sigDeleteMultiActionItemData);
    connect(m_multiActionConfig, &KXMultiActionConfigWidget::sigShowMultiActionDelaysConfigWidget, m_inspector,
            &KXPropertyInspectorWidget::onShowMultiActionDelaysConfigWidget);
    connect(m_multiActionConfig, &KXMultiActionConfigWidget::sigHideMultiActionDelaysConfigWidget, m_inspector,
            &KXPropertyInspectorWidget::onHideMultiActionDelaysConfigWidget);
    connect(m_multiActionConfig, &KXMultiActionConfigWidget::sigMultiActionCurrentItemChanged, m_inspector,
            &KXPropertyInspectorWidget::onMultiActionCurrentItemChanged);
    connect(m_inspector, &KXPropertyInspectorWidget::sigMultiActionItemTitleChanged, m_multiActionConfig,
            &KXMultiActionConfigWidget::setMultiActionTitle);
    connect(m_inspector, &KXPropertyInspectorWidget::sigSetSettings, m_canvas,
            &KXActionCanvasWidget::onSetPrivatePluginActionSettings);
    connect(m_inspector, &KXPropertyInspectorWidget::sigSetState, m_canvas, &KXActionCanvasWidget::onSetState);
    connect(m_inspector, &KXPropertyInspectorWidget::sigPrintLog, m_debugger, &KXDebugger::onPrintLog);
    KXActionPropertyInspectorLabel *iconLabel = m_inspector->getActionPropertyInspectorLabel();
    connect(iconLabel, &KXActionPropertyInspectorLabel::sigShowTrevixIconLibrary, this, &Trevix::showIconLibraryWindow);
    connect(iconLabel, &KXActionPropertyInspectorLabel::sigScreenshotCompleted, this, &Trevix::showTrevix);
}

void Trevix::wireActionListAndSearch()
{
    if (KXPluginManager *plugins = KXPluginManager::instance())
        connect(plugins, &KXPluginManager::pluginDeviceCacheUpdated, m_actionList, &KXActionTreeWidget::requestShowPlugin,
                Qt::QueuedConnection);
    connect(m_actionList, &KXActionTreeWidget::sigClickUninstallPlugin, this, &Trevix::uninstallPlugin);
    connect(m_actionList, &KXActionTreeWidget::sigUninstallPlugin, this,
            [this](const QString &pluginName, const QString &pluginPath, bool deleteKey) {
                Q_UNUSED(deleteKey) // the device library's key removal is not part of the controller yet
                if (m_inspector)
                    m_inspector->showSelectActionTipsWidget();
                if (m_canvas)
                    m_canvas->isPluginHaveBeenDeleted(QString(), pluginName, pluginPath);
            });
    connect(m_store, &KXStore::sigShowRedownloadedPlugin, m_actionList, &KXActionTreeWidget::requestShowPlugin);
    connect(m_store, &KXStore::sigHideRedownloadedPlugin, m_actionList, &KXActionTreeWidget::requestHidePlugin);
    connect(m_setting, &KXSetting::sigUpdateActionList, m_actionList, &KXActionTreeWidget::onUpdateActionList);
    connect(m_setting->touchSlideCheckBox(), &QCheckBox::stateChanged, this, [this](int state) {
        if (m_canvas)
            m_canvas->setEnableTouchSlide(state == Qt::Checked);
    });
    connect(m_setting->touchClickCheckBox(), &QCheckBox::stateChanged, this, [this](int state) {
        if (m_canvas)
            m_canvas->setEnableTouchClick(state == Qt::Checked);
    });
    connect(m_setting, &KXSetting::sigThemeCardsVisibilityChanged, m_searchPanel, &KXSearchWidget::setThemeCardsVisible);
    connect(m_user, &KXUser::sigAddKeyPadPack, this, [this](const QString &first, const QString &second) {
        if (m_canvas)
            emit m_canvas->sigAddKeyPadPack(first, second);
    });
    connect(m_user, &KXUser::sigAddKeycapSkin, this, [this](const QString &first, const QString &second) {
        if (m_setting)
            emit m_setting->sigAddKeycapSkin(first, second);
    });
}

void Trevix::wireFrontApplicationMonitor()
{
    connect(MonitorDisplayFrontApplicationTool::instance(), &MonitorDisplayFrontApplicationTool::sigTargetApplicationDisplayFront,
            this, [this](const QVariant &scene) {
                if (scene.canConvert<ProfileInformation>())
                    switchToApplicationScene(scene.value<ProfileInformation>());
            }); // F3
    connect(MonitorDisplayFrontApplicationTool::instance(), &MonitorDisplayFrontApplicationTool::sigSwitchToDefaultScene,
            this, &Trevix::trySwitchingToDefaultScene); // F4
}

void Trevix::trySwitchingToDefaultScene(const QString &modelKey)
{
    KXProfileManager *store = KXProfileManager::instance();
    if (!m_sceneBar || !store)
        return;
    const QList<ProfileInformation> scenes = store->getManifestProfileNameList().value(modelKey);
    for (const ProfileInformation &scene : scenes) {
        // The themed pad keeps its theme: a scene for every application switches nothing there.
        if (scene.AppIdentifiers.value(0) == QLatin1String("*")
            && Utilities::getCurrentDevice() != QLatin1String(ModelKeys::TrevixWimbo))
            m_sceneBar->onSwitchToDefaultProfile(modelKey, scene.DeviceSerialNumber);
        // A keyboard goes back to its Keyboard scene.
        QString recordedName;
        QString recordedPath;
        Utilities::getDeviceConfig(modelKey, recordedName, recordedPath, scene.DeviceSerialNumber);
        if (scene.Name == QLatin1String("Keyboard") && DeviceDatasheet::getOriginType(scene.DeviceUUID) == OriginVarnok
            && QDir::toNativeSeparators(scene.folderPath) != QDir::toNativeSeparators(recordedPath))
            m_sceneBar->onSwitchToDefaultProfile(modelKey, scene.DeviceSerialNumber);
    }
}

void Trevix::switchEveryModelToDefaultScene()
{
    if (KXProfileManager *store = KXProfileManager::instance()) {
        const QStringList models = store->getManifestProfileNameList().keys();
        for (const QString &model : models)
            trySwitchingToDefaultScene(model);
    }
}

void Trevix::switchToApplicationScene(const ProfileInformation &scene)
{
    if (isVisible() || !m_sceneBar || scene.folderName.isEmpty() || scene.folderPath.isEmpty())
        return;
    if (scene.DeviceUUID == Utilities::getCurrentDevice()
        && scene.folderName != KXProfileManager::getCurrentMainKXProfileName())
        m_sceneBar->onSwitchProfile(scene.DeviceUUID, scene.folderName, scene.DeviceSerialNumber);
    QString recordedName;
    QString recordedPath;
    Utilities::getDeviceConfig(scene.DeviceUUID, recordedName, recordedPath, scene.DeviceSerialNumber);
    if (recordedName != scene.folderName)
        m_sceneBar->onSwitchProfile(scene.DeviceUUID, scene.folderName, scene.DeviceSerialNumber);
}
