// Editing the strip on screen with the mouse and the keyboard: selection, drag reordering,
// the context menus' triggers, copy, paste and deletion keys.
#include "kxactiontouchbarwidget.h"

#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutexLocker>

// The selection is kept nowhere but in the items' click styles, which copying and deleting read
// through isOnClickStyles(). A null item without addToSelection just clears it.
void KXActionTouchBarWidget::selectItem(KXActionCanvasLabel *item, bool addToSelection)
{
    if (!addToSelection) {
        for (KXActionCanvasLabel *other : std::as_const(itemLabels)) {
            if (other && other != item)
                static_cast<DeviceViewSceneKey &>(*other).changeToReleaseStyles();
        }
    }
    if (item)
        item->changeToClickStyles();
}

// Returns true when the press must not reach the item, as for the right button, which leaves the
// selection as it was. A left press returns false, so the item still handles it too.
bool KXActionTouchBarWidget::filterItemPress(KXActionCanvasLabel *item, QMouseEvent *press)
{
    if (press->button() == Qt::LeftButton) {
        // Where inside the item the mouse took hold. dragItemTo() subtracts it, so the item does
        // not jump its left edge to the pointer.
        pressOffset = press->position().toPoint();
        press->accept();
    }
    if (press->button() == Qt::RightButton) {
        // No menu during a gathering, nor for an item without an action.
        if (!gatheringOpen && item->haveAction())
            showItemMenu(item, press->globalPosition().toPoint());
        return true;
    }
    selectItem(item, press->modifiers() & Qt::ControlModifier);
    // One selection at a time: the strip's or the key grid's.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (auto *view = qobject_cast<KXDeviceDisplayWidget *>(up)) {
            view->ClearActionCanvasLabelClickState();
            break;
        }
    }
    // Without the focus, the delete and copy keys would not arrive in keyPressEvent().
    setFocus(Qt::OtherFocusReason);
    emit sigTouchbarCurrentItemChanged(item);
    press->accept();
    return false;
}

// Swaps the dragged item with one it has passed, then puts it under the pointer. The test uses the
// place the previous move left it in, as the new one is set only at the end.
void KXActionTouchBarWidget::dragItemTo(KXActionCanvasLabel *item, const QPoint &globalPos)
{
    const int targetX = itemArea->mapFromGlobal(globalPos - pressOffset).x();
    draggedLabel = item;
    const int from = int(itemLabels.indexOf(item));
    const int count = int(itemLabels.size());
    // Held until the function returns, so redraw() and saveTouchbarData() run with it locked.
    QMutexLocker locker(&stripMutex);
    const int itemCentre = item->x() + item->width() / 2;
    for (int i = 0; from >= 0 && i < count; ++i) {
        KXActionCanvasLabel *other = itemLabels.at(i);
        if (!other || other == item)
            continue;
        const int otherCentre = other->x() + other->width() / 2;
        // Dragging right, the item's centre must lie in the right half of the other. With another
        // item at x 110, 100 wide, a centre of 170 swaps (between 160 and 210); 150 does not.
        const bool passedRightwards = itemCentre > otherCentre && itemCentre < other->x() + other->width();
        const bool passedLeftwards = itemCentre < otherCentre && item->x() + other->width() / 2 > other->x();
        if (!passedRightwards && !passedLeftwards)
            continue;
        itemLabels[i] = item;
        // The loop runs only with from at 0 or more, so the remainder is from itself: 2 of 5 gives
        // 7 % 5 = 2.
        itemLabels[(from + count) % count] = other;
        redraw();
        saveTouchbarData();
        // One swap per mouse move at most; from no longer holds the item's place after it.
        break;
    }
    // Comes after redraw(), so the item follows the pointer whatever the layout did with it. Only
    // x changes.
    item->move(targetX, item->y());
}

bool KXActionTouchBarWidget::eventFilter(QObject *watched, QEvent *event)
{
    auto *item = qobject_cast<KXActionCanvasLabel *>(watched);
    // An item already taken off the row may still get events until it is deleted; these go the
    // ordinary way.
    if (!item || !itemLabels.contains(item))
        return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    // The dragged mark lasts until the item's next mouse event; a drag move sets it again.
    const bool mouseEvent = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
                            || type == QEvent::MouseMove || type == QEvent::MouseButtonDblClick;
    if (mouseEvent && draggedLabel == item)
        draggedLabel = nullptr;
    switch (type) {
    case QEvent::MouseButtonPress:
        return filterItemPress(item, static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            redraw();
        return false;
    case QEvent::MouseMove: {
        auto *move = static_cast<QMouseEvent *>(event);
        if (!gatheringOpen && (move->buttons() & Qt::LeftButton)) {
            dragItemTo(item, move->globalPosition().toPoint());
            move->accept();
        }
        // Moves are kept from the item even when nothing is dragged, so its own move handling does
        // not run on the strip.
        return true;
    }
    case QEvent::Drop:
        // The item replaces its own action; the selection does not carry over to it.
        for (KXActionCanvasLabel *other : std::as_const(itemLabels)) {
            if (other)
                static_cast<DeviceViewSceneKey &>(*other).changeToReleaseStyles();
        }
        // Not consumed: the item itself carries out the drop.
        return false;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// A press on the free area clears the whole selection, with either button, before the menu opens.
void KXActionTouchBarWidget::mousePressEvent(QMouseEvent *event)
{
    for (KXActionCanvasLabel *item : std::as_const(itemLabels)) {
        if (item)
            static_cast<DeviceViewSceneKey &>(*item).changeStyles(false);
    }
    setFocus(Qt::OtherFocusReason);
    if (event->button() == Qt::RightButton && !gatheringOpen)
        showStripMenu(event->globalPosition().toPoint());
    event->accept();
}

void KXActionTouchBarWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void KXActionTouchBarWidget::keyPressEvent(QKeyEvent *event)
{
    // A held key acts once: its repeats would otherwise delete or paste again and again.
    if (event->isAutoRepeat()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool deleteKey = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (deleteKey && event->modifiers() == Qt::NoModifier) {
        deleteSelectedItems();
        event->accept();
        return;
    }
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_C) {
        // copySelectedItems() starts by emptying the shared list, so with an empty row an earlier
        // copy is left for pasting.
        if (!itemLabels.isEmpty())
            copySelectedItems();
        event->accept();
        return;
    }
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_V) {
        pasteCopiedItems();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void KXActionTouchBarWidget::deleteSelectedItems()
{
    // The gathering ends first, since its return button sits in itemLabels and would be walked as
    // an item.
    if (gatheringOpen)
        exitTouchbarGathering();
    bool deleted = false;
    // Walks the row, looking at the same position again after each deletion.
    for (int n = 0; n < itemLabels.size();) {
        KXActionCanvasLabel *item = itemLabels.at(n);
        if (item && item->isOnClickStyles()) {
            deleteActionItem(item);
            deleted = true;
            // deleteActionItem() has taken the item out, so the next one now stands at n. With A
            // and B selected in A, B, C, both go at n = 0, then C moves n to 1 and the loop ends.
            continue;
        }
        ++n;
    }
    if (!deleted)
        return;
    // Saved once for all deletions, and before updateData() reloads the row.
    saveTouchbarData();
    redraw();
    if (!secondaryMenuOpen)
        updateData();
}
