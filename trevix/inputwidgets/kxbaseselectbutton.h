#pragma once

#include "inputwidgets/dropdownbutton.h"

#include <QHash>
#include <QList>
#include <QString>

// The drop-down picker of a short list whose entries carry a value the user never sees (a
// device's serial number behind its model name, for one). Items pair a shown text with a
// hidden value; separators count as items. The menu shows, per position, the item's text or
// the display text set for it.
class KXBaseSelectButton : public DropDownButton
{
    Q_OBJECT

public:
    explicit KXBaseSelectButton(QWidget *parent = nullptr);

    // Missing hidden values become empty; a later item equal in text and value to an earlier
    // one is dropped. The selection is left as it was.
    void setItems(QList<QString> texts, QList<QString> hiddenValues);
    void addItem(const QString &text, const QString &hiddenValue);
    void addSeparatorItem();
    // Outside 0..count-1 the item is appended.
    void insertItem(int position, const QString &text, const QString &hiddenValue);
    // The item with this text and value, and the menu entry at its position. The selection
    // is not adjusted.
    void removeItem(const QString &text, const QString &hiddenValue);
    bool changeItem(const QString &oldText, const QString &oldHiddenValue, const QString &newText,
                    const QString &newHiddenValue);
    // Shows another text for an item (in the menu, and on the button when it is selected);
    // the item keeps the text it was added with.
    bool setItemDisplayText(const QString &text, const QString &hiddenValue, const QString &displayText);
    void clearItems();

    QString getItem(int position) const;
    QList<QString> getItems() const { return m_texts; }
    QString getHIddenItem(int position) const;
    QList<QString> getHIddenItems() const { return m_values; }
    int count() const { return int(m_texts.size()); }
    bool existItem(const QString &text, int &position, const QString &hiddenValue) const;

    // No signal from either.
    void setDefaultItem(const QString &text, const QString &hiddenValue);
    void setDefaultItem(int position);
    QString getDefaultItem() const { return getItem(m_index); }
    int getDefaultItemIndex() const { return m_index; }

    void setItemIndexUUID(const QHash<int, QString> &map) { m_indexUuid = map; }
    QHash<int, QString> getItemIndexUUID() const { return m_indexUuid; }

signals:
    // Only after a menu pick.
    void sigIndexChanged(int position);

protected:
    void prepareMenu() override;
    QAction *entryToMark() const override { return entryByIndexOrText(m_index); }
    void onEntryPicked(int position, QAction *entry) override;

private:
    int positionOf(const QString &text, const QString &hiddenValue) const;

    QList<QString> m_texts;
    QList<QString> m_values;
    int m_index = -1;
    QHash<int, QString> m_indexUuid;
};
