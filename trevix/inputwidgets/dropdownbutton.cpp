#include "inputwidgets/dropdownbutton.h"

#include "common/interfacelanguage.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

namespace {

DropDownButton::MenuRunner &menuRunner()
{
    static DropDownButton::MenuRunner runner;
    return runner;
}

} // namespace

DropDownButton::DropDownButton(QWidget *parent, MenuParent menuParent, OpenRules rules, bool centredText,
                               bool greyLabels)
    : QPushButton(parent)
    , m_selectedIcon(QStringLiteral(":/images/selected.png"))
    , m_menuParent(menuParent)
    , m_rules(rules)
{
    m_menu = new QMenu(menuParent == MenuParent::Button ? this : nullptr);
    m_menu->setStyleSheet(menuStyleSheet(greyLabels));
    setStyleSheet(buttonStyleSheet(centredText));
}

DropDownButton::~DropDownButton()
{
    m_menu->clear();
    if (m_menuParent == MenuParent::Button)
        m_menu->deleteLater();
    else
        delete m_menu;
}

QString DropDownButton::buttonStyleSheet(bool centredText)
{
    return QStringLiteral("QPushButton { background-color: rgb(61, 61, 61); border: 1px solid rgb(122, 122, 122);"
                          " color: white; font-size: 12px; padding-left: 2px; padding-right: 4px; text-align: %1;"
                          " background-image: url(:/images/arrow_down_icon.png); background-repeat: no-repeat;"
                          " background-position: %2 center; background-origin: content; }"
                          " QPushButton:hover { background-color: rgb(71, 71, 71); }")
        .arg(centredText ? QStringLiteral("center") : QStringLiteral("left"), InterfaceLanguage::trailingSide());
}

QString DropDownButton::menuStyleSheet(bool greyLabels)
{
    QString sheet = QStringLiteral("QMenu { background-color: rgb(71, 71, 71); padding: 4px; }"
                                   " QMenu::item { color: white; background-color: rgb(71, 71, 71); padding: 3px; }"
                                   " QMenu::item:selected { background-color: rgb(0, 120, 255); }");
    if (greyLabels)
        sheet += QStringLiteral(" QLabel { color: rgb(150, 150, 150); }");
    return sheet;
}

void DropDownButton::setMenuRunner(MenuRunner runner)
{
    menuRunner() = std::move(runner);
}

QAction *DropDownButton::runMenu(QMenu *menu, const QPoint &globalPosition)
{
    if (menuRunner())
        return menuRunner()(menu, globalPosition);
    return menu->exec(globalPosition);
}

QAction *DropDownButton::firstEntryWithText(const QString &text) const
{
    for (QAction *entry : m_menu->actions()) {
        if (entry->text() == text)
            return entry;
    }
    return nullptr;
}

QAction *DropDownButton::entryByIndexOrText(int index) const
{
    const QList<QAction *> entries = m_menu->actions();
    if (index >= 0 && index < entries.size())
        return entries.at(index);
    if (!text().isEmpty())
        return firstEntryWithText(text());
    return entries.value(0, nullptr);
}

void DropDownButton::markEntry(QAction *entry)
{
    if (QAction *previous = m_menu->defaultAction())
        previous->setIcon(QIcon());
    m_menu->setDefaultAction(nullptr);
    if (!entry)
        return;
    entry->setIcon(m_selectedIcon);
    m_menu->setDefaultAction(entry);
}

void DropDownButton::showMenu()
{
    prepareMenu();
    markEntry(entryToMark());
    m_menu->adjustSize();
    pickMenuEntry(runMenu(m_menu, mapToGlobal(QPoint(0, height()))));
}

void DropDownButton::pickMenuEntry(QAction *entry)
{
    if (!entry || entry->isSeparator() || !entry->isEnabled())
        return;
    const int position = m_menu->actions().indexOf(entry);
    if (position < 0)
        return;
    onEntryPicked(position, entry);
}

void DropDownButton::mousePressEvent(QMouseEvent *event)
{
    // No pressed look and no clicked(): the press only prepares the menu's width.
    if (event->button() != Qt::LeftButton)
        return;
    if (m_rules.widenOnlyWithEntries && m_menu->actions().isEmpty())
        return;
    if (m_menu->width() != width())
        m_menu->setMinimumWidth(width() + m_rules.widenExtra);
}

void DropDownButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_rules.openOnlyWithEntries && m_menu->actions().isEmpty())
        return;
    showMenu();
}
