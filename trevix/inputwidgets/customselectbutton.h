#pragma once

#include "inputwidgets/dropdownbutton.h"

#include <QList>
#include <QString>

// The plain drop-down picker: a list of distinct texts, no hidden values or separators.
class CustomSelectButton : public DropDownButton
{
    Q_OBJECT

public:
    explicit CustomSelectButton(QWidget *parent = nullptr);

    // Later duplicates are dropped; the selection is left as it was.
    void setItems(const QList<QString> &texts);
    QList<QString> getItems() const { return m_items; }
    bool existItem(const QString &text, int &position) const;

    // No signal from either; a text or position that is not listed changes nothing.
    void setDefaultItem(const QString &text);
    void setDefaultItem(int position);
    // The button's text (what it shows, not a lookup by index).
    QString getDefaultItem() const { return text(); }
    int getDefaultItemIndex() const { return m_index; }

    void insertItem(int position, const QString &text);
    void removeItem(const QString &text);

signals:
    // After a menu pick that changes the button's text.
    void sigIndexChanged(int position);

protected:
    QAction *entryToMark() const override { return entryByIndexOrText(m_index); }
    void onEntryPicked(int position, QAction *entry) override;

private:
    QList<QString> m_items;
    int m_index = -1;
};
