#include "mainwindow/styledlabeltext.h"

#include <QFontMetrics>
#include <QLabel>

void showStyledLabelText(QLabel *label, const QString &text, const QString &family, int pointSize, int weight,
                         const QColor &color, bool elide)
{
    QFont font(family);
    font.setPointSize(pointSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, color);
    label->setPalette(palette);
    label->setText(elide ? QFontMetrics(font).elidedText(text, Qt::ElideRight, label->width()) : text);
    if (elide)
        label->setToolTip(text);
}
