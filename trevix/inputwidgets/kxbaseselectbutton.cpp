#include "inputwidgets/kxbaseselectbutton.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>

KXBaseSelectButton::KXBaseSelectButton(QWidget *parent)
    : DropDownButton(parent, MenuParent::Button, OpenRules{true, 0, true}, true, true)
{
    menu()->setMinimumSize(160, height());
}

void KXBaseSelectButton::setItems(QList<QString> texts, QList<QString> hiddenValues)
{
    while (hiddenValues.size() < texts.size())
        hiddenValues.append(QString());
    m_texts.clear();
    m_values.clear();
    menu()->clear();
    for (int i = 0; i < texts.size(); ++i) {
        if (positionOf(texts.at(i), hiddenValues.at(i)) >= 0)
            continue;
        addItem(texts.at(i), hiddenValues.at(i));
    }
}

void KXBaseSelectButton::addItem(const QString &text, const QString &hiddenValue)
{
    m_texts.append(text);
    m_values.append(hiddenValue);
    menu()->addAction(text);
}

void KXBaseSelectButton::addSeparatorItem()
{
    m_texts.append(QString());
    m_values.append(QString());
    menu()->addSeparator();
}

void KXBaseSelectButton::insertItem(int position, const QString &text, const QString &hiddenValue)
{
    if (position < 0 || position >= count()) {
        addItem(text, hiddenValue);
        return;
    }
    m_texts.insert(position, text);
    m_values.insert(position, hiddenValue);
    auto *entry = new QAction(text, menu());
    menu()->insertAction(menu()->actions().value(position, nullptr), entry);
}

int KXBaseSelectButton::positionOf(const QString &text, const QString &hiddenValue) const
{
    for (int i = 0; i < m_texts.size(); ++i) {
        if (m_texts.at(i) == text && m_values.at(i) == hiddenValue)
            return i;
    }
    return -1;
}

void KXBaseSelectButton::removeItem(const QString &text, const QString &hiddenValue)
{
    // By position, not by the entry's text: a display text may have replaced it, and two
    // items may show the same text.
    const int position = positionOf(text, hiddenValue);
    if (position < 0)
        return;
    m_texts.removeAt(position);
    m_values.removeAt(position);
    if (QAction *entry = menu()->actions().value(position, nullptr)) {
        if (menu()->defaultAction() == entry)
            menu()->setDefaultAction(nullptr);
        menu()->removeAction(entry);
        delete entry;
    }
}

bool KXBaseSelectButton::changeItem(const QString &oldText, const QString &oldHiddenValue, const QString &newText,
                                    const QString &newHiddenValue)
{
    const int position = positionOf(oldText, oldHiddenValue);
    if (position < 0)
        return false;
    m_texts[position] = newText;
    m_values[position] = newHiddenValue;
    if (QAction *entry = menu()->actions().value(position, nullptr))
        entry->setText(newText);
    return true;
}

bool KXBaseSelectButton::setItemDisplayText(const QString &text, const QString &hiddenValue,
                                            const QString &displayText)
{
    const int position = positionOf(text, hiddenValue);
    if (position < 0)
        return false;
    if (QAction *entry = menu()->actions().value(position, nullptr))
        entry->setText(displayText);
    if (position == m_index)
        setText(displayText);
    return true;
}

void KXBaseSelectButton::clearItems()
{
    menu()->clear();
    m_texts.clear();
    m_values.clear();
    m_index = 0;
    setText(QString());
}

QString KXBaseSelectButton::getItem(int position) const
{
    return m_texts.value(position);
}

QString KXBaseSelectButton::getHIddenItem(int position) const
{
    return m_values.value(position);
}

bool KXBaseSelectButton::existItem(const QString &text, int &position, const QString &hiddenValue) const
{
    const int found = positionOf(text, hiddenValue);
    if (found < 0)
        return false;
    position = found;
    return true;
}

void KXBaseSelectButton::setDefaultItem(const QString &text, const QString &hiddenValue)
{
    int position = -1;
    if (!existItem(text, position, hiddenValue))
        return;
    const QAction *entry = menu()->actions().value(position, nullptr);
    setText(entry ? entry->text() : text);
    m_index = position;
}

void KXBaseSelectButton::setDefaultItem(int position)
{
    if (position < 0 || position >= count())
        return;
    setText(m_texts.at(position));
    m_index = position;
}

void KXBaseSelectButton::prepareMenu()
{
    QString longest;
    for (const QAction *entry : menu()->actions()) {
        if (entry->text().size() > longest.size())
            longest = entry->text();
    }
    const int textWidth = QFontMetrics(menu()->font()).horizontalAdvance(longest) + 64;
    menu()->setMinimumWidth(qMax(width(), textWidth));
}

void KXBaseSelectButton::onEntryPicked(int position, QAction *entry)
{
    const QString previous = text();
    setText(entry->text());
    if (entry->text() != previous || position != m_index) {
        m_index = position;
        emit sigIndexChanged(position);
    }
}
