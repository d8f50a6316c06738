#pragma once

#include "pluginserver/plugincontextlookup.h"
#include "keys/pluginkeyview.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QPixmap>
#include <QPointer>
#include <QRecursiveMutex>
#include <QStringList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

struct ActionData;
struct DeviceKeyEvent;
struct ImageStruct;
struct PluginData;
class HardwareEventKey;
class KXActionCanvasLabel;
class KXActionCanvasWidgetPrivate;
class DeviceController;
class KXDeviceDisplayWidget;
class KXLightKnoLabel;
class DeviceInterfacesManage;
class QAbstractButton;
class QComboBox;
class QLabel;
class QVBoxLayout;
class QWebSocket;
class QTcpSocket;
class KXTcpServer;
class NetworkDeviceListSource;
class KXPluginServer;
class KeyMarkScheduler;
class SoundboardPlayers;

// What the canvas asks of the main window's per-device scene bar when a keyboard connects:
// the scene button clicked last and its position in the bar (-1 when it is not there).
class CanvasSceneBar
{
public:
    virtual ~CanvasSceneBar() = default;
    virtual QAbstractButton *getCurrentClickedButton() const = 0;
    virtual int buttonPosition(QAbstractButton *button) const = 0;
};

// The action canvas: the central pane of the main window. It holds one device view per
// device Trevix shows, wires each view, its keys and its special widgets, reacts to devices
// connecting and disconnecting, and runs the key each decoded input event of a device names
// (the family drivers decode the reports; the canvas knows no family).
//
// The implementation is split by concern: kxactioncanvaswidget.cpp (construction,
// destruction, closing all devices, sound-board state, the scene preview), _views (view
// creation per model and the lookups), _connection (device connect and disconnect),
// _keyevents (the one handler of decoded input events, the standard behaviours, the
// transition-key memory) and _plugins (what the plug-in server reads of the canvas).
// The canvas's state is KXActionCanvasWidgetPrivate (kxactioncanvaswidget_p.h), behind the
// pointer d, so a change to it rebuilds the canvas's own sources alone.
class KXActionCanvasWidget : public QWidget, public PluginCanvasViews, public PluginContextLookup
{
    Q_OBJECT
    Q_MOC_INCLUDE("keys/kxactioncanvaslabel.h")
    Q_MOC_INCLUDE("deviceview/kxdevicedisplaywidget.h")
    Q_MOC_INCLUDE("deviceview/kxlightknolabel.h")
    Q_MOC_INCLUDE("devicecontrol/devicecontroller.h")
    Q_MOC_INCLUDE("kxlibrary/kxtcpserver.h")

public:
    // How createDeviceWidget builds a model's view.
    enum class ViewGroup { Unsupported, GroupA, GroupB };
    enum class PageArrows { AsBuilt, Shown, Hidden };
    struct ViewClassification
    {
        ViewGroup group = ViewGroup::Unsupported;
        int direction = 0;
        PageArrows arrows = PageArrows::AsBuilt;
    };

    static constexpr int kKeyboardConnectDelayMs = 100;
    static constexpr int kListNRefreshDelayMs = 200;

    explicit KXActionCanvasWidget(QWidget *parent = nullptr);
    ~KXActionCanvasWidget() override;

    // The one canvas (or null), for threads other than the GUI thread, under s_interfaceMutex.
    static KXActionCanvasWidget *thisWidgetIntaface;
    static QRecursiveMutex s_interfaceMutex;
    // Set while a keyboard-family device has just connected; read by the views.
    static bool usbConnected;

    // ---- Values the main window hands in
    void setKeyboardLayoutIndex(int index);
    void setOperatingSystemIndex(int index);
    void setDeviceProfileBar(CanvasSceneBar *bar);
    void setSettingsChoiceBox(QComboBox *box);
    void setPropertyInspector(QWidget *inspector);

    // ---- Views (_views)
    static ViewClassification classifyModel(const QString &modelKey);
    // A new, wired view for the device; null (and the view deleted later) for a model the
    // canvas does not support.
    KXDeviceDisplayWidget *createDeviceWidget(const QString &modelKey, const QString &serialNumber);
    KXDeviceDisplayWidget *getDeviceWidget(const QString &modelKey, const QString &serialNumber) const;
    // The view whose current device the controller owns (null for none).
    KXDeviceDisplayWidget *viewOfController(const DeviceController *controller) const;
    QList<KXDeviceDisplayWidget *> deviceWidgets() const;
    KXDeviceDisplayWidget *currentDeviceWidget() const;
    void setCurrentDeviceWidget(KXDeviceDisplayWidget *view);
    // The keys of the view showing that device, in the view's key order.
    QList<HardwareEventKey *> getDeviceActionCanvasLabel(const QString &modelKey, const QString &serialNumber) const;
    // The keys of every view, each view's followed by its card strip's items and its
    // screen's slots.
    QList<KXActionCanvasLabel *> getAllActionCanvasLabel() const;
    // Only the views' own keys: what takes its send-image state from the canvas.
    QList<KXActionCanvasLabel *> gridKeyLabels() const;
    // The keyboard that connected first; pages bound to no view write to it.
    DeviceController *firstKeyboardDevice() const;
    void closeAllDeviceConnected();
    // Writes every key of the device's view again.
    void refreshDisplay(DeviceController *controller);

    // ---- Devices found and removed (_arrival)
    // What the scene store does for a device that arrives: the edition's default scene for a
    // device without scenes, and the test scene of its model. Unset: nothing is installed.
    struct SceneImports
    {
        std::function<void(const QString &modelKey, const QString &serialNumber)> installDefaultScene;
        std::function<void(const QString &modelKey)> installTestScene;
    };
    void setSceneImports(SceneImports imports);
    // The Grelp screens: one large screen, a display command, screensaver mode.
    static bool isScreenDisplayModel(const QString &modelKey);
    // Key pads that get their stored display mode and a delayed refresh after connecting.
    static bool isDeferredRefreshModel(const QString &modelKey);
    static constexpr int kVariantRetryDelayMs = 250;
    void setVariantRetryDelay(int ms);
    // Off for tests: the error box of a view that cannot be made.
    void setShowArrivalErrors(bool show);
    // A HID device found (the one road of every arrival): reuses or makes its view (a new one
    // is shown only for the selected device), opens the device or, when it is still open,
    // wakes, announces and redraws it; the device in use, or null.
    QPointer<DeviceController> onDeviceConnected(int vid, int pid, const QString &serialNumber, int usagePage,
                                                 int usage, quint8 reportId);
    // A HID device removed: closes it (the view stays for its return), or releases it from
    // the dual-interface registry.
    bool onDeviceDisconnected(int vid, int pid, const QString &serialNumber);
    QList<QPointer<KXDeviceDisplayWidget>> getDeviceWidgetList() const;
    // The words the canvas shows while it has no device view: no device is connected, and how
    // to try one simulated.
    QLabel *noDeviceNotice() const;
    QPointer<KXDeviceDisplayWidget> getCurrentDisplayWidget() const;
    // The controller of that device's view (null for none).
    QPointer<DeviceController> getDevice(const QString &modelKey, const QString &serialNumber) const;
    // The controller of that device (null for none).
    DeviceController *getController(const QString &modelKey, const QString &serialNumber) const;
    bool isDeviceConnected(const QString &modelKey, const QString &serialNumber) const;
    bool isDeviceConnected(int vid, int pid, const QString &serialNumber) const;
    void closeScreenSaverMode(const QString &modelKey, const QString &serialNumber);

    // ---- Screen lock, sleep and screensaver mode (_lock)
    // While the screen is locked or the computer sleeps (the main window says so), no press,
    // turn or touch of a device runs anything or draws on the dark pads: anyone at the pad
    // could act on a locked computer. The release of a key pressed before still arrives, so
    // nothing stays held down.
    void setInputHeld(bool held);
    void onLockScreen();
    void onLockScreen_SendScreenOffPack();
    void onLockScreen_noSendScreenOffPack();
    void onUnlockScreen();
    void enterScreenSaverMode(const QString &modelKey, const QString &serialNumber);

    // ---- The shown view, refreshes, key switches, shutdown (_selection)
    // Shows the view of that device (made when there is none) and hides every other one.
    void updateCurrentWidgetDisplay(const QString &deviceUUID, const QString &serialNumber, bool initPages = false,
                                    const QString &unused = QString());
    void updateDisplayWidgetData(const QString &deviceUUID, const QString &serialNumber);
    QList<KXActionCanvasLabel *> getCurrentDisplayActionCanvasLabel() const;
    void disableSendImage();
    void enableSendImage();
    void resetActionCanvasLabelClickState();
    // Whether Control is held; the keyboard state of the application by default.
    void setControlHeldQuery(std::function<bool()> query);
    // Whether the multi-selection key is held (the main window's answer, else the modifiers).
    bool isControlHeld() const;
    void setEnableTouchSlide(bool enabled);
    void setEnableTouchClick(bool enabled);
    bool isTouchSlideEnabled() const;
    bool isTouchClickEnabled() const;
    static void shutdownAllMultiActions(QObject *root);
    // Stops the multi-actions and the views' workers; the main window calls it before exit.
    void beforeExitApps();
    bool eventFilter(QObject *watched, QEvent *event) override;

    // ---- Lamp-control devices (_lamps): a device object each, no view.
    QPointer<DeviceController> onLampDeviceConnected(int vid, int pid, const QString &serialNumber);
    bool onLampDeviceDisconnected(int vid, int pid, const QString &serialNumber);
    QList<DeviceController *> lampDeviceList() const;

    // ---- Settings stored on the device (_settingsupload)
    // The network address the user stored for a device (its address document); none is
    // sent while unset.
    void setDeviceAddressProvider(std::function<QJsonObject(DeviceController *)> provider);

    // ---- Network devices (_network)
    void setNetworkDeviceListSource(std::shared_ptr<NetworkDeviceListSource> source);
    // The server's reports to the canvas: dial presses as kind 0, turns +1 / -1 as kinds 1 / 2.
    void attachTcpServer(KXTcpServer *server);
    void onTcpClientConnected(QTcpSocket *socket, const QString &vid, const QString &pid, const QString &deviceId);
    void onTcpClientDisconnected(QTcpSocket *socket);
    void handleTcpClientKeyEvents(QTcpSocket *socket, int location, int state);
    void handleTcpClientDialEvents(QTcpSocket *socket, int location, int kind, bool pressed);

    // ---- Hardware navigation helpers (_navigation)
    // A touch on a plug-in's full-screen image goes to the key that showed it ("deviceCoordinates").
    void AcKeyDown(const QPoint &point, bool flag);
    void AcKeyUp(const QPoint &point, bool flag);
    // A key of the view got a new action while a plug-in's full-screen picture shows on its
    // device: the plug-ins' images are taken again; the picture, the held-back key images and
    // the touches for the plug-in stay until it ends the picture ("exitFullScreen").
    void exitAcTop(KXDeviceDisplayWidget *view);
    // The keyboard-layout signals of the Varnok Pro keyboards: a low byte 'W' or 'M'.
    static bool IshandleVarnokProSignal(int code, int value);
    // Applies a layout signal to the shown view: its bytes, the key-cap skin, the layout keys.
    void handleVarnokProSignal(int code, int value);
    void handleKeyEventsThread() {}

    // ---- Sound players (_soundboard)
    SoundboardPlayers *soundboardPlayers() const;

    // ---- Scene preview: a grab of what the current view shows.
    static QPixmap getCurrShowImage();

    // ---- Hardware events (_keyevents)
    // "<model>:<serial>:<code>", empty for a null controller.
    static QString physicalKeyEventId(const DeviceController *controller, int keyCode);
    static QString physicalKeyEventId(const QString &modelKey, const QString &serialNumber, int keyCode);
    // One event of a device's input, as its driver decoded it: finds the key and runs the
    // standard behaviour the event names (GUI thread).
    void onDeviceKeyEvent(DeviceController *controller, const DeviceKeyEvent &event);
    bool isRememberedKeyPress(const QString &eventId) const;
    // Whether the screen is locked (Grelp pads ignore events then); the D-Bus screen-lock
    // state by default, replaceable for tests.
    void setScreenLockQuery(std::function<bool()> query);
    // The wait before a keyboard's connect goes on (a single-shot timer, never a sleep).
    void setKeyboardConnectDelay(int ms);
    // The registry of two-interface devices: the process-wide one by default; a registry of
    // its own (not owned) keeps a test's devices from the next test's.
    void setDeviceInterfaces(DeviceInterfacesManage *registry);

    // ---- What the plug-in server reads (_plugins)
    QList<PluginEventView *> deviceViews() const override;
    PluginEventView *currentDeviceView() const override;
    QList<PluginLampDevice> lampDevices() const override;
    bool isAnnouncedToPlugins(const PluginEventView *view) const override;
    // The devices plug-ins have been told of (model key, serial number): a plug-in started
    // now finds them in its "-info".
    QList<QPair<QString, QString>> devicesAnnouncedToPlugins() const;
    // A device is open whose connection plug-ins have not been told of yet (sigDeviceReady
    // tells them).
    bool hasOpenDeviceUnannounced() const;
    bool awaitsDeviceAnnouncement(const QString &modelKey, const QString &serialNumber) const override;
    QString actionUUIDOfContext(const QString &context) const override;
    QString shownInspectorRegistrationId() const override;
    QString shownInspectorContext() const override;

    // ---- Plug-in commands on the keys (_pluginlooks, _pluginsettings, _pluginfolders)
    // Connects every key command of the server to its slot below.
    void connectPluginCommands(KXPluginServer *server);
    // The warning and OK marks of showAlert and showOk (how long they stay, injectable).
    KeyMarkScheduler *keyMarks() const;
    // Writes a plug-in's full-screen picture on the key's device; by default the key's own
    // setActionFullScreen, replaceable for tests.
    using FullScreenImageWriter = std::function<void(KXActionCanvasLabel *key, const QString &image)>;
    void setFullScreenImageWriter(FullScreenImageWriter writer);
    // Whether a plug-in's full-screen picture on that device drops the plug-ins' images ("setAcImgTop"
    // until "exitFullScreen" or a new action on a key of the device), and the context that set
    // it (the touches on the picture go there until "exitFullScreen").
    bool isFullScreenImageShown(const QString &modelKey, const QString &serialNumber) const;
    QString fullScreenImageOwner(const QString &modelKey, const QString &serialNumber) const;
    void sendwarnning(KXActionCanvasLabel *key);
    void sendOk(KXActionCanvasLabel *key);
    // Every key that shows its clicked look goes back to the released look.
    void clearActionCanvasLabelClickState_coercive();
    // ---- Plug-in backgrounds of the big-screen pads (_pluginbackgrounds)
    static constexpr int kBackgroundRestoreDelayMs = 50;
    void setBackgroundRestoreDelay(int ms);
    bool deviceHoldsAnyAction(const QString &device, const QStringList &actionUUIDs) const override;
    // ---- Scene switches asked by plug-ins (_pluginscenes)
    // The main scene a device showed before a plug-in first switched it to one of its own.
    struct PluginProfileState
    {
        QString mainProfileName;
        QString mainProfilePath;
    };
    // The view a switch is for: the device id's view, else the view holding the key of that
    // context; null when they name different views or nothing fits (the current view only
    // when both are empty).
    QPointer<KXDeviceDisplayWidget> findPluginProfileDevice(const QString &device, const QString &context);
    // The manifest UUID of the plug-in that asks: the record of the registration id, else the
    // plug-in of the key with that context. The command's own "action" is never trusted.
    QString resolveProfileSwitchManifestUUID(const QString &context, const QString &action);
    // "manifest uuid\nmodel key\nserial number" (the serial number keeps its case).
    QString pluginProfileRestoreKey(const QPointer<KXDeviceDisplayWidget> &view, const QString &manifestUUID) const;
    bool rememberPluginProfileState(const QPointer<KXDeviceDisplayWidget> &view, const QString &manifestUUID);
    bool restorePluginProfileState(const QPointer<KXDeviceDisplayWidget> &view, const QString &manifestUUID);
    QHash<QString, PluginProfileState> pluginProfileStates() const;
    // ---- Signal forwarders of the views (_forwarders)
    void connectTolvaneStrip(KXDeviceDisplayWidget *view);
    // ---- Plug-in presence of keys (_pluginpresence)
    // The model keys a plug-in is enabled for; nullopt when the store knows nothing of the
    // plug-in, which then counts as enabled everywhere. By default the store cache
    // (KXStoreCacheHandler); tests replace it.
    using StoreDeviceList = std::function<std::optional<QStringList>(const QString &pluginFolderName)>;
    void setStoreDeviceList(StoreDeviceList list);
    // Re-decides whether the keys of the plug-in in pluginsFolder/pluginName are usable
    // (deviceUUID empty: every view; else every view of that model). With an empty name or
    // folder the keys are only redrawn.
    void isPluginHaveBeenDeleted(const QString &deviceUUID, const QString &pluginName, const QString &pluginsFolder);
    // The six multi-action kinds that plug-in looks never redraw.
    static bool isNeverRedrawnKind(const QString &actionUUID);
    // The models whose keys are only written while their view may send images.
    static bool isGatedModel(const QString &modelKey);

public slots:
    // A key, touch strip or card strip changed the device's brightness: the level is stored
    // for the device and shown (_views).
    void onBrightnessProgress(DeviceController *device);
    void onUsbDeviceConnected(const QPointer<DeviceController> &device);
    void onUsbDeviceDisconnected(const QPointer<DeviceController> &device);
    void startPlaying(const QString &actionId);
    void stopPlaying(const QString &actionId);
    // Sound keys and sound items of multi-actions (_soundboard); index -1 for a sound key.
    void startAudioPlay(KXActionCanvasLabel *actionCanvasLabel, int index);
    void adjustAudioPlayVolume(KXActionCanvasLabel *actionCanvasLabel, const QString &actionID, double volume);
    void stopAudioPlay(const QString &actionID = QString());
    void updateSomeActionStatus(KXActionCanvasLabel *actionCanvasLabel);
    // Levels on knob keys (_leveldisplays).
    void onUpdateTmpDeviceBrightnessDisplay(DeviceController *device);
    void onUpdateActionMicrophoneDisplay(DeviceController *device);
    void onUpdateKnobPressedDisplay(DeviceController *device);
    void onUpdateDeviceBrightnessDisplay();
    void onUpdateActionProgressDisplay(DeviceController *device);
    void updateVolumeProgressbar(int volume);
    void updateVolumeProgressbar2(DeviceController *device);
    // Page and folder navigation on the view of a device (_navigation); a device no view
    // shows changes nothing. Page requests are also announced with sigPageRequested.
    void gotoPreviousPage(DeviceController *controller);
    void gotoNextPage(DeviceController *controller);
    void gotoPage(DeviceController *controller, int page);
    void displayParentWidget(DeviceController *controller, const ActionData &tmpActionData);
    void displayChildWidget(DeviceController *controller, const ActionData &tmpActionData);
    void refreshAllDisplay();
    void updatecurrentDisplayWidget();
    void updateAllAndDeviceDisplayWidget();
    void toggleVirtualTrevix();
    // Writes the current main scene to a Fesko device.
    void sendSettingsToDevice();

    // Plug-in commands naming a key by its context (_pluginlooks).
    void onSetTitle(const QString &context, const QString &title, int target = 0, int state = -1);
    void onSetImage(const QString &context, const QString &image, int target = 0, int state = -1);
    void onShowAcTop(const QString &context, const QString &image);
    void onExitAcTop(const QString &context);
    void onShowAlert(const QString &context);
    void onShowOk(const QString &context);
    // Settings, global settings and states (_pluginsettings).
    void onGetSettings(const QString &context);
    void onSetSettings(const QString &context, const QJsonObject &settings);
    void onGetGlobalSettings(const QString &context);
    void onSetGlobalSettings(const QString &context, const QJsonObject &settings);
    void onSetState(const QString &context, int state);
    void onSetPrivatePluginActionSettings(const QString &context, const QJsonObject &settings);
    // Folder scenes and touch-strip menus (_pluginfolders).
    void onSwitchFolderProfile(const QString &context, const QString &action, const QString &device,
                               const QJsonObject &settings);
    void onSwitchFromFolderProfile(const QString &context, const QString &action, const QString &device);
    void onTouchbarFolderProfile(const QString &context, const QString &action, const QString &device,
                                 const QJsonArray &actions);
    void onTouchbarFromFolderProfile(const QString &context, const QString &action, const QString &device);
    void onTouchbarEnterGatheringEvent(const QString &context, const QString &action, const QString &device);
    // Backgrounds (_pluginbackgrounds); device is the "id" of the device's description.
    void onSetBackGround(const QString &device, const QString &image, bool clearIcon);
    void onStopBackGround(const QString &device, bool clearIcon, bool needActivatedInteractiveBackground);
    // A plug-in shows one of its own scenes on a device, or (empty profile) the one shown
    // before its first switch (_pluginscenes).
    void onSwitchToProfile(const QString &context, const QString &action, const QString &device,
                           const QString &profile, qint32 page);
    // A plug-in has loaded: its keys come back (without events), and every usable plug-in key
    // is announced once more (_pluginpresence).
    void onPluginLoaded(const QString &kxPluginName, const QString &kxPluginPath);
    void privatePluginActionWillAppear();

signals:
    void sigPrintLog(const QString &text);
    void sigDeviceConnected(DeviceController *controller);
    // The view's page bar was built again (initPageWidget).
    void sigInitPageWidget(KXDeviceDisplayWidget *view);
    // A batch of that many records goes to the device now (the upload dialog's maximum).
    void sigShowUploadProgressDialog(DeviceController *device, int count);
    // How the device profile bar lists a device that got its serial number: display name,
    // empty, display name + "_" + the serial's last four characters, serial number.
    void sigChangeDisplayDevice(const QString &name, const QString &empty, const QString &listedName,
                                const QString &serialNumber);
    void sigDeviceDisconnected(DeviceController *controller);
    // The connect of a device is complete: its keys are refreshed and plug-ins told.
    void sigDeviceReady(DeviceController *controller);
    void sigDeviceDisconnectNotification(const QPointer<DeviceController> &controller, const QString &text);
    void sigConnectActionCanvasLabelSignal(const QList<KXActionCanvasLabel *> &keys);
    void sigConnectTouchbarWidgetSignal(QWidget *touchBar);
    void sigConnectTolvaneShowWidgetWidgetSignal(QWidget *showWidget);
    void sigConnectActionLightKnobSignal(const QList<KXLightKnoLabel *> &swatches);
    void sigSwitchProfile(const QString &deviceUUID, const QString &profileUUID, const QString &serialNumber);
    void sigSwitchProfile(const QString &deviceUUID, const QString &profileUUID, int page,
                          const QString &serialNumber);
    void sigSwitchToDefaultProfile(const QString &deviceUUID, const QString &serialNumber);
    void sigSwitchToPreviousProfile(const QString &deviceUUID, const QString &serialNumber);
    void sigSwitchToNextProfile(const QString &deviceUUID, const QString &serialNumber);
    void sigControllerChanged(const QString &controller);
    void sigUpdateKeycapSkinWidget();
    void sigVarnokProChangeControl(const QPointer<DeviceController> &controller);
    void sigUpdateSettingBrightDisply(const QString &modelKey, const QString &serialNumber);
    // Page requests of a device (gotoPreviousPage, gotoNextPage, gotoPage).
    void sigPageRequested(DeviceController *controller, int which, int page);
    // Link state of the dial pad for the window title (DeviceStatus: 1, 2, 3).
    void sigUpdateWindowTitleDeviceStatus(DeviceController *controller, bool dialPadShown, int status);
    // A Lorva mode report or a mode button, for the view's mode handling.
    void sigDeviceModeReport(KXDeviceDisplayWidget *view, int code, int value);
    // A keyboard area of the Tolvane keyboard (0, 1, 2).
    void sigKeyboardAreaEvent(KXDeviceDisplayWidget *view, int area);
    // A touch-strip report of a Pirrel pad, for the view's touch strip.
    void sigTouchStripEvent(KXDeviceDisplayWidget *view, const DeviceKeyEvent &event);
    // A plug-in command was refused (the reason, for the log window).
    void sigPluginCommandRefused(const QString &reason);
    // A sound key was pressed while no sound can play (the reason, for the user).
    void sigSoundUnavailable(const QString &reason);
    // Relayed from the settings window and the account by the main window for the canvas's
    // device views: the keyboard key-cap skin chosen (its index, the selected device's model
    // key and serial number), the keyboard's OS combo box, the transfer mode, a key-pad pack
    // downloaded.
    void sigComboxIdxChanged(int index, const QString &modelKey, const QString &serialNumber);
    void sigOSComboxIndexChanged(int index, bool fromUser);
    void sigShowTransferMode(bool shown);
    void sigAddKeyPadPack(QString first, QString second);
    // The canvas is to be shown again in place of an editor.
    void sigShowActionCanvasWidget();
    // An action dropped into a multi-action key: it goes to that key's sub-action editor.
    void sigAddMultiActionItem(KXActionCanvasLabel *key, PluginData &plugin, ActionData &action, QPoint position);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Event;
    // _views: the views' keys, with or without their card strips' items and screens' slots.
    QList<KXActionCanvasLabel *> keyLabels(bool withScreenWidgets) const;

    // _pluginlooks
    void redrawAfterPluginChange(KXActionCanvasLabel *key);
    KXActionCanvasLabel *firstKeyWithContext(const QString &context, bool withActionOnly) const;
    bool isAcceptedImageReference(KXActionCanvasLabel *key, const QString &name) const;
    bool acceptsPluginState(KXActionCanvasLabel *key, int state, const char *command);
    static QString fullScreenDeviceKey(const QString &modelKey, const QString &serialNumber);
    // _pluginsettings
    void replySettings(const QString &address, KXActionCanvasLabel *key);
    static QString pluginFolderNameOf(const QString &actionUUID);
    // _pluginbackgrounds
    static QString pluginDeviceId(KXActionCanvasLabel *key);

    void setSoundboardKeyState(const QString &actionId, int state);
    // _leveldisplays: the level as a key shows it ("40%").
    static QString levelText(int level);
    void showLevelOnKnobKeys(const QList<KXActionCanvasLabel *> &keys, const QString &kind, int level, bool redrawGroups);
    void redrawVolumeKeys(const QList<KXActionCanvasLabel *> &keys);
    void wireKeyLevels(KXActionCanvasLabel *key);
    // _soundboard
    void wireKeySound(KXActionCanvasLabel *key);
    void wireViewSound(KXDeviceDisplayWidget *view);
    // _views
    void wireView(KXDeviceDisplayWidget *view);
    void wireTouchStrip(KXDeviceDisplayWidget *view);
    void wireKey(KXActionCanvasLabel *key);
    void buildKeyGrid(KXDeviceDisplayWidget *view, const QString &modelKey, int direction);
    // _connection
    void continueKeyboardConnect(const QPointer<DeviceController> &device);
    void finishConnect(const QPointer<DeviceController> &device);
    // _arrival
    // The model's default scenes for a device that has no scenes yet (SceneImports).
    void installDefaultScenesIfNone(const QString &model, const QString &serialNumber);
    KXDeviceDisplayWidget *adoptOrFindView(const QString &model, const QString &serialNumber);
    // The view of a device that arrived without one: shown (and the canvas's current view)
    // when it is the selected device, else hidden until the device is chosen.
    KXDeviceDisplayWidget *createArrivedDeviceWidget(const QString &model, const QString &serialNumber);
    bool checkVariant(QPointer<KXDeviceDisplayWidget> &view, QPointer<DeviceController> &controller,
                      const QString &model, int vid, int pid, const QString &serialNumber, int usagePage, int usage,
                      quint8 reportId);
    void announceReturnedDevice(KXDeviceDisplayWidget *view, DeviceController *controller, const QString &model);
    void removeView(KXDeviceDisplayWidget *view);
    void updateNoDeviceNotice();
    void followSystemVolume(bool anyView);
    void setSendImageStateOfAllKeys(int state);
    void showTip(const QString &key, const QString &builtIn);
    // _network
    bool confirmRemoteClient(const QPointer<QTcpSocket> &client, const QString &deviceId);
    void admitNetworkClient(QTcpSocket *client, const QString &vid, const QString &pid, const QString &deviceId);
    KXDeviceDisplayWidget *viewOfTcpClient(QTcpSocket *socket) const;
    HardwareEventKey *keyOfTcpClient(QTcpSocket *socket, int location) const;
    // _lock: the views whose device is open, in list order.
    QList<QPair<KXDeviceDisplayWidget *, DeviceController *>> openViews() const;
    // _keyevents
    // The controller's keyEvent reaches onDeviceKeyEvent (once, however often asked), and runs
    // on the keys of the view (the view the controller is listened for, its keys kept as the
    // view changes them): the event names its device, so that nothing is asked of the
    // controller or looked up among the views on the way.
    void listenToController(DeviceController *controller, KXDeviceDisplayWidget *view);
    void keepInputKeys(KXDeviceDisplayWidget *view);
    bool passesGate(const DeviceKeyEvent &event) const;
    // Whether an input with that key-event id and value runs now (setInputHeld); keeps the
    // presses that ran, for their releases.
    bool admitWhileHeld(const QString &eventId, int value);
    void runKeyEvent(const Event &event, const DeviceKeyEvent &input);
    void runKnobEvent(const Event &event, const DeviceKeyEvent &input);
    void runSideButton(const Event &event, const DeviceKeyEvent &input);
    void runViewReport(const Event &event, const DeviceKeyEvent &input);
    void rememberTransitionKeyPress(const Event &event, HardwareEventKey *key);
    HardwareEventKey *keyAtLocation(const Event &event, int location) const;
    HardwareEventKey *keyAtPosition(const Event &event, int position) const;
    void logKey(const Event &event, HardwareEventKey *key, int shownLocation);
    void logText(const QString &text);
    void runOneShot(HardwareEventKey *key);
    // The one-step handler for a key report of a pad that reports the press and the release:
    // runs on the press (any value but 0) only, so one physical press runs the action once.
    bool runOncePerPress(const Event &event, HardwareEventKey *key);
    void runPressAndRelease(const Event &event, HardwareEventKey *key, bool imageBeforeAction);
    // The keys of the view still held down are let go (its device left).
    void releaseHeldKeys(KXDeviceDisplayWidget *view);
    void runKnobTurn(HardwareEventKey *key, int kind);
    // Runs a knob press as the event's knobPress says.
    void runKnobPress(const Event &event, HardwareEventKey *key, const DeviceKeyEvent &input);
    void emitSceneSignal(const Event &event, int which);

    std::unique_ptr<KXActionCanvasWidgetPrivate> d;
};
