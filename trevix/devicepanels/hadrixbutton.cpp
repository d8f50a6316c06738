/*
 * Paints one of two preloaded pictures scaled to a fixed 50 x 50 label and turns a left press into
 * clicked(); the press itself does not change the picture.
 */
#include "devicepanels/hadrixbutton.h"

#include <QMouseEvent>

HadrixButton::HadrixButton(const QString &selectedPath, const QString &normalPath, QWidget *parent)
    : QLabel(parent), m_selectedImage(selectedPath), m_normalImage(normalPath)
{
    setPixmap(m_normalImage);
    setScaledContents(true);
    setFixedSize(50, 50);
}

void HadrixButton::setisShow(bool selected)
{
    m_selected = selected;
    setPixmap(selected ? m_selectedImage : m_normalImage);
}

void HadrixButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}
