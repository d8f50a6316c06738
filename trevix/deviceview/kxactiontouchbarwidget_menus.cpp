// Plug-ins changing what the strip shows: a secondary menu of sub-items in place of the row,
// and a gathering that widens one item behind a return button. Also the deletion of an item.
#include "kxactiontouchbarwidget.h"
#include "deviceview/deviceviewkeys.h"

#include "keys/kxactioncanvaslabel.h"
#include "pluginmanager/kxpluginmanager.h"

#include <QJsonObject>

namespace {

constexpr int kGatheredDeviceWidth = KXActionTouchBarWidget::kGatheredWidth * 2;
// The item's width during a gathering, in device pixels, as its plug-in reads it.
const QString kGatheredWidthSetting = QStringLiteral("tmpTouchbarWidth");

// Gone from the screen now, deleted once the signal that led here has returned (the caller
// may be one of these keys, still emitting).
void retire(KXActionCanvasLabel *label)
{
    static_cast<DeviceViewSceneKey &>(*label).willDisappear();
    label->hide();
    label->deleteLater();
}

} // namespace

KXActionCanvasLabel *KXActionTouchBarWidget::getGatheredLabel() const
{
    return gatheredLabel;
}

KXActionCanvasLabel *KXActionTouchBarWidget::getReturnLabel() const
{
    return returnLabel;
}

void KXActionTouchBarWidget::notifySettings(KXActionCanvasLabel *item)
{
    if (item && settingsNotifier)
        settingsNotifier(item);
}

KXActionCanvasLabel *KXActionTouchBarWidget::createSubItem(const ActionData &source, int order)
{
    ActionData record = source;
    applyItemSizing(record);
    auto *label = DeviceViewKeys::create(controller, itemArea);
    label->setThisSerialNumber(serialNumber);
    label->setFixedSize(record.Width / 2, record.Height / 2);
    label->setSendImageState(KXActionCanvasLabel::DoNotSendImage);
    label->setController(QStringLiteral("Keypad"));
    label->setIsTouchbarItem(true);
    label->setLargeButton(true);
    label->setActionData(record, false);
    label->setStyleSheet(QString());
    // Their own coordinates, which the order setter leaves alone, so sub-items never take
    // the place of a saved item. They get no scene name or path: nothing of them is stored.
    ActionData stored = label->getActionData();
    stored.coordinates = m_storageKey + QStringLiteral("Subitems---");
    label->setLocation(KXActionCanvasLabel::kNotAGridKey);
    label->setActionData(stored, false);
    label->setLocation(100);
    label->setTouchbarItemOrder(order);
    label->installEventFilter(this);
    connect(label, &KXActionCanvasLabel::sigShowActionPropertyInspectorWidget, this,
            [this, label](KXActionCanvasLabel *) { emit sigTouchbarCurrentItemChanged(label); });
    connect(label, &KXActionCanvasLabel::sigUpdateTouchbarWidget, this, &KXActionTouchBarWidget::showTouchBarWidget);
    connect(label, &KXActionCanvasLabel::sigDeleteThisAction, this, [this, label] { deleteAndReloadItem(label); });
    connect(label, &KXActionCanvasLabel::sigControllerChanged, this, &KXActionTouchBarWidget::sigControllerChanged);
    connect(label, &KXActionCanvasLabel::doubleClickedReturnTouchbarAction, this,
            &KXActionTouchBarWidget::exitTouchbarSecondaryMenu);
    return label;
}

void KXActionTouchBarWidget::openTouchbarSecondaryMenu(const QJsonArray &subItems, bool)
{
    emit sigShowAddActionTipsWidget();
    exitTouchbarGathering();
    clearDeviceTouchState(true);
    for (KXActionCanvasLabel *label : std::as_const(itemLabels)) {
        if (label)
            retire(label);
    }
    itemLabels.clear();
    secondaryMenuOpen = true;
    const int count = std::min(int(subItems.size()), kMaximumSubItems);
    for (int i = 0; i < count; ++i) {
        KXActionCanvasLabel *label = createSubItem(ActionData(subItems.at(i).toObject()), i);
        itemLabels.append(label);
        // Bound without a grid place, a sub-item neither finds its action's plug-in nor draws
        // (as a saved item on reload): it does both now, so it shows its picture and title.
        if (KXPluginManager *plugins = KXPluginManager::instance())
            label->setPluginFilePath(plugins->findPluginPathByUUID(label->getActionData().UUID));
        label->updateThisPixmap();
        label->show();
        // A record now on a key: its plug-in hears of it before any press reaches it.
        static_cast<DeviceViewSceneKey &>(*label).announcePlacedAction();
    }
    // No re-layout: the sub-items take their places at the next one (a picture change of a
    // sub-item, a touch or a scroll).
}

void KXActionTouchBarWidget::exitTouchbarSecondaryMenu(const ActionData &, bool)
{
    emit sigShowAddActionTipsWidget();
    secondaryMenuOpen = false;
    updateData();
    // The saved row is back on the strip: each of its items is announced again, as its
    // plug-in was told it went when the menu opened.
    for (KXActionCanvasLabel *label : std::as_const(itemLabels))
        if (label)
            static_cast<DeviceViewSceneKey &>(*label).announcePlacedAction();
}

void KXActionTouchBarWidget::openTouchbarGathering(KXActionCanvasLabel *item)
{
    if (!item || itemLabels.isEmpty() || !itemLabels.contains(item) || gatheringOpen)
        return;
    gatheringOpen = true;
    savedScrollX = scrollX;
    scrollX = -item->x();
    gatheredOriginalWidth = item->width() * 2;
    gatheredLabel = item;

    QJsonObject settings = item->getSettings();
    settings.insert(kGatheredWidthSetting, kGatheredDeviceWidth);
    static_cast<DeviceViewSceneKey &>(*item).setSettings(settings);
    item->setFixedWidth(kGatheredWidth);
    item->updateThisPixmap();
    notifySettings(item);

    auto *back = DeviceViewKeys::create(controller, itemArea);
    back->setThisSerialNumber(serialNumber);
    back->setController(QStringLiteral("Keypad"));
    back->setSendImageState(KXActionCanvasLabel::DoNotSendImage);
    back->setIsTouchbarItem(true);
    back->setLargeButton(true);
    back->installEventFilter(this);
    back->setFixedSize(kReturnButtonSize, kReturnButtonSize);
    back->setStyleSheet(QString());
    back->setTmpBackgroundImage(QImage(QStringLiteral(":/images/return.png")));
    back->updateThisPixmap();
    back->show();
    returnLabel = back;
    itemLabels.insert(itemLabels.indexOf(item), back);
    redraw();
}

void KXActionTouchBarWidget::exitTouchbarGathering()
{
    if (!gatheringOpen)
        return;
    gatheringOpen = false;
    if (returnLabel)
        itemLabels.removeAll(returnLabel.data());
    scrollX = savedScrollX;
    if (gatheredLabel) {
        if (gatheredOriginalWidth > 0)
            gatheredLabel->setFixedWidth(gatheredOriginalWidth / 2);
        gatheredLabel->updateThisPixmap();
        // The widened width belongs to the gathering: it leaves the stored settings with it,
        // and the plug-in is told the item's settings without it.
        QJsonObject settings = gatheredLabel->getSettings();
        if (settings.contains(kGatheredWidthSetting)) {
            settings.remove(kGatheredWidthSetting);
            static_cast<DeviceViewSceneKey &>(*gatheredLabel).setSettings(settings);
        }
        notifySettings(gatheredLabel);
    }
    gatheredLabel = nullptr;
    if (returnLabel) {
        returnLabel->hide();
        returnLabel->deleteLater();
    }
    returnLabel = nullptr;
    redraw();
}

void KXActionTouchBarWidget::deleteActionItem(KXActionCanvasLabel *item)
{
    if (!item || !itemLabels.contains(item))
        return;
    emit sigShowAddActionTipsWidget();
    static_cast<DeviceViewSceneKey &>(*item).willDisappear();
    // A sub-item is no part of the scene: deleting it must not write the scene (its
    // coordinates are not a saved item's) nor delete picture files the saved row may use.
    if (!secondaryMenuOpen) {
        static_cast<DeviceViewSceneKey &>(*item).deleteAction();
        item->removeCustomImages();
    }
    if (item == touchedLabel)
        clearDeviceTouchState(true);
    itemLabels.removeAll(item);
    item->hide();
    item->deleteLater();
}

void KXActionTouchBarWidget::deleteAndReloadItem(KXActionCanvasLabel *item)
{
    if (!item || !itemLabels.contains(item))
        return;
    if (gatheringOpen && (item == gatheredLabel || item == returnLabel))
        exitTouchbarGathering();
    deleteActionItem(item);
    saveTouchbarData();
    redraw();
    // A reload would put the saved row in place of the open secondary menu.
    if (!secondaryMenuOpen)
        updateData();
}
