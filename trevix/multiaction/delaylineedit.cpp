#include "multiaction/delaylineedit.h"

#include <QIntValidator>
#include <QPainter>

DelayLineEdit::DelayLineEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new QIntValidator(this));
    setTextMargins(0, 0, 30, 0);
}

void DelayLineEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::white);
    painter.drawText(QRect(width() - 50, 0, 44, height()), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("ms"));
}
