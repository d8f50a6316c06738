// The mouse press the delegate's check boxes take.
#include "actionlist/kxactiontreewidget.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"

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

QString KXActionTreeWidget::tutorialToolTipAt(const QPoint &viewportPosition, QRect *button) const
{
    const QString language = Utilities::getLanguageString(KXCoreConfiguration::getSoftwareUUID());
    if (language == QLatin1String("zh_HK") || language == QLatin1String("zh_CN"))
        return {};
    QTreeWidgetItem *row = itemAt(viewportPosition);
    if (!row || !row->data(0, IsGroupRole).toBool() || !treeItemSupportsTutorial(row))
        return {};
    const QRect rect = actionTutorialButtonRect(visualItemRect(row), row->data(0, HasNewChildRole).toBool());
    if (!rect.contains(viewportPosition))
        return {};
    if (button)
        *button = rect;
    return LanguageUtilities::instance()->getTranslation(QStringLiteral("FunctionTutorial"),
                                                         QStringLiteral("Function Tutorial"));
}

bool KXActionTreeWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != viewport())
        return QTreeWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ToolTip:
    {
        auto *help = static_cast<QHelpEvent *>(event);
        QRect button;
        const QString tip = tutorialToolTipAt(help->pos(), &button);
        if (tip.isEmpty())
            break;
        QToolTip::showText(help->globalPos(), tip, viewport(), button);
        return true;
    }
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
