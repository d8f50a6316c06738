#include "keyboardmacros/actiondelegate.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTableWidget>

ActionDelegate::ActionDelegate(QTableWidget *table, QObject *parent) : QStyledItemDelegate(parent), m_table(table) {}

void ActionDelegate::setCallbacks(QObject *context, std::function<void()> remove, std::function<void(int row)> insertAbove,
                                  std::function<void(int row)> insertBelow)
{
    m_context = context;
    m_remove = std::move(remove);
    m_insertAbove = std::move(insertAbove);
    m_insertBelow = std::move(insertBelow);
}

QRect ActionDelegate::buttonRect(const QRect &cell, Button button)
{
    // Integer division rounds toward zero, also for a cell narrower than the group.
    const int x0 = cell.left() + (cell.width() - 76) / 2;
    const int y0 = cell.top() + (cell.height() - 24) / 2;
    return QRect(x0 + 26 * (int(button) - 1), y0, 24, 24);
}

ActionDelegate::Button ActionDelegate::buttonAt(const QRect &cell, const QPoint &point)
{
    for (Button button : {Delete, InsertAbove, InsertBelow}) {
        if (buttonRect(cell, button).contains(point))
            return button;
    }
    return None;
}

void ActionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    painter->save();
    const bool selected = opt.state & QStyle::State_Selected;
    painter->fillRect(opt.rect, QColor(selected ? "#45475a" : (index.row() % 2 ? "#1e1e2e" : "#181825")));
    QFont font = painter->font();
    font.setPixelSize(14);
    painter->setFont(font);
    static const QString labels[3] = {QStringLiteral("×"), QStringLiteral("↑"), QStringLiteral("↓")};
    for (Button button : {Delete, InsertAbove, InsertBelow}) {
        const QRect square = buttonRect(opt.rect, button);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor("#45475a"));
        painter->drawRoundedRect(square, 4, 4);
        painter->setPen(QColor("#cdd6f4"));
        painter->drawText(square, Qt::AlignCenter, labels[int(button) - 1]);
    }
    painter->restore();
}

bool ActionDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease || !m_context)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const Button button = buttonAt(option.rect, mouse->position().toPoint());
    if (button == None)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (m_table)
        m_table->selectRow(index.row());
    if (button == Delete && m_remove)
        m_remove();
    else if (button == InsertAbove && m_insertAbove)
        m_insertAbove(index.row());
    else if (button == InsertBelow && m_insertBelow)
        m_insertBelow(index.row());
    return true;
}
