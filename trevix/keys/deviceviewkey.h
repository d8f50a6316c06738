#pragma once

#include "model/actiondata.h"
#include "kxlibrary/imagestruct.h"

#include <QString>
#include <QStringList>

class DeviceController;
class QImage;
class QJsonObject;
class QMimeData;
class QPoint;
class QTimer;

// What a device view needs of one of its keys. The key object (KXActionCanvasLabel)
// implements it with members of the same names; the view only walks its keys through this,
// so it never depends on how a key draws itself.
class DeviceViewKey
{
public:
    virtual ~DeviceViewKey() = default;

    // Hardware location of the key in the device grid (100 for strip items).
    virtual int getLocation() const = 0;
    // The key holds an action (its action type id is not empty).
    virtual bool haveAction() const = 0;
    // A full refresh writes the key's image to the device (its send-image state is 1).
    virtual bool isSentByRefresh() const = 0;
    // Starts the key's animated background, when it has one.
    virtual void tryToStartMotionGraphMovie() = 0;
    // The record with the key's current image for the device (image: null, the key's own);
    // the payload is empty when there is nothing to send.
    virtual ImageStruct getThisImageDataStruct(QImage *image) = 0;
    // The action type id of the key (of its selected multi-action item when one is chosen).
    virtual QString getActionUUID() const = 0;
    // Rebinds the key to another device of the same view (two-interface devices).
    virtual void setCurrentDevice(DeviceController *controller) = 0;
};

// The rest of what the view does to the key objects it makes and shows: place, scene, action,
// plug-in events, presses and looks. The key object implements it with members of the same
// names; what only the object itself can do (its widget, its signals) is the view's key seam
// (deviceviewkeys.h).
class DeviceViewSceneKey : public DeviceViewKey
{
public:
    // ---- Place and identity ----
    virtual void setLocation(int location) = 0;
    virtual void setColumn(int column) = 0;
    virtual void setRow(int row) = 0;
    // Where the scene stores the key's action ("column,row").
    virtual QString profileStorageCoordinates() const = 0;
    virtual void setProfileStorageCoordinates(const QString &coordinates) = 0;
    // The model and serial number the key stands for while it has no device.
    virtual void setFallbackDeviceIdentity(const QString &modelKey, const QString &serialNumber) = 0;
    virtual void setThisSerialNumber(const QString &serialNumber) = 0;
    virtual QString getCurrentDeviceUUID() const = 0;
    virtual DeviceController *getCurrentDevice() const = 0;
    virtual void setController(const QString &controller) = 0;
    virtual QString getController() const = 0;
    // The controller a dragged key came from.
    virtual QString getSrcController() const = 0;

    // ---- The scene shown ----
    virtual void setCurrentProfileName(const QString &name) = 0;
    virtual void setCurrentProfilePath(const QString &path) = 0;
    virtual QString getCurrentProfilePath() const = 0;
    virtual void setCurrentMainProfileName(const QString &name) = 0;
    virtual void setCurrentMainProfilePath(const QString &path) = 0;
    virtual QString getCurrentMainProfileName() const = 0;
    virtual QString getCurrentMainProfilePath() const = 0;

    // ---- The action ----
    // The action type id of the key's own action.
    virtual QString getThisActionUUID() const = 0;
    virtual ActionData getActionData() const = 0;
    virtual void setActionData(const ActionData &action, bool unused = false) = 0;
    virtual void resetActionData(bool unused = false) = 0;
    virtual void deleteAction() = 0;
    virtual bool AddActionFromJson(const QString &first, const QString &second, const QString &customImage,
                                   const QString &imagePath, int keyCode, bool showInspector) = 0;
    virtual void setSettings(const QJsonObject &settings) = 0;
    virtual void setState(int state) = 0;
    virtual void setSelectedItemIndex(int index) = 0;
    virtual int getmultiactionCycleIndex() const = 0;
    virtual void setPageIndex(int page) = 0;
    virtual void updatePageGotoCheckedState() = 0;
    // A grey key: no drag, no click, a drop replaces without asking.
    virtual void setGreyLocked(bool locked) = 0;
    virtual QString getPluginFilePath() const = 0;
    // An action list dragged onto the key: whether it takes it, and taking it.
    virtual bool acceptsActionListPayload(const QMimeData *mime, bool showMessage) = 0;
    virtual bool placeActionListPayload(const QMimeData *mime) = 0;
    // The plug-in context of the action (made on first use).
    virtual QString getContext() = 0;

    // ---- Plug-in events and presses ----
    virtual void willAppear() = 0;
    // What a key tells the plug-in when it receives its action: willAppear, the title, the
    // items (nothing without action, or when the action's plug-in is removed for the device).
    virtual void announcePlacedAction() = 0;
    virtual void willDisappear() = 0;
    virtual void willDisappearMultiActionItems(const QStringList &uuids) = 0;
    virtual void keyDown() = 0;
    virtual void keyDown(const QPoint &point, bool left) = 0;
    virtual void keyDownCord() = 0;
    virtual void keyUp() = 0;
    virtual void keyUpCord() = 0;
    virtual void TouchTap(int x, int y, int row, bool hold) = 0;
    virtual void performActionKnob(int kind, bool liftFollows, const QString &text) = 0;
    virtual void onKeyDown(bool down) = 0;
    virtual bool stopHotkeyTimer() = 0;
    virtual bool clearMultiThreadControlList() = 0;
    virtual void PlayPerformMultiActionLunBo() = 0;
    virtual void tryToStopDisplayLunbo() = 0;
    virtual QTimer *carouselTimer() const = 0;
    virtual void SendChangeWincMacMode(bool windows) = 0;

    // ---- Looks and images ----
    virtual void changeStyles(bool clicked) = 0;
    virtual void changeToReleaseStyles() = 0;
    virtual bool isOnClickStyles() const = 0;
    virtual void updateThisPixmap() = 0;
    virtual void sendThisPixmap() = 0;
    // The window's picture and the device's record from one composition; the record is
    // returned for the view to send with others.
    virtual ImageStruct updateAndComposeDeviceRecord() = 0;
    virtual void setTmpDisplayString(const QString &text) = 0;
    virtual void tryToStopMotionGraphMovie() = 0;
    virtual bool isMotionGraph() const = 0;
};
