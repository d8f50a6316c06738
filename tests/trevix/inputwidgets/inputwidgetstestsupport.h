#pragma once

#include "inputwidgets/dropdownbutton.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

#include <gtest/gtest.h>

namespace InputWidgetsTest {

// Stands in for the modal menu while it lives: records each opening and answers with the
// entry the test chose (none: the menu is closed without a pick).
class MenuStandIn
{
public:
    MenuStandIn()
    {
        DropDownButton::setMenuRunner([this](QMenu *menu, const QPoint &at) -> QAction * {
            ++openings;
            lastPosition = at;
            marked = menu->defaultAction() ? menu->defaultAction()->text() : QStringLiteral("<none>");
            return answer ? answer(menu) : nullptr;
        });
    }
    ~MenuStandIn() { DropDownButton::setMenuRunner({}); }

    std::function<QAction *(QMenu *)> answer;
    int openings = 0;
    QPoint lastPosition;
    QString marked;
};

inline QStringList entryTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *entry : menu->actions())
        texts << (entry->isSeparator() ? QStringLiteral("---") : entry->text());
    return texts;
}

inline QAction *entry(const QMenu *menu, int position)
{
    return menu->actions().value(position, nullptr);
}

} // namespace InputWidgetsTest
