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
    if (watched == viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton) {
            const QPoint position = press->position().toPoint();
            if (QTreeWidgetItem *row = itemAt(position)) {
                recordClick(row->data(0, DisplayTextRole).toString(), position);
                if (m_pluginListEditMode)
                    viewport()->update(visualItemRect(row));
                else if (row->data(0, IsGroupRole).toBool() && row->childCount() > 0) {
                    // Clicking a group row outside edit mode opens or closes it.
                    row->setExpanded(!row->isExpanded());
                    row->setData(0, ActionEntryRole, row->isExpanded());
                }
            }
        }
    }
    return QTreeWidget::eventFilter(watched, event);
}
