#pragma once

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QMutex>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>

#include "actions/multiactioncancellation.h"
#include "keys/deviceviewkey.h"
#include "keys/keyinteractionhooks.h"
#include "keys/hardwareeventkey.h"
#include "keys/keyclipboard.h"
#include "keys/pluginkeyview.h"
#include "keys/presseffectkey.h"
#include "model/actiondata.h"
#include "keys/keyhost.h"
#include "kxlibrary/imagestruct.h"

#include <functional>
#include <memory>
#include <mutex>

class KXActionCanvasLabelPrivate;
class KeyModel;
class DeviceController;
class KeyHost;
class MultiActionPluginMessages;
class QDrag;
class QDragEnterEvent;
class QKeyEvent;
class QDragMoveEvent;
class QDropEvent;
class QFileInfo;
class QMimeData;
class QMenu;
class QPainter;
class QPaintEvent;
class QHideEvent;
class QMouseEvent;
class QMovie;
class QPainterPath;
class QTimer;

// The kind of knob event a knob key runs.
enum KnobActionType : int { KnobPress = 0, KnobRotateRight = 1, KnobRotateLeft = 2 };

// What a multi-action run knows of its key, taken on the GUI thread when the run starts: a
// worker never reads the key's widgets or device.
struct MultiActionRunIdentity
{
    QString modelKey;
    QString serialNumber;
    int location = -1;
    QString mainSceneName;
    QString mainScenePath;
    bool deviceOpen = false;
};

// Per frame of a key's animated background, an integer and the encoded device image.
struct DeviceImageFrameCache
{
    qint32 frameCount = 0;
    QList<qint32> frameValues;
    QList<QByteArray> frameImages;

    DeviceImageFrameCache() = default;
    explicit DeviceImageFrameCache(qint32 count);
};

// One slot of a device as the editor and the execution layer see it: a key, a knob, a
// touch-bar item, a secondary-screen area or a card button. It holds the slot's action
// record, its place on the device and in the scene store, its states, title style and
// settings, and what plug-ins push onto it for display. Every change to the action is
// stored in the key's scene at once (KXProfileManager::onInsertAction).
//
// Making a key without a canvas or device view:
//     KXActionCanvasLabel key(controller, parent);  // controller may be null (previews, virtual keys)
//     key.setLocation(location);                // 1-based key index of the model's grid
//     key.setCurrentProfileName(sceneFolderName);
//     key.setCurrentProfilePath(sceneFolderPath);
//     key.setCurrentMainProfileName(...); key.setCurrentMainProfilePath(...);
//     key.setThisSerialNumber(serial);
//     key.setActionData(record);                // installs; the caller stores it if wanted
// The model key comes from the device's controller (DeviceController::modelKey); a key without
// a live device may be given one with setFallbackDeviceIdentity.
//
// Threads: the key lives on the GUI thread and its ActionData is changed there only. Other
// threads read copies (model().settings().snapshot()); a settings or item write from another thread is
// posted to the GUI thread. The temporary display image data and the item images are
// guarded by a read-write lock, the animated background by the image mutex.
//
// The key's state is private (KXActionCanvasLabelPrivate, kxactioncanvaslabel_p.h). What is
// not the widget's is the key's model (KeyModel, keymodel.h), made of parts that own their
// state with their locks: KeyActionSettings (the action record),
// KeyImageComposer (pushed pictures, animation, press effect, caches), KeyActionRunner
// (repeats, rate limits, carousel, multi-action runs, knob state) and KeyDeviceOutput (the
// device's controller, which the key's images and commands go through). The members are split by concern over
// kxactioncanvaslabel*.cpp (docs/keys.md).
class KXActionCanvasLabel : public QLabel,
                            public DeviceViewSceneKey,
                            public PluginEventKey,
                            public HardwareEventKey,
                            public PressEffectKey
{
    Q_OBJECT

public:
    enum SendImageState : int { DoNotSendImage = 0, SendImage = 1 };
    // The hold-to-repeat running on the key (the runner's and its tests' vocabulary).
    enum HoldRepeatAction : quint8 {
        NoHoldRepeat = 0,
        HoldBrightnessUp = 1,
        HoldBrightnessDown = 2,
        HoldVolumeUp = 3,
        HoldVolumeDown = 4,
    };

public:
    // Location of a slot that is no key of the device grid (touch-bar menu items, keys
    // made only to send settings) and of a key without a position yet.
    static constexpr int kNotAGridKey = -10086;
    static constexpr int kNoLocation = -1;


    explicit KXActionCanvasLabel(DeviceController *controller = nullptr, QWidget *parent = nullptr);
    ~KXActionCanvasLabel() override;

    // The key's state and behaviour that are not the widget's (keymodel.h).
    KeyModel &model() const;

private:
    // ---- The interfaces' operations (DeviceViewSceneKey, PluginEventKey, HardwareEventKey):
    // callers hold the interface.
    void setCurrentDevice(DeviceController *controller) override;
    QString getThisSerialNumber() const;
    QString getCurrentMainProfileName() const;
    QString getCurrentMainProfilePath() const;
    QString getSrcController() const;
    QString getPluginFilePath() const;
    void setColumn(int column);
    int getColumn() const;
    void setRow(int row);
    int getRow() const;
    // A grey key is locked: it cannot be dragged, its click is not handled and a drop on it
    // replaces its action without the replace question.
    void setGreyLocked(bool locked);
    void tryToStopMotionGraphMovie();
    bool AddActionFromJson(const QString &first, const QString &second, const QString &customImage,
                           const QString &imagePath, int keyCode, bool showInspector);
    // Whether this key takes the action-list payload by the drag-enter rules (controller,
    // pages and scenes, model); shows the page message when a page or scene action cannot be
    // added. A key that holds an action takes it too: the drop asks before it replaces.
    bool acceptsActionListPayload(const QMimeData *mime, bool showMessage);
    // Drops the payload's action on the key as a new action (asking before a replacement)
    // and stores it; false when the key did not take it.
    bool placeActionListPayload(const QMimeData *mime);
    int getTouchbarHeight() const;
    void updatePageGotoCheckedState();
    void setPageIndex(int page);
    bool isInMultiAction() const;
    void setTmpDisplayString(const QString &text);
    void willAppear();
    void willDisappear();
    void announcePlacedAction() override;
    void titleParametersDidChange();
    void keyDown();
    void keyUp();
    void keyDown(const QPoint &point, bool left);
    void dialUp();
    void TouchTap(int x, int y, int row, bool hold);
    void keyDownCord();
    void announceWillAppearForPrivatePluginAction(const QString &actionUUID, const QString &context,
                                                  const QJsonObject &settings) override;
    void keyUpCord();
    void propertyInspectorDidAppear();
    void propertyInspectorDidDisappear();
    void willAppearMultiActionItems(const QStringList &uuids);
    void willDisappearMultiActionItems(const QStringList &uuids);
    void titleParametersDidChangeMultiActionItems(const QStringList &uuids);
    bool clearMultiThreadControlList() { return stopMultiThreadControlList(); }
    int getmultiactionCycleIndex() const;
    // Creates the carousel's timer with the interval of the key's settings (not started).
    void PlayPerformMultiActionLunBo();
    void tryToStopDisplayLunbo();
    void requestPreviousPage() override { emit sigPreviousPage(); }
    void requestNextPage() override { emit sigNextPage(); }
    // Stops the held-hotkey repeat (and a hold-to-repeat); true when the hotkey repeat was
    // running. The device view calls it when its page changes.
    bool stopHotkeyTimer();
    void SendChangeWincMacMode(bool windows);
    virtual void changeStyles(bool clicked);
    // The record with the key's current image for its device (image: null, the key's own);
    // an empty payload when there is nothing to send.
    ImageStruct getThisImageDataStruct(QImage *unused = nullptr) override;
    // A full refresh of the device view writes this key.
    bool isSentByRefresh() const override;
    // Removes the action: the plug-in hears it, the inspector closes, a folder's or action
    // ring's sub-scene and the custom images go, the scene forgets the entry (a Jorsk
    // card-list slot keeps an empty record), a knob's page change leaves every page.
    void deleteAction();
    DeviceController *getCurrentDevice() const override;
    QString getCurrentProfilePath() const;
    QString profileStorageCoordinates() const;
    void changeToReleaseStyles();
    void setSettings(const QJsonObject &settings);
    int getTouchbarWidth() const;
    QString getPropertyInspectorContext() const;
    virtual void tryToStartMotionGraphMovie();
    void resetActionData(bool unused = false);
    QTimer *carouselTimer() const;
    bool isMotionGraph() const;
    void setProfileStorageCoordinates(const QString &coordinates);
    void setSelectedItemIndex(int index);

    // ---- What only the key's own parts use
    void keyUp(const QPoint &point, bool left);
    ImageStruct getThisImageDataStruct(QImage &image);
    static bool getMultiactionItemHotkeyActionModifierKey(QJsonObject settings, const QString &field, int index);
    static int getMultiactionItemHotkeyActionCode(QJsonObject settings, const QString &field, int index);

public:
    // ---- Binding and identity
    // The device's model key; the fallback identity when the key has no live device.
    QString getCurrentDeviceUUID() const;
    // The live device's serial number; the fallback identity's without a device.
    QString getSerialNumber() const;
    void setFallbackDeviceIdentity(const QString &modelKey, const QString &serialNumber);
    void setThisSerialNumber(const QString &serialNumber);

    void setCurrentProfileName(const QString &name);
    QString getCurrentProfileName() const;
    void setCurrentProfilePath(const QString &path);
    void setCurrentMainProfileName(const QString &name);
    void setCurrentMainProfilePath(const QString &path);
    // 1-based position of the key's scene in its main scene's page list; -1 when absent.
    int getCurrentPags() const;

    void setController(const QString &controller);
    QString getController() const;
    void setSrcController(const QString &controller);

    ActionData getActionData() const;
    QString getThisActionUUID() const;
    bool haveAction() const;

    void setPluginFilePath(const QString &path);

    void setFileInformation(const FileInformation &information);
    void setFileInformation(const QFileInfo &info);
    FileInformation getFileInformation() const;
    FileInformation getFileInformation(const QString &path) const;

    void setSendImageState(SendImageState state);
    void markDeviceImageDirty();
    bool takeDeviceImageDirty();
    void setKnobLabelisMask(bool mask);
    void setLargeButton(bool large);

    // ---- Position
    void setLocation(int location);
    int getLocation() const;
    void setTouchbarItemOrder(int order);
    int touchbarItemOrder() const;
    // An item of a touch strip: its picture reaches the device inside the strip's picture.
    void setIsTouchbarItem(bool item);
    bool isTouchbarItem() const;
    // The slot of the action-trigger editor that holds this key (0, 1, 2), -1 elsewhere.
    void setTriggerSlotNumber(int slot);
    int triggerSlotNumber() const;
    // On: a mouse move starts no drag of the key's action (its holder drags the key itself).
    void setSuppressOwnDrag(bool suppress);
    // A slot of a screen's own surface (the Jorsk screen), which no key table places: it
    // keeps this column and row whatever action it takes, and its plug-in hears them.
    void setOwnPosition(int column, int row);

    // ---- Styles
    void changeToClickStyles();
    bool isOnClickStyles() const;

    // ---- Custom image files in the scene's "Images" folder
    QString getCustomImagesAbsolutePath(const QString &fileName);
    void removeCustomImages();
    // The folder of the key's custom images; empty without a scene folder path.
    QString customImagesFolder() const;

    // ---- Adding and installing actions
    void AddAction(ActionData action);
    void setActionData(const ActionData &action, bool unused = false);
    void setActionData2(const ActionData &action);
    void setThisActionData(const ActionData &action);
    void thePluginHaveBeenRemoved(bool removed, bool notify);
    bool isSupportGetWebIcon() const;
    // Installs a record read from a scene manifest; a bad record leaves the key empty and
    // is reported with a warning (StoredActionReader). Nothing is stored.
    bool installStoredAction(const QString &storageKey, const QJsonValue &stored);

    // ---- Drags in and drops (kxactioncanvaslabel_drop.cpp, _actiondrop.cpp, _keymove.cpp,
    // The stand-ins of the keys' replace and delete questions, context menu and drag loop
    // (tests answer without a modal loop); empty hooks run the real ones.
    static KeyInteractionHooks &interactionHooks();
    // ---- Copy and paste (kxactioncanvaslabel_clipboard.cpp). A copy is a QMimeData named
    // "kxCopyAction" whose properties carry the action record, the source scene folders,
    // the source device's model key and the state image files.
    // True when the system clipboard holds a copy this key accepts.
    bool havePasteData() const;
    // Appends a copy of this key to list (nothing for an empty key).
    void MultiMyCopy(QList<QMimeData *> *list);
private:
    using ReplaceAnswer = KeyInteractionHooks::ReplaceAnswer;
    // Pastes the copy onto this key: new ids, its own image copies and folder sub-scene,
    // stored and sent. True only when the paste was carried out. Others paste through
    // KeyClipboard::pasteOnto.
    bool MultiMyPaste(const QMimeData *record, bool showInspector);

public:
    // Model key of the device of the last Copy command.
    static QString CurrentCopyDevice;
private:
    // Whether a file is a sound a sound action can play (the runner's check).
    bool isSoundboardFile(const QString &path);

public:

    // ---- Dragging the key away (kxactioncanvaslabel_dragstart.cpp)

private:
    // ---- Canvas look (kxactioncanvaslabel_styles.cpp)
    // The frame the key's painting draws its selection with, as changeStyles left it; -1.0
    // until a style step sets it.
    struct FrameMetrics
    {
        float frameWidth = -1.0F;
        float frameRadius = -1.0F;
        float knobFrameWidth = -1.0F;
        float knobFrameRadius = -1.0F;
    };
    // Where the older layout kept the key's picture files: under the key's coordinates in
    // its scene folder ("CustomImages").
    QString getOldCustomImagesAbsolutePath(const QString &fileName) const;
    // A record of the older layout that names "state0.png": its picture moves to the scene's
    // Images folder under a new name, which the state then names.
    void adoptLegacyStateImage();
public:
    FrameMetrics frameMetrics() const;
    // The device screen's background picture as the editor shows it behind the keys, and
    // the gap between neighbouring keys inside it (-1: none); the key paints its share.
    void setBackgroundPicture(const QPixmap &picture, int frameSpacing);
    // The same for the knob row (Pirrel Pro).
    void setKnobBackgroundPicture(const QPixmap &picture, int frameSpacing);

private:
    // ---- Default settings of a new action (prepare a record before it is installed)
    void applyNewActionSettingsDefaults(ActionData &action);
    void prepareNewActionStates(ActionData &action) const;
    // The key's own states, stored.
    void setThisStates(const QJsonArray &states);
    static QList<StatesData> StatesJsonArrayToStatesData(const QJsonArray &states);

public:
    // ---- States and title style
    int getState(int item = -2) const;
    QJsonArray getStates(int item = -2) const;
    void setState(int state);
    void setState(int state, bool noRefresh);
    QString getTitle(int state = -1, int item = -2) const;
    void setTitle(const QString &title);
    bool userTitleEnabled() const;
    bool getShowTitleState(int state = -1, int item = -2) const;
    QColor getTitleColor(int state = -1, int item = -2) const;
    QString getTitleAlignment(int state = -1, int item = -2) const;
    QString getTitleFontFramily(int state = -1, int item = -2) const;
    bool getTitleBoldState(int state = -1, int item = -2) const;
    bool getTitleItalicState(int state = -1, int item = -2) const;
    int getTitleFontSize(int state = -1, int item = -2) const;
    bool getTitleUnderlineState(int state = -1, int item = -2) const;
    void setTitleColor(const QColor &colour);
    void deleteTitleStyle();
    void setTitleStyle(Qt::CheckState hide, int alignment, const QString &family, int size, bool bold, bool italic,
                       bool underline, const QColor &colour);
    void setbackgroundColor(const QColor &colour);
    void setbackgroundTransparency(int transparency);
    QColor getbackgroundColor(int state = -1) const;
    int getbackgroundTransparency(int state = -1) const;

    // ---- Settings accessors
    QJsonObject getSettings(int item = -2) const;
    QJsonObject getThisSettings() const;
    void setThisSettings(const QJsonObject &settings);
    void setThisSoftwareSettings(const QJsonObject &settings);
    void setTouchbarWidth(int width);
    void setTouchbarHeight(int height);
    QString getActionProfileUUID() const;
    void setActionProfileUUID(const QString &id);
    void setPageGotoChecked(bool checked);
    void clearPageGotoAtionImages();
    int getPageIndex() const;
private:
    // The grey copy of a plug-in image: the image part's rule in this key's plug-in folder.
    void generateGreyPicture(const QString &imageName);
    QJsonObject getThisSoftwareSettings() const;
    bool disableCaching() const;
    // The single title style setters: the settings part's, with its rules.
    void setShowTitleState(bool show);
    void setShowTitleState(Qt::CheckState hide);
    void setTitleAlignment(int alignment);
    void setTitleAlignment(const QString &alignment);
    void setTitleFontFramily(const QString &family);
    void setTitleBoldState(bool bold);
    void setTitleItalicState(bool italic);
    void setTitleFontSize(int size);
    void setTitleUnderlineState(bool underline);

public:
    bool getWebActionIsOpenInBrowser() const;
    QString getWebActionUrl() const;
    QString getOpenActionUrl() const;
    QString getOpenActionArguments() const;
    // The plain text: a sealed password opened, an older plain one as stored.
    QString getTextActionText() const;
    bool getTextActionIsSendingEnter() const;
    bool getTextActionUseCopyAndPaste() const;
    int getSoundboardActionType() const;
    int getSoundboardFadeType() const;
    int getSoundboardFadeDuration() const;
    QString getSoundboardActionOutputType() const;
    QString getSoundboardActionFileUrl() const;
    int getSoundboardActionVolume() const;
    QString getNetworkIPAddress() const;
    QString getNetworkPort() const;
    QString getNetworkPacket() const;

    // ---- Multi-action items
    QJsonArray getMultiActionData() const;
    void setMultiActionData(const QJsonArray &items);
    QJsonObject getMultiActionItemData(int index) const;
    QJsonObject getMultiActionItemSettingsData(int index) const;
    void setMultiActionItemSettingsData(const QJsonObject &settings, int index);
    QJsonObject getMultiActionItemDelaysData(int index) const;
    void setMultiActionItemDelaysData(const QJsonObject &delays, int index);
    void setMultiActionTmpDisplayImageData(const QString &context, const QByteArray &bytes);
    // The item a pending website icon goes to, -1 when none; written by the icon preview's
    // website fetch, read and reset when the icon arrives.
    int webIconItemIndex = -1;
    // A key of the Tolvane card strip; its icons are sized for the card.
    bool isTolvaneCardKey = false;

    // ---- Hotkey settings
    bool getHotkeyActionModifierKey(const QString &field, int index) const;
    int getHotkeyActionCode(const QString &field, int index) const;
    void resetHotkeyActionSettings(int index);
    QStringList getHotkeyActionDisplayString(int index) const;
private:
    QList<quint16> getHotkeyActionValues(int index) const;
    static QList<quint16> getHotkeyActionValues(QString uuid, QJsonObject settings, int index);
    int getHotkeyActionKeyModifiers() const;
    static QString getKey(quint8 code);
    void setMultiActionItemData(const QJsonObject &item, int index);
    // The pictures plug-ins pushed for the key's items, by item context (hyphens dropped).
    void pruneMultiActionTmpDisplayImages(const QJsonArray &items);
    QByteArray getMultiActionTmpDisplayImageData(const QString &context) const;

public:
    // ---- Temporary display data
    QString getTmpDisplayString() const;
    void setTmpDisplayImageData(const QByteArray &bytes);
    void setTarget(int target);
    int getTarget() const;
    void setTmpBackgroundImage(const QImage &image);
private:
    QByteArray getTmpDisplayImageData() const;
    void setTmpBackgroundImageRect(const QRect &rect);
    QByteArray getTmpBackgroundImage() const;
    void setTmpMotionGraphImage(const QImage &image);

public:
    // ---- Plug-in events (the key's action, and its items)
    // The plug-in context: the action id without hyphens, made on first use; the selected
    // item's while one is selected.
    QString getContext();
    // The context as it stands, without making one (readers that must not change the key).
    QString getContext() const override;
    // The type id speaking for the key: the selected item's, else the key's own.
    QString getActionUUID() const;
    QString getActionID() const;
    void setPropertyInspectorContext(const QString &context);
    void sendDeviceCoordinates(const QPoint &point, bool left);
    void sendToPlugin(const QString &message);
    void sendToPropertyInspector(const QString &message);
    // ---- Multi-action runs (kxactioncanvaslabel_multiaction.cpp, _multiactionrun.cpp)
    // Asks the multi-action runs of the key to stop; on the GUI thread true when one was
    // still running, from another thread always true (the stop is posted). Any thread.
    bool stopMultiThreadControlList();
    bool stopPerformMultiAction() { return stopMultiThreadControlList(); }
    // GUI thread: every run cancelled and joined, no further runs, queued plug-in messages
    // sent at once.
    void shutdownMultiActions();
private:
    // One step of the carousel timer: the item at the carousel position goes to the device
    // at the key's size, and the position moves on.
    void carouselStep();
    // The key's own context, whatever item is selected; empty without an action.
    QString getThisContext();
    void setActionID(const QString &id);
    void dialDown();
    void dialRotate(int ticks, bool pressed);

public:
    // ---- Execution: press, release, one-shot (kxactioncanvaslabel_execution.cpp) and the
    // built-in actions they run (_builtins.cpp)
    void performActionKeyDown() override;
    void performActionKeyUp() override;
    // ---- What the canvas's hardware dispatch calls besides (kxactioncanvaslabel_hardware.cpp)
    // A knob event (KnobActionType); liftFollows: a lift report (dialUp) comes after a press.
    void performActionKnob(int kind, bool liftFollows, const QString &text) override;
    // Starts a run of the multi-action (-1 the whole list) on a worker thread. Any thread.
    void startPerformMultiAction(int index);
private:
    void startHoldRepeat(HoldRepeatAction kind);
    void stopHoldRepeat();
    // Ends every repeat of the key (release, device gone, page change, window closed).
    void stopAllRepeats();
    HoldRepeatAction holdRepeatKind() const;
    bool isHotkeyRepeatActive() const;
    int hotkeyRepeatInterval() const;
    int holdRepeatInterval() const;

public:
    // ---- Knobs (kxactioncanvaslabel_knob.cpp)
    // A knob event: a press or one detent of a turn; detents within 65 ms become one turn
    // with a step count. actionUUID, when given, stands for the key's type id for the event.
    void performActionKnob(KnobActionType type, bool pressed = false, const QString &actionUUID = QString());
    int getKnobOperatingGroupActionIndex() const;
    // The key's image with the press or turn marker over it, sent to the device; the plain
    // image follows 400 ms after this key's last overlay.
    void sendRotationImage(KnobActionType type);
    // ---- The action wheel's strip (kxactioncanvaslabel_wheelstrip.cpp)
    // Draws the 176 x 112 strip of up to five item images with page dots for the slide's
    // state; at a slide's end "Index" moves one item. Shown and sent on a wheel key only.
    void paintImages();
    // One item of the strip at rest, or on its way one slot right or left; the item's
    // rectangle.
    QRectF paintStand(QPainter *painter, const QSize &itemSize, int slot);
    QRectF paintMoveRight(QPainter *painter, const QSize &itemSize, int slot);
    QRectF paintMoveLeft(QPainter *painter, const QSize &itemSize, int slot);
private:
    // Size factor and distance from the strip's centre of the five slots, and the
    // directions of the strip's left and right half (5 degrees down from the centre).
    static const double scales[5];
    static const double lengths[5];
    // The slide's state as painting reads it: its value (0 at rest, towards +1.0 right and
    // -1.0 left), its fade (1 to 0) and the item images.
    double wheelSlideValue() const;
    double wheelFadeValue() const;
    QList<QImage> wheelItemImages() const;
    // The keyboard's lighting steps the lighting keys run, and a media key's code to the device
    // (kxactioncanvaslabel_devicecommands.cpp).
    void LEDModeChange();
    void LEDLightADD();
    void LEDLightSUB();
    void SendLEDSpeedADD();
    void SendLEDSpeedSUB();
    void sendVolumeControlActionCommand(quint8 code);

public:
    // ---- Keyboard and device commands (kxactioncanvaslabel_devicecommands.cpp)
    void addLampControlCommand_SETLB(QList<quint8> bytes);
    void sendToDevice(const QString &command);
    void sendToDevice(const QList<quint8> &bytes);

    // ---- Image composition (virtual: the virtual-device, action-ring and card keys
    // override them). Composition (getThisImage and the image members below) changes
    // nothing on the key while it runs: a state reset or an image name it must repair is
    // posted to the key's thread. Implementation: kxactioncanvaslabel_image*.cpp.
    virtual QImage getThisImage(bool forDevice = false);
    virtual void updateThisPixmap();
    virtual void sendThisPixmap();
    void sendChangedPixmap() override;
    // Both of the above from one composition of the key's picture.
    void updateAndSendThisPixmap();
    // The window's picture and the device's record from one composition of the key's
    // picture; the record is returned for the caller to send with others.
    ImageStruct updateAndComposeDeviceRecord();
    // Setting and resetting a key's image (kxactioncanvaslabel_imagesetting.cpp). Old image
    // files are deleted only when they are bare names inside the scene's Images folder.
    void setImage(const QString &fileName);
    void setbackGroundImage(const QString &image);
    void tryToRemoveOldBackGroundImage();
    bool canResetImage();
    void resetImage();

private:
    enum BorderStyle : int {
        BorderNone = 0, BorderSolid = 1, BorderDashed = 2, BorderDots = 3, BorderDouble = 4,
        BorderRaised = 5, BorderDotted = 6, BorderSunken = 7, BorderRaised2 = 8, BorderSunken2 = 9
    };

public:
    // Image names of states (own action, items, the current item of toggles and groups).
    QString getImage(int index, bool current, int item) const;
    QString getProcessImage(QString &name, const QString &uuid, int item) const;
private:
    // The built-in images that follow a built-in action's settings and the device model
    // (kxactioncanvaslabel_imagechoosers.cpp); getProcessImage chooses among them.
    QString getMultimediaActionImage(int index) const;
    QString getDevicePageChangeActionImage() const;
    bool isReturnGrey() const;
    QString changeDeviceImage(QString &name, const QString &uuid) const;


public:
    // Multi-action item images and the removed-plug-in picture.
    QImage getMultiActionSendItemImage(int index);
    QImage getMultiActionItemImage_DontSet(int index);
    QPixmap getMultiActionItemPixmap(int index);
    QImage getPluginRemovedImage() const;

    // Title, border, corners and level bar.
    void drawTextToImage(QImage &image, bool outline, int item);
    void progressBar(QImage &image, const QString &uuid, int item);
protected:
    static void addRoundedCorners(QPixmap &pixmap, double xRadius, double yRadius);
    static void addRoundedCorners(QImage &image, double xRadius, double yRadius);
private:
    void drawTextToPixmap(QPixmap &pixmap, bool outline);
    // drawTextToImage with the title text of the device (true) or of the editor (false).
    void drawTitleOnImage(QImage &image, bool outline, int item, bool forDevice);
    QString titleText(int item, bool forDevice) const;
    QPainterPath addPathText(const QRect &rect, QFont font, const QString &text, const QString &alignment) const;
    // The cached variant's size rule: 140 x 140 on models of large buttons.
    bool isLargeButtonDevice() const;
    // The cached variant's entry and the loader of image references: the composer's rules
    // for this key's action, scene and plug-in.
    QString generateCacheKey(bool forDevice) const;
    QImage loadImageFromPath(const QString &reference) const;

public:
    // Cached variant (not used by the program's own paths) and its size rule.
    QImage getOptimizedImage(bool forDevice);
    QImage getBaseImage(bool forDevice);
    QSize getDeviceSize() const;

    // The plain pixmap (state image and title) and the editor picture.
    QPixmap getThisPixmap();
    void updateThisPixmap(QPixmap &pixmap);

    // Output to the device.
    ImageStruct getThisScaledImageDataStruct(QImage *unused = nullptr);
    void sendThisPixmap(QImage &image);
    void setActionFullScreen(QString dataUri);
    bool GetIsOnKeyDown() const;
    // A press (true) or release of the key from any event source; on the Grelp family it
    // loads the key's press effect and wakes the view's frame loop
    // (kxactioncanvaslabel_imageeffects.cpp).
    void onKeyDown(bool down) override;
    void onSelectMotionEffectsLib();
    void onResetMotionEffectsAction();
    // The step after the file dialog; false when the file is no accepted animation.
    bool applyMotionEffectFile(const QString &path);
private:
    // The byte limit of one picture: the output part's rule for the key's model.
    int getImageMaxDataSize(int fallback) const;
    // The library window's choice (sigSelectMotionGraphSet).
    bool applyMotionEffectChoice(const QString &path, int randomMode, int allOrKeyMode, bool useForAllKeys);
    // The press effect, read by the view's frame loop on its own thread.
    QMovie *getBackgroundMotionGraphMovie() const;
    // The scene's "motionGraphModeAllorKey" as read at the last press.
    int motionGraphModeAllorKey() const override;
    // The effect lock, guarding the effect movie against the frame loop.
    QRecursiveMutex &imageMutex() const override;
    SendImageState getActionSendImageState() const;
    static double GetScaleDistance(double scale, double length);

public:
    void clearAllPixmap();
private:
    void clearThisPixmap();
    // Swaps what plug-ins pushed onto two keys (a key move).
    void exchangeTmpDisplayData(KXActionCanvasLabel *first, KXActionCanvasLabel *second);
    void clearThisImgStatus();
    void setMarkBusy(bool busy);

public:
    // Animated key images (kxactioncanvaslabel_imageanimation.cpp). Starts and stops run on
    // the key's thread; a call from elsewhere is posted there.
    // The start from an explicit source (a plug-in's GIF or WebP data URI, or a file name);
    // named apart from the virtual start so signal connections to that stay unambiguous.
    void tryToStartMotionGraphMovieFrom(const QString &source);
    // The start of a card of the Tolvane card strip (the strip calls it for each new card):
    // the card steps on the strip's shared timer and is encoded, not sent.
    void TolvaneTryToStartMotionGraphMovie();
    void tryToStartDisplayLunbo();
    int currentFrameIndex() const;
    // Frame steps: of a device key on its view's shared timer, and of an explicit source on
    // the key's own timer.
    void onViewFrameTick();
private:
    void onOwnFrameTimer();

public:
    // Removing the device's background (kxactioncanvaslabel_imagebackground.cpp): entries,
    // files and copies, then the device's clear command after a delay.
    void ClearLoactionImage();
    void ClearCapImage();
private:
    // The settings group of the key's per-device background entries (the output's).
    QString getDeviceUUIDAndSerialNumber() const;

public:
    // Choosing a device background (kxactioncanvaslabel_imagebackgroundtools.cpp): the
    // background library, a local file in the view's background editor, a screenshot or a
    // recording of a screen region, and the Dovrin recording flow.
    void onSelectBackgroundLib();
    // The editor of the keyboard's on-board macros for this key (its menu's "Macro Recorder").
    void openMacroRecorder();
    // The background library's choice for this key's view (kind 0 a file, into the view's
    // editor; 1 an interactive plug-in background with its manifest entry, which becomes the
    // view's interactive background). The view's background area hands its choices of kind 1
    // to its interactive background key.
    void applyBackgroundLibraryChoice(const QString &path, int kind, const QJsonObject &action);
    void ShowCapImage();
    void ShowCapShotScreen();
    void ShowReCordVedio();
    void DovrinCapVedio();
    void setBackgroundPreviews(const QPixmap &top, const QPixmap &bottom);
    // The widget that manages the key (touch strip, card strip); null for grid keys.
    void setManagementWidget(QWidget *widget);
    QWidget *managementWidget() const;

signals:
    void sigIconChanged(const QImage &image, int location);
    // The picture of the key's action as its state names it, before the key's size, title and
    // level are drawn on it (null for a key without one).
    void sigActionPictureChanged(const QImage &picture);
    void sigupdateVirtualLayout();
    void sigGotoFirstPage(const QString &page);
    void sigTryToStopMotionGraphMovie();
    void sigTryToStartMotionGraphMovie();
    void sigDeleteThisAction();
    void sigInsertAction(const ActionData &action);
    void sigRemoveAction(int column, int row);
    void sigStartAudioPlay(KXActionCanvasLabel *key, int index = -1);
    void sigAdjustAudioPlayVolume(KXActionCanvasLabel *key, const QString &actionId, double volume);
    void sigStopAudioPlay(const QString &actionId = QString());
    void sigSendYouTubeChatMessage(const QString &message);
    void sigGetYouTubeViewersCounts();
    void sigShowSelectActionTipsWidget();
    void sigShowAddActionTipsWidget();
    void sigDelateAction();
    void sigShowActionPropertyInspectorWidget(KXActionCanvasLabel *sender = nullptr);
    void sigControllerChanged(const QString &controller);
    void updateSourceIconImage(const QPixmap &pixmap);
    void doubleClickedFolderAction(const ActionData &action, bool isPlugin = false);
    void doubleClickedReturnAction(const ActionData &action, bool isPlugin = false);
    void doubleClickedReturnTouchbarAction(const ActionData &action, bool isPlugin = false);
    void doubleClickedFolderTouchbarAction(const QJsonArray &actions, bool isPlugin = false);
    void sigTouchbarEnterGatheringEvent(KXActionCanvasLabel *key);
    void sigSwitchProfile(const QString &deviceUUID, const QString &profileUUID, const QString &serialNumber);
    void sigSwitchProfile(const QString &deviceUUID, const QString &profileUUID, int page,
                          const QString &serialNumber);
    void doubleClickedActionRingAction(const ActionData &action);
    void sigSwitchToDefaultProfile(const QString &deviceUUID, const QString &serialNumber);
    void sigSwitchToPreviousProfile(const QString &deviceUUID, const QString &serialNumber);
    void sigSwitchToNextProfile(const QString &deviceUUID, const QString &serialNumber);
    void sigPreviousPage();
    void sigNextPage();
    void sigGotoPage(int page);
    void doubleClickedMultiAction(KXActionCanvasLabel *key);
    void doubleClickedKnobOperatingGroupAction(KXActionCanvasLabel *key);
    void sigDoubleClickedMultiActionLunBo(KXActionCanvasLabel *key);
    void sigDoubleClickedMultiActionToggle(KXActionCanvasLabel *key);
    void sigDoubleClickedMultiActionWheel(KXActionCanvasLabel *key);
    void sigDoubleClickedMultiActionTrigger(KXActionCanvasLabel *key);
    void openTrevixIconLibrary();
    void tryToUpdateChoosingLabelPixmap(KXActionCanvasLabel *key);
    void updateSinglePixmap();
    void sigUpdateDeviceBrightnessDisplay(DeviceController *controller);
    void sigUpdateActionProgressDisplay(DeviceController *controller);
    void sigUpdateActionMicrophoneDisplay(DeviceController *controller);
    void sigUpdateKnobPressedDisplay(DeviceController *controller);
    void sigPrintLog(const QString &text);
    // The key shows its warning mark for a while: what it was pressed for cannot be done.
    void sigShowAlert();
    void sigWillAppearForPrivatePluginAction(const QString &uuid, const QString &context,
                                             const QJsonObject &settings);
    void sigWillDisappearForPrivatePluginAction(const QString &uuid, const QString &context);
    void sigKeyDownForPrivatePluginAction(const QString &uuid, const QJsonObject &settings, bool isInMultiAction);
    void sigKeyUpForPrivatePluginAction(const QString &uuid, const QJsonObject &settings, bool isInMultiAction);
    void sigUpdatePropertyInspectorPixmap(KXActionCanvasLabel *key, const QPixmap &pixmap);
    void sigUpdatePropertyInspectorStep(int step);
    void sigHotkeySwitchRadio(KXActionCanvasLabel *key, int index);
    void sigSendImageData(const QString &actionId, int location, int column, int row, const QString &base64);
    void sigUpdateMultiActionThisSendImage();
    void sigActionTrigger(const ActionData &action);
    // A key dropped on a routine multi-action key: the multi-action editor appends the action
    // as a step (pluginPath: the folder of the plug-in that declares it).
    void sigAddMultiActionItem(KXActionCanvasLabel *key, const QString &pluginPath, const ActionData &action,
                               QPoint position);
    void sigActionTriggerImage();
    void sigUpdateTouchbarWidget();
    void sigExecPerformAction(bool keyDown = true, bool keyUp = true, int delay = 50,
                              const QString &customUuid = QString(), int repeat = -1);
    void sigWillAppear();

public slots:
    void requestDeleteAction();
    // The key's Copy and Paste commands (the context menu's entries).
    void copyAction();
    void pasteAction();
    void setYouTubeViewersCounts(const QString &text);
    // One-shot execution: the receiver of sigExecPerformAction.
    void performAction(bool keyDown = true, bool keyUp = true, int delay = 50,
                               const QString &customUuid = QString(), int repeat = -1);

protected:
    // The animation of a key of the on-screen virtual device: paced by the key's own timer
    // (at least 16 ms a frame), no device or view needed (kxactioncanvaslabel_imageanimation.cpp).
    void startOwnTimerAnimation();
    void onVirtualFrameTimer();
    void hideEvent(QHideEvent *event) override;
    // A drag from the action list (kxactioncanvaslabel_actiondrop.cpp).
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // A double click acts on the release that follows it (kxactioncanvaslabel_doubleclick.cpp):
    // folders open, pages turn, multi-action kinds open their editor.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // A left-button move past the drag distance drags the key (kxactioncanvaslabel_dragstart.cpp).
    void mouseMoveEvent(QMouseEvent *event) override;
    // The context menu of a right click (kxactioncanvaslabel_menu.cpp).
    virtual void showMenu();
    // The key's share of the background pictures, the label, the Jorsk selection frame
    // (kxactioncanvaslabel_paint.cpp).
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Stores a copy of the action in the key's scene (password text sealed). A store the
    // scene refuses is told to the user, once until a store of this key succeeds again.
    void storeAction();
    // Whether the key's scene can store a change of this key now (asked before a drop, paste,
    // new action or delete changes anything); when not, the user is told and false returned.
    bool canStoreChange();
    void tellChangeRefused();
    // Runs a change of the action on the GUI thread, under the lock snapshot readers take.
    void changeAction(const std::function<void(ActionData &)> &change);
    // True on the thread the key lives on.
    bool onOwnThread() const;
    void refreshFromManifest(ActionData &action);

private slots:
    // Refreshes the shown image after a run changed the current item.
    void updateMultiActionThisSendImage();
    // Types the text on this computer (then Return when asked).
    void onSendString(const QString &text, bool sendEnterKey);
    // Pastes the text through the clipboard; password text is marked sensitive there.
    void onCopyPasteTextData(const QString &text, bool sendEnterKey);

private:
    // What only the key's own files use.
    static QImage warnImg;
    static QImage OKImg;
    // The view that holds the key: the owner of its device when that is a KeyHost.
    KeyHost *keyHost() const;
    bool isLargeButton() const;
    bool suppressesOwnDrag() const;
    // The delete question, modal; true when the user chose Delete. Its "ask no more" box
    // switches the question off only when the user deletes.
    virtual bool showQueryDeleteActionDialog();
    // _filedrop.cpp): containers that own keys route drags and drops to one of them.
    void dragEnterEventPublic(QDragEnterEvent *event);
    void dropEventPublic(QDropEvent *event);
    // The replace question before a drop retires the key's action: true when the user chose
    // Replace. Its "ask no more" box switches the question off when the user replaces.
    static bool showQueryReplaceActionDialog();
    // One copy of this key on the system clipboard (the action-trigger editor's slots).
    void myCopy();
    void myPaste();
    // True when the key's own view shows a keyboard scene (its main scene's manifest has
    // "IsKeyBoard"); false without a live device or a view.
    bool CheckCurrentMainProfileHasKeyBoardField() const;
    // How long the drag start waits for the ".KXAction" archive to be packed (2000 ms).
    static void setArchiveWaitLimit(int ms);
    void setStates(const QJsonArray &states, int item = -2);
    QString getName(int state = -1) const;
    // The title size a state without one draws with on the key's model.
    int modelDefaultFontSize() const;
    QString getCloseActionUrl() const;
    int getMouseEventActionOpenModifier() const;
    int getvMixShortcutActionIndex() const;
    QString getYouTubeChatMessage() const;
    // One value of the addressed settings (selected item or own), with a default.
    int settingsInt(const QString &key, int fallback) const;
    bool settingsBool(const QString &key, bool fallback) const;
    QString settingsString(const QString &key) const;
    QRect getTmpBackgroundImageRect() const;
    void setTmpTopPictureImage(const QImage &image);
    QByteArray getTmpTopPictureImage() const;
    void setTmpTransparentBackgroundImage(const QImage &image);
    QByteArray getTmpTransparentBackgroundImage() const;
    QImage getTmpMotionGraphImage() const;
    QString temporaryImageFormat() const;
    void setTemporaryImageFormat(const QString &format);
    void pluginDeleteAction();
    int getmultiactionCycleModeIndex() const;
    int getmultiactionCycleNumberIndex() const;
    int getmultiactionCycleDelayIndex() const;
    // One run on the worker thread the runner made for it (index -1: as the kind demands).
    void runMultiAction(int index, const MultiActionToken &token, const MultiActionRunIdentity &identity);
    void performHoldRepeatAction();
    int getMouseEventActionEventIndex() const;
    int getMouseEventActionButtonIndex() const;
    int getMouseRadioButtonIndex() const;
    int getMouseEventActionXCoordinate() const;
    int getMouseEventActionYCoordinate() const;
    int getMouseEventActionDestXCoordinate() const;
    int getMouseEventActionDestYCoordinate() const;
    int getMouseEventActionAmountOfWheelMovement() const;
    int getMouseEventActionEventIndexKnob() const;
    int getMouseEventActionButtonIndexKnob() const;
    int getMouseEventActionXCoordinateKnob() const;
    int getMouseEventActionYCoordinateKnob() const;
    int getMouseEventActionAmountOfWheelMovementknob() const;
    static bool isMacModifier(qint64 code);
    // The slide by one item (finished: the end of a running slide); a slide in progress
    // holds the item images and drives paintImages with its two values.
    void playImages(int direction, bool finished);
    static const QPointF vecl;
    static const QPointF vecr;
    void UpDateVarnokProDevData();
    void ChangeWincMac();
    int GetLEDModeSpeedMax(int unused = 0) const;
    void SendLEDLight(int level);
    void SendLEDSpeed(int speed);
    void sendKeyboardDownCommand(QList<QPair<quint8, bool>> keys);
    void sendKeyboardUpCommand(QList<QPair<quint8, bool>> keys);
    void tryToRemoveOldImage();
    QString getThisImageString(int state) const;
    QString getDeviceBrightnessActionImage(int index) const;
    QString getSystemvolumeActionImage() const;
    QString getSwitchProfileActionImage(int item) const;
    // Plug-in supplied images, fitted to the key's image size for its device.
    QImage getTmpDisplayImage(const QByteArray &bytes, int item, bool forDevice = true);
    QImage getTmpDisplayImage(const QImage &image);
    QPixmap getTmpDisplayPixmap(const QByteArray &bytes);
    static void getFixedProportionImage(QImage &image, const QSize &size, const QImage &background);
    // The key image size of plug-in and item images (model catalogue, controller, widget).
    QSize pluginImageSize() const;
    QImage getMultiActionItemImage(int index);
    QPixmap getPluginRemovedPixmap() const;
    QImage getActionWheelImage(bool unused = false);
    QImage getActionTriggerImage(bool unused = false);
    QImage getSpecialActionImage(bool forDevice);
    void clearTriggerItemKeys();
    void drawSpecifyTextToImage(QImage &image, const QString &text, bool outline, int item);
    static QImage addBorderToImage(QImage image, int width, const QColor &color, BorderStyle style);
    QImage getCachedImage(const QString &cacheKey) const;
    void cacheImage(const QString &cacheKey, const QImage &image);
    QImage adjustImageSize(const QImage &image) const;
    static QImage loadEncryptedImage(const QString &path);
    QImage changeDeviceScaledImage();
    // Choosing and resetting the key's motion effect (kxactioncanvaslabel_imageeffects.cpp):
    // the chosen animation is copied into the scene's Images folder and the copy it replaces
    // is deleted, so exactly one copy is kept.
    void onSelectMotionEffects();
    // Warning and OK marks, clearing the device's key images.
    ImageStruct SendWarnOrOk(bool warning, bool scaled);
    // The tip that only the first ten animated keys move, above the window given (the key's).
    static void showQueryMotionGraphTipsDialog(QWidget *window);
    void onStripFrameTick();
    // Whether the editor and the device show the same composed picture of the key.
    bool composesAlikeForEditorAndDevice() const;
    void applyManifestFlags();
    // The point a Grelp-family key reports on its 854 x 480 screen; false on other models.
    bool screenTouchPoint(int &x, int &y) const;
    void announceAction();
    // The settings object the accessors read: the selected item's, else the key's own.
    QJsonObject addressedSettings() const;
    QJsonObject addressedItem(int item) const;
    void writeOwnStates(const std::function<void(QJsonObject &state)> &change);
    void notifyStoreRefresh();
    void buildApplicationList(ActionData &action);
    void createFolderSubScene(ActionData &action);
    QString deviceModelOrEmpty() const;
    // The column and row of the key's location in its model's key table (or its own).
    void takeKeyTablePosition();
    void watchDevice();
    // Built-in executions shared by the dispatchers.
    enum class Dispatch { Press, Release, OneShot };
    bool runBrightnessStep(bool up, Dispatch dispatch);
    void runFolder(bool open);
    void runSceneRotation(Dispatch dispatch);
    void runDeviceSleep(Dispatch dispatch);
    // True when the page at the 1-based index is the one the scene shows.
    bool sceneShowsPage(const QString &name, const QString &path, int page) const;
    void runWebsite();
    void runHotkeyPress();
    void runHotkeyRelease();
    void runHotkeyOneShot();
    void startHotkeyRepeat(int firstDelayMs);
    void runHotkeySwitch();
    void runSuperHotkey(Dispatch dispatch);
    QList<QPair<quint8, bool>> superHotkeyPairs(const QList<quint16> &keys) const;
    void runOpen(bool ownSettings);
    void runOpenApps();
    void runClose(bool ownSettings);
    void runText();
    // Whether the media key of this "actionIdx" is sent to the device rather than played on the host.
    bool mediaKeyGoesToDevice(int index, Dispatch dispatch) const;
    bool runMultimedia(Dispatch dispatch);
    void runMouse();
    bool runTouchBarFunction(const QString &uuid, Dispatch dispatch);
    static bool isTouchBarFunction(const QString &uuid);
    void runRandomMultiAction();
    void runMultiActionPress();
    void runCarousel();
    bool runKeyboardLighting(const QString &uuid);
    bool runStreamingIntegration(const QString &uuid);
    // One step of a lighting value of the device view, sent and stored when it stays within
    // lowest and highest.
    void stepLedValue(int KeyHost::LedState::*field, int delta, int lowest, int highest,
                      void (KXActionCanvasLabel::*send)(int));
    // The common start of press and release: false when nothing at all may happen; runAction
    // tells whether the action runs (an action, and key functions enabled); logLine is the
    // dispatch's log line, written once the event has gone out.
    bool startHardwareDispatch(const char *name, bool &runAction, QString &logLine);
    // The built-ins that press and one-shot run alike; false when the id is none of them.
    bool runSharedBuiltin(const QString &uuid, Dispatch dispatch);

    // Multi-action runs (kxactioncanvaslabel_multiactionrun.cpp).
    enum class ItemOutcome { Gap, NoGap, Continue };
    ItemOutcome runMultiActionItem(const QJsonObject &item, int gap, int position, const MultiActionToken &token,
                                   const MultiActionRunIdentity &identity, std::unique_lock<std::mutex> &runLock);
    ItemOutcome runMultiActionPluginItem(QJsonObject item, int gap, int position, const MultiActionToken &token,
                                         const MultiActionRunIdentity &identity,
                                         std::unique_lock<std::mutex> &runLock);
    // Runs the effect on the key's GUI thread (posted; dropped when the key is gone).
    void postToKey(std::function<void()> effect);
    void connectItemImageRefresh();

    // Knobs.
    void runKnobEvent(KnobActionType type, bool pressed, const QString &actionUUID, int steps);
    void runKnobBrightness(KnobActionType type, int steps);
    void runKnobHotkey(KnobActionType type, const QString &uuid);
    void runKnobSuperHotkey(KnobActionType type);
    void runKnobMedia(KnobActionType type);
    void runKnobVolume(KnobActionType type, int steps);
    void runKnobMicrophone(KnobActionType type);
    void runKnobSwitch(KnobActionType type, bool scenes);
    void runKnobOperatingGroup(KnobActionType type, bool pressed, const QString &uuid);
    void runKnobItemPair(int position);
    void runKnobMouse(KnobActionType type, int steps);
    void runKnobPlugin(KnobActionType type, bool pressed, int steps);
    void sendVolumeCodeWithRelease(quint8 code);
    // Image composition and output (kxactioncanvaslabel_image*.cpp).
    QImage composeStateImage(bool forDevice, int state);
    QImage loadStateImageFile(const QString &name, bool motionGraphDevice) const;
    void finishStateImage(QImage &image, bool forDevice);
    QImage stateBackground(const QSize &size) const;
    void applyTouchbarBorder(QImage &image, int item) const;
    void postStateReset(int state);
    void postDefaultImageRepair(int state, const QString &missingName, const QString &defaultName);
    bool acceptPushedBytes(const QByteArray &bytes);
    bool isStillImage() const;
    ImageStruct newKeyRecord() const;
    void encodeInto(ImageStruct &record, QImage &image, int fallbackLimit);
    // A composed picture still to be encoded for the device; its byte limit before the
    // model's own rule (getImageMaxDataSize).
    struct DevicePicture
    {
        QImage image;
        int fallbackLimit = 0;
    };
    // Encodes the picture for the key's model on whichever thread calls it.
    std::function<QByteArray()> encoderFor(const QImage &image, int limit) const;
    // The key's record as the getters give it, with a still picture left in picture to be
    // encoded (its payload empty) instead of encoded here.
    ImageStruct thisImageRecord(DevicePicture &picture);
    ImageStruct thisScaledImageRecord(DevicePicture &picture);
    void writeRecord(const ImageStruct &record, bool countPackets);
    // Writes the record, or queues the picture to be encoded on the device's writer thread.
    void writeRecord(const ImageStruct &record, const DevicePicture &picture, bool countPackets);
    QImage pressedLook(const QImage &image) const;
    QImage carouselItemImage();
    QImage itemImage(int index, int variant);
    // Rounds the pixmap for the key's shape and shows it; false for buttons ("btn").
    bool showEditorPixmap(QPixmap pixmap, bool given);
    void removeOwnImageFile(const QString &member);
    QString knobGroupDefaultImage() const;
    void clearBackground(bool cap);
    // The chosen animation copied into the scene's Images folder: the new name, empty when the
    // path names no accepted animation.
    QString copyEffectIntoScene(const QString &path);
    void pointEffectMovieAt(const QString &name);
    void deleteOwnImage(const QString &name);
    // Deletes the scene's file of a replaced image unless one of the states still names it.
    void deleteUnnamedImage(const QString &name, const QString &member, const QJsonArray &states);
    // "actionIdx" of the item's settings (negative: the selected item's or the key's own).
    int choiceIndex(int item) const;
    // Animation: the source of the key's current state, the frame steps and their helpers.
    struct AnimationSource
    {
        QString movieFile;
        bool ok = false;
    };
    // The animation source of the key's current state; virtualKey: the rules of the
    // on-screen virtual device's key.
    AnimationSource resolveAnimationSource(const QString &uuid, bool virtualKey);
    // Advances to the next frame, decodes it when needed and sends it; the frame's index, or
    // -1 when there is none.
    int stepFrame();
    // The device-key and card-strip starts from the movie mutex on (the start mutex held).
    void startAnimation(bool cardStrip);
    bool isOnCardStrip() const;

    bool isLargeTitleKey() const;
    QString deviceFirmwareText() const;

    void runDoubleClick();
    void selectByLeftPress();
    void runRightClickRelease();
    bool ownDeviceShowsKeyboardScene() const;

    // Drag and drop (kxactioncanvaslabel_drop.cpp and kin).
    enum class DropOutcome { Ended, Completed };
    void evaluateDragEnter(QDragEnterEvent *event);
    void evaluateActionListDrag(QDragEnterEvent *event, const QMimeData *mime);
    void evaluateFileDrag(QDragEnterEvent *event, const QString &text);
    void evaluateKeyDrag(QDragEnterEvent *event, QMimeData *mime, const QString &text);
    DropOutcome dropFromActionList(QDropEvent *event);
    enum class ListDropResult { Refused, Declined, Placed };
    ListDropResult placeDroppedListAction(const QMimeData *mime);
    void installDroppedStripItem(ActionData &action);
    DropOutcome dropKey(QDropEvent *event);
    DropOutcome dropFile(QDropEvent *event);
    void finishDrop(QDropEvent *event);
    // Asks before a drop replaces the key's action (skipped when the setting says so, or
    // for a grey placeholder when greyReplacesSilently); then retires it. False: declined.
    bool replaceHeldActionForDrop(bool greyReplacesSilently);
    // The replace question alone, for every road that puts a new action on a key holding
    // one (a drop, a paste): true when the key may give its action up. Nothing is retired.
    bool mayReplaceHeldAction(bool greyReplacesSilently);
    void retireActionForDrop();
    bool pasteCopiedRecord(const QMimeData *record, bool single);
    bool pasteFolderOf(ActionData &action, const QMimeData *record);
    void fillCopyRecord(QMimeData *record);
    void paintBackgroundShares();
    // The background Qt would paint before the paint handler (the key leaves it to this).
    void paintOwnBackground();
    // The label's frame and its picture scaled to the contents; false when QLabel must paint.
    bool paintShownPicture();
    // The screen picture's share of this key, cut and clipped to its shape; null for none.
    QPixmap cutShare(const QString &model, int family) const;
    void drawSelectionFrame(QPainter *painter);
    void completeDrop();
    void stopCarouselTimer();
    void storePageChangeOnEveryPage();
    void sendImagesInOneSubmission(KXActionCanvasLabel *other);
    void emptyForDrop();
    void startKeyDrag();

    friend class KXActionCanvasLabelPrivate;
    // The runner keeps the hold-to-repeat kind; the mark scheduler holds the key busy while a mark shows.
    friend class KeyActionRunner;
    friend class KeyMarkScheduler;
    // The main window's paste of its copied keys.
    friend bool KeyClipboard::pasteOnto(KXActionCanvasLabel *key, const QMimeData *item);
    std::unique_ptr<KXActionCanvasLabelPrivate> d;
};
