#pragma once

#include <QStyledItemDelegate>

class QTableWidget;

// Draws the three row buttons of the macro editor's step table ("×" delete, "↑" insert
// above, "↓" insert below) and calls the receiver's method of the button released on, by
// name: delete without arguments, the inserts with the row.
class ActionDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum Button { None = 0, Delete = 1, InsertAbove = 2, InsertBelow = 3 };

    ActionDelegate(QTableWidget *table, QObject *parent = nullptr);

    void setCallbacks(const QObject *receiver, const char *deleteMethod, const char *insertAboveMethod,
                      const char *insertBelowMethod);

    // 24 x 24 squares, 2 pixels apart, centred in the cell as a 76 x 24 group.
    static QRect buttonRect(const QRect &cell, Button button);
    static Button buttonAt(const QRect &cell, const QPoint &point);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    QTableWidget *m_table = nullptr;
    const QObject *m_receiver = nullptr;
    const char *m_methods[3] = {nullptr, nullptr, nullptr};
};
