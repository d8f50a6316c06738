/*
 * Paints its whole rectangle in one colour, choosing the shape from the current width alone, so an
 * animation of geometry and colour needs no further calls.
 */
#include "devicepanels/myhline.h"

#include <QPainter>
#include <QVariant>

MyHLine::MyHLine(QWidget *parent) : QWidget(parent)
{
    setDefaultSize();
}

void MyHLine::setDefaultSize()
{
    // Keeps the position and resets only the size.
    setGeometry(QRect(pos(), m_defaultSize));
}

void MyHLine::AnimationsetBackgroundColor(const QVariant &value)
{
    m_color = value.value<QColor>();
    update();
}

void MyHLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    if (width() == m_defaultSize.width()) {
        painter.drawEllipse(rect());
        return;
    }
    // At height 4 the radius is 2.
    const int radius = qAbs(height() / 2);
    painter.drawRoundedRect(rect(), radius, radius);
}
