#pragma once

#include <QIcon>
#include <QList>
#include <QMap>
#include <QPushButton>
#include <QString>

class QAction;
class QMenu;

// The button beside a hotkey capture field: a menu of key names, with modifier combination
// boxes in a submenu. A pick emits the ticked combination names (in name order) followed by
// the chosen entry's text. The texts are the key table's names, never translated: the
// inspector turns the last one into a key value with HotkeyKeyValueHandler::getValue.
class HotkeySelectButton : public QPushButton
{
    Q_OBJECT

public:
    explicit HotkeySelectButton(QWidget *parent = nullptr);
    ~HotkeySelectButton() override;

    // Whether the menu offers "Fn"; takes effect at the next opening.
    void setShowFunctionKeys(bool show) { m_showFunctionKeys = show; }

    QMenu *menu() const { return m_menu; }

    // Rebuilds the menu (all boxes unticked), runs it at the button's top-right corner and
    // hands the pick on.
    void showMenu();
    // Rebuilds the menu and forgets every tick.
    void resetMenu();
    // The one entrance of a menu pick; null, headers, separators and entries of another menu
    // emit nothing.
    void pickMenuEntry(QAction *entry);

    // The key names the menu offers, in menu order (submenus included, headers excluded).
    QList<QString> keyEntryTexts() const;
    static QList<QString> combinationNames();

signals:
    void selectHotKey(const QString &name);
    void selectHotKeyList(const QList<QString> &names);

public slots:
    void updeteModifierKey(int state);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QMenu *addKeySubmenu(const QString &title, int minimumWidth, const QList<QString> &entries);
    void addHeader(const QString &text);
    QList<QAction *> keyEntries() const;

    QMenu *m_menu = nullptr;
    QList<QMenu *> m_submenus;
    QIcon m_arrowIcon;
    QIcon m_placeholderIcon;
    bool m_showFunctionKeys = false;
    QMap<QString, bool> m_modifiers;
};
