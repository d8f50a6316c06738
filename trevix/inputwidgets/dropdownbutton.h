#pragma once

#include <QIcon>
#include <QPushButton>

#include <functional>

class QMenu;
class QAction;

// The shape every drop-down picker of the action panes shares: a flat button that shows the
// current choice with a down arrow, and a menu under it with the current entry marked. A left
// release opens the menu; what the user picks enters through pickMenuEntry, which the pickers
// turn into their own signal. Subclasses say how they widen, what they mark and what a pick
// means.
class DropDownButton : public QPushButton
{
    Q_OBJECT

public:
    ~DropDownButton() override;

    QMenu *menu() const { return m_menu; }

    // Opens the menu at the button's bottom-left corner and hands the pick on.
    virtual void showMenu();
    // The one entrance of a menu pick (null: the menu was closed without one). Entries that
    // are not in the menu, separators and disabled entries are ignored.
    void pickMenuEntry(QAction *entry);

    // Runs a menu at a global point and returns the chosen entry. The default is QMenu::exec;
    // tests put a function in its place so that no modal loop runs. An empty function
    // restores the default.
    using MenuRunner = std::function<QAction *(QMenu *, const QPoint &)>;
    static void setMenuRunner(MenuRunner runner);
    static QAction *runMenu(QMenu *menu, const QPoint &globalPosition);

    // The shared look. The base select button centres its text, the others align it left;
    // the plain pickers also grey the labels inside entries.
    static QString buttonStyleSheet(bool centredText);
    static QString menuStyleSheet(bool greyLabels);

protected:
    enum class MenuParent { Button, None };
    struct OpenRules
    {
        bool widenOnlyWithEntries = false; // a press widens only a menu with entries
        int widenExtra = 0;                 // added to the button's width when widening
        bool openOnlyWithEntries = false;   // a release opens only a menu with entries
    };

    DropDownButton(QWidget *parent, MenuParent menuParent, OpenRules rules, bool centredText, bool greyLabels);

    // Before the menu is marked and opened (rebuilding, widening to the texts).
    virtual void prepareMenu() {}
    // The entry that gets the selected mark when the menu opens.
    virtual QAction *entryToMark() const = 0;
    // A pick of the entry at a position of the menu's action list (separators count).
    virtual void onEntryPicked(int position, QAction *entry) = 0;

    // The common marking rule: the entry at the index when it is inside the menu; else, with a
    // button text, the first entry showing it (none when none does); else the first entry.
    QAction *entryByIndexOrText(int index) const;
    QAction *firstEntryWithText(const QString &text) const;
    void markEntry(QAction *entry);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    QIcon m_selectedIcon;

private:
    QMenu *m_menu = nullptr;
    MenuParent m_menuParent;
    OpenRules m_rules;
};
