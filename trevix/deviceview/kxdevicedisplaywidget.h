#pragma once

#include "deviceview/backgroundframesender.h"
#include "devicecontrol/devicecontroller.h"
#include "devicemodels/backgroundmediarecords.h"
#include "deviceview/deviceviewfamilies.h"
#include "keyimages/keyanimationhost.h"
#include "keyimages/keybackgroundhost.h"
#include "keys/keyhost.h"
#include "kxlibrary/imagestruct.h"
#include "keys/pluginkeyview.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QList>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSharedPointer>
#include <QString>
#include <QElapsedTimer>
#include <QWidget>

#include <atomic>
#include <array>
#include <functional>
#include <memory>

class ActionRingPanel;
class DeviceViewFrameTimer;
class DeviceViewKey;
class DeviceViewSceneKey;
class ElbrinCalibrationDialog;
class FrameDecoderThread;
class KXActionCanvasLabel;
struct ActionData;
struct ProfileData;
struct ProfileInformation;
class KXActionTouchBarWidget;
class TouchStripSendThrottle;
class VirtualTrevix;
class TolvaneStripGestures;
class TouchGestureRecognizer;
struct TouchGestureEvent;
struct StripTouchInput;
class StripTouchReports;
class KXDeviceBackGroundDisplayWidget;
class BackgroundRecordSet;
class KXDeviceDisplayWidgetPrivate;
class KXLightKnoLabel;
class LorvaKeyStylePanel;
class QComboBox;
class QDialog;
class QFileInfo;
class KXPages;
class PressEffectComposer;
class PressEffectKey;
class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QMessageBox;
class QPushButton;
class QRadioButton;
class QTcpSocket;
class QTimer;
class QVBoxLayout;

// The view of one connected device: owns the device object, opens, closes and refreshes it,
// streams background frames to it and follows it through unplugging and, for devices with
// two USB interfaces, through the switch from one interface to the other.
//
// Ownership of device objects: each device of a view is owned by its DeviceController, and the
// controllers by shared pointers only (the view's own, and the two-interface registry's), so
// each is deleted exactly once, by whichever holder lets go last. The view is also each device
// object's Qt parent, for lookups, and releases them from that role before Qt would delete its
// children. The view speaks to its devices through their controllers only.
//
// The implementation is split by concern: _lifecycle (construction, teardown), _device
// (device objects, opening, the signal relays), _frames (background frames), _refresh (the
// full refresh), _sleep (sleep and wake packets), _status (wireless and keyboard status
// reports, Tolvane strip frames), _keyhost (what keys and the plug-in server ask of it),
// _keyhosts (the shared frame timer of animated keys, background removal and choice),
// _assembly (initWidget: the view family, wiring, page bar, help button, root layout),
// _effects (press effects of screen key pads), _events (widget events, key states, the
// animated-key limit) and _helpers (taps, layout walks, tooltips). Each family's layout and
// what only its view does is a DeviceViewFamily (deviceviewfamily.h), chosen by the model's
// row of the family table. The state is KXDeviceDisplayWidgetPrivate (kxdevicedisplaywidget_p.h);
// keys are reached through DeviceViewKey and DeviceViewSceneKey only (deviceviewkeys.h).
class KXDeviceDisplayWidget : public QWidget,
                              public KeyHost,
                              public PluginEventView,
                              public KeyAnimationHost,
                              public KeyBackgroundHost
{
    Q_OBJECT

public:
    // Device modes of screen key pads: the view's values for screensaver, key images and
    // GIF display. Key images go out only in key-image mode.
    static constexpr int kDeviceModeKeyImages = 3;
    static constexpr int kRefreshClearPauseMs = 10;
    static constexpr int kStripReshowDelayMs = 40;
    static constexpr int kTooMuchDataClearDelayMs = 5;

    KXDeviceDisplayWidget(const QString &modelKey, const QString &serialNumber, QWidget *parent = nullptr);
    ~KXDeviceDisplayWidget() override;

    // ---- Identity ----
    QString getCurrentDeviceUUID() const override;
    QString getCurrentDeviceSerialNumber() const override;
    void setCurrentDeviceUUID(const QString &modelKey);
    void setCurrentDeviceSerialNumber(const QString &serialNumber);

    // ---- Devices, through their controllers ----
    // A new controller with its device object wired to this view, for the second interface of
    // a two-interface device; the view's current device stays as it is. The view keeps one
    // reference for its own lifetime, the caller shares it.
    QSharedPointer<DeviceController> createController();
    // False for null; otherwise the view and all its keys switch to the controller's device.
    bool setCurrentController(DeviceController *controller);
    // The controller of the current device (null when it is gone).
    DeviceController *currentController() const;
    // The shared reference behind the current controller (null when it is gone or not the view's).
    QSharedPointer<DeviceController> currentControllerShared() const;
    // Every controller the view made (a device with two interfaces has two).
    QList<DeviceController *> deviceControllers() const;
    // Tells the view's controllers the input modes the user chose for the device (the strip's
    // mode, what a swipe steps), as stored; after every change of them.
    void applyInputModes();
    // The current device still exists and its HID connection is open.
    bool isDeviceOpen() const override;
    // Opens the current device; its controller (null when there is none).
    DeviceController *openDevice(int vendorId, int productId, const QString &serialNumber, int usagePage,
                                 int usage, int reportId);
    // Opens one interface of the device with a controller of this view (the two-interface
    // registry's opens), with the same preparation, log lines and after-open steps as
    // openDevice; true when it is open.
    bool openInterface(DeviceController *controller, int vendorId, int productId, const QString &serialNumber,
                       int usagePage, int usage, int reportId, bool receiverMode);

    // Gives an upload window (a DeviceUploadWindow) the current controller.
    void handOverCurrentDevice(QWidget *window) const;
    // True when the device is closed afterwards or was already gone.
    bool closeDevice();

    // ---- Keys ----
    // Grid keys, then strip and show-widget keys, as the refresh and the device switch walk
    // them; an entry may be null (a slot without key). The key list the canvas and the
    // plug-in server read (getActionCanvasLabelList) comes with the key objects.
    void setDeviceViewKeys(const QList<DeviceViewKey *> &keys);
    QList<DeviceViewKey *> deviceViewKeys() const;
    // The hidden key the AI tools run actions on (transfer mode), made by the view and wired
    // as its grid keys: bound to the device like them, never written by a full refresh.
    void setTransferActionLabel(DeviceViewKey *key);
    DeviceViewKey *getTransferActionLabel() const;
    // The view's keys as the plug-in server sees them: deviceViewKeys, then the items of the
    // touch strip and the card strip and the slots of the Jorsk screen (screenWidgetKeyLabels).
    QList<PluginEventKey *> getActionCanvasLabelList() const override;

    // ---- What its keys need of the view (KeyHost, kxdevicedisplaywidget_keyhost.cpp)
    bool isKeyFunctionDisabled() const override { return screenSaverMode; }
    // Relayed to the canvas, which holds every view (sigClearClickStateOfAllKeys).
    void clearClickStateOfAllKeys() override;
    // Relayed to the canvas, which owns the full-screen image mode (sigExitFullScreenImageMode).
    void exitFullScreenImageMode() override;
    LedState ledState() const override;
    void setLedState(const LedState &state) override;
    bool showsKeyboardScene() const override;
    QList<QMimeData *> *keyCopyList() override;
    bool composesKeyPicturesAfterLoad() const override;

    // ---- What animated keys and background removal need of the view
    // (KeyAnimationHost, KeyBackgroundHost, kxdevicedisplaywidget_keyhosts.cpp) ----
    QTimer *sharedFrameTimer() override;
    // The shared frame timer's interval (10 ms); set before the first key animates.
    void setSharedFrameInterval(int ms);
    bool playsFullScreenVideo() const override;
    int animatedKeyCount() const override;
    int animatedKeysBefore(const DeviceViewKey *key) const override;
    bool isAmongFirstAnimatedKeys(const DeviceViewKey *key) const override;
    void letKeyEffectsRunOut() override;
    void wakeKeyEffects() override;
    void stopBackgroundVideo() override;
    QList<KXActionCanvasLabel *> backgroundKeys() const override;
    void clearWidgetBackgrounds(bool jorsk) override;
    QString viewSerialNumber() const override;
    void deleteInteractiveBackground() override;
    void sendClearBackground(int area, DeviceController *controller) override;
    QObject *backgroundContext() override { return this; }
    void replaceBackgroundEditor(QWidget *editor) override;
    QWidget *backgroundEditor() const override;
    QWidget *viewWidget() override { return this; }
    KXActionCanvasLabel *interactiveBackgroundKey() const override;
    void startInteractiveBackground() override;
    // The clear-background command of an area (1 the upper strip, 0 the lower, 2 and above the
    // whole screen), only to an open device.
    void SendClear_BackGround(int area, DeviceController *controller);

    // ---- Widgets made by the view's assembly (null until then) ----
    void setKeyImageModeButton(QAbstractButton *button);
    void setTouchBarWidget(QWidget *strip);
    QWidget *getTouchBarWidget() const;
    // ---- Pirrel Pro touch strip (_touchstrip) ----
    static constexpr int kStripClearDelayMs = 10;
    KXActionTouchBarWidget *createPirrelProTouchStrip();
    static void configurePirrelProTouchStrip(KXActionTouchBarWidget *strip);
    KXActionTouchBarWidget *touchStrip() const;
    void loadTouchStripScene(const QString &sceneName, const QString &sceneFolder);
    // The strip of the device's current scene.
    void loadTouchStripCurrentScene();
    TouchStripSendThrottle *touchStripThrottle() const;
    void schedulePirrelProTouchBarImageSend();
    void sendPirrelProTouchBarImageNow();
    void SendTouchbarData(const QImage &image, int x, int y, bool png, DeviceController *controller);
    void changePirrelProTouchbarMode(bool controlBar);
    void sendClearTouchData(DeviceController *controller);
    // A strip report of the device as its driver decoded it (the canvas hands it on): the strip
    // mode, a slide, a touch of the item under the finger, or a tap of a knob below the strip.
    void onTouchStripReport(const DeviceKeyEvent &event);
    // The Tolvane strip's gesture recogniser (none before the strip is connected).
    TouchGestureRecognizer *touchGestureRecognizer() const;
    // The Tolvane keyboard's card strip widget; one that implements TolvaneStripTarget gets
    // the strip's gestures (the view makes the recogniser and the gesture table for it).
    void setTolvaneShowWidget(QWidget *widget);
    QWidget *getTolvaneShowWidget() const;
    // Background frames of these two families go to their show widgets (ScreenDeviceWidget's
    // setBackgroundImage and setDeviceBackgroundFrame), not to the device.
    void setJorskShowWidget(QWidget *widget);
    QWidget *getJorskShowWidget() const;
    // The light swatches of a Pirrel Pro view (DeviceLightSwatch, deviceviewparts.h).
    void setLightKnobLabels(const QList<QObject *> &labels);
    // The floating window of the on-screen virtual device (its views only).
    void setVirtualDeviceWindow(QWidget *window);
    // The virtual device's key grid (kxdevicedisplaywidget_virtualdevice.cpp); null for other
    // models. Its keys become the view's key list whenever its grid changes.
    VirtualTrevix *virtualTrevix() const;
    void setVirtualKeys(const QList<KXActionCanvasLabel *> &keys);
    // Every virtual key hands its image to the window, which lays itself out again.
    void refreshVirtualDevice();
    // Hides the virtual device's window when it is visible, else refreshes, shows, raises
    // and activates it; false for other models or without the window.
    bool toggleVirtualTrevix();
    // Puts the floating virtual device beside the main window, inside its screen.
    void placeBesideHostWindow(QWidget *floating) const;
    // The admitted network client of a network device view (not owned).
    void setTcpClient(QTcpSocket *client);
    // The network line protocol (kxdevicedisplaywidget_network.cpp): "passHello" and a full
    // refresh at admission; one line per message, nothing once the client is gone.
    void onTcpClientConnected(QTcpSocket *socket, const QString &vid, const QString &pid, const QString &deviceId);
    void onTcpClientDisconnected();
    QTcpSocket *getCurrentTcpClient() const;
    void sendDataToTcpClient(const QByteArray &message);
    Q_INVOKABLE void onSetImage(const QString &actionID, int actionLocation, int column, int row,
                                const QByteArray &base64ImageData);
    Q_INVOKABLE void onRefrushDisplay();

    // ---- Modes ----
    int deviceMode() const;
    // The view's device mode (1 GIF display, 2 screensaver, 3 key images); any mode but key
    // images also holds key images back until the next key-image switch or full refresh.
    void setDeviceMode(int mode);
    bool modeCommandFlag() const;
    void setModeCommandFlag(bool send);
    bool isKeyboardWebMode() const;
    void setKeyboardWebMode(bool on);
    bool screenSaverMode = false;

    // ---- Background frames ----
    // The frames of the Grelp family pass through this sender; null for other models.
    BackgroundFrameSender *backgroundFrameSender() const;
    // Replaces the sender's clock (tests), before the sender runs.
    void setBackgroundFrameClock(const BackgroundFrameSender::Clock &clock);
    void backgroundThreadRun();
    void stopBackgroundThread();
    quint64 backgroundGeneration() const;
    // The background pipeline raises it whenever it restarts the backgrounds.
    quint64 raiseBackgroundGeneration();
    // The decoders feeding this view; the view stops and joins them before its devices go.
    void setAreaDecoder(bool first, FrameDecoderThread *decoder);
    void setFullScreenDecoder(FrameDecoderThread *decoder);
    void StopVideoDecoderThreadAndDelete(bool first);
    void StopVideoDecoderThreadAndDeleteFull();
    // The background packet of one picture: returns the header, puts the encoded picture
    // into encoded.
    QByteArray constructImageData_BackGround(const QImage &image, int x, int y, QByteArray &encoded,
                                             int layer, bool png) const;

    // ---- Screen backgrounds (kxdevicedisplaywidget_background*.cpp) ----
    // Records: screen models in the current scene, every other model in the settings store.
    QString SaveVedioJson(const VedioFloatPair &pair, const QString &videoPath, const QString &name, bool top);
    QString SaveVedioJson_FullScreen(const VedioFloatPair &pair, const QString &videoPath, const QString &name);
    void SaveVedioJson_Image(const VedioFloatPair_IMAGE &position, const QPixmap &topPreview,
                             const QPixmap &bottomPreview, const QImage &deviceImage, const QImage &sourceImage,
                             const QString &name, bool top, bool fullScreen, bool video);
    // The records the readers use: the view's main scene (page bar) or the settings store.
    BackgroundRecordSet currentBackgroundRecords() const;
    static int readVedioJsonInt(const QJsonObject &manifest, const QString &area, const QString &name);
    // A still picture on layer 1 (upper) or 2; the payload follows the header after a gap in
    // the device's send queue, so the calling thread never waits.
    static constexpr int kBackgroundPayloadGapMs = 50;
    void SendData2Dev_BackGround(const QImage &image, float x, float y, bool upper, DeviceController *controller);
    void onAddImageBackGroundTread(const QImage &image, float x, float y, DeviceController *controller);
    // The still background from the records: previews behind the keys and in the screen
    // widgets, the device pictures (or a blank frame and the clear command).
    Q_INVOKABLE void UpDateBackGroundUI_Send2Dev();
    // Re-applies the whole recorded background: new generation, decoders stopped, previews,
    // still pictures, the recorded videos started again.
    Q_INVOKABLE void UpdateBackground();
    void updateBackgroundPreview(const BackgroundRecordSet &records);
    void applyDeviceBackgroundImage(const BackgroundRecordSet &records);
    Q_INVOKABLE void UpDateBackGroundVedio_Send2Dev();
    KXDeviceBackGroundDisplayWidget *getBackGroundDisplayWidget() const;
    void ClearVedioAndStaticBackGroundJsonAndUI(bool top);
    void ClearVedioAndStaticBackGroundFullData();
    void ClearVedioBackGroundFull();
    // Removes background records (and their files) where this model keeps them, the current
    // scene or the settings store; placement numbers stay.
    void clearBackgroundRecords(const QStringList &keys);
    // The Pirrel Pro strip's background on the device: sent (800 x 130, turned) or cleared.
    void updatePirrelProTouchBarBackground();
    // The background decoders in their slots (the editor reads the whole-screen one).
    FrameDecoderThread *areaDecoder(bool top) const;
    FrameDecoderThread *fullScreenDecoder() const;
    // A decoder from the screen media for an area (0 bottom, 1 top, 2 whole screen), put in
    // its slot and started; nothing when the screen media made none.
    void startBackgroundDecoder(const QString &path, int area, const VedioFloatPair &placement);

    // ---- Sleep and wake ----
    bool isCurrentSendWakeSleep() const;
    void sendKeyBoardSleep();
    void sendKeyBoardWakeUp();

    // ---- Keyboard status read from the device ----
    int ledBrightness() const;
    int ledMode() const;
    int ledSpeed() const;
    int keycapStyle() const;
    bool isWindowsLayout() const;
    void setWindowsLayout(bool windows);
    // The three bytes of a keyboard-layout signal's value (bits 0-7, 8-15, 16-23), kept as they
    // came: what the keyboard means by them is not known.
    void setLayoutSignalBytes(int low, int middle, int high);
    std::array<int, 3> layoutSignalBytes() const;

    // ---- Assembly ----
    // Builds the view's keys, family layout, page bar, help button and root layout; once.
    void initWidget(const QString &modelKey, int displayDirection);
    // Every key object of the view in creation order.
    QList<KXActionCanvasLabel *> getActionCanvasLabelListRef() const;
    // The key list itself, for a panel that makes the view's keys (the dial-pad widget appends
    // its pages' keys); adoptKeyLabels then gives the keys the view's wiring.
    QList<KXActionCanvasLabel *> &keyLabelList();
    void adoptKeyLabels();
    // The key list followed by the labels of the touch strip, the card strip and the Jorsk
    // screen, from the sources those widgets register; entries may be null.
    QList<KXActionCanvasLabel *> allKeyLabels() const;
    void addKeyLabelSource(std::function<QList<KXActionCanvasLabel *>()> source);
    // The touch strip's items, then the labels of those sources (no null entries).
    QList<KXActionCanvasLabel *> screenWidgetKeyLabels() const;
    int displayDirection() const;
    KXPages *pageBar() const;
    QPushButton *helpButton() const;
    QTimer *deviceCheckTimer() const;
    QPushButton *keyboardToggleButton() const;
    KXDeviceBackGroundDisplayWidget *backgroundWidget() const;
    QHBoxLayout *mainRow() const;
    // Lorva key pads: the display mode restored at assembly (0xAA normal keys).
    int lorvaDisplayMode() const;
    QLabel *keyboardPicture() const;
    QList<KXLightKnoLabel *> getLightKnobLabels() const;
    // Dunvel orientation buttons ("Left", "Right"); the minimum gap between two clicks.
    QPushButton *directionButton(bool right) const;
    void setDirectionClickInterval(int ms);
    // Pirrel views: the slide-switch radios and, for Pirrel Pro, the strip-mode radios.
    QRadioButton *slideSwitchRadio(bool pages) const;
    QRadioButton *stripModeRadio(bool controlBar) const;
    QWidget *knobScreen() const;
    // Pirrel Pro: scrolls the touch strip (the arrows give -152 and +152).
    void setTouchStripScroller(std::function<void(int)> scroll);

    // ---- Press effects of screen key pads ----
    // The frame with the press effects of the effect keys drawn in (frame thread).
    QImage specialEffectFunction(QImage frame);
    // The keys whose press effects are drawn, in key-list order; also the keys the
    // animated-key limit counts.
    void setPressEffectKeys(const QList<PressEffectKey *> &keys);
    // Before a key is deleted: no frame reads it any more.
    void forgetPressEffectKey(PressEffectKey *key);
    PressEffectComposer *pressEffects() const;
    // Number of keys with an animated background, and whether a key is among the first ten.
    static constexpr int kAnimatedKeyLimit = 10;
    int getcurrMotionGraphNumber() const;
    bool getcurrLabel(const PressEffectKey *key) const;

    // ---- Events and key states ----
    void ClearActionCanvasLabelClickState();
    // Every key forgets that its hardware key is held (when the device connects again).
    void restoreActionCanvasLabelKeydownState();
    void updateLabelShow();
    void updateTrevixConstraints() {}
    int osIndex() const;
    // The canvas hands both in before initWidget; later OS choices come through
    // onOSComboxIndexChanged.
    void setOperatingSystemIndex(int index);
    void setKeyboardLayoutIndex(unsigned index);
    // The keyboard picture of a layout (0 default, 1 Japanese, 2 European) and OS (0 Windows).
    static QString keyboardPicturePath(unsigned layoutIndex, int osIndex);

    // ---- Helpers ----
    // A tap (hold: a long press) on the Pirrel Pro strip goes to the knob of its area.
    void sendPirrelProTouchTapEvent(const QPoint &point, bool hold);
    static void showAllWidgetsForLayout(QLayout *layout);
    static void showAllWidgetsForWidget(QWidget *widget);
    static void hideAllWidgetsForLayout(QLayout *layout);
    static void hideAllWidgetsForWidget(QWidget *widget);
    static QPixmap toRounded(const QPixmap &pixmap, int radius);
    // The "Tooltip" of an action type in a plug-in's translation file; empty when unreadable.
    static QString findTooltip(const QString &filePath, const QString &actionUUID);
    void UpDateLabelShowTipToolTitle();
    void clearFrameQueue();
    // The previous/next page arrows (Tazmer pads), when the view has them.
    void setSwitchLeftRightWidgetHidden(bool hidden);
    // The F-key replacement popup: the view closes it on Escape or a press outside it, and
    // then lets it send its pending replacement.
    void setKeyReplacementPopup(QWidget *popup, std::function<void()> sendReplacement);

    // ---- Scene data, pages and folders (_scenedata, _pages) ----
    // Empties every key of the set (the view's own when keys is null) and gives each the
    // action the page stores at its coordinates; refresh: the device follows.
    void updateActionData(const ProfileData &profile, bool refresh, QList<KXActionCanvasLabel *> *keys = nullptr);
    // Chooses the device's main scene (stored, or the first listed, or a new one) and
    // rebuilds the page bar; the keys are loaded by the page change that follows.
    void initPageWidget();
    // A new empty page directly after the current one, stored in the main scene's page
    // list and shown; false when the page bar names no main scene, the list is full (10
    // pages) or the page cannot be made.
    bool addPageAfterCurrent();
    // Models whose views switch between key images, screensaver and GIF display.
    static bool isDisplayModeModel(const QString &modelKey);
    // Whether the current state of an action is a grey one.
    static bool isGreyAction(const ActionData &action);
    // Every key of the view leaves its clicked look.
    void resetActionCanvasLabelClickState();
    // Tells the plug-ins that every key of the view that holds an action goes away.
    void willDisappear();
    bool pagesVisible() const;
    // The areas the device modes switch between (display-mode models).
    void setModeAreas(QWidget *keyArea, QWidget *screensaverArea, QWidget *gifArea);
    // The main window's change counter: called with "onPageChanged" on every page change.
    void setChangeCounter(std::function<void(const QString &)> count);
    // The hidden key of the Grelp family that holds the main scene's key "10,10".
    KXActionCanvasLabel *hiddenExtraKey() const;
    // ---- What plug-ins drive on the view (_pluginfacing)
    // The hidden key of the Grelp family above is also the interactive background key: the
    // key whose plug-in action paints the device background. Null for other models; on
    // first use it joins the key list (once).
    KXActionCanvasLabel *getInteractiveBackgroundLabel();
    static constexpr int kInteractiveBackgroundRetryLimit = 4;
    static constexpr int kInteractiveBackgroundRetryIntervalMs = 3000;
    static constexpr int kInteractiveBackgroundKeyUpDelayMs = 50;
    void setInteractiveBackgroundRetryInterval(int ms);
    int interactiveBackgroundRetryCount() const;
    // Runs the interactive background action once its plug-in has a connected socket, trying
    // again every retry interval up to the retry limit.
    void performActionOneInteractiveBackgroundLabel();
    // Runs it at once (no connection check, no retry).
    void performActionInteractiveBackgroundLabel();
    // The plug-in picture in the background preview: the first one stays until it is cleaned.
    void setPluginBackGroundDisplayWidget(const QImage &image);
    void cleanPluginBackGroundDisplayWidget();
    bool isPluginBackgroundShown() const;
    void deleteActionInteractiveBackgroundLabel();
    bool getDisabledFunction() const { return screenSaverMode; }
    void setDisabledFunction(bool disabled) { screenSaverMode = disabled; }
    // Hands the scene shown and its main scene to every key (not the "btn" ones) and to the
    // strip and screen widgets.
    void updateProfileInfo(const QString &name, const QString &path, const QString &mainName, const QString &mainPath);
    // Closes the Grelp calibration dialog (the device went away).
    void closeGrelpCalibrationDialog();
    // The Orvo-Hadrix action ring (the dial-pad widget's panels; not owned), and whether the
    // main window is hidden or minimised (by default the view's own window).
    void setActionRingPanel(ActionRingPanel *panel);
    void setMainWindowAwayQuery(std::function<bool()> query);
    static constexpr const char *kActionRingAction = "com.quenby.trevix.actionRing";

    // ---- Device modes and transfer mode (_modes) ----
    // A mode the device reports (49 screensaver, 50 key images, 51 GIF): the view follows
    // without sending the mode back. Other codes change nothing.
    void changeMode(int code);
    // Key images may go to the device now: key-image mode, switched to or refreshed since the
    // last other mode. The one gate of what plug-ins change on keys of the gated models.
    bool canSendData() const;
    // An Obrech-family device in key-image mode.
    bool isKeldrunKeyMode() const;
    // The mode buttons of a Dunvel or Obrech view ("ScreensaverMode", "KeystrokeMode",
    // "GifDisplayMode" among the children of modeColumn) and the areas they switch.
    void connectModeButtons(QWidget *modeColumn, QWidget *keyArea, QWidget *screensaverArea, QWidget *gifArea);
    QAbstractButton *modeButton(int deviceMode) const;
    int transferMode() const;
    // Whether a keyboard has been announced to its web page (the canvas's usbConnected).
    void setUsbConnectedQuery(std::function<bool()> query);
    // Whether the multi-selection key (Control) is held: a click then adds a key to the
    // selection instead of replacing it (the canvas answers for the main window).
    void setControlHeldQuery(std::function<bool()> query);
    void startPlayImages(bool play);
    void StartActionCanvasLabelLB();
    void StopActionCanvasLabelLB();
    void StartPlayActionCanvasLabelDT();
    void StopActionCanvasLabelDT();

    // ---- Device replies (_replies) ----
    // What the view does with its device's replies, as the controller decoded them: keyboard
    // status and web-page reports, clicks and touches of screens and strips, calibration
    // progress.
    void connectDeviceReplies(DeviceController *controller);
    // Replaces the view's delays (the calibration's end, a keyboard scene's web mode) (tests).
    using Schedule = std::function<void(int ms, std::function<void()> run)>;
    void setSchedule(Schedule schedule);
    static constexpr int kCalibrationEndDelayMs = 100;
    // The calibration dialog's progress (unset until a dialog is opened; it checks the dialog).
    void setCalibrationProgressSink(std::function<void(int)> sink);

    // ---- Keyboard scenes, layout, skin keys, light strip (_keyboardscenes) ----
    static constexpr int kWebOnDelayMs = 100;
    static constexpr int kWebOffSettleMs = 50;
    // A Varnok keyboard learns whether the scene is a keyboard scene (its web page drives it
    // then: "WEB" on and "LAYER" 0, 100 ms later); a Tolvane keyboard's web page and device
    // show the scene's page. The keyboard-scene flag is isKeyboardWebMode.
    void updateVarnokproWebMode(const ProfileInformation &scene);
    // The web page or the normal view, by the current main scene (after every page change).
    void updateKeyBoardWeb();
    void RestoreDefaultKeyBoardWeb();
    // A layout the keyboard reports: the layout keys and the settings window follow.
    void ControlqWincMac(bool windows);
    // The settings window's layout choice goes to the keyboard.
    void UpDateWincMac(bool MacUpdate);
    // The keypad keys of a keyboard scene get the current key-cap skin's hotkey actions.
    void UpDateKeyBoardSkinLabel();
    // The page bar's new-page button is hidden while the main scene is a keyboard scene.
    void UpDateKeyBoardAddPageLabelControl();
    void UpDateSettingSkinCap() {}
    int skinCapIndex() const;
    void setSkinCapIndex(int index);
    // "SETLB" with the colour data (at most 118 bytes go out); only to an open device.
    void addLampControlCommand_SETLB(const QList<unsigned char> &bytes);
    // The Tolvane web page of a scene's name tag: its index in the page list, 5 otherwise.
    static int tolvaneWebPage(const QString &nameTag);
    // Whether the scene folder's manifest has the "IsKeyBoard" field.
    static bool isKeyboardScene(const QString &folderPath);
    // The keyboard's web page (shown while a keyboard scene is current).
    // It follows the view's size (sizeChanged).
    void setKeyboardWebWidget(QWidget *widget);
    QWidget *keyboardWebWidget() const;
    // The keyboard picture's expand button (Varnok Pro and Tolvane views).
    void onKeyboardToggleClicked();
    bool isKeyboardPictureExpanded() const;
    unsigned keyboardLayoutIndex() const;

    // ---- Calibration of the Grelp family (_calibration) ----
    // Opens the calibration dialog when asked (openReady: at its ready page), on the first
    // connection, or when the firmware differs from the one of the last calibration; an open
    // dialog is brought to the front instead. The dialog's parent: parent, else the view.
    void checkGrelpCalibrationDialog(bool openReady, QWidget *parent = nullptr);
    ElbrinCalibrationDialog *calibrationDialog() const;
    // The settings key of the firmware version the last calibration finished on.
    static QString calibratedFirmwareKey(const QString &modelKey, const QString &serialNumber);

    // ---- Controls wired at set-up (_controls) ----
    // The error box of tickMessageError: critical icon, one OK button, the view as parent.
    QMessageBox *createErrorMessageBox(const QString &title, const QString &text);
    // Posts the error box to the GUI thread (callable from any thread); shown modally there.
    Q_INVOKABLE void tickMessageError(const QString &title, const QString &text);
    // The upload window of that kind, made on first use (DeviceViewServices), given the
    // current device and shown; null when no window can be made.
    QWidget *openUploadWindow(int kind);
    // The main window (DeviceViewServices::mainWindow, else the window the view is in); null
    // for a view that is a window of its own.
    QWidget *hostWindow() const;

    // ---- Lorva display modes, key-style packs and skins (_lorva) ----
    static constexpr int kLorvaNormalKeys = 0xAA;
    static constexpr int kLorvaNumberPad = 0xBB;
    static constexpr int kLorvaCalculator = 0xCC;
    // Switches the view to a display mode and stores it for the model (the second value has
    // no effect): normal keys show the grid and pages, the boards their key-cap picture.
    void changeDisplayMode(int mode, int unused = 0xFF);
    // Tells the device its display mode ("MOD"); 0 or less: the stored one.
    void instructModeAfterConnected(int mode);
    // The "MOD" mode character of a display mode.
    static char lorvaModeCharacter(int mode);
    // The key-style panel of the boards (null until the skin panel sets it).
    void setKeyStylePanel(LorvaKeyStylePanel *panel);
    LorvaKeyStylePanel *keyStylePanel() const;
    QComboBox *getTtcomboBox() const;
    QLabel *keyCapPictureLabel() const;
    // Natural order of two files by the numbers in their names.
    static bool compareFileNames(const QFileInfo &left, const QFileInfo &right);
    // The skin.plist key of the style in a slot ("%1" the slot); empty outside the family.
    static QString lorvaStyleKey(const QString &modelKey);
    // Writes a style into a device slot on the global thread pool: key events are dropped
    // meanwhile; on success the slot is renamed, recorded and confirmed with okDialog; in
    // every case the device is switched to the slot. The view takes okDialog over.
    void startLorvaSkinTransfer(const QString &styleFolder, int slot, const QString &name, QDialog *okDialog);

public slots:
    // Installs a key-style pack into a slot the user chooses.
    void onAddKeyPadPack(const QString &keypad, const QString &name);

public:
    // ---- Strip touches and full-screen clicks (_replies) ----
    // The Tolvane strip's touches, timed from the press, go to the view's gesture recogniser;
    // an observer set here sees each of them first.
    void setStripTouchInputSink(std::function<void(const StripTouchInput &)> sink);
    quint16 lastStripTouchIdentifier() const;

public slots:
    void refreshDisplay();
    // After a scene or page change: writes only the keys whose image changed, as one
    // submission, when the device's keys are known; otherwise refreshDisplay.
    void refreshSceneKeys();
    void onTurnOffTheScreen();
    // Writes one background frame; frames of a stale background generation are dropped.
    // Runs on the decoders' and the sender's threads: it calls only the controller's queued writes.
    void onSendData2Dev_Vedio(const QImage &image, float x, float y, DeviceController *controller,
                              quint64 generation);
    // The Tolvane keyboard's strip picture: three 560 x 176 parts, each with its header.
    void onSendTolvaneStripImage(const QImage &picture);
    // Tells a network client to clear its keys.
    void clearAllDisplay();
    void onOSComboxIndexChanged(int index, bool unused = false);
    // A key-cap skin was chosen in the settings window: a Varnok keyboard's view rebuilds its
    // skin keys from it; other views and the two texts are left alone.
    void onComboxIdxChanged(int index, const QString &modelKey, const QString &serialNumber);
    // Pages and folders (_pages).
    void onPageChanged(const QString &page);
    // As onPageChanged, for a view whose keys were already told they disappear (the scene
    // they belong to was left): the plug-ins hear it once per key.
    void showPageOfNewScene(const QString &page);
    void gotoPreviousPage();
    void gotoNextPage();
    void gotoPage(int page);
    void displayChildWidget(const ActionData &action, bool force);
    void displayParentWidget(const ActionData &action, bool force);
    // An action-ring key of the dial pad was double-clicked: shows or closes the ring (_pluginfacing).
    void displayActionWidget(const ActionData &action);
    // Modes (_modes).
    void onModeChanged(bool clicked);
    void onShowTransferMode(int mode);

signals:
    void sigPrintLog(const QString &text);
    void sigSoftwareNotification(const QPointer<DeviceController> &controller, const QString &text);
    void sigWriteThreadHasStarted(const QPointer<DeviceController> &controller);
    void sigClosedHidDeviceConnection(const QPointer<DeviceController> &controller);
    // Each of its devices' key events as their controllers decode them (the dial pad's ring
    // follows its knob), and every controller the view opens (the canvas listens to it).
    void sigDeviceKeyEvent(const QPointer<DeviceController> &controller, const DeviceKeyEvent &event);
    void sigControllerAdded(const QPointer<DeviceController> &controller);
    // The key list of setDeviceViewKeys changed (the canvas runs the device's events on it).
    void sigDeviceViewKeysChanged();
    // Frames from the video decoders (direct connection: runs on the decoder's thread).
    void sigSendData2Dev_Vedio(const QImage &image, float x, float y, DeviceController *controller,
                               quint64 generation);
    void sigVarnokProChangeControl(const QPointer<DeviceController> &controller);
    // Forwarded by the canvas to the main window, which logs it and updates its title.
    void sigDeviceDisconnectNotification(const QPointer<DeviceController> &controller, const QString &text);
    void sigUpdateKeycapSkinWidget();
    void sigClearClickStateOfAllKeys();
    void sigExitFullScreenImageMode();
    void sizeChanged(const QSize &size);
    // Once per key loaded by updateActionData.
    void sigUpdateActionStatus(KXActionCanvasLabel *key);
    // A calibration finished and the device is set up again: the open dialog updates itself.
    void sigUpdateDialog();
    // Leaving key-image mode stops the sound of the view's keys.
    void sigStopAudioPlay();
    // The action ring is about to show: the canvas shows this view.
    void sigShowActionCanvasWidget();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // _assembly
    void wireKeys();
    void createPageBar();
    void createHelpButton();
    void assembleRoot();
    void onHelpButtonClicked();
    void onDeviceCheckTimeout();

    // _device
    void printLog(QtMsgType type, const QString &text);
    QSharedPointer<DeviceController> makeController();
    void connectDeviceSignals(DeviceController *controller, bool secondInterface);
    void onTooMuchDataWaitingToBeSent();
    // _status
    void onNearLinkConnectStatus(DeviceController *controller, int status);
    // A keyboard's configuration report (Varnok, Tolvane; a Pirrel Pro from firmware 16 sends
    // none).
    void applyKeyboardConfiguration(const QJsonObject &status);
    // _frames
    void onGrelpBackgroundFrame(const QImage &image, float x, float y, DeviceController *controller,
                                quint64 generation);
    void writeQueuedFrame(const sendVedio_IMAGEInfo &frame);
    void onShowWidgetBackgroundFrame(const QImage &image, float x, float y, DeviceController *controller,
                                     quint64 generation);
    // _refresh
    bool passModeGate(DeviceController *controller);
    // The touch strip (in touch-bar mode) shows itself again shortly after a refresh or a
    // page change redrew the keys under it.
    void scheduleTouchStripReshow();
    void clearDeviceKeys(DeviceController *controller);
    // _lifecycle
    void applyFirstUseBackground();
    // _scenedata, _pages
    void applyGreyState(DeviceViewSceneKey *key, const QMap<QString, QJsonObject> &settings,
                        const QMap<QString, int> &pageIndexes);
    void loadHiddenExtraKey();
    // _pluginfacing
    void runInteractiveBackgroundAction(DeviceViewSceneKey *key);
    // The Pirrel Pro touch strip, the Tolvane card strip and the Jorsk screen read and write
    // the main scene themselves: when it is another than theirs, they take it and reload
    // (nothing for an empty path).
    void followMainSceneOnStrips(const QString &mainName, const QString &mainPath);
    bool isMainWindowAway() const;
    void loadActionRingScene(const ActionData &action);
    void showScene(const ProfileData &scene);
    void refreshAfterSceneChange(bool withStrip);
    QString folderOfFolderAction(const ActionData &action, bool plugin) const;
    // Dragged keys get their source controller back; action triggers lose their selection.
    void restoreSourceControllers(const QList<DeviceViewSceneKey *> &keys);
    // updateActionData on a set of keys given.
    void loadSceneIntoKeys(const ProfileData &profile, bool refresh, const QList<DeviceViewSceneKey *> &keys);
    void applyModeAnimationGate(QAbstractButton *button);
    void onCalibrationProgress(int progress);
    // Touches of the Jorsk card screen go to its show widget (slots touchJorskReleased,
    // touchJorskPressed, touchJorskMoved with the point).
    void onJorskTouch(const DeviceReports::ScreenTouch &touch);
    static constexpr int kJorskScreenBottom = 461;
    static constexpr int kJorskScreenRight = 1919;
    void schedule(int ms, std::function<void()> run);
    void enterPassiveMode(int deviceMode, quint8 command);
    void enterKeyImageMode();
    // Shows the areas of the mode (key area, screensaver pane, GIF pane) and hides the others.
    void showModeAreas(int deviceMode);
    void sendModeCommand(quint8 command);

    bool touchStripReady() const;
    void writeTouchStripImage();
    void applyTouchStripSending(bool controlBar);

    QList<DeviceViewSceneKey *> layoutKeys() const;

    void onCalibrationStartRequested();


    void showLorvaBoardPicture(int mode);
    // While pack transfers run, the view going leaves its key-style panel to them.
    void leaveKeyStylePanelToTransfers();

    // The Tolvane keyboard's connect acknowledgement and strip touches.
    void onConnectAcknowledged(DeviceController *controller);
    void onTolvaneStripTouch(const DeviceReports::StripTouch &touch);
    void connectTolvaneStripGestures(class TolvaneStripTarget *target);
    void onScreenClick(const QPoint &point, bool leftHanded);

    void stopKeyAnimations();

    friend class KXDeviceDisplayWidgetPrivate;
    std::unique_ptr<KXDeviceDisplayWidgetPrivate> d;
};
