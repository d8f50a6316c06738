#pragma once

#include <QStyledItemDelegate>

// Paints one sub-action row: its picture, title and subtitle, and the menu picture at the
// right; a selected row in blue.
class KXMultiActionListWidgetItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit KXMultiActionListWidgetItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
