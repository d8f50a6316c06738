// Which rows carry a tutorial button, and where it sits.
#include "actionlist/kxactiontreewidget.h"

#include "actionlist/actionlistroles.h"

using namespace ActionListRoles;

bool KXActionTreeWidget::actionSupportsTutorial(const QJsonObject &action) const
{
    return action.value(QStringLiteral("SupportTutorial")).toBool(false);
}

bool KXActionTreeWidget::pluginSupportsTutorial(const QJsonObject &pluginData) const
{
    return pluginData.value(QStringLiteral("SupportTutorial")).toBool(false);
}

bool KXActionTreeWidget::treeItemSupportsTutorial(const QTreeWidgetItem *item) const
{
    if (!item)
        return false;
    if (item->data(0, IsGroupRole).toBool())
        return pluginSupportsTutorial(item->data(0, TutorialRole).toJsonObject());
    return actionSupportsTutorial(item->data(0, ActionEntryRole).toJsonObject());
}

QRect KXActionTreeWidget::actionTutorialButtonRect(QRect itemRect, bool hasNewPluginBlueDot) const
{
    const int left = itemRect.right() - (hasNewPluginBlueDot ? 68 : 48);
    const int top = (itemRect.top() + itemRect.bottom()) / 2 - 10;
    return QRect(left, top, 20, 20);
}

void KXActionTreeWidget::applyPluginTutorialToTopItem(QTreeWidgetItem *groupRow, const QJsonObject &manifest)
{
    if (!groupRow || !groupRow->data(0, IsGroupRole).toBool() || !pluginSupportsTutorial(manifest))
        return;
    groupRow->setData(0, TutorialRole, manifest);
}
