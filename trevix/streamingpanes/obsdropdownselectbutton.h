#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include "controls/searchablelistpopup.h"

// A push button that shows one chosen name and, when clicked, opens a list of all names with
// the chosen one marked. The shown text and the list are independent: a stored name can be
// shown before (or without) the list holding it. The list scrolls and has a search field, so
// every entry of a long list (hundreds of OBS scenes) is reached with the mouse.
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

    // Shows that the shown name is not among what OBS has now (a scene collection without it):
    // the text in the warning colour and the why as tooltip; an empty why clears it.
    void setPickMissing(const QString &why);
    bool isPickMissing() const { return !m_missingWhy.isEmpty(); }

    // Opens the list under the button, the shown name marked and current.
    void refreshMenuBar();
    // The open list (null while it is closed).
    SearchableListPopup *popup() const { return m_popup; }

signals:
    void selectChange(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void onPicked(const QString &name);

    QPointer<SearchableListPopup> m_popup;
    QIcon m_selectedIcon;
    QString m_currentText;
    QList<QString> m_operations;
    QString m_missingWhy;
};
