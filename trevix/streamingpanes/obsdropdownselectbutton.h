#pragma once

#include <QIcon>
#include <QList>
#include <QPushButton>
#include <QString>

class QMenu;

// A push button that shows one chosen name and, when clicked, opens a menu of all names with
// the chosen one marked. The shown text and the list are independent: a stored name can be
// shown before (or without) the list holding it.
class OBSDropDownSelectButton : public QPushButton
{
    Q_OBJECT

public:
    explicit OBSDropDownSelectButton(QWidget *parent = nullptr);
    ~OBSDropDownSelectButton() override;

    void insertOBSOperation(const QString &name);
    void insertOBSOperation(const QList<QString> &names);
    void removeOBSOperation(const QString &name);
    // Empties the list; the shown text stays.
    void clearOBSOperation();
    QList<QString> operations() const { return m_operations; }

    // Rebuilds the menu and opens it under the button (modal).
    void refreshMenuBar();
    // The pop-up menu (visible while the user picks).
    QMenu *menu() const { return m_menu; }

signals:
    void selectChange(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QMenu *m_menu = nullptr;
    QIcon m_selectedIcon;
    QString m_currentText;
    QList<QString> m_operations;
};
