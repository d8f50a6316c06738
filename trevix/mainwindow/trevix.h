#pragma once

#include "account/kxuser.h"
#include "canvas/deviceadmission.h"

#include <QJsonObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>

class ActionListPane;
struct TrevixPrivate;
class CanvasPane;
class InspectorPane;
class KeyPressSocket;
class LogWindowPane;
class MultiActionEditorPane;
class SceneBarPane;
class SettingsWindowPane;
class StoreWindowPane;
class ToolbarsPane;
class TrayPane;
class KXActionCanvasLabel;
class KXLightKnoLabel;
class KXPropertyAnimationTips;
class QMessageBox;
class SessionEventMonitor;
class UsbHotplugMonitor;
class KXDownloadProgressWidget;
class KXMultiActionConfigWidget;
class KXUploadDialog;
struct ProfileInformation;
class KXActionCanvasWidget;
class KXActionTreeWidget;
class KXDebugger;
class DeviceController;
class KXDeviceConnectListWidget;
class KXDeviceProfileManageWidget;
class KXNotificationWidget;
class KXPropertyInspectorWidget;
class KXSearchWidget;
class KXSetting;
class KXStore;
class KXSupportWidget;
class KXSystemTrayIcon;
class KXToolbarRightWidget;
class KXToolbarWidget;
class KXUser;
class mcpServer;
class KXActionCanvasLabel;
class QJsonDocument;
class QKeyEvent;
class QMimeData;
struct ActionData;
struct ProfileInformation;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

// The main window. Its constructor brings the application up in a fixed order and records
// the start phase under way (1, 2, 3, 4, then 0) so that the next start can tell where a
// crash happened and repair it.
//
// Each pane is a part of its own (LogWindowPane, SettingsWindowPane, StoreWindowPane,
// ToolbarsPane, SceneBarPane, MultiActionEditorPane, CanvasPane, InspectorPane,
// ActionListPane) that wires itself: its requests go to the window's slots, and it follows the
// window's signals and the panes made before it. The canvas's DeviceAdmission scans and admits
// the devices. The window's own state is in TrevixPrivate (trevix_p.h); the implementation is
// split by concern into trevix_<concern>.cpp.
class Trevix : public QWidget
{
    Q_OBJECT
    // Slots take keys by pointer; their meta-object needs the full class.
    Q_MOC_INCLUDE("keys/kxactioncanvaslabel.h")
    Q_MOC_INCLUDE("deviceview/kxlightknolabel.h")
    Q_MOC_INCLUDE("devicecontrol/devicecontroller.h")

public:
    // Link state of the wireless dial pod, for the title.
    enum DeviceStatus { StatusNone = 0, StatusDisconnected = 1, StatusSleeping = 2, StatusConnected = 3 };

    explicit Trevix(QWidget *parent = nullptr);
    ~Trevix() override;

    // Plug-ins launch after the window is shown, once the first device scan (this long after
    // the show) has opened the devices and plug-ins may be told of them, so each finds them in
    // its "-info"; a device not ready within the wait does not hold them longer. One launch
    // every spacing, so that fifty Node.js programs starting never hold up the window.
    static constexpr int kFirstDeviceScanDelayMs = 1000;
    static constexpr int kDeviceAnnouncementWaitMs = 3000;
    static constexpr int kPluginLaunchSpacingMs = 60;

    // Called with each start phase as the constructor writes it (tests and diagnostics).
    static void setStartPhaseObserver(std::function<void(int phase)> observer);

    void GetWH(int &width, int &height) const;
    void setGlobalCefContext(QObject *context);
    static QString getCefBackgroundColor();
    int loadingPhase() const;
    bool preloadPageCreated() const;
    // Start work that waits for the window to be shown, or runs after it, is still queued
    // (scenes whose loading waits among it).
    bool deferredStartPending() const;

    // ---- Panes (each one a part that wires itself, made by initWidget in this order)
    KXDebugger *debugger() const; // the log window, made on the first call
    // A line for the log window (kept only while it is shown).
    void printToLogWindow(const QString &message);
    // Once per run: a sound key was pressed while no sound can play.
    void showSoundUnavailableNotice(const QString &reason);
    // The settings window, made when first asked for or once the window is shown.
    KXSetting *settingWindow() const;
    // The settings window if it was made already, else null (asks make nothing).
    KXSetting *madeSettingWindow() const;
    // Wiring to the settings window: at once when it exists, else as it is made.
    void whenSettingWindowMade(std::function<void(KXSetting *)> wiring);
    KXStore *storeWindow() const;
    KXDeviceConnectListWidget *deviceChooser() const;
    QWidget *topBarFiller() const;
    KXToolbarWidget *toolbar() const;
    KXToolbarRightWidget *rightToolbar() const;
    KXDeviceProfileManageWidget *sceneBar() const;
    KXMultiActionConfigWidget *multiActionConfigWidget() const;
    KXActionCanvasWidget *canvas() const;
    KXPropertyInspectorWidget *inspector() const;
    KXSearchWidget *searchPanel() const;
    KXActionTreeWidget *actionList() const;
    KXSupportWidget *supportWidget() const;
    KXUser *user() const;
    KXNotificationWidget *notificationWidget() const;
    KXSystemTrayIcon *trayIcon() const;
    QHBoxLayout *windowLayout() const;
    bool isMaximizedFlag() const;
    // The first show of a start: maximised when the window was left maximised
    // ("MainWindow/Maximized"), else as made.
    void showAsLeft();
    QRect savedGeometry() const;
    int eventCount(const QString &name) const;

    // ---- Device connection (_connection): the canvas's admission of devices
    DeviceAdmission *deviceAdmission() const;

    // ---- Arrival packets (_devices)
    void setInfoPacketDelay(int ms);
    void setModeCommandDelay(int ms);
    // Whether the system clipboard holds what Trevix put there (X11: owns the selection).
    void setClipboardOwnedQuery(std::function<bool()> query);
    static QString deviceLabel(const QString &modelKey, const QString &serialNumber);
    // The model of the device a label of the device bar names ("Brodvak_0001"): the model key
    // of the canvas's view of that serial number whose label it is, since two models may share
    // a display name; a remembered device without a view is taken by its display name.
    QString modelOfDeviceLabel(const QString &label, const QString &serialNumber) const;

    // <data>/images/appsImage: one "<md5 of the application's path>.jpg" per application icon.
    static QString applicationIconCacheFolder();


public slots:
    void checkRuntimeEnvironment();

    // _connection
    void connectToDevices();
    void connectToDevice(int vendorId, int productId, const QString &serialNumber);
    void disconnectFromDevice(int vendorId, int productId, const QString &serialNumber);
    void disconnectFromDevices_SendScreenOffPack(bool screenLockOnly);
    void disconnectFromDevices_noSendScreenOffPack(bool screenLockOnly);
    void handlingDeviceUnplugEvent(int vendorId, int productId, QString serialNumber, bool pluggedIn);
    // The device view now shown draws its keys and sends them again (once an opened plug-in
    // is installed, so keys holding its actions show them).
    void sigDisplayAngleChanged();

    // _devices
    void onDeviceConnected(DeviceController *device);
    void onDeviceDisconnected(DeviceController *device);
    void VarnokProChangeControl(DeviceController *device);
    void onUsbDeviceChanged(const QString &deviceName, const QString &serialNumber);

    // _title
    void updateTitleDisplay(DeviceController *device);
    void updateWindowTiteDeviceStatus(DeviceController *device, bool setTitle, int status);
    void updateDisplay(const QString &modelKey, const QString &serialNumber, const QString &kindTag);
    void updateDeviceStyle(QString modelKey);

    // _layout
    void showActionCanvasWidget();
    void showStoreWindow(const QString &page);
    void showSettingWindow();
    void showDebuggerWindow();
    void showTrevix();
    // The user pressed a mouse button in the application: the device shown takes it as
    // activity (its screen-off countdown starts again and its screen wakes) unless it follows
    // the system's idle time or is a keyboard; a keyboard that sleeps by packet is woken.
    void pressedWindow();
    void exitTrevix();
    void quitApp();
    void restartApp();

signals:
    void sigWindowShow();
    // A device of a view came (for the connected-device chooser) or went.
    void sigDeviceListed(DeviceController *device);
    void sigDeviceUnlisted(DeviceController *device);
    // Every pane has switched to the device chosen.
    void sigCurrentDeviceChanged(const QString &modelKey, const QString &serialNumber);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void enterPhase(int phase);
    void unpackSceneArchives();
    void createPreloadPage();
    void createSingletons();
    void loadScenes();
    // The scenes the start listed but did not load, a slice per turn after the first show.
    void loadDeferredScenes();
    void loadPlugins();
    void createTrayIcon();
    // A copy of the program loads every library loaded on first use; what it cannot load is
    // logged and shown (FirstUseLibraryCheck).
    void checkFirstUseLibraries();
    // _layout
    void initWidget();
    void createSubWindows();
    void createLeftColumn();
    void layoutWindow();
    void applyStyleSheet();
    void onFirstShow();
    // The launches that waited for the window start once no open device awaits its
    // announcement to plug-ins (at most kDeviceAnnouncementWaitMs from now).
    void startPluginLaunchesOnceDevicesAnnounced();
    // Runs a task once the window has been shown (at once in a later turn when it has been):
    // the first window is not kept waiting for what it does not show.
    void afterFirstShow(std::function<void()> task);
    void runNextAfterFirstShow();
    void fillApplicationIconCache();
    // _connection
    void connectDeviceAdmission();
    void showMarketDialog(const DeviceAdmission::MarketCheck &check);
    void showPermissionHint(const QString &modelKey);
    // Once per model and run: the device is there, but Trevix has no view (or only the plain
    // grid) for its model.
    void showNoViewNotice(const QString &modelKey, bool plainGrid);
    // _devices
    void sendArrivalCommands(DeviceController *device);
    void clearOwnedClipboard();





    // ==== Session, power and USB (_session); quit, exit and restart (_quit); key wiring and
    // the multi-action editor openers (_keywiring); commands and the action visibility
    // (_commands); start-up tasks (_startup).
public:
    // The delays of the session tasks; tests shorten them.
    struct SessionTimings
    {
        int unlockReconnectMs = 1500;
        int wakeReconnectMs = 5000;
        int usbArrivalMs = 1000;
        // How often a background start without a tray looks for one.
        int trayWatchMs = 1000;
    };
    void setSessionTimings(const SessionTimings &timings);
    SessionTimings sessionTimings() const;
    // Screen lock, sleep and wake of the desktop; USB arrival and removal.
    void attachSessionEvents(SessionEventMonitor *monitor);
    void attachUsbHotplug(UsbHotplugMonitor *monitor);
    // The session manager's requests and the application's end (once per window).
    void connectSystemSignal();
    bool isScreenLock() const;
    void setScreenLockState(bool locked);
    bool isComputerSleep() const;
    void setComputerSleepState(bool sleeping);
    QTimer *wakeUpTimer() const;

    // The arguments a restarted process gets: those of this one without the program path.
    static QStringList restartArguments(const QStringList &applicationArguments);
    QDialog *exitDialog() const;
    // Whether closing the window can hide it in the tray (tests say no tray is there).
    void setTrayAvailableQuery(std::function<bool()> query);
    // How quitApp leaves the event loop; QCoreApplication::exit by default. (An exit outside
    // a running loop makes every later local loop return at once: tests record it instead.)
    void setApplicationExit(std::function<void(int)> exit);
    // How a restart asked of this window starts the new instance once the window goes; by
    // default the program itself at the process's exit. (A test program would start itself
    // again with every test: tests record the request instead.)
    void setRestartStart(std::function<void(const QString &program, const QStringList &arguments)> start);

    QWidget *iconLibraryWindow() const;
    KXPropertyAnimationTips *animationTips() const;
    bool UpDateActionState(KXActionTreeWidget *actionList, KXSearchWidget *searchPanel);
    QMessageBox *restoredScenesNotice() const;
    // The once-a-second step of the key image packet rate (KeyPacketCounter); false after a
    // second without packets, when the timer rests until the next packet.
    static bool takePacketRateSample();
    QTimer *packetRateTimer() const;
    // Whether this display lets Trevix simulate (XTest) and watch (XInput 2) input; logged.
    static bool setupInputMonitor();

public slots:
    // The session manager's request: everything saved, the devices darkened; the session
    // ends the process itself.
    void onCommitDataRequest();
    void disconnectFromDevices(bool lockScreen);
    void onScreenLocked();
    void onScreenUnlocked();
    void onSystemWillSleep();
    void onSystemDidWake();
    void tryToExecuteSystemSleepRelatedOperations();
    void tryToExecuteSystemWakeUpRelatedOperations();
    void onUsbDeviceAdded(int vendorId, int productId, const QString &serialNumber);
    void onUsbDeviceRemoved(int vendorId, int productId, const QString &serialNumber);

    void closeSubWindows();
    void reopenMainWindow();
    void runInBackground();

    void onConnectActionCanvasLabelSignal(const QList<KXActionCanvasLabel *> &keys);
    void onConnectActionLightKnobSignal(const QList<KXLightKnoLabel *> &knobs);
    void onConnectTouchbarWidgetSignal(QWidget *touchBar);
    void onConnectTolvaneShowWidgetSignal(QWidget *showWidget);
    void showMultiActionConfigWidget(KXActionCanvasLabel *key);
    void showKnobOperatingGroupActionConfigWidget(KXActionCanvasLabel *key);
    void showMultiActionConfigWidgetLunBo(KXActionCanvasLabel *key);
    void showMultiActionConfigWidgetToggle(KXActionCanvasLabel *key);
    void showMultiActionConfigWidgetnWheel(KXActionCanvasLabel *key);
    void showMultiActionConfigWidgetTrigger(KXActionCanvasLabel *key);

    void onRestartApplication();
    void onResetApplicationData();
    void showIconLibraryWindow();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Everything above, wired once the panes exist.
    void wireSessionKeysAndCommands();
    // Whether a hidden window can come back: the tray icon shows in a tray.
    bool isTrayAvailable() const;
    // Hides the window into the tray; the first close says so once (notice).
    void hideIntoTray(bool notice);
    // The background start: into the tray, or where there is none yet, minimised until one
    // appears. It never quits and never asks.
    void goToBackground();
    void openMultiActionEditor(KXActionCanvasLabel *key, int editorKind);
    void connectCommands();
    void startStartupTasks();


    // ---- Sub-windows and scene switches (_signalmap), the centre column's width (_centrewidth)
public:
    KXUploadDialog *uploadDialog() const;
    KXDownloadProgressWidget *downloadList() const;
    // Every device of that model back to its default scene: the scene bound to every
    // application, and a keyboard to its Keyboard scene.
    void trySwitchingToDefaultScene(const QString &modelKey);
    // The hidden page of the start's phase 2 (null when none was made or it is gone).
    QWidget *preloadView() const;
    // How long a bundle the account downloaded stays on disk after it was opened.
    void setBundleRemovalDelay(int milliseconds);

private:
    void wireFrontApplicationMonitor();
    void watchDeviceViewWidth();


    // ---- Copy and paste of keys, the MCP server (_content)
public:
    // The MCP server, made once the window has been shown; null until then.
    mcpServer *mcpServerInstance() const;
    // The copied keys (KeyClipboard items), in copy order.
    const QList<QMimeData *> &keyClipboard() const;
    // True while Control is held: clicks on keys add to the selection.
    bool isMultiSelect() const;
    // One clipboard item for the action from that folder (an opened action file).
    static void MultiMyCopy(QList<QMimeData *> *items, ActionData action, QString folder);
    // The window's clipboard items from firstItem on over free keys of their kind.
    bool MultiMyPasteForPrivate(QList<KXActionCanvasLabel *> *pasted, QList<KXActionCanvasLabel *> *targets,
                                int *nextItem, int firstTarget, int firstItem);
    // Control+V: the clipboard onto the shown view; the keys pasted on.
    QList<KXActionCanvasLabel *> pasteKeyClipboard();
    // Marks keys that have just received an action (a paste, a placement) for five seconds.
    void showPasteOverlay(const QList<KXActionCanvasLabel *> &keys);
    void copySelectedKeys();
    void deleteSelectedKeys();
    bool eventFilter(QObject *watched, QEvent *event) override;

    // ---- Preconfigured scenes of plug-ins (_pluginprofiles)
    struct PluginProfileImport
    {
        QString filePath;
        QString pluginId;
        QString profileName;
        QString modelKey;
        QString serialNumber;
        bool readOnly = false;
        bool dontAutoSwitch = false;
    };
    // Imports one preconfigured scene for one device; by default the scene store's import.
    void setPluginProfileImporter(std::function<void(const PluginProfileImport &)> importer);
    // Offers, in one question, the plug-in's preconfigured scenes each display device of
    // their family lacks, and imports them on consent.
    void installBundledPluginProfiles(const QString &pluginFolderName, const QString &pluginsPath);

    // ---- Scene exchange (_sceneexchange)
    // The edition's first-start scenes and the selected device's default scenes, before the
    // current scene is loaded.
    void installDefaultScenes();
    // Default and test scenes for arriving devices, the restart after current-device imports,
    // the missing-plug-in check and refused imports shown to the user.
    void wireSceneExchange();

    // ---- Open requests (_openrequests)
    // Whether the user lets a web link install what it names (what, from where); a dialog
    // by default.
    void setOpenConfirmation(std::function<bool(const QString &what, const QString &from)> confirm);
    // Called with every request restoreWindow takes (as logged, without tokens).
    void setOpenRequestObserver(std::function<void(const QString &request)> observer);

public slots:
    // A file, link or second start to open: imports or installs it, then shows the window.
    void restoreWindow(QString request);
    // ---- Scene changes (_scenes)
    // Shows that scene on its device (leaveOldScene: the keys of the scene shown before are
    // told they go away); with a page index, that page of it.
    void onProfileChanged(const ProfileInformation &scene, bool leaveOldScene);
    void onProfileChanged(const ProfileInformation &scene, int page, bool leaveOldScene);
    // A new scene for the current device (the card-screen pad asks for its card layout).
    void onCreateProfile();
    // A scene's new application binding reaches the scene bar; a new name the scene bar, the
    // settings window and the scene's manifest.
    void onProfileAppIdentifierChanged(const ProfileInformation &scene);
    void onRenameProfile(const ProfileInformation &scene);
    // The scene bar's choice: that scene shown, the action visibility read again; with a
    // page, that page of it.
    void onSelectProfile(const ProfileInformation &scene);
    void onSelectProfileAndUpdatePage(const ProfileInformation &scene, int page);
    // ---- Store content (_storecontent): item and location as the emitters give them
    void loadPlugin(const QString &name, const QString &folder);
    void updatePlugin(const QString &name, const QString &folder);
    void onImportProfile(const QString &deviceUUID, const ProfileInformation &scene);
    // A plug-in's scene installed: with importNow the device switches to it (onImportProfile);
    // otherwise it joins the scene bar when it is for the device and serial now selected.
    void onPluginProfileImported(const QString &deviceUUID, const ProfileInformation &scene, bool importNow);
    // Uninstalls for the current device: hidden while other devices still use it, else gone.
    void uninstallPlugin(const QString &name, const QString &folder);
    void onUninstallUpdateTrevixStoreDownloadedData(const QString &kind, const QString &name);
    // Delete what the store page names: one name inside the icons or scenes folder only.
    void uninstallIconPack(const QString &name, const QString &folder);
    // An installed or updated icon pack reaches the icon library when it is open.
    void loadIconPack(const QString &name, const QString &folder);
    void updateIconPack(const QString &name, const QString &folder);
    void uninstallScenes(const QString &folder, const QString &name);
    // The card layout the last new scene was made with.
    int lastCreatedSceneLayout() const;
    // ---- Scene removal and the card plug-in clean-up (_cardcleanup)
    // Deletes the scene; for the card-screen keyboard, then looks for card-only plug-ins
    // nothing uses any more.
    void onRemoveProfile(const ProfileInformation &scene);
    // A scene the store deleted, by whatever road: the scene bar drops its button and every
    // device that showed it shows another scene (the top one left, or a new one), recorded
    // at once.
    void onProfileDeleted(const ProfileInformation &scene);
    // A scene whose folder could not be deleted stays everywhere; the user is told why.
    void onProfileDeleteFailed(const ProfileInformation &scene, const QString &reason);
    // At quit: writes the waiting scene changes and names those that still cannot be written.
    void tellUnsavedScenes();
    // Uninstalls, in the background, the card-only plug-ins the removed scene used that no
    // card-device scene uses, unless those scenes change meanwhile.
    void scheduleUnusedCardPluginCleanup(const QJsonDocument &removedManifest);

signals:
    // An opened icon pack, action file or bundle was unpacked (ok) or refused.
    void sigOpenedArchiveUnpacked(const QString &path, bool ok);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // Made by initWidget once the panes exist: the local MCP server and the connections
    // whose receivers are these parts.
    void initContentAndToolConnections();
    // A new empty page right after the current one of the shown view, shown; false when
    // the scene has its 10 pages or none can be made.
    bool addPageAfterCurrent();
    void clearKeyClipboard();
    // _scenes
    void switchScene(const ProfileInformation &scene, int page, bool leaveOldScene);
    bool isShownScene(const ProfileInformation &scene, const QString &modelKey, const QString &serialNumber,
                      bool testScenesCount) const;
    // _openrequests
    // A plug-in package handed over: installed, started and said so (name and version), or
    // why not.
    void openPluginArchive(const QString &path);
    // A theme package handed over: installed and said so, or why not (the opened file stays).
    void openThemeArchive(const QString &path);
    // A non-modal message about an opened file (its object name tells tests what it says).
    void showOpenNotice(const QString &name, QMessageBox::Icon icon, const QString &text);
    void openIconPack(const QString &path, const QString &archiveSuffix);
    void openActionFile(const QString &path);
    // The floating tip that an opened action is on the key clipboard, and where it pastes.
    void showCopiedActionTip(const ActionData &action);
    bool openBundle(const QString &path);
    void callAccountForEvent(const QString &event, const QString &token, const QString &productId,
                             const QString &origin);
    QString newOpenFolder();

private:
    // _title
    static QString productTitle();
    static QString titleFor(const QString &stateText);
    QString deviceStateText(DeviceController *device) const;
    // Scene saves, the action-state batch and the NEW marks written out now.
    void flushPendingData();
    // A scene restored from its backup at start: the user is told which.
    void onProfileRestored(const QString &restoredFile, const QString &backupFile);
    // The automatic switch to the scene bound to the application now in front; nothing
    // while the window is shown.
    void switchToApplicationScene(const ProfileInformation &scene);
    // The same for every model of the scene store's table (at start and closing to the tray).
    void switchEveryModelToDefaultScene();
    // At start: the shown model now, the others once the window is shown.
    void switchModelsToDefaultSceneAtStart();
    // Widens the window's minimum so that the centre column shows the current device view
    // whole (never below the minimum size of the look).
    void fitCentreToDeviceView();
    // The room the window has on its screen: the available area less the window frame.
    QSize screenRoom() const;

private:
    // What the window keeps: its state, the panes, the layouts and the hooks tests set.
    TrevixPrivate *const d;
};
