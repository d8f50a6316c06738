#include "multiaction/delaylineedit.h"

#include <QIntValidator>
#include <QPainter>
#include <QStyle>

DelayLineEdit::DelayLineEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new QIntValidator(this));
    // Room for the unit at the text's far end: on the left in a right-to-left interface.
    if (isRightToLeft())
        setTextMargins(30, 0, 0, 0);
    else
        setTextMargins(0, 0, 30, 0);
}

void DelayLineEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::white);
    // At the text's far end: the right edge, or the left one when right to left.
    const Qt::Alignment trailing = Qt::AlignAbsolute | (isRightToLeft() ? Qt::AlignLeft : Qt::AlignRight);
    painter.drawText(QStyle::visualRect(layoutDirection(), rect(), QRect(width() - 50, 0, 44, height())),
                     trailing | Qt::AlignVCenter, QStringLiteral("ms"));
}
