// The mouse press the delegate's check boxes take.
#include "actionlist/kxactiontreewidget.h"

#include <QEvent>
#include <QMouseEvent>

#include "actionlist/actionlistroles.h"

using namespace ActionListRoles;

void KXActionTreeWidget::recordClick(const QString &displayText, const QPoint &viewportPosition)
{
    m_recordedClickText = displayText;
    m_recordedClickPosition = viewportPosition;
}

void KXActionTreeWidget::clearRecordedClick()
{
    m_recordedClickText.clear();
    m_recordedClickPosition = QPoint();
}

bool KXActionTreeWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != viewport())
        return QTreeWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && handleLeftPress(mouse))
            return true;
        if (mouse->button() == Qt::RightButton) {
            if (QTreeWidgetItem *row = itemAt(mouse->position().toPoint()))
                scheduleRightClickMenu(row);
        }
        break;
    }
    case QEvent::MouseMove:
        handleMouseMove(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        handleRelease(static_cast<QMouseEvent *>(event));
        break;
    default:
        break;
    }
    return QTreeWidget::eventFilter(watched, event);
}
