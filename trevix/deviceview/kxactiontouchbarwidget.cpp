/*
 * Keeps a scrolled row of action items in step with one record of the scene. updateData finds that
 * record by the storage key, rebuilds the item labels from its Actions array and restores the
 * scroll offset; saveTouchbarData goes the other way and writes the labels back in list order. The
 * scene's name and path must be set before either, since both return at once while one of them is
 * empty. Layout places the labels from scrollX, and a changed row raises sigTouchBarImageChanged
 * so that listeners can fetch a new picture.
 */
#include "kxactiontouchbarwidget.h"
#include "deviceview/deviceviewkeys.h"

#include "common/utilities.h"
#include "model/utilities_actions.h"
#include "pluginmanager/kxpluginmanager.h"
#include "keys/kxactioncanvaslabel.h"
#include "scenes/kxprofilemanager.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QMimeData>
#include <QMutexLocker>
#include <QtDebug>

#include <cmath>

namespace {

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, so equal slides to the left and right
// move the row equally far.
int roundAway(double value)
{
    return static_cast<int>(std::lround(value));
}

// Settings entry of the strip record that carries scrollX between saveTouchbarData and updateData.
// With another name, scroll offsets in saved scenes would no longer be found and would read as 0.
const QString kWidgetCurrX = QStringLiteral("widgetCurrX");

} // namespace

// The order matters: applyItemSizing takes the first entry as the height of an item too, and the
// fourth, 142, as the width of a record that has none.
const QList<int> &KXActionTouchBarWidget::touchbarWidth()
{
    static const QList<int> widths{66, 85, 116, 142, 180, 370, 750};
    return widths;
}

void KXActionTouchBarWidget::applyItemSizing(ActionData &action)
{
    const QList<int> &widths = touchbarWidth();
    if (widths.isEmpty()) {
        action.Height = 66;
        return;
    }
    action.Height = widths.first();
    if (action.Width < 1) {
        action.Width = widths.size() >= 4 ? widths.at(3) : widths.first();
        return;
    }
    // The strict comparison keeps the smaller width on a tie. A width of 100 becomes 85 (15 away,
    // against 16 for 116), while 129 lies 13 from both 116 and 142 and becomes 116.
    int nearest = widths.first();
    for (int width : widths) {
        if (std::abs(width - action.Width) < std::abs(nearest - action.Width))
            nearest = width;
    }
    action.Width = nearest;
}

KXActionTouchBarWidget::KXActionTouchBarWidget(DeviceController *controller, QWidget *parent)
    : QWidget(parent), controller(controller)
{
    itemArea = new QWidget(this);
    auto *inner = new QHBoxLayout;
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    inner->setAlignment(Qt::AlignCenter);
    inner->addWidget(itemArea);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->setAlignment(Qt::AlignCenter);
    outer->addLayout(inner);

    // The layout above is built even without a controller, so itemArea is valid for the methods
    // that use it; the widget just stays disabled.
    if (!controller) {
        qCritical().noquote() << "KXActionTouchBarWidget::KXActionTouchBarWidget(DeviceController *, QWidget *)"
                              << "cannot initialize without a device";
        setEnabled(false);
        return;
    }
    setFocusPolicy(Qt::WheelFocus);
    itemArea->setFocusPolicy(Qt::WheelFocus);
    setAcceptDrops(true);
    setObjectName(QStringLiteral("touchbarWidget1"));
    copyMimeData = new QMimeData;
    copyMimeData->setParent(this);
    currentCopyData = copyMimeData;
    itemArea->setAttribute(Qt::WA_TranslucentBackground);
    // The default is looked up at each call, not copied here, so a notifier installed after this
    // strip was built still takes effect.
    settingsNotifier = [](KXActionCanvasLabel *item) {
        if (const SettingsNotifier &notifier = defaultSettingsNotifier())
            notifier(item);
    };
}

// A function-local static is constructed on first use, so it can be set or read whatever the order
// in which other static objects start.
KXActionTouchBarWidget::SettingsNotifier &KXActionTouchBarWidget::defaultSettingsNotifier()
{
    static SettingsNotifier notifier;
    return notifier;
}

void KXActionTouchBarWidget::setDefaultSettingsNotifier(SettingsNotifier notifier)
{
    defaultSettingsNotifier() = std::move(notifier);
}

KXActionTouchBarWidget::~KXActionTouchBarWidget() = default;

// Sets the main and the current scene alike. Items already in the row keep the name they were
// created with; createItem reads the new one at the next updateData.
void KXActionTouchBarWidget::setCurrentMainProfileName(const QString &name)
{
    currentMainProfileName = name;
    currentProfileName = name;
}

void KXActionTouchBarWidget::setCurrentMainProfilePath(const QString &path)
{
    currentMainProfilePath = path;
    currentProfilePath = path;
}

// Existing items get the serial number here, later ones in createItem.
void KXActionTouchBarWidget::setSerialNumber(const QString &serial)
{
    serialNumber = serial;
    for (KXActionCanvasLabel *label : std::as_const(itemLabels)) {
        if (label)
            label->setThisSerialNumber(serial);
    }
}

// An empty key is ignored and the previous one stays. The key selects the record to load and
// prefixes the item coordinates, so it has to be set before updateData.
void KXActionTouchBarWidget::setStorageKey(const QString &key)
{
    if (!key.isEmpty())
        m_storageKey = key;
}

QRect KXActionTouchBarWidget::itemAreaGeometry() const
{
    return itemArea->geometry();
}

QString KXActionTouchBarWidget::itemCoordinates(const QString &key, int order)
{
    return key + QStringLiteral("Subitems,") + QString::number(order);
}

KXActionCanvasLabel *KXActionTouchBarWidget::createItem(const ActionData &source, int order)
{
    ActionData record = source;
    applyItemSizing(record);
    auto *label = DeviceViewKeys::create(controller, itemArea);
    label->setThisSerialNumber(serialNumber);
    label->setController(QStringLiteral("Keypad"));
    label->setSendImageState(KXActionCanvasLabel::DoNotSendImage);
    label->setStyleSheet(QString());
    label->setIsTouchbarItem(true);
    // A large button: it never deletes its action on request, and its picture takes its
    // state's background where an image leaves room, with the border its settings give.
    label->setLargeButton(true);
    label->setCurrentProfileName(currentProfileName);
    label->setCurrentProfilePath(currentProfilePath);
    label->setCurrentMainProfileName(currentMainProfileName);
    label->setCurrentMainProfilePath(currentMainProfilePath);
    // Whole-number halves of device pixels: a 142 x 66 record gives a 71 x 33 label, and a width
    // of 85 gives 42.
    label->setFixedSize(record.Width / 2, record.Height / 2);
    bindItemRecord(label, record, order);
    label->installEventFilter(this);
    return label;
}

void KXActionTouchBarWidget::bindItemRecord(KXActionCanvasLabel *label, const ActionData &record, int order)
{
    // The no-location marker makes the key keep the record's coordinates instead of
    // computing them from a grid position.
    label->setLocation(KXActionCanvasLabel::kNotAGridKey);
    label->setActionData(record, false);
    // The record is read back from the label and stored again with the row's shared coordinates,
    // such as "touchbarSubitems". The place of the single item goes into the storage coordinates
    // below, such as "touchbarSubitems,2".
    ActionData stored = label->getActionData();
    stored.coordinates = m_storageKey + QStringLiteral("Subitems");
    label->setActionData(stored, false);
    label->setLocation(100);
    label->setTouchbarItemOrder(order);
    static_cast<DeviceViewSceneKey &>(*label).setProfileStorageCoordinates(itemCoordinates(m_storageKey, order));
}

// Call it once per label: a second call would connect everything twice, and each relayed signal
// would then be emitted twice.
void KXActionTouchBarWidget::connectItem(KXActionCanvasLabel *label)
{
    connect(label, &KXActionCanvasLabel::sigShowActionPropertyInspectorWidget, this,
            [this, label](KXActionCanvasLabel *) { emit sigTouchbarCurrentItemChanged(label); });
    connect(label, &KXActionCanvasLabel::sigUpdateTouchbarWidget, this, &KXActionTouchBarWidget::showTouchBarWidget);
    connect(label, &KXActionCanvasLabel::sigStartAudioPlay, this, &KXActionTouchBarWidget::sigStartAudioPlay);
    connect(label, &KXActionCanvasLabel::sigAdjustAudioPlayVolume, this,
            &KXActionTouchBarWidget::sigAdjustAudioPlayVolume);
    connect(label, &KXActionCanvasLabel::sigStopAudioPlay, this, &KXActionTouchBarWidget::sigStopAudioPlay);
    connect(label, &KXActionCanvasLabel::sigControllerChanged, this, &KXActionTouchBarWidget::sigControllerChanged);
    connect(label, &KXActionCanvasLabel::sigSwitchToDefaultProfile, this,
            &KXActionTouchBarWidget::sigSwitchToDefaultProfile);
    connect(label, &KXActionCanvasLabel::sigSwitchToPreviousProfile, this,
            &KXActionTouchBarWidget::sigSwitchToPreviousProfile);
    connect(label, &KXActionCanvasLabel::sigSwitchToNextProfile, this,
            &KXActionTouchBarWidget::sigSwitchToNextProfile);
    connect(label, &KXActionCanvasLabel::sigNextPage, this, &KXActionTouchBarWidget::sigNextPage);
    connect(label, &KXActionCanvasLabel::sigPreviousPage, this, &KXActionTouchBarWidget::sigPreviousPage);
    connect(label, &KXActionCanvasLabel::sigGotoPage, this, &KXActionTouchBarWidget::sigGotoPage);
    // sigSwitchProfile exists with and without a page number, so qOverload picks the variant and
    // the lambda re-emits the one with the same arguments.
    connect(label, qOverload<const QString &, const QString &, const QString &>(&KXActionCanvasLabel::sigSwitchProfile),
            this, [this](const QString &device, const QString &profile, const QString &serial) {
                emit sigSwitchProfile(device, profile, serial);
            });
    connect(label,
            qOverload<const QString &, const QString &, int, const QString &>(&KXActionCanvasLabel::sigSwitchProfile),
            this, [this](const QString &device, const QString &profile, int page, const QString &serial) {
                emit sigSwitchProfile(device, profile, page, serial);
            });
    DeviceViewKeys::connectProgressDisplay(label, this, [this](DeviceController *controller) {
        emit sigUpdateActionProgressDisplay(controller);
    });
    connect(label, &KXActionCanvasLabel::sigDeleteThisAction, this, [this, label] { deleteAndReloadItem(label); });
    connect(label, &KXActionCanvasLabel::doubleClickedFolderTouchbarAction, this,
            &KXActionTouchBarWidget::openTouchbarSecondaryMenu);
    connect(label, &KXActionCanvasLabel::doubleClickedReturnTouchbarAction, this,
            &KXActionTouchBarWidget::exitTouchbarSecondaryMenu);
    connect(label, &KXActionCanvasLabel::sigTouchbarEnterGatheringEvent, this,
            &KXActionTouchBarWidget::openTouchbarGathering);
}

// Does not add the label to itemLabels. The caller appends it first, as appendItem does, or the
// save would write the row without it.
void KXActionTouchBarWidget::addTouchBarLabel(KXActionCanvasLabel *label)
{
    if (!label)
        return;
    connectItem(label);
    saveTouchbarData();
}

KXActionCanvasLabel *KXActionTouchBarWidget::appendItem(const ActionData &record)
{
    // The size before the append is the index the new item will have.
    KXActionCanvasLabel *label = createItem(record, int(itemLabels.size()));
    itemLabels.append(label);
    static_cast<DeviceViewSceneKey &>(*label).changeToReleaseStyles();
    label->show();
    addTouchBarLabel(label);
    redraw();
    return label;
}

void KXActionTouchBarWidget::updateData()
{
    qInfo().noquote() << "updateData" << "1";
    if (currentProfileName.isEmpty() || currentProfilePath.isEmpty())
        return;
    const ProfileData scene = KXProfileManager::instance()->getProfileData(currentProfileName, currentProfilePath);
    // This check comes before anything is removed, so a scene that is not loaded leaves the
    // present row as it is.
    if (scene.manifest.isEmpty() || !scene.manifest.isObject()) {
        qCritical().noquote() << "updateData" << QStringLiteral("the scene has no data (not loaded)");
        return;
    }
    emit sigShowAddActionTipsWidget();
    // The reload deletes the gathered item and the return button: the gathering ends first,
    // so nothing uses them afterwards.
    exitTouchbarGathering();
    // The touch state may refer to an item, so it is cleared while the items still exist.
    clearDeviceTouchState(true);
    for (KXActionCanvasLabel *label : std::as_const(itemLabels)) {
        if (!label)
            continue;
        static_cast<DeviceViewSceneKey &>(*label).willDisappear();
        label->hide();
        // A reload can be running inside a signal of one of these labels, for example on leaving
        // the secondary menu. Deleting at once would destroy the sender during its own signal.
        label->deleteLater();
    }
    itemLabels.clear();

    // Starting from an empty record makes a scene without a strip record show an empty row instead
    // of the items of the scene before.
    stripRecord = ActionData();
    const QList<ActionData> records = scene.getActionDataList();
    for (const ActionData &record : records) {
        if (record.coordinates == m_storageKey) {
            stripRecord = record;
            break;
        }
    }
    scrollX = stripRecord.Settings.value(kWidgetCurrX).toVariant().toInt();

    for (int n = 0; n < stripRecord.Actions.size(); ++n) {
        KXActionCanvasLabel *label = createItem(ActionData(stripRecord.Actions.at(n).toObject()), n);
        itemLabels.append(label);
        // The record is bound without a grid place, which neither finds the action's plug-in
        // nor draws: the item does both now, as a pasted item does, so it shows its picture.
        if (KXPluginManager *plugins = KXPluginManager::instance())
            label->setPluginFilePath(plugins->findPluginPathByUUID(label->getActionData().UUID));
        label->updateThisPixmap();
        static_cast<DeviceViewSceneKey &>(*label).changeToReleaseStyles();
        connectItem(label);
        label->show();
    }
    updateTouchBarLayout();
    markImageChanged();
    // The reload told the plug-ins that the row's items went; those of the row now shown are
    // placed again, and each says so, as a key does when its scene is loaded.
    for (KXActionCanvasLabel *label : std::as_const(itemLabels))
        static_cast<DeviceViewSceneKey &>(*label).announcePlacedAction();
}

// Does nothing while the secondary menu is open, because the row then holds its sub-items and
// saving would replace the real items in the scene.
void KXActionTouchBarWidget::saveTouchbarData()
{
    if (secondaryMenuOpen || currentProfileName.isEmpty() || currentProfilePath.isEmpty())
        return;
    stripRecord.Actions = QJsonArray();
    stripRecord.coordinates = m_storageKey;
    for (KXActionCanvasLabel *label : std::as_const(itemLabels)) {
        if (!label || !label->isTouchbarItem() || label == returnLabel)
            continue;
        // Numbering by the entries written so far leaves no gaps: for item, return button, item,
        // the two items get 0 and 1.
        const int n = stripRecord.Actions.size();
        static_cast<DeviceViewSceneKey &>(*label).setProfileStorageCoordinates(itemCoordinates(m_storageKey, n));
        label->setTouchbarItemOrder(n);
        stripRecord.Actions.append(Utilities::getActionDataObject(label->getActionData()));
    }
    stripRecord.UUID = m_storageKey;
    stripRecord.Settings.insert(kWidgetCurrX, scrollX);
    KXProfileManager::instance()->onInsertAction(currentProfileName, currentProfilePath, stripRecord);
}

void KXActionTouchBarWidget::setSize(int width, int height, int reserved)
{
    reserved = std::max(reserved, 0);
    // Compared before setFixedSize, which changes size() and would hide the difference. The signal
    // is sent just for a real change, though the picture is marked dirty in any case.
    const bool changed = size() != QSize(width, height) || reserved != reservedWidth;
    reservedWidth = reserved;
    setFixedSize(width, height);
    itemArea->setFixedSize(std::max(width - reserved, 0), 33);
    imageDirty = true;
    if (changed)
        emit sigTouchBarImageChanged();
}

void KXActionTouchBarWidget::updateTouchBarLayout()
{
    update();
    // With scrollX at -20, a spacing of 5 and labels 71 wide, the items start at -20, 56 and 132.
    int x = scrollX;
    int order = 0;
    for (int n = 0; n < itemLabels.size(); ++n) {
        KXActionCanvasLabel *label = itemLabels.at(n);
        if (!label)
            continue;
        // A gathering's return button is no item: the items keep their places in the scene.
        if (label != returnLabel)
            label->setTouchbarItemOrder(order++);
        // An item being dragged follows the mouse, not its slot.
        if (label != draggedLabel)
            label->move(x, (itemArea->height() - label->height()) / 2);
        // The dragged item also takes up its width here, so its slot stays open while it follows
        // the mouse.
        x += label->width() + itemSpacing;
    }
}

// Leaves scrollX alone, so these positions last until the next updateTouchBarLayout places the row
// from scrollX again.
void KXActionTouchBarWidget::moveTouchBarWidget(int x)
{
    for (KXActionCanvasLabel *label : std::as_const(itemLabels)) {
        if (!label)
            continue;
        label->move(x, (height() - label->height()) / 2);
        x += label->width();
    }
    markImageChanged();
}

// Moves the row by a distance in device pixels, converted to widget pixels and limited so that
// scrollX never rises above 0. The new offset is saved with the row on each call; an open
// gathering blocks scrolling.
void KXActionTouchBarWidget::changeCurrx(int delta)
{
    if (gatheringOpen)
        return;
    clearDeviceTouchState(true);
    QMutexLocker locker(&stripMutex);
    if (fixedScrollRange) {
        // Adding the remainder rounds the half away from zero, so a one pixel slide still moves
        // the row: 5 gives 3 and -5 gives -3. With the default range of 750 and spacing of 5, the
        // lowest offset is -380.
        scrollX += delta / 2 + delta % 2;
        const int lowest = -(iconRangeWidth / 2 + itemSpacing);
        scrollX = std::clamp(scrollX, lowest, 0);
    } else {
        scrollX += roundAway(delta / touchBarImageScale);
        int content = 0;
        for (KXActionCanvasLabel *label : std::as_const(itemLabels)) {
            if (label)
                content += label->width() + itemSpacing;
        }
        // With the default sizes the view is 750 / 2 = 375 and the cap 1500 / 2 = 750. Eight
        // labels of 71 with their spacing make 608, so the lowest offset is 375 - 608 = -233. A
        // row shorter than the view gets 0 and cannot scroll, and one longer than the cap stops at
        // -375.
        const int view = std::max(roundAway(std::min(touchBarImageWidth, iconRangeWidth) / touchBarImageScale), 1);
        const int cap = std::max(roundAway(maximumIconRangeWidth / touchBarImageScale), view);
        const int lowest = std::min(view - std::min(content, cap), 0);
        scrollX = std::max(lowest, std::min(scrollX, 0));
    }
    // The recursive mutex is still held here, so a directly connected slot on this thread can lock
    // it again without a deadlock.
    updateTouchBarLayout();
    markImageChanged();
    saveTouchbarData();
}

void KXActionTouchBarWidget::showTouchBarWidget()
{
    updateTouchBarLayout();
    markImageChanged();
}

void KXActionTouchBarWidget::markImageChanged()
{
    // Set before the signal, so that a directly connected receiver already finds the picture
    // marked dirty.
    imageDirty = true;
    emit sigTouchBarImageChanged();
}

void KXActionTouchBarWidget::redraw()
{
    updateTouchBarLayout();
    markImageChanged();
}
