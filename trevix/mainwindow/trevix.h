#pragma once

#include "account/kxuser.h"

#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QRecursiveMutex>
#include <QRect>
#include <QSet>
#include <QTemporaryDir>
#include <QWidget>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class KeyPressSocket;
class KXActionCanvasLabel;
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
class KXDevice;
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
// The implementation is split by concern: trevix.cpp (construction and the start phases,
// the small queries), _environment (the runtime environment check and DataCache.db),
// _layout (the panes, their wiring, the edition layouts and style sheets, window events),
// _title (the window title and device status), _connection (scanning, admission and release
// of devices, the market rule) and _devices (arrival packets, departure, the current-device
// switch).
class Trevix : public QWidget
{
    Q_OBJECT
    // Slots take keys by pointer; their meta-object needs the full class.
    Q_MOC_INCLUDE("keys/kxactioncanvaslabel.h")
    Q_MOC_INCLUDE("kxlibrary/kxdevice.h")

public:
    // Link state of the wireless dial pod, for the title.
    enum DeviceStatus { StatusNone = 0, StatusDisconnected = 1, StatusSleeping = 2, StatusConnected = 3 };

    explicit Trevix(QWidget *parent = nullptr);
    ~Trevix() override;

    // Called with each start phase as the constructor writes it (tests and diagnostics).
    static void setStartPhaseObserver(std::function<void(int phase)> observer);

    void GetWH(int &width, int &height) const;
    void setGlobalCefContext(QObject *context) { m_cefContext = context; }
    static QString getCefBackgroundColor();
    int loadingPhase() const { return m_loadingPhase; }
    bool preloadPageCreated() const { return m_preloadCreated; }

    // ---- Panes
    KXActionCanvasWidget *canvas() const { return m_canvas; }
    KXDebugger *debugger() const { return m_debugger; }
    KXSetting *settingWindow() const { return m_setting; }
    KXStore *storeWindow() const { return m_store; }
    KXDeviceConnectListWidget *deviceChooser() const { return m_deviceChooser; }
    KXDeviceProfileManageWidget *sceneBar() const { return m_sceneBar; }
    KXToolbarWidget *toolbar() const { return m_toolbar; }
    KXToolbarRightWidget *rightToolbar() const { return m_rightToolbar; }
    KXPropertyInspectorWidget *inspector() const { return m_inspector; }
    KXSearchWidget *searchPanel() const { return m_searchPanel; }
    KXActionTreeWidget *actionList() const { return m_actionList; }
    KXSupportWidget *supportWidget() const { return m_support; }
    QWidget *topBarFiller() const { return m_topBarFiller; }
    KXUser *user() const { return m_user; }
    KXNotificationWidget *notificationWidget() const { return m_notification; }
    KXSystemTrayIcon *trayIcon() const { return m_tray; }
    QHBoxLayout *windowLayout() const { return m_windowLayout; }
    bool isMaximizedFlag() const { return m_maximized; }
    QRect savedGeometry() const { return m_savedGeometry; }
    int eventCount(const QString &name) const { return m_eventCounters.value(name); }

    // ---- Device connection (_connection)
    // Whether a HID interface record of KXDevice::getAllConnectedDevices is offered for
    // admission: vendor-defined usage page 0xFFA0 or 0x8C with usage 1, or the 0483:5750 pad.
    static bool isCandidateInterface(const QJsonObject &record);
    // The market rule of the Quenby and VONTREL editions.
    struct MarketCheck
    {
        bool mismatch = false;
        QString arguments[3];
        QString buttonLanguage;
        int languageIndex = -1;
    };
    static MarketCheck checkMarket(const QString &editionId, int vendorId, int productId, const QString &language,
                                   bool traditionalScript);
    static QString marketMessage(const MarketCheck &check);
    // "%1:%2:%3" of vendor id, product id (decimal) and serial number.
    static QString pendingConnectionKey(int vendorId, int productId, const QString &serialNumber);
    bool isConnectionPending(const QString &key) const { return m_pendingConnections.contains(key); }
    // Runs inside the connection worker while the device's key is pending (tests use it to
    // ask for the same device again from within).
    void setConnectionProbe(std::function<void()> probe) { m_connectionProbe = std::move(probe); }
    // Names of the udev rule shown when a keyboard's device node will not open.
    static QString udevRuleHint();

    // ---- Arrival packets (_devices)
    void setInfoPacketDelay(int ms) { m_infoPacketDelayMs = ms; }
    void setModeCommandDelay(int ms) { m_modeCommandDelayMs = ms; }
    // Whether the system clipboard holds what Trevix put there (X11: owns the selection).
    void setClipboardOwnedQuery(std::function<bool()> query) { m_clipboardOwned = std::move(query); }
    static QString deviceLabel(const QString &modelKey, const QString &serialNumber);
    // Presses and releases a key (0-based) of the simulated device now shown; empty when
    // done, else why not.
    QString pressSimulatedKey(int key);

    // <data>/images/appsImage: one "<md5 of the application's path>.jpg" per application icon.
    static QString applicationIconCacheFolder();

    // ---- Title (_title)
    static QString productTitle();
    static QString titleFor(const QString &stateText);
    QString deviceStateText(KXDevice *device) const;

public slots:
    void checkRuntimeEnvironment();

    // _connection
    void connectToDevices();
    void connectToDevice(int vendorId, int productId, const QString &serialNumber);
    void disconnectFromDevice(int vendorId, int productId, const QString &serialNumber);
    void disconnectFromDevices_SendScreenOffPack(bool screenLockOnly);
    void disconnectFromDevices_noSendScreenOffPack(bool screenLockOnly);
    void handlingDeviceUnplugEvent(int vendorId, int productId, QString serialNumber, bool pluggedIn);
    void sigDisplayAngleChanged();

    // _devices
    void onDeviceConnected(KXDevice *device);
    void onDeviceDisconnected(KXDevice *device);
    void VarnokProChangeControl(KXDevice *device);
    void onUsbDeviceChanged(const QString &deviceName, const QString &serialNumber);

    // _title
    void updateTitleDisplay(KXDevice *device);
    void updateWindowTiteDeviceStatus(KXDevice *device, bool setTitle, int status);
    void updateDisplay(const QString &modelKey, const QString &serialNumber, const QString &kindTag);
    void updateDeviceStyle(QString modelKey);

    // _layout
    void showActionCanvasWidget();
    void showStoreWindow(const QString &page);
    void showSettingWindow();
    void showDebuggerWindow();
    void showTrevix();
    void exitTrevix();
    void quitApp();
    void restartApp();

signals:
    void sigWindowShow();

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
    void loadPlugins();
    void createTrayIcon();
    // _layout
    void initWidget();
    void createTopBar();
    void createLeftColumn();
    void createCentre();
    void createRightColumn();
    void layoutWindow();
    void applyStyleSheet();
    void onFirstShow();
    void fillApplicationIconCache();
    // _connection
    void runConnectionWorker(int vendorId, int productId, const QString &serialNumber);
    void showMarketDialog(const MarketCheck &check);
    void showPermissionHint(const QString &modelKey);
    // Once per model and run: the device is there, but Trevix has no view (or only the plain
    // grid) for its model.
    void showNoViewNotice(const QString &modelKey, bool plainGrid);
    void logDevice(const QString &text);
    // _devices
    void sendArrivalCommands(KXDevice *device, const QString &modelKey);
    KXDevice *currentViewDevice() const;
    void clearOwnedClipboard();

    int m_loadingPhase = 0;
    bool m_preloadCreated = false;
    bool m_restartRequested = false;
    bool m_screenLocked = false;
    bool m_computerSleeping = false;
    bool m_shownOnce = false;
    bool m_maximized = false;
    QRect m_savedGeometry{0, 0, -1, -1};
    QObject *m_cefContext = nullptr;
    QTemporaryDir m_temporaryDir;
    QMap<QString, int> m_eventCounters;
    QHash<QString, int> m_dialPodStates;

    QPointer<KXUser> m_user;
    KXNotificationWidget *m_notification = nullptr;
    QPointer<QWidget> m_preloadView;
    KXSystemTrayIcon *m_tray = nullptr;
    KeyPressSocket *m_keyPressSocket = nullptr;

    KXDebugger *m_debugger = nullptr;
    KXSetting *m_setting = nullptr;
    KXStore *m_store = nullptr;
    KXDeviceConnectListWidget *m_deviceChooser = nullptr;
    QWidget *m_topBarFiller = nullptr;
    KXToolbarWidget *m_toolbar = nullptr;
    KXToolbarRightWidget *m_rightToolbar = nullptr;
    KXDeviceProfileManageWidget *m_sceneBar = nullptr;
    QWidget *m_multiActionEditor = nullptr;
    KXActionCanvasWidget *m_canvas = nullptr;
    KXPropertyInspectorWidget *m_inspector = nullptr;
    KXSearchWidget *m_searchPanel = nullptr;
    KXActionTreeWidget *m_actionList = nullptr;
    KXSupportWidget *m_support = nullptr;
    QHBoxLayout *m_topBar = nullptr;
    QVBoxLayout *m_leftColumn = nullptr;
    QVBoxLayout *m_centreColumn = nullptr;
    QBoxLayout *m_centreBody = nullptr;
    QVBoxLayout *m_rightColumn = nullptr;
    QHBoxLayout *m_windowLayout = nullptr;

    QRecursiveMutex m_deviceConnectLock;
    QRecursiveMutex m_deviceScanLock;
    QSet<QString> m_pendingConnections;
    QSet<QString> m_noViewNoticeModels;
    std::function<void()> m_connectionProbe;
    std::function<bool()> m_clipboardOwned;
    bool m_firstDeviceSelectionWindow = false;
    int m_infoPacketDelayMs = 100;
    int m_modeCommandDelayMs = 1000;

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
    };
    void setSessionTimings(const SessionTimings &timings) { m_sessionTimings = timings; }
    SessionTimings sessionTimings() const { return m_sessionTimings; }
    // Screen lock, sleep and wake of the desktop; USB arrival and removal.
    void attachSessionEvents(SessionEventMonitor *monitor);
    void attachUsbHotplug(UsbHotplugMonitor *monitor);
    // The session manager's requests and the application's end (once per window).
    void connectSystemSignal();
    bool isScreenLock() const { return m_screenLocked; }
    void setScreenLockState(bool locked) { m_screenLocked = locked; }
    bool isComputerSleep() const { return m_computerSleeping; }
    void setComputerSleepState(bool sleeping) { m_computerSleeping = sleeping; }
    QTimer *wakeUpTimer() const { return m_wakeUpTimer; }
    // Scene saves, the action-state batch and the NEW marks written out now.
    void flushPendingData();

    // The arguments a restarted process gets: those of this one without the program path.
    static QStringList restartArguments(const QStringList &applicationArguments);
    bool isRestartRequested() const { return m_restartRequested; }
    QDialog *exitDialog() const { return m_exitDialog; }
    // Whether closing the window can hide it in the tray (tests say no tray is there).
    void setTrayAvailableQuery(std::function<bool()> query) { m_trayAvailable = std::move(query); }
    // How quitApp leaves the event loop; QCoreApplication::exit by default. (An exit outside
    // a running loop makes every later local loop return at once: tests record it instead.)
    void setApplicationExit(std::function<void(int)> exit) { m_applicationExit = std::move(exit); }

    QWidget *iconLibraryWindow() const { return m_iconLibrary; }
    KXPropertyAnimationTips *animationTips() const { return m_tips; }
    bool UpDateActionState(KXActionTreeWidget *actionList, KXSearchWidget *searchPanel);
    QMessageBox *restoredScenesNotice() const;
    // The once-a-second step of the key image packet rate (KeyPacketCounter).
    static void takePacketRateSample();
    QTimer *packetRateTimer() const { return m_packetRateTimer; }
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
    void onConnectActionLightKnobSignal(const QList<QObject *> &knobs);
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
    void onProfileRestored(const QString &restoredFile, const QString &backupFile);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Everything above, wired once the panes exist.
    void wireSessionKeysAndCommands();
    void openMultiActionEditor(KXActionCanvasLabel *key, int editorKind);
    void connectKeyWiring();
    void connectCommands();
    void startStartupTasks();

    SessionTimings m_sessionTimings;
    QPointer<QTimer> m_wakeUpTimer;
    bool m_systemSignalsConnected = false;
    QPointer<QDialog> m_exitDialog;
    std::function<bool()> m_trayAvailable;
    std::function<void(int)> m_applicationExit;
    QPointer<QWidget> m_iconLibrary;
    KXPropertyAnimationTips *m_tips = nullptr;
    QTimer *m_packetRateTimer = nullptr;

    // ---- Signal map (_signalmap) and the centre column's width (_centrewidth)
public:
    KXUploadDialog *uploadDialog() const { return m_uploadDialog; }
    KXDownloadProgressWidget *downloadList() const { return m_downloadList; }
    KXMultiActionConfigWidget *multiActionConfigWidget() const { return m_multiActionConfig; }
    // The automatic switch to the scene bound to the application now in front; nothing
    // while the window is shown.
    void switchToApplicationScene(const ProfileInformation &scene);
    // Every device of that model back to its default scene: the scene bound to every
    // application, and a keyboard to its Keyboard scene.
    void trySwitchingToDefaultScene(const QString &modelKey);
    // The same for every model of the scene store's table (at start and closing to the tray).
    void switchEveryModelToDefaultScene();
    // Widens the window's minimum so that the centre column shows the current device view
    // whole (never below the minimum size of the look).
    void fitCentreToDeviceView();
    // The hidden page of the start's phase 2 (null when none was made or it is gone).
    QWidget *preloadView() const { return m_preloadView; }
    // How long a bundle the account downloaded stays on disk after it was opened.
    void setBundleRemovalDelay(int milliseconds) { m_bundleRemovalDelayMs = milliseconds; }

private:
    void createSignalMapPanes();
    void wireSettingWindow();
    void wireToolbarsAndAccount();
    void wireSceneBar();
    void wireMultiActionEditor();
    void wireCanvas();
    void wireInspector();
    void wireActionListAndSearch();
    void wireFrontApplicationMonitor();
    void watchDeviceViewWidth();

    KXUploadDialog *m_uploadDialog = nullptr;
    KXDownloadProgressWidget *m_downloadList = nullptr;
    KXMultiActionConfigWidget *m_multiActionConfig = nullptr;
    QSize m_lookMinimumSize;
    QSize m_canvasMinimumSize;
    bool m_fitPending = false;
    int m_bundleRemovalDelayMs = 1000;

    // ---- Copy and paste of keys, the MCP server (_content)
public:
    mcpServer *mcpServerInstance() const { return m_mcpServer; }
    // The copied keys (KeyClipboard items), in copy order.
    const QList<QMimeData *> &keyClipboard() const { return m_keyClipboard; }
    // True while Control is held: clicks on keys add to the selection.
    bool isMultiSelect() const { return m_multiSelect; }
    // One clipboard item for the action from that folder (an opened action file).
    static void MultiMyCopy(QList<QMimeData *> *items, ActionData action, QString folder);
    // The window's clipboard items from firstItem on over free keys of their kind.
    bool MultiMyPasteForPrivate(QList<KXActionCanvasLabel *> *pasted, QList<KXActionCanvasLabel *> *targets,
                                int *nextItem, int firstTarget, int firstItem);
    // Control+V: the clipboard onto the shown view; the keys pasted on.
    QList<KXActionCanvasLabel *> pasteKeyClipboard();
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
    void setPluginProfileImporter(std::function<void(const PluginProfileImport &)> importer)
    {
        m_pluginProfileImporter = std::move(importer);
    }
    // Offers, in one question, the plug-in's preconfigured scenes each display device of
    // their family lacks, and imports them on consent.
    void installBundledPluginProfiles(const QString &pluginFolderName, const QString &pluginsPath);

    // ---- Open requests (_openrequests)
    // Whether the user lets a web link install what it names (what, from where); a dialog
    // by default.
    void setOpenConfirmation(std::function<bool(const QString &what, const QString &from)> confirm)
    {
        m_openConfirmation = std::move(confirm);
    }
    // Called with every request restoreWindow takes (as logged, without tokens).
    void setOpenRequestObserver(std::function<void(const QString &request)> observer)
    {
        m_openRequestObserver = std::move(observer);
    }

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
    int lastCreatedSceneLayout() const { return m_lastCreatedSceneLayout; }
    // ---- Scene removal and the card plug-in clean-up (_cardcleanup)
    // Deletes the scene; for the card-screen keyboard, then looks for card-only plug-ins
    // nothing uses any more.
    void onRemoveProfile(const ProfileInformation &scene);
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
    void openIconPack(const QString &path, const QString &archiveSuffix);
    void openActionFile(const QString &path);
    bool openBundle(const QString &path);
    void callAccountForEvent(const QString &event, const QString &token, const QString &productId,
                             const QString &origin);
    QString newOpenFolder();
    mcpServer *m_mcpServer = nullptr;
    QList<QMimeData *> m_keyClipboard;
    bool m_multiSelect = false;
    int m_lastCreatedSceneLayout = -1;
    std::function<bool(const QString &, const QString &)> m_openConfirmation;
    std::function<void(const QString &)> m_openRequestObserver;
    std::function<void(const PluginProfileImport &)> m_pluginProfileImporter;
    // Unpacked actions and bundles: private folders, removed with the window, since the
    // clipboard and the imports they start read them afterwards.
    std::vector<std::unique_ptr<QTemporaryDir>> m_openFolders;
};
