// The main window's signal map: every row wired here, its signal sent on the real pane, and
// what the receiver shows afterwards; rows whose receiver keeps no visible state are
// checked by taking their connection back (a disconnect finds exactly that sender, signal,
// receiver and slot, or fails).
#include "mainwindowfixture.h"

#include "account/kxuser.h"
#include "appearance/kxiconlibrary.h"
#include "actionlist/kxactiontreewidget.h"
#include "actionlist/kxsearchwidget.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "capture/kxuploaddialog.h"
#include "devicebar/kxdebugger.h"
#include "devicebar/kxdeviceconnectlistwidget.h"
#include "devicebar/kxdeviceprofilemanagewidget.h"
#include "inspector/kxactionpropertyinspectorlabel.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "model/actiondata.h"
#include "mainwindow/kxnotificationwidget.h"
#include "mainwindow/kxtoolbarwidget.h"
#include "multiaction/kxmultiactionconfigwidget.h"
#include "pluginmanager/plugindata.h"
#include "scenes/kxprofilemanager.h"
#include "settings/kxsetting.h"
#include "storewindow/kxdownloadprogresswidget.h"
#include "storewindow/kxstore.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int kRowWaitMs = 10000;

struct Row
{
    const char *number;
    std::function<bool(Trevix *)> reaches;
};

ProfileInformation scene(const QString &folderName)
{
    ProfileInformation profile;
    profile.folderName = folderName;
    profile.folderPath = QStringLiteral("/scenes/") + folderName;
    return profile;
}

// Sends a signal and tells whether the spy on the receiver's side saw it with these arguments.
bool forwarded(QSignalSpy &spy, const QVariantList &arguments)
{
    return spy.count() == 1 && spy.first() == arguments;
}

QList<Row> rowsOfTheMap()
{
    using S = KXSetting;
    using C = KXActionCanvasWidget;
    using B = KXDeviceProfileManageWidget;
    using P = KXPluginServer;
    return {
        {"2, 3", [](Trevix *w) {
             return QObject::disconnect(w->settingWindow(), &S::sigRestartApplication, w, &Trevix::onRestartApplication)
                 && QObject::disconnect(w->settingWindow(), &S::sigResetApplicationData, w, &Trevix::onResetApplicationData);
         }},
        {"10, 35 (the scene bar's request goes straight to the window)", [](Trevix *w) {
             return QObject::disconnect(w->settingWindow(), &S::sigCreateProfile, w, &Trevix::onCreateProfile)
                 && QObject::disconnect(w->sceneBar(), &B::sigCreateProfile, w, &Trevix::onCreateProfile)
                 && !QObject::disconnect(w->sceneBar(), &B::sigCreateProfile, nullptr, nullptr);
         }},
        {"11, 12, 40 (a renamed scene reaches the bar, the settings window and its manifest)", [](Trevix *w) {
             KXProfileManager *store = KXProfileManager::instance();
             const ProfileData made = store->createProfile(QStringLiteral("Tazmer"), QStringLiteral("RN-0001"));
             ProfileInformation renamed(made.folderName, made.folderPath, made.DeviceUUID, QStringLiteral("Renamed"),
                                        QString(), made.DeviceSerialNumber);
             Utilities::saveCurrentDevice(QStringLiteral("Tazmer"));
             emit w->settingWindow()->sigRenameProfile(renamed);
             bool stored = false;
             for (const ProfileInformation &listed : store->getManifestProfileNameList().value(QStringLiteral("Tazmer")))
                 stored = stored || (listed.folderName == made.folderName && listed.Name == QLatin1String("Renamed"));
             const bool shown = w->sceneBar()->lastRenamedProfile().Name == QLatin1String("Renamed")
                             && w->settingWindow()->renamedProfile().Name == QLatin1String("Renamed");
             renamed.Name = QStringLiteral("From the bar");
             emit w->sceneBar()->sigRenameProfile(renamed);
             const bool fromBar = w->sceneBar()->lastRenamedProfile().Name == QLatin1String("From the bar");
             renamed.AppIdentifier = QStringLiteral("org.example.editor");
             emit w->settingWindow()->sigProfileAppIdentifierChanged(renamed);
             const bool bound = w->sceneBar()->lastAppIdentifierChange().AppIdentifier == QLatin1String("org.example.editor");
             return stored && shown && fromBar && bound;
         }},
        {"14", [](Trevix *w) { return QObject::disconnect(w->settingWindow(), &S::sigLoadPlugin, w, &Trevix::loadPlugin); }},
        {"20 (an installed icon pack is listed by the open icon library)", [](Trevix *w) {
             QTemporaryDir icons;
             QDir(icons.path()).mkpath(QStringLiteral("pack/sub"));
             for (const char *name : {"pack/a.png", "pack/sub/b.png", "pack/readme.txt"}) {
                 QFile file(icons.filePath(QLatin1String(name)));
                 if (!file.open(QIODevice::WriteOnly))
                     return false;
             }
             emit w->inspector()->getActionPropertyInspectorLabel()->sigShowTrevixIconLibrary();
             auto *library = qobject_cast<KXIconLibrary *>(w->iconLibraryWindow());
             if (!library)
                 return false;
             emit w->storeWindow()->sigLoadIconPack(icons.path(), QStringLiteral("pack")); // (folder, name)
             emit w->storeWindow()->sigLoadIconPack(icons.path(), QStringLiteral("missing"));
             const QList<KXIconLibrary::IconPack> packs = library->iconPacks();
             const bool listed = packs.size() == 1 && packs.first().name == QLatin1String("pack") && packs.first().iconCount == 2;
             delete library;
             return listed;
         }},
        {"18, 19, 21, 22", [](Trevix *w) {
             KXStore *store = w->storeWindow();
             return QObject::disconnect(store, &KXStore::sigLoadPlugin, w, nullptr)
                 && QObject::disconnect(store, &KXStore::sigUninstallPlugin, w, nullptr)
                 && QObject::disconnect(store, &KXStore::sigUninstallIconPack, w, &Trevix::uninstallIconPack)
                 && QObject::disconnect(store, &KXStore::sigUninstallScenes, w, &Trevix::uninstallScenes);
         }},
        {"30", [](Trevix *w) {
             // The downloaded bundle opens as a second start would, and its file goes afterwards.
             QTemporaryDir folder;
             const QString path = folder.filePath(QStringLiteral("download.bin"));
             QFile file(path);
             if (!file.open(QIODevice::WriteOnly))
                 return false;
             file.close();
             QStringList requests;
             w->setOpenRequestObserver([&requests](const QString &request) { requests << request; });
             w->setBundleRemovalDelay(0);
             emit w->user()->sigInstallBundle(path);
             const bool opened = requests == QStringList{QStringLiteral("exe;") + path} && QFile::exists(path);
             const bool removed = QTest::qWaitFor([&path] { return !QFile::exists(path); }, kRowWaitMs);
             w->setOpenRequestObserver(nullptr);
             return opened && removed;
         }},
        {"37, 38", [](Trevix *w) {
             return QObject::disconnect(w->sceneBar(), &B::sigSelectProfile, w, &Trevix::onSelectProfile)
                 && QObject::disconnect(w->sceneBar(), &B::sigSelectProfileAndUpdatePage, w,
                                        &Trevix::onSelectProfileAndUpdatePage);
         }},
        {"59, 60, 61, 62", [](Trevix *w) {
             C *canvas = w->canvas();
             return QObject::disconnect(canvas, &C::sigConnectActionCanvasLabelSignal, w, &Trevix::onConnectActionCanvasLabelSignal)
                 && QObject::disconnect(canvas, &C::sigConnectActionLightKnobSignal, w, &Trevix::onConnectActionLightKnobSignal)
                 && QObject::disconnect(canvas, &C::sigConnectTouchbarWidgetSignal, w, &Trevix::onConnectTouchbarWidgetSignal)
                 && QObject::disconnect(canvas, &C::sigConnectTolvaneShowWidgetWidgetSignal, w,
                                        &Trevix::onConnectTolvaneShowWidgetSignal);
         }},
        {"105", [](Trevix *w) {
             return QObject::disconnect(w->settingWindow(), &S::sigUpdateDeviceBrightnessDisplay, w->canvas(),
                                        &C::onUpdateDeviceBrightnessDisplay);
         }},
        {"115", [](Trevix *w) {
             emit w->inspector()->getActionPropertyInspectorLabel()->sigShowTrevixIconLibrary();
             QWidget *library = w->iconLibraryWindow();
             const bool shown = library && library->isVisible();
             delete library;
             return shown;
         }},
        {"120, 122", [](Trevix *w) {
             return QObject::disconnect(w->actionList(), &KXActionTreeWidget::sigUpdateTrevixStoreDownloadedData, w,
                                        &Trevix::onUninstallUpdateTrevixStoreDownloadedData)
                 && QObject::disconnect(w->actionList(), &KXActionTreeWidget::sigClickUninstallPlugin, w,
                                        &Trevix::uninstallPlugin);
         }},
        {"121 (the plug-in's preconfigured scenes are read)", [](Trevix *w) {
             // A manifest that is no JSON object: reading it is logged, nothing else happens.
             QTemporaryDir plugins;
             QDir(plugins.path()).mkpath(QStringLiteral("com.example.broken.doVideva"));
             QFile manifest(plugins.filePath(QStringLiteral("com.example.broken.doVideva/manifest.json")));
             if (!manifest.open(QIODevice::WriteOnly))
                 return false;
             manifest.write("[1, 2]");
             manifest.close();
             static QStringList warnings;
             warnings.clear();
             const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
                 if (type == QtWarningMsg)
                     warnings << text;
             });
             emit w->actionList()->sigInstallPlugin(QStringLiteral("com.example.broken.doVideva"), plugins.path());
             qInstallMessageHandler(previous);
             return warnings.filter(QStringLiteral("invalid plugin manifest")).size() == 1;
         }},
        {"4", [](Trevix *w) {
             // A function object of the main window (quitApp): taking it back finds it.
             return QObject::disconnect(w->settingWindow(), &S::sigStartInstallNewVersion, w, nullptr);
         }},
        {"5", [](Trevix *w) {
             emit w->settingWindow()->sigShowUploadProgressDialog(QStringLiteral("Nowhere"), QStringLiteral("0"));
             return w->uploadDialog()->isVisible() && w->uploadDialog()->currentDevice().isNull();
         }},
        {"6", [](Trevix *w) {
             emit w->settingWindow()->sigSetIsMollunUpLoad(true);
             return w->uploadDialog()->isMollunUpLoad();
         }},
        {"7", [](Trevix *w) {
             w->uploadDialog()->show();
             emit w->settingWindow()->sigCloseUploadProgressDialog();
             return !w->uploadDialog()->isVisible();
         }},
        {"15", [](Trevix *w) {
             QSignalSpy spy(w->canvas(), &C::sigComboxIdxChanged);
             emit w->settingWindow()->sigComboxIdxChanged(3, QStringLiteral("other"), QStringLiteral("strings"));
             return forwarded(spy, {3, Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber()});
         }},
        {"24", [](Trevix *w) {
             return QObject::disconnect(w->user(), &KXUser::sigLoadingMessageNotification, w->notificationWidget(),
                                        &KXNotificationWidget::loadingMessageNotification);
         }},
        {"27", [](Trevix *w) {
             emit w->rightToolbar()->sigShowdownloadprogressWidget(40, 60);
             // Popups carry no frame on X11; the offscreen platform adds a small one.
             return w->downloadList()->isVisible() && (w->downloadList()->pos() - QPoint(40, 60)).manhattanLength() <= 4;
         }},
        {"34", [](Trevix *w) {
             emit w->settingWindow()->sigProfileItemPositionChanged(2, 0);
             return w->sceneBar()->lastDisplaySequenceChange() == qMakePair(2, 0);
         }},
        {"36", [](Trevix *w) {
             emit w->sceneBar()->sigRemoveProfile(scene(QStringLiteral("Gone")));
             return w->settingWindow()->editedProfile().folderName == QLatin1String("Gone")
                 && w->settingWindow()->editedProfileRemoved();
         }},
        {"39", [](Trevix *w) {
             emit w->sceneBar()->sigOpenEditProfileWidget();
             return w->settingWindow()->isEditProfileWidgetOpen();
         }},
        {"41", [](Trevix *w) {
             emit w->sceneBar()->sigShareProfile(scene(QStringLiteral("Shared")));
             return w->settingWindow()->sharedProfile().folderName == QLatin1String("Shared");
         }},
        {"43", [](Trevix *w) {
             emit w->sceneBar()->sigUpdateLanguageCombox();
             return w->settingWindow()->languageComboRefreshes() == 1;
         }},
        {"44, 45", [](Trevix *w) {
             w->sceneBar()->updateDisplayDeviceList(QStringLiteral("Pad_0001"), QStringLiteral("0001"));
             w->deviceChooser()->appendDevice(QStringLiteral("Pad_0001"), QStringLiteral("0001"));
             emit w->settingWindow()->sigDeviceDisplayNameChanged(QStringLiteral("Pad_0001"), QStringLiteral("Desk_0001"));
             return w->sceneBar()->deviceLabels().contains(QStringLiteral("Desk_0001"))
                 && w->deviceChooser()->getDeviceconnectlist().contains(QStringLiteral("Desk_0001"));
         }},
        {"46", [](Trevix *w) {
             w->sceneBar()->updateDisplayDeviceList(QStringLiteral("Old_0002"), QStringLiteral("0002"));
             emit w->settingWindow()->sigForgetDeviceRequested(QStringLiteral("Old_0002"), QStringLiteral("0002"));
             return !w->sceneBar()->deviceLabels().contains(QStringLiteral("Old_0002"));
         }},
        {"49", [](Trevix *w) {
             w->multiActionConfigWidget()->show();
             w->multiActionConfigWidget()->doneButton()->click();
             return w->multiActionConfigWidget()->isHidden();
         }},
        {"50", [](Trevix *w) {
             QSignalSpy spy(w->canvas(), &C::sigShowTransferMode);
             emit w->sceneBar()->sigShowTransferMode(true);
             return forwarded(spy, {true});
         }},
        {"51", [](Trevix *w) {
             QSignalSpy spy(w->canvas(), &C::sigOSComboxIndexChanged);
             emit w->settingWindow()->sigOSComboxIndexChanged(1, true);
             return forwarded(spy, {1, true});
         }},
        {"52 (unique)", [](Trevix *w) {
             // A second unique connection is refused only while the first one is there.
             return !QObject::connect(w->settingWindow(), &S::sigHotKeyToVirtualTrevix, w->canvas(),
                                      &C::toggleVirtualTrevix, Qt::UniqueConnection);
         }},
        {"53", [](Trevix *w) {
             QSignalSpy spy(w->settingWindow(), &S::sigUpdateKeycapSkinWidget);
             emit w->canvas()->sigUpdateKeycapSkinWidget();
             return spy.count() == 1;
         }},
        {"54", [](Trevix *w) { return QObject::disconnect(w->sceneBar(), &B::sigSaveSettings, w->canvas(), &C::sendSettingsToDevice); }},
        {"55", [](Trevix *w) {
             // The message becomes a critical log line; without a device the title stays.
             static QStringList critical;
             critical.clear();
             const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
                 if (type == QtCriticalMsg)
                     critical << text;
             });
             w->setWindowTitle(QStringLiteral("unchanged"));
             emit w->canvas()->sigDeviceDisconnectNotification(nullptr, QStringLiteral("Device lost"));
             qInstallMessageHandler(previous);
             return critical == QStringList{QStringLiteral("Device lost")} && w->windowTitle() == QLatin1String("unchanged");
         }},
        {"56", [](Trevix *w) {
             emit w->canvas()->sigUpdateSettingBrightDisply(QStringLiteral("Model"), QStringLiteral("S1"));
             return w->settingWindow()->brightnessDisplayDevice() == QLatin1String("Model;S1");
         }},
        {"57, 58", [](Trevix *w) {
             return QObject::disconnect(w->canvas(), &C::sigDeviceDisconnected, w, &Trevix::onDeviceDisconnected)
                 && QObject::disconnect(w->canvas(), &C::sigDeviceConnected, w, &Trevix::onDeviceConnected);
         }},
        {"63", [](Trevix *w) {
             w->multiActionConfigWidget()->show();
             emit w->canvas()->sigShowActionCanvasWidget();
             return w->multiActionConfigWidget()->isHidden();
         }},
        {"64", [](Trevix *w) { return QObject::disconnect(w->settingWindow(), &S::sigDisplayAngleChanged, w->canvas(), &C::refreshDisplay); }},
        {"65", [](Trevix *w) {
             return QObject::disconnect(w->settingWindow(), &S::sigFontStyleGlobalChanged, w->canvas(),
                                        &C::updateAllAndDeviceDisplayWidget);
         }},
        {"69-79, 89-95", [](Trevix *w) {
             P *server = P::instance();
             C *canvas = w->canvas();
             return QObject::disconnect(server, &P::sigSetTitle, canvas, &C::onSetTitle)
                 && QObject::disconnect(server, &P::sigShowAcTop, canvas, &C::onShowAcTop)
                 && QObject::disconnect(server, &P::sigExitAcTop, canvas, &C::onExitAcTop)
                 && QObject::disconnect(server, &P::sigSetImage, canvas, &C::onSetImage)
                 && QObject::disconnect(server, &P::sigShowAlert, canvas, &C::onShowAlert)
                 && QObject::disconnect(server, &P::sigShowOk, canvas, &C::onShowOk)
                 && QObject::disconnect(server, &P::sigGetSettings, canvas, &C::onGetSettings)
                 && QObject::disconnect(server, &P::sigSetSettings, canvas, &C::onSetSettings)
                 && QObject::disconnect(server, &P::sigGetGlobalSettings, canvas, &C::onGetGlobalSettings)
                 && QObject::disconnect(server, &P::sigSetGlobalSettings, canvas, &C::onSetGlobalSettings)
                 && QObject::disconnect(server, &P::sigSetState, canvas, &C::onSetState)
                 && QObject::disconnect(server, &P::sigSwitchFolderProfile, canvas, &C::onSwitchFolderProfile)
                 && QObject::disconnect(server, &P::sigSwitchFromFolderProfile, canvas, &C::onSwitchFromFolderProfile)
                 && QObject::disconnect(server, &P::sigTouchbarTofolder, canvas, &C::onTouchbarFolderProfile)
                 && QObject::disconnect(server, &P::sigTouchbarFormfolder, canvas, &C::onTouchbarFromFolderProfile)
                 && QObject::disconnect(server, &P::sigTouchbarEnterGatheringEvent, canvas, &C::onTouchbarEnterGatheringEvent)
                 && QObject::disconnect(server, &P::sigSetBackGround, canvas, &C::onSetBackGround)
                 && QObject::disconnect(server, &P::sigStopBackGround, canvas, &C::onStopBackGround);
         }},
        {"96", [](Trevix *w) {
             emit w->canvas()->sigPrintLog(QStringLiteral("from the canvas"));
             return w->debugger()->lines().contains(QStringLiteral("from the canvas"));
         }},
        {"97", [](Trevix *w) {
             emit w->canvas()->sigShowUploadProgressDialog(nullptr, 7);
             return w->uploadDialog()->isVisible() && w->uploadDialog()->maxProgressSize() == 7
                 && w->uploadDialog()->uploadProgress() == 0;
         }},
        {"98", [](Trevix *w) {
             emit w->canvas()->sigChangeDisplayDevice(QStringLiteral("Pad"), QString(), QStringLiteral("Pad_0009"),
                                                      QStringLiteral("0009"));
             return w->sceneBar()->deviceLabels().contains(QStringLiteral("Pad_0009"));
         }},
        {"99, 100, 101 (by signature)", [](Trevix *w) {
             return QObject::disconnect(w->settingWindow(), "2sigSwitchProfile(QString,QString,QString)", w->sceneBar(),
                                        "1onSwitchProfile(QString,QString,QString)")
                 && QObject::disconnect(w->canvas(), "2sigSwitchProfile(QString,QString,QString)", w->sceneBar(),
                                        "1onSwitchProfile(QString,QString,QString)")
                 && QObject::disconnect(w->canvas(), "2sigSwitchProfile(QString,QString,int,QString)", w->sceneBar(),
                                        "1onSwitchProfile(QString,QString,qint32,QString)");
         }},
        {"102, 103, 104", [](Trevix *w) {
             return QObject::disconnect(w->canvas(), &C::sigSwitchToDefaultProfile, w->sceneBar(), &B::onSwitchToDefaultProfile)
                 && QObject::disconnect(w->canvas(), &C::sigSwitchToPreviousProfile, w->sceneBar(), &B::onSwitchToPreviousProfile)
                 && QObject::disconnect(w->canvas(), &C::sigSwitchToNextProfile, w->sceneBar(), &B::onSwitchToNextProfile);
         }},
        {"106", [](Trevix *w) {
             QPoint received;
             QObject::connect(w->multiActionConfigWidget(), &KXMultiActionConfigWidget::sigAddMultiActionItem, w,
                              [&received](PluginData &, ActionData &, QPoint position) { received = position; });
             PluginData plugin;
             ActionData action;
             w->multiActionConfigWidget()->setMultiActionPointer(w); // any earlier key
             emit w->canvas()->sigAddMultiActionItem(nullptr, plugin, action, QPoint(3, 4));
             return received == QPoint(3, 4) && w->multiActionConfigWidget()->multiActionPointer() == nullptr;
         }},
        {"107", [](Trevix *w) {
             QSignalSpy spy(w->multiActionConfigWidget(), &KXMultiActionConfigWidget::sigDeleteMultiActionItemData);
             emit w->inspector()->sigDeleteMultiActionItemData();
             return spy.count() == 1;
         }},
        {"108, 109", [](Trevix *w) {
             emit w->multiActionConfigWidget()->sigShowMultiActionDelaysConfigWidget();
             const bool shown = w->inspector()->isMultiActionDelaysConfigShown();
             emit w->multiActionConfigWidget()->sigHideMultiActionDelaysConfigWidget();
             return shown && !w->inspector()->isMultiActionDelaysConfigShown();
         }},
        {"110", [](Trevix *w) {
             emit w->multiActionConfigWidget()->sigMultiActionCurrentItemChanged(2, QStringLiteral("hotkey"));
             return w->inspector()->multiActionCurrentItem() == 2
                 && w->inspector()->multiActionCurrentAction() == QLatin1String("hotkey");
         }},
        {"111", [](Trevix *w) {
             emit w->inspector()->sigMultiActionItemTitleChanged(QStringLiteral("Second"), 1);
             return w->multiActionConfigWidget()->multiActionTitle(1) == QLatin1String("Second");
         }},
        {"112, 113", [](Trevix *w) {
             return QObject::disconnect(w->inspector(), &KXPropertyInspectorWidget::sigSetSettings, w->canvas(),
                                        &C::onSetPrivatePluginActionSettings)
                 && QObject::disconnect(w->inspector(), &KXPropertyInspectorWidget::sigSetState, w->canvas(), &C::onSetState);
         }},
        {"114", [](Trevix *w) {
             emit w->inspector()->sigPrintLog(QStringLiteral("from the inspector"));
             return w->debugger()->lines().contains(QStringLiteral("from the inspector"));
         }},
        {"116", [](Trevix *w) {
             w->hide();
             emit w->inspector()->getActionPropertyInspectorLabel()->sigScreenshotCompleted();
             return w->isVisible();
         }},
        {"118", [](Trevix *w) {
             // A function object of the main window, which takes the device out of its guard.
             return QObject::disconnect(w->canvas(), &C::sigVarnokProChangeControl, w, nullptr);
         }},
        {"119", [](Trevix *w) {
             KXPluginManager *plugins = KXPluginManager::instance();
             return plugins && QObject::disconnect(plugins, &KXPluginManager::pluginDeviceCacheUpdated, w->actionList(),
                                                   &KXActionTreeWidget::requestShowPlugin);
         }},
        {"121, 123", [](Trevix *w) {
             const int before = w->inspector()->tipsShown();
             emit w->actionList()->sigInstallPlugin(QStringLiteral("Plug"), QStringLiteral("/nowhere"));
             emit w->actionList()->sigUninstallPlugin(QStringLiteral("Plug"), QStringLiteral("/nowhere"), false);
             return w->inspector()->tipsShown() == before + 2;
         }},
        {"124, 125, 126 (direct)", [](Trevix *w) {
             KXSearchWidget *search = w->searchPanel();
             return QObject::disconnect(search, &KXSearchWidget::sigCancelSearch, w->actionList(), &KXActionTreeWidget::onCancelSearch)
                 && QObject::disconnect(search, &KXSearchWidget::sigSearchContentChanged, w->actionList(),
                                        &KXActionTreeWidget::onSearchContentChanged)
                 && QObject::disconnect(search, &KXSearchWidget::sigControllerChanged, search, nullptr)
                 // One connection sets the controller and reloads the action visibility.
                 && !QObject::disconnect(search, &KXSearchWidget::sigControllerChanged, nullptr, nullptr);
         }},
        {"127, 128, 129", [](Trevix *w) {
             return QObject::disconnect(w->storeWindow(), &KXStore::sigShowRedownloadedPlugin, w->actionList(),
                                        &KXActionTreeWidget::requestShowPlugin)
                 && QObject::disconnect(w->storeWindow(), &KXStore::sigHideRedownloadedPlugin, w->actionList(),
                                        &KXActionTreeWidget::requestHidePlugin)
                 && QObject::disconnect(w->settingWindow(), &S::sigUpdateActionList, w->actionList(),
                                        &KXActionTreeWidget::onUpdateActionList);
         }},
        {"130, 131", [](Trevix *w) {
             w->settingWindow()->touchSlideCheckBox()->setChecked(true);
             w->settingWindow()->touchClickCheckBox()->setChecked(true);
             const bool on = w->canvas()->isTouchSlideEnabled() && w->canvas()->isTouchClickEnabled();
             w->settingWindow()->touchSlideCheckBox()->setChecked(false);
             w->settingWindow()->touchClickCheckBox()->setChecked(false);
             return on && !w->canvas()->isTouchSlideEnabled() && !w->canvas()->isTouchClickEnabled();
         }},
        {"132", [](Trevix *w) {
             return QObject::disconnect(w->settingWindow(), &S::sigThemeCardsVisibilityChanged, w->searchPanel(),
                                        &KXSearchWidget::setThemeCardsVisible);
         }},
        {"133", [](Trevix *w) {
             QSignalSpy spy(w->canvas(), &C::sigAddKeyPadPack);
             emit w->user()->sigAddKeyPadPack(QStringLiteral("pack"), QStringLiteral("/pack.zip"));
             return forwarded(spy, {QStringLiteral("pack"), QStringLiteral("/pack.zip")});
         }},
        {"134", [](Trevix *w) {
             QSignalSpy spy(w->settingWindow(), &S::sigAddKeycapSkin);
             emit w->user()->sigAddKeycapSkin(QStringLiteral("skin"), QStringLiteral("/skin.zip"));
             return forwarded(spy, {QStringLiteral("skin"), QStringLiteral("/skin.zip")});
         }},
    };
}

} // namespace

TEST_F(MainWindowTest, EverySignalOfTheMapReachesItsReceiver)
{
    makeWindow();
    for (const Row &row : rowsOfTheMap()) {
        SCOPED_TRACE(std::string("row ") + row.number);
        EXPECT_TRUE(row.reaches(window.get()));
    }
}

TEST_F(MainWindowTest, ApplicationSceneSwitchesOnlyWhileTheWindowIsHidden)
{
    makeWindow();
    const QString device = QStringLiteral("Tazmer");
    const QString serial = QStringLiteral("F3-0001");
    Utilities::saveCurrentDevice(device);
    KXProfileManager *store = KXProfileManager::instance();
    ASSERT_NE(store, nullptr);
    store->createProfile(device, serial);
    const ProfileData bound = store->createProfile(device, serial);
    ProfileInformation front = scene(bound.folderName);
    front.folderPath = bound.folderPath;
    front.DeviceUUID = device;
    front.DeviceSerialNumber = serial;
    const QVariant report = QVariant::fromValue(front);

    QSignalSpy selected(window->sceneBar(), &KXDeviceProfileManageWidget::sigSelectProfile);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    emit MonitorDisplayFrontApplicationTool::instance()->sigTargetApplicationDisplayFront(report); // F3
    EXPECT_EQ(selected.count(), 0);
    // The first show's other rows: the plug-in restart and the application monitor (F1, F2).
    EXPECT_TRUE(QObject::disconnect(MonitorPluginProgressTool::instance(),
                                    &MonitorPluginProgressTool::sigPluginProgressNeedToRestart, window.get(), nullptr));
    EXPECT_TRUE(QObject::disconnect(MonitorApplicationsTool::instance(),
                                    &MonitorApplicationsTool::applicationLaunchedStateChanged, window.get(), nullptr));

    window->hide();
    emit MonitorDisplayFrontApplicationTool::instance()->sigTargetApplicationDisplayFront(report);
    ASSERT_GE(selected.count(), 1);
    EXPECT_EQ(selected.first().first().value<ProfileInformation>().folderName, bound.folderName);

    // A scene without folder name or path switches nothing.
    selected.clear();
    ProfileInformation unnamed = front;
    unnamed.folderPath.clear();
    emit MonitorDisplayFrontApplicationTool::instance()->sigTargetApplicationDisplayFront(QVariant::fromValue(unnamed));
    EXPECT_EQ(selected.count(), 0);
}

TEST_F(MainWindowTest, SceneBarSwitchesFindTheSceneOfTheDevice)
{
    makeWindow();
    const QString device = QStringLiteral("Tazmer");
    const QString serial = QStringLiteral("SB-0001");
    KXProfileManager *store = KXProfileManager::instance();
    const ProfileData first = store->createProfile(device, serial);
    const ProfileData second = store->createProfile(device, serial);
    Utilities::saveDeviceConfig(device, first.folderName, first.folderPath, serial, QString());
    KXDeviceProfileManageWidget *bar = window->sceneBar();
    QSignalSpy selected(bar, &KXDeviceProfileManageWidget::sigSelectProfile);
    QSignalSpy paged(bar, &KXDeviceProfileManageWidget::sigSelectProfileAndUpdatePage);
    auto selectedName = [&selected] { return selected.takeFirst().first().value<ProfileInformation>().folderName; };

    emit window->canvas()->sigSwitchProfile(device, second.folderName, serial); // row 100
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selectedName(), second.folderName);
    emit window->canvas()->sigSwitchProfile(device, second.folderName, 2, serial); // row 101
    ASSERT_EQ(paged.count(), 1);
    EXPECT_EQ(paged.first().at(1).toInt(), 2);
    emit window->settingWindow()->sigSwitchProfile(device, first.folderName, serial); // row 99
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selectedName(), first.folderName);

    emit window->canvas()->sigSwitchToNextProfile(device, serial); // row 104: the one after the shown scene
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selectedName(), second.folderName);
    // The switch is carried out: the second scene is shown now.
    emit window->canvas()->sigSwitchToPreviousProfile(device, serial); // row 103: the one before it
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selectedName(), first.folderName);
    emit window->canvas()->sigSwitchToPreviousProfile(device, serial); // and round to the last
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selectedName(), second.folderName);

    emit window->canvas()->sigSwitchProfile(device, QStringLiteral("no such scene"), serial);
    EXPECT_EQ(selected.count(), 0);
}

TEST_F(MainWindowTest, DefaultSceneSwitchSelectsTheSceneForEveryApplication)
{
    makeWindow();
    const QString device = QStringLiteral("Tazmer");
    const QString serial = QStringLiteral("DF-0001");
    Utilities::saveCurrentDevice(device);
    KXProfileManager *store = KXProfileManager::instance();
    const ProfileData first = store->createProfile(device, serial);
    const ProfileData second = store->createProfile(device, serial);
    Utilities::saveDeviceConfig(device, first.folderName, first.folderPath, serial, QString());
    QSignalSpy selected(window->sceneBar(), &KXDeviceProfileManageWidget::sigSelectProfile);
    MonitorDisplayFrontApplicationTool *monitor = MonitorDisplayFrontApplicationTool::instance();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // No scene for every application and no keyboard: nothing switches; nor for a model
    // without scenes.
    emit monitor->sigSwitchToDefaultScene(device); // F4
    emit monitor->sigSwitchToDefaultScene(QStringLiteral("NoSuchModel"));
    EXPECT_EQ(selected.count(), 0);

    QList<ProfileInformation> scenes = store->getManifestProfileNameList().value(device);
    ASSERT_GE(scenes.size(), 2);
    for (ProfileInformation &listed : scenes) {
        if (listed.folderName == second.folderName)
            listed.AppIdentifiers[0] = QStringLiteral("*");
    }
    store->updateDeviceProfileData(device, scenes);
    emit monitor->sigSwitchToDefaultScene(device);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.first().first().value<ProfileInformation>().folderName, second.folderName);

    // Closing the window to the tray sends every model back to its default scene.
    selected.clear();
    window->setTrayAvailableQuery([] { return true; });
    window->close();
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.first().first().value<ProfileInformation>().folderName, second.folderName);

    // The themed pad keeps its theme.
    selected.clear();
    Utilities::saveCurrentDevice(QStringLiteral("Trevix[Wimbo]"));
    emit monitor->sigSwitchToDefaultScene(device);
    EXPECT_EQ(selected.count(), 0);
}
