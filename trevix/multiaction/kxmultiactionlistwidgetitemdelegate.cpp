/*
 * Draws a list row by hand from four strings in the item's user roles: two picture paths and two
 * lines of text. The base class's paint is not called, so the selection colour, text and pictures
 * come from here alone.
 */
#include "multiaction/kxmultiactionlistwidgetitemdelegate.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

KXMultiActionListWidgetItemDelegate::KXMultiActionListWidgetItemDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void KXMultiActionListWidgetItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                                const QModelIndex &index) const
{
    const QRect r = option.rect;
    const int left = r.left();
    const int top = r.top();
    const int right = r.right();
    const int bottom = r.bottom();
    // QRect's bottom is top + height - 1: a 44-pixel row at top 0 has bottom 43 and centre 21, so
    // its icon covers 12 to 31.
    const int centre = (top + bottom) / 2;
    // Places are reckoned from the row's left edge and mirrored in a right-to-left list.
    const auto place = [&option, &r](const QRect &fromLeft) { return QStyle::visualRect(option.direction, r, fromLeft); };
    // The side is already chosen from the direction here; AlignAbsolute keeps Qt from swapping
    // left and right a second time.
    const Qt::Alignment leading =
        Qt::AlignAbsolute | (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);

    painter->save();
    painter->setPen(QColor(230, 230, 230));
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    if (option.state & QStyle::State_Selected)
        painter->fillRect(r, QColor(0, 120, 255));

    // An empty or unloadable path gives a null pixmap; the picture is then left out and the text
    // stays where it is.
    const QPixmap icon(index.data(Qt::UserRole + 1).toString());
    if (!icon.isNull())
        painter->drawPixmap(place(QRect(left + 11, centre - 9, 20, 20)), icon);
    if (option.widget)
        painter->setFont(option.widget->font());
    painter->drawText(place(QRect(QPoint(left + 40, top), QPoint(right, top + 20))), leading | Qt::AlignVCenter,
                      index.data(Qt::UserRole + 2).toString());
    painter->drawText(place(QRect(QPoint(left + 40, top + 20), QPoint(right, bottom))), leading | Qt::AlignVCenter,
                      index.data(Qt::UserRole + 3).toString());
    const QPixmap menu(index.data(Qt::UserRole + 4).toString());
    if (!menu.isNull())
        painter->drawPixmap(place(QRect(right - 31, centre - 11, 24, 24)), menu);
    painter->restore();
}
