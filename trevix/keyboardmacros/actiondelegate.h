#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class QTableWidget;

// Draws the three row buttons of the macro editor's step table ("×" delete, "↑" insert
// above, "↓" insert below) and runs the callback of the button released on, while its context
// lives: delete without arguments, the inserts with the row.
class ActionDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum Button { None = 0, Delete = 1, InsertAbove = 2, InsertBelow = 3 };

    ActionDelegate(QTableWidget *table, QObject *parent = nullptr);

    void setCallbacks(QObject *context, std::function<void()> remove, std::function<void(int row)> insertAbove,
                      std::function<void(int row)> insertBelow);

    // 24 x 24 squares, 2 pixels apart, centred in the cell as a 76 x 24 group.
    static QRect buttonRect(const QRect &cell, Button button);
    static Button buttonAt(const QRect &cell, const QPoint &point);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    QTableWidget *m_table = nullptr;
    QPointer<QObject> m_context;
    std::function<void()> m_remove;
    std::function<void(int row)> m_insertAbove;
    std::function<void(int row)> m_insertBelow;
};
