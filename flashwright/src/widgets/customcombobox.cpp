#include "customcombobox.h"

#include <QDebug>
#include <QEnterEvent>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOptionComboBox>

QSize CustomComboBox::CustomItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), RowHeight);
}

CustomComboBox::CustomComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setMouseTracking(true);
    // The combo box takes ownership of the view it is given.
    listView = new QListView;
    listView->setFixedHeight(itemHeight);
    listView->setItemDelegate(new CustomItemDelegate(this));
    listView->setSpacing(0);
    setView(listView);
}

void CustomComboBox::setPopupListHeight(int height)
{
    itemHeight = height;
    listView->setFixedHeight(height);
}

QString CustomComboBox::arrowPicture() const
{
    const bool highlighted = popupOpen || property("hover").toBool();
    return highlighted ? QStringLiteral(":/images/DropDownArrowHighlight.png") : QStringLiteral(":/images/DropDownArrow.png");
}

void CustomComboBox::enterEvent(QEnterEvent *event)
{
    setCursor(Qt::PointingHandCursor);
    setProperty("hover", true);
    update();
    QComboBox::enterEvent(event);
}

void CustomComboBox::leaveEvent(QEvent *event)
{
    setProperty("hover", false);
    update();
    QComboBox::leaveEvent(event);
}

void CustomComboBox::showPopup()
{
    QComboBox::showPopup();
    popupOpen = true;
    qDebug() << "Dropdown is now visible";
}

void CustomComboBox::hidePopup()
{
    QComboBox::hidePopup();
    popupOpen = false;
    qDebug() << "Dropdown is now hidden";
}

void CustomComboBox::paintEvent(QPaintEvent *)
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QPen borderPen(QColor(QStringLiteral("#A5ACB2")), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const QRectF border = QRectF(option.rect).adjusted(1, 1, -1, -1);
    painter.setPen(borderPen);
    painter.setBrush(option.palette.brush(option.palette.currentColorGroup(), QPalette::Base));
    painter.drawRoundedRect(border, 1, 1, Qt::AbsoluteSize);

    painter.setPen(option.palette.color(QPalette::Active, QPalette::Text));
    painter.setFont(QFont(QStringLiteral("Arial"), 10));
    const QRect textRect(option.rect.left() + 5, option.rect.top(), option.rect.width() - 35, option.rect.height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, currentText());

    const QPixmap arrow(arrowPicture());
    if (!arrow.isNull()) {
        const int w = arrow.width();
        const int h = arrow.height();
        const QRectF arrowRect(width() - w + 1, height() - h + 1, w - 2, h - 2);
        QPainterPath clip;
        clip.addRoundedRect(arrowRect, 1, 1, Qt::AbsoluteSize);
        painter.setClipPath(clip);
        painter.drawPixmap(arrowRect, arrow, QRectF(arrow.rect()));
    }
    painter.setPen(borderPen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(border, 1, 1, Qt::AbsoluteSize);
}

void CustomComboBox::resizeEvent(QResizeEvent *event)
{
    QComboBox::resizeEvent(event);
}
