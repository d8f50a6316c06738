#pragma once

#include "devicemodels/drivers/devicekeyevent.h"
#include "deviceview/deviceviewparts.h"
#include "keys/keyclipboard.h"
#include "model/actiondata.h"

#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QWidget>

#include <functional>

class DeviceController;
class KXActionCanvasLabel;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QMimeData;

// The touch strip of a Pirrel Pro pad: a horizontally scrolled row of items (one key object
// per action), stored in the scene as one record under the storage key, mirrored to the device
// as one composed picture and driven by touches from the device.
//
// Units: an item's record holds device pixels, its widget is half that size; scrollX and item
// positions are widget pixels.
class DeviceController;

class KXActionTouchBarWidget : public QWidget, public DeviceViewStrip
{
    Q_OBJECT

public:
    explicit KXActionTouchBarWidget(DeviceController *controller, QWidget *parent = nullptr);
    ~KXActionTouchBarWidget() override;

    // ---- Model and persistence
    // The widths (device pixels) an item may take.
    static const QList<int> &touchbarWidth();
    // Replaces a record's Width and Height by the nearest allowed size.
    static void applyItemSizing(ActionData &action);

    void setCurrentMainProfileName(const QString &name);
    void setCurrentMainProfilePath(const QString &path);
    QString getCurrentMainProfilePath() const { return currentMainProfilePath; }
    void setDeviceUUID(const QString &uuid) { deviceUUID = uuid; }
    void setSerialNumber(const QString &serial);
    void setStorageKey(const QString &key);
    QString storageKey() const { return m_storageKey; }
    QList<KXActionCanvasLabel *> getListLable() const { return itemLabels; }
    int getScrollX() const { return scrollX; }
    QRect itemAreaGeometry() const;

    void updateData();
    void saveTouchbarData();
    void setSize(int width, int height, int reservedWidth);
    void updateTouchBarLayout();
    void moveTouchBarWidget(int x);
    void changeCurrx(int delta);
    void setFixedScrollRange(bool fixed) { fixedScrollRange = fixed; }
    void showTouchBarWidget() override;
    void addTouchBarLabel(KXActionCanvasLabel *label);
    // Appends an item made from the record (sized, bound to the scene, saved with the row).
    KXActionCanvasLabel *appendItem(const ActionData &record);
    void deleteTouchBarActionLabel() {}
    void setDefaultImage() {}

    // ---- Picture
    void setTouchBarImageSize(int width, int height);
    void setTouchBarImageScale(double scale);
    void setTouchBarImageVerticalOffset(int offset);
    void setIconRangeWidth(int width);
    void setMaximumIconRangeWidth(int width);
    int getMaximumIconRangeWidth() const { return maximumIconRangeWidth; }
    QImage getTouchBarImage();
    QImage getSendDeviceImage();
    bool isImageDirty() const { return imageDirty; }
    void setSendImage(bool send);
    bool isSendImage() const { return sendImage; }
    void setTouchbarBackgroundImage(const QImage &image);
    QImage getTouchbarBackgroundImage() const { return backgroundImage; }
    void resetDefaultImage();
    void setSoftwareBackgroundOpacity(double opacity);

    // ---- Touches
    // A touch of the device's strip, as the device's driver read it (a strip report's step;
    // the view hands on those of its strip): a slide, a touch, hold or lift of the item
    // under the finger.
    void onDeviceTouch(const DeviceKeyEvent &event);
    int getTouchbarLoactionFromX(int x);
    void touchPressedItem(int index);
    void touchLongPressedItem();
    void touchReleasedItem();
    void touchMovedItem();
    void touchCanceledItem();
    bool clearDeviceTouchState(bool sendKeyUp);
    void setCoreX(int x);
    void performActionKeyDownItem(int index);
    void performActionKeyUpItem(int index);
    void performActionItem(int index);
    void resetActionCanvasLabelClickState();
    bool isGatheringOpen() const { return gatheringOpen; }

    // ---- Secondary menu, gathering and deletion (_menus)
    // Shows up to 20 plug-in supplied sub-items instead of the row; nothing of it is saved.
    void openTouchbarSecondaryMenu(const QJsonArray &subItems, bool isPlugin = false);
    // Closes the secondary menu and reloads the saved row.
    void exitTouchbarSecondaryMenu(const ActionData &action = ActionData(), bool isPlugin = false);
    bool isSecondaryMenuOpen() const { return secondaryMenuOpen; }
    // Widens the item to 337 (674 device pixels) behind a return button.
    void openTouchbarGathering(KXActionCanvasLabel *item);
    void exitTouchbarGathering();
    KXActionCanvasLabel *getGatheredLabel() const;
    KXActionCanvasLabel *getReturnLabel() const;
    // Removes one item: its plug-in is told, its action and pictures go (not for sub-items,
    // which carry no scene).
    void deleteActionItem(KXActionCanvasLabel *item);
    // The item's plug-in gets the item's settings (didReceiveSettings); the plug-in server by
    // default, replaceable for tests. The server installs the default, since it sits above
    // the device views; without it nothing is told.
    using SettingsNotifier = std::function<void(KXActionCanvasLabel *item)>;
    void setSettingsNotifier(SettingsNotifier notifier) { settingsNotifier = std::move(notifier); }
    static void setDefaultSettingsNotifier(SettingsNotifier notifier);
    // ---- Editing (_editing): selection, drag reordering and the Delete key
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Deletes every selected item, then saves and reloads once.
    void deleteSelectedItems();

    // ---- Drops from the action list (_drop)
    // Whether a dragged action may become a strip item (shows the scene-rotation warning).
    bool acceptsDraggedAction(const QMimeData *mime, QObject *dragSource);
    // Appends the dropped action as a new, selected item (Ctrl keeps the other selections).
    KXActionCanvasLabel *addTouchBarActionLabel(QDropEvent *event);

    // ---- Copy and paste (_clipboard)
    // The item menu's Copy: the item becomes the strip's own copy.
    void copyAction(KXActionCanvasLabel *item);
    // Ctrl+C: every selected item becomes one entry of the copied list shared by all strips.
    void copySelectedItems();
    // Ctrl+V: appends one item per copied entry.
    void pasteCopiedItems();
    // Appends an item made from the last copied record, with its own action id and images.
    KXActionCanvasLabel *pasteAction();
    ActionData getClipboardRecord() const { return clipboardRecord; }
    static KeyClipboard::CopiedItems &mimeDataList();

    // ---- Context menus (_contextmenu)
    // Built, shown at the global position and deleted after closing; returned for callers
    // that look at them.
    QMenu *showItemMenu(KXActionCanvasLabel *item, const QPoint &globalPos);
    QMenu *showStripMenu(const QPoint &globalPos);

    static constexpr int kMaximumSubItems = 20;
    static constexpr int kGatheredWidth = 337;
    static constexpr int kReturnButtonSize = 33;

signals:
    void sigTouchbarSettingShow(KXActionCanvasLabel *label);
    void sigTouchbarCurrentItemChanged(KXActionCanvasLabel *label);
    void sigShowAddActionTipsWidget();
    void sigTouchBarImageChanged();
    void sigTouchBarBackgroundChanged();
    void sigStartAudioPlay(KXActionCanvasLabel *actionCanvasLabel, int index);
    void sigAdjustAudioPlayVolume(KXActionCanvasLabel *label, const QString &actionID, double volume);
    void sigStopAudioPlay(const QString &actionID);
    void sigSwitchToDefaultProfile(const QString &deviceUUID, QString serialNumber);
    void sigSwitchToPreviousProfile(const QString &deviceUUID, QString serialNumber);
    void sigSwitchToNextProfile(const QString &deviceUUID, QString serialNumber);
    void sigPreviousPage();
    void sigNextPage();
    void sigGotoPage(int page);
    void sigControllerChanged(const QString &controller);
    void sigSwitchProfile(const QString &deviceUUID, const QString &ProfileUUID, QString serialNumber);
    void sigSwitchProfile(const QString &deviceUUID, const QString &ProfileUUID, int page, QString serialNumber);
    void sigUpdateActionProgressDisplay(DeviceController *controller);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct ItemTile
    {
        QImage source;
        QSize target;
        int radius = 0;
        bool pressed = false;
        QImage tile;
        int width = 0;
    };
    static ItemTile composeItemTile(const QImage &source, const QSize &target, int radius, bool pressed,
                                    const ItemTile &previous);

    KXActionCanvasLabel *createItem(const ActionData &record, int order);
    void bindItemRecord(KXActionCanvasLabel *label, const ActionData &record, int order);
    void connectItem(KXActionCanvasLabel *label);
    void markImageChanged();
    KXActionCanvasLabel *createSubItem(const ActionData &record, int order);
    void deleteAndReloadItem(KXActionCanvasLabel *item);
    void notifySettings(KXActionCanvasLabel *item);
    // The background picture file the strip record names, when it lies in the scene's Images folder.
    QString backgroundImagePath() const;
    void redraw();
    bool filterItemPress(KXActionCanvasLabel *item, QMouseEvent *press);
    void dragItemTo(KXActionCanvasLabel *item, const QPoint &globalPos);
    void selectItem(KXActionCanvasLabel *item, bool addToSelection);
    QMenu *newContextMenu();
    static QString itemCoordinates(const QString &key, int order);

    ActionData clipboardRecord;
    // The strip's own copy (the item menu's Copy); a pasted Ctrl+V entry stands in for it.
    QMimeData *copyMimeData = nullptr;
    const QMimeData *currentCopyData = nullptr;
    QPointer<KXActionCanvasLabel> draggedLabel;
    QPointer<KXActionCanvasLabel> returnLabel;
    QPointer<KXActionCanvasLabel> gatheredLabel;
    SettingsNotifier settingsNotifier;
    static SettingsNotifier &defaultSettingsNotifier();
    int lastCoreX = 0;
    QList<KXActionCanvasLabel *> itemLabels;
    QWidget *itemArea = nullptr;
    DeviceController *controller = nullptr;
    QPoint pressOffset;
    int scrollX = 0;
    QImage fullStripImage;
    QImage cachedStripImage;
    QHash<const KXActionCanvasLabel *, ItemTile> itemTiles;
    int touchBarImageWidth = 800;
    int touchBarImageHeight = 130;
    double touchBarImageScale = 2.0;
    int touchBarImageVerticalOffset = 0;
    double softwareBackgroundOpacity = 1.0;
    int reservedWidth = 30;
    bool fixedScrollRange = false;
    bool imageDirty = true;
    QString currentProfileName;
    QString currentProfilePath;
    QString currentMainProfileName;
    QString currentMainProfilePath;
    QString deviceUUID;
    QString serialNumber;
    QString m_storageKey = QStringLiteral("touchbar");
    ActionData stripRecord;
    bool sendImage = false;
    QRecursiveMutex stripMutex;
    QImage backgroundImage;
    int itemSpacing = 5;
    int defaultWidthIndex = 3;
    int iconRangeWidth = 750;
    int maximumIconRangeWidth = 1500;
    QPointer<KXActionCanvasLabel> touchedLabel;
    int touchedIndex = -1;
    bool longPressReached = false;
    bool keyDownSent = false;
    bool secondaryMenuOpen = false;
    bool gatheringOpen = false;
    int savedScrollX = 0;
    int gatheredOriginalWidth = 0;
};
