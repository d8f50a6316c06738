#include "inputwidgets/customselectbutton.h"

#include <QAction>
#include <QMenu>

CustomSelectButton::CustomSelectButton(QWidget *parent)
    : DropDownButton(parent, MenuParent::Button, OpenRules{false, 0, false}, false, true)
{
    menu()->setMinimumSize(160, height());
}

void CustomSelectButton::setItems(const QList<QString> &texts)
{
    m_items.clear();
    for (const QString &text : texts) {
        if (!m_items.contains(text))
            m_items.append(text);
    }
    menu()->clear();
    for (const QString &text : std::as_const(m_items))
        menu()->addAction(text);
}

bool CustomSelectButton::existItem(const QString &text, int &position) const
{
    const int found = int(m_items.indexOf(text));
    if (found < 0)
        return false;
    position = found;
    return true;
}

void CustomSelectButton::setDefaultItem(const QString &text)
{
    int position = -1;
    if (!existItem(text, position))
        return;
    setText(text);
    m_index = position;
}

void CustomSelectButton::setDefaultItem(int position)
{
    if (position < 0 || position >= m_items.size())
        return;
    setText(m_items.at(position));
    m_index = position;
}

void CustomSelectButton::insertItem(int position, const QString &text)
{
    if (position < 0 || position >= m_items.size()) {
        m_items.append(text);
        menu()->addAction(text);
        return;
    }
    m_items.insert(position, text);
    menu()->insertAction(menu()->actions().value(position, nullptr), new QAction(text, menu()));
}

void CustomSelectButton::removeItem(const QString &text)
{
    const int position = int(m_items.indexOf(text));
    if (position < 0)
        return;
    m_items.removeAt(position);
    // Texts are unique here, so the entry at the item's position is the one with its text.
    if (QAction *entry = menu()->actions().value(position, nullptr)) {
        if (menu()->defaultAction() == entry)
            menu()->setDefaultAction(nullptr);
        menu()->removeAction(entry);
        delete entry;
    }
}

void CustomSelectButton::onEntryPicked(int position, QAction *entry)
{
    if (entry->text() == text())
        return;
    setText(entry->text());
    m_index = position;
    emit sigIndexChanged(position);
}
