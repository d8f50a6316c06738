// Editing the strip on screen: selecting items with the mouse and deleting them with the
// keyboard. Drops, copy and paste and the context menus are not built yet.
#include "kxactiontouchbarwidget.h"

#include "keys/kxactioncanvaslabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

bool KXActionTouchBarWidget::eventFilter(QObject *watched, QEvent *event)
{
    auto *item = qobject_cast<KXActionCanvasLabel *>(watched);
    if (!item || event->type() != QEvent::MouseButtonPress || !itemLabels.contains(item))
        return QWidget::eventFilter(watched, event);
    auto *press = static_cast<QMouseEvent *>(event);
    if (press->button() == Qt::LeftButton)
        pressOffset = press->position().toPoint();
    if (press->button() == Qt::RightButton)
        return true; // the item menu is not built; during a gathering the press is consumed anyway
    if (press->modifiers() & Qt::ControlModifier) {
        item->changeToClickStyles();
    } else {
        for (KXActionCanvasLabel *other : std::as_const(itemLabels)) {
            if (other && other != item)
                other->changeToReleaseStyles();
        }
        item->changeToClickStyles();
    }
    setFocus(Qt::OtherFocusReason);
    emit sigTouchbarCurrentItemChanged(item);
    return false;
}

void KXActionTouchBarWidget::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::OtherFocusReason);
    QWidget::mousePressEvent(event);
}

void KXActionTouchBarWidget::keyPressEvent(QKeyEvent *event)
{
    const bool deleteKey = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (deleteKey && event->modifiers() == Qt::NoModifier && !event->isAutoRepeat()) {
        deleteSelectedItems();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void KXActionTouchBarWidget::deleteSelectedItems()
{
    if (gatheringOpen)
        exitTouchbarGathering();
    bool deleted = false;
    // Walks the row, looking at the same position again after each deletion.
    for (int n = 0; n < itemLabels.size();) {
        KXActionCanvasLabel *item = itemLabels.at(n);
        if (item && item->isOnClickStyles()) {
            deleteActionItem(item);
            deleted = true;
            continue;
        }
        ++n;
    }
    if (!deleted)
        return;
    saveTouchbarData();
    redraw();
    if (!secondaryMenuOpen)
        updateData();
}
