#pragma once

#include <QComboBox>
#include <QDebug>
#include <QList>
#include <QVariant>

#include <utility>

// A combo box over a fixed number of slots: it lists the non-empty slots in slot order and
// keeps each entry's slot index ("real index") as its user-role data, so a visible index can
// differ from the slot it shows when an earlier slot is empty. Item needs isEmpty() and name.
template <typename Item>
class SubCombobox : public QComboBox
{
public:
    explicit SubCombobox(quint32 count, QWidget *parent = nullptr)
        : QComboBox(parent), m_items(int(count)), m_count(count)
    {
    }

    const QList<Item> &items() const { return m_items; }
    int nonEmptyCount() const
    {
        int n = 0;
        for (const Item &item : m_items)
            n += item.isEmpty() ? 0 : 1;
        return n;
    }
    // The slot index of a visible entry; -1 when there is none.
    int realIndex(int visibleIndex) const
    {
        const QVariant data = itemData(visibleIndex, Qt::UserRole);
        return data.isValid() ? data.toInt() : -1;
    }

    void set_item(quint32 realIdx, Item item)
    {
        if (realIdx >= m_count) {
            qWarning() << "SubCombobox::set_item: realIdx out of range:" << realIdx;
            return;
        }
        m_items[int(realIdx)] = std::move(item);
        refresh_items();
    }

    void replace_item(quint32 visibleIdx, const Item &item)
    {
        const int real = realIndex(int(visibleIdx));
        if (real < 0 || quint32(real) >= m_count) {
            qWarning() << "SubCombobox::replace_item: real index out of range:" << real;
            return;
        }
        m_items[real] = item;
        refresh_items();
    }

    int add_item(const Item &item)
    {
        for (int slot = 0; slot < m_items.size(); ++slot) {
            if (m_items.at(slot).isEmpty()) {
                m_items[slot] = item;
                refresh_items();
                return slot;
            }
        }
        return -1;
    }

    void refresh_items()
    {
        const bool blocked = blockSignals(true);
        clear();
        for (int slot = 0; slot < m_items.size(); ++slot) {
            if (m_items.at(slot).isEmpty())
                continue;
            addItem(m_items.at(slot).name);
            setItemData(count() - 1, slot, Qt::UserRole);
        }
        blockSignals(blocked);
    }

private:
    QList<Item> m_items;
    quint32 m_count;
};
