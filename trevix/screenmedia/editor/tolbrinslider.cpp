/*
 * Paints a flat slider over QSlider's own behaviour. paintEvent passes the widget's groove height
 * and handle radius to the static paintFlatSlider, which works on any QSlider and draws groove,
 * optional ticks and handle in that order, so the handle lies on top.
 */
#include "screenmedia/editor/tolbrinslider.h"

#include <QPainter>
#include <QStyle>

namespace {
const QColor kGroove(150, 150, 150);
const QColor kHandle(249, 249, 249);
} // namespace

TolbrinSlider::TolbrinSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
}

void TolbrinSlider::setGrooveHeight(int height)
{
    m_grooveHeight = height;
    update();
}

void TolbrinSlider::setHandleRadius(int radius)
{
    m_handleRadius = radius;
    update();
}

QList<int> TolbrinSlider::tickOffsets(int minimum, int maximum, int span)
{
    const int range = maximum - minimum;
    if (range < 0)
        return {};
    if (range == 0)
        return {0}; // a slider of one value gets one dot at its left end
    QList<int> offsets;
    // Multiplying before dividing keeps the last dot exactly at span: range 3 and span 100 give 0,
    // 33, 66, 100.
    for (int i = 0; i <= range; ++i)
        offsets.append((i * span) / range);
    return offsets;
}

void TolbrinSlider::paintFlatSlider(QSlider *slider, QPainter &painter, int g, int r, bool ticks)
{
    const int w = slider->width();
    const int h = slider->height();
    // The groove leaves 10 pixels free at each end: a width of 120 gives span 100.
    const int span = w - 20;
    const int pos = QStyle::sliderPositionFromValue(slider->minimum(), slider->maximum(), slider->value(), span, false);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGroove);
    painter.drawRoundedRect(QRect(10, h / 2 - g / 2, span, g), g / 2, g / 2);
    if (ticks) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        for (int x : tickOffsets(slider->minimum(), slider->maximum(), span))
            painter.drawEllipse(QRect(QPoint(x + 8, h / 2 - 2), QPoint(x + 11, h / 2 + 1)));
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(kHandle);
    // With radius 6 and the value at its minimum, the centre is at x 7 and the handle covers 1 to
    // 13.
    const QPointF centre(pos - r / 2 + 10, h / 2);
    painter.drawEllipse(QRectF(centre.x() - r, centre.y() - r, 2.0 * r, 2.0 * r));
}

void TolbrinSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFlatSlider(this, painter, m_grooveHeight, m_handleRadius, false);
}
