// The mouse side of the list: group rows open and close on a click, action rows are dragged
// onto keys or placed by a double-click, and in edit mode group rows are reordered by drag.
#include "actionlist/kxactiontreewidget.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include "actionlist/actionlistroles.h"
#include "actionlist/imagebtnbox.h"
#include "actionlist/kxsearchwidget.h"
#include "common/utilities.h"
#include "devicemodels/devicemodelrecord.h"
#include "model/actiondata.h"
#include "keys/actionplacementrules.h"
#include "keys/kxactioncanvaslabel.h"
#include "scenes/kxprofilemanager.h"

using namespace ActionListRoles;

namespace {

const QString kReorderType = QStringLiteral("application/x-trevix-plugin-order");
// Width of the check column the delegate draws in edit mode.
constexpr int kCheckColumnWidth = 25;

bool movedPastDragDistance(const QPoint &from, const QPoint &to)
{
    return (to - from).manhattanLength() >= QApplication::startDragDistance();
}

} // namespace

bool KXActionTreeWidget::FindKeyForJson(const QString &key, const QJsonObject &object)
{
    return object.contains(key);
}

QMimeData *KXActionTreeWidget::createActionDragPayload(const QTreeWidgetItem *row)
{
    auto *mime = new QMimeData;
    mime->setObjectName(QStringLiteral("kxAction"));
    mime->setProperty("kxActionData", row->data(0, ActionEntryRole).toJsonObject());
    mime->setProperty("kxPluginData", row->data(0, PluginManifestRole).toJsonObject());
    mime->setProperty("kxPluginDirPath", row->data(0, PluginRootRole).toString());
    mime->setProperty("kxPluginName", row->data(0, PluginFolderRole).toString());
    if (DeviceModelRecords::of(row->data(0, ThemeDeviceRole).toString()).hasCardStrip()) {
        mime->setObjectName(QStringLiteral("kxTheme"));
        mime->setProperty("kxThemeData", row->data(0, ActionEntryRole).toJsonObject());
        mime->setProperty("kxThemePath", row->data(0, PluginRootRole).toString());
        mime->setProperty("kxThemeName", row->data(0, PluginFolderRole).toString());
    }
    return mime;
}

void KXActionTreeWidget::clearPressState()
{
    m_pressedGroupIndex = QPersistentModelIndex();
    m_pressedGroupPosition = QPoint();
    m_pressTogglesGroup = false;
}

void KXActionTreeWidget::clearDragState()
{
    m_actionDragArmed = false;
    m_actionDragPosition = QPoint();
    m_actionDragIndex = QPersistentModelIndex();
    m_actionDragRect = QRect();
}

bool KXActionTreeWidget::handleLeftPress(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    QTreeWidgetItem *row = itemAt(position);
    if (!row)
        return false;
    const bool editToggleOn = m_searchWidget && m_searchWidget->manageButton()
                              && m_searchWidget->manageButton()->isChecked();
    // Only a press while the check boxes show can tick or untick one; a press before edit
    // mode (on an expand arrow, where a box will be) is never applied later.
    if (editToggleOn)
        recordClick(row->data(0, DisplayTextRole).toString(), position);
    else
        clearRecordedClick();
    clearPressState();
    const QRect rowRect = visualItemRect(row);

    const bool isGroup = row->data(0, IsGroupRole).toBool();
    if (treeItemSupportsTutorial(row)
        && actionTutorialButtonRect(rowRect, isGroup && row->data(0, HasNewChildRole).toBool()).contains(position)) {
        openItemTutorial(row);
        return true;
    }
    if (isGroup) {
        m_pressedGroupIndex = indexFromItem(row);
        m_pressedGroupPosition = position;
        m_pressTogglesGroup = !editToggleOn || position.x() - rowRect.left() >= kCheckColumnWidth;
        row->setData(0, ActionEntryRole, row->isExpanded());
        viewport()->update();
        return false;
    }

    if (m_pluginListEditMode) {
        clearDragState();
        viewport()->update(rowRect);
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick
        && !DeviceModelRecords::of(Utilities::getCurrentDevice()).hasCardStrip()) {
        ActionData action(row->data(0, ActionEntryRole).toJsonObject());
        action.ActionID = KXProfileManager::instance()->getTheUniqueActionID();
        if (!m_multiActionSetup)
            AddAction(action);
    }
    m_actionDragArmed = true;
    m_actionDragPosition = position;
    m_actionDragIndex = indexFromItem(row);
    m_actionDragRect = rowRect;
    return false;
}

void KXActionTreeWidget::handleMouseMove(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    if (m_pressedGroupIndex.isValid() && movedPastDragDistance(m_pressedGroupPosition, position))
        clearPressState();
    if (m_pluginListEditMode || !m_actionDragArmed || !m_actionDragIndex.isValid()
        || !(event->buttons() & Qt::LeftButton))
        return;
    const QTreeWidgetItem *row = itemFromIndex(m_actionDragIndex);
    if (!row || row->data(0, IsGroupRole).toBool())
        return;
    if (movedPastDragDistance(m_actionDragPosition, position))
        startActionDrag();
}

void KXActionTreeWidget::startActionDrag()
{
    const QTreeWidgetItem *row = itemFromIndex(m_actionDragIndex);
    if (!row)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(createActionDragPayload(row));
    const QPixmap image = viewport()->grab(m_actionDragRect);
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(image.width() / 2, image.height() / 2));
    const Qt::DropAction result = runDrag(drag, Qt::MoveAction);
    if (result == Qt::MoveAction) {
        emit sigPluginDragResult(true);
    } else if (result == Qt::IgnoreAction) {
        clearDragState();
        emit sigPluginDragResult(false);
    }
}

Qt::DropAction KXActionTreeWidget::runDrag(QDrag *drag, Qt::DropActions allowed)
{
    if (m_dragRunner) {
        const Qt::DropAction result = m_dragRunner(drag, allowed);
        drag->deleteLater();
        return result;
    }
    return drag->exec(allowed, Qt::MoveAction);
}

void KXActionTreeWidget::handleRelease(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_pressTogglesGroup && m_pressedGroupIndex.isValid()
        && !movedPastDragDistance(m_pressedGroupPosition, position)) {
        QTreeWidgetItem *row = itemAt(position);
        if (row && indexFromItem(row) == QModelIndex(m_pressedGroupIndex)) {
            row->setExpanded(!row->isExpanded());
            row->setData(0, ActionEntryRole, row->isExpanded());
            viewport()->update();
        }
    }
    clearPressState();
    clearDragState();
}

bool KXActionTreeWidget::placeOnFirstFreeKey(const ActionData &action, const QList<KXActionCanvasLabel *> &keys,
                                             bool &refused)
{
    bool checked = false;
    for (KXActionCanvasLabel *key : keys) {
        if (!key || key->haveAction() || !static_cast<const DeviceViewSceneKey &>(*key).getCurrentDevice())
            continue;
        if (!checked) {
            checked = true;
            if (!ActionPlacementRules::pageAndSceneRuleHolds(action, static_cast<const DeviceViewSceneKey &>(*key).getCurrentMainProfileName(),
                                                             static_cast<const DeviceViewSceneKey &>(*key).getCurrentMainProfilePath(),
                                                             ActionPlacementRules::PageActions::PreviousNext)) {
                ActionPlacementRules::showRuleNotMetMessage(action);
                refused = true;
                return true;
            }
        }
        if (!ActionPlacementRules::controllerAccepts(key->getController(), action))
            continue;
        ActionData placed = action;
        placed.Controller = key->getController();
        key->AddAction(placed);
        if (m_placementSurface)
            m_placementSurface->showPlacedOverlay(key);
        return true;
    }
    return false;
}

void KXActionTreeWidget::AddAction(ActionData action)
{
    if (!m_placementSurface || m_placementSurface->isKeyboardScene())
        return;
    bool refused = false;
    if (placeOnFirstFreeKey(action, m_placementSurface->currentPageKeys(), refused) || refused)
        return;
    if (m_placementSurface->addPageAfterCurrent())
        placeOnFirstFreeKey(action, m_placementSurface->currentPageKeys(), refused);
}

int KXActionTreeWidget::reorderTargetIndex(int source, const QPoint &dropPosition) const
{
    const int count = topLevelItemCount();
    int target = count;
    QTreeWidgetItem *row = itemAt(dropPosition);
    if (row && row->parent())
        row = row->parent();
    if (row) {
        const int index = indexOfTopLevelItem(row);
        if (index >= 0) {
            const QRect rect = visualItemRect(row);
            target = index + (dropPosition.y() >= (rect.top() + rect.bottom()) / 2 ? 1 : 0);
        }
    }
    if (source < target)
        --target;
    return std::clamp(target, 0, std::max(0, count - 1));
}

bool KXActionTreeWidget::reorderPluginRow(int source, const QPoint &dropPosition)
{
    QTreeWidgetItem *row = topLevelItem(source);
    if (!row)
        return false;
    const int target = reorderTargetIndex(source, dropPosition);
    if (target == source)
        return false;
    const bool expanded = row->isExpanded();
    takeTopLevelItem(source);
    insertTopLevelItem(target, row);
    if (row->childCount() > 0)
        row->setExpanded(expanded);
    row->setData(0, ActionEntryRole, row->isExpanded());
    setCurrentItem(row);
    scrollToItem(row);
    savePluginOrder();
    return true;
}

void KXActionTreeWidget::startDrag(Qt::DropActions supportedActions)
{
    if (!m_pluginListEditMode) {
        QTreeWidget::startDrag(supportedActions);
        return;
    }
    QTreeWidgetItem *row = currentItem();
    if (!row || row->parent() || indexOfTopLevelItem(row) < 0)
        return;
    clearPressState();
    auto *mime = new QMimeData;
    mime->setData(kReorderType, QByteArray::number(indexOfTopLevelItem(row)));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    const QPixmap image = viewport()->grab(visualItemRect(row));
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(image.width() / 2, image.height() / 2));
    runDrag(drag, Qt::MoveAction);
}

void KXActionTreeWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_pluginListEditMode && event->source() == this && event->mimeData()->hasFormat(kReorderType)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    QTreeWidget::dragEnterEvent(event);
}

void KXActionTreeWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_pluginListEditMode && event->source() == this && event->mimeData()->hasFormat(kReorderType)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        viewport()->update();
        return;
    }
    QTreeWidget::dragMoveEvent(event);
}

void KXActionTreeWidget::dropEvent(QDropEvent *event)
{
    if (!m_pluginListEditMode || event->source() != this || !event->mimeData()->hasFormat(kReorderType)) {
        QTreeWidget::dropEvent(event);
        return;
    }
    bool ok = false;
    const int source = QString::fromLatin1(event->mimeData()->data(kReorderType)).toInt(&ok, 10);
    if (!ok || source < 0 || !topLevelItem(source)) {
        event->ignore();
        return;
    }
    reorderPluginRow(source, event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->accept();
    viewport()->update();
}
