#pragma once

#include <QStyledItemDelegate>

// The item delegate of the settings combo boxes: items never show a focus frame.
class CustomStyleItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
