/*
 * A horizontal slider that leaves its drawing to TolbrinSlider and replaces QSlider's mouse
 * handling. Press and drag both send the pointer's x through valueAt to setValue, and the pressed
 * flag limits dragging to the time between press and release.
 */
#include "screenmedia/editor/customslidert.h"

#include "screenmedia/editor/tolbrinslider.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

CustomSliderT::CustomSliderT(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
    setFixedWidth(175);
}

void CustomSliderT::setGrooveHeight(int height)
{
    if (height == m_grooveHeight)
        return;
    m_grooveHeight = height;
    update();
}

void CustomSliderT::setHandleRadius(int radius)
{
    if (radius == m_handleRadius)
        return;
    m_handleRadius = radius;
    update();
}

void CustomSliderT::setShowTicks(bool show)
{
    if (show == m_showTicks)
        return;
    m_showTicks = show;
    update();
}

int CustomSliderT::valueAt(int x) const
{
    const int span = width() - 20;
    // Avoids a division by zero or a negative span in a very narrow widget.
    if (span <= 0)
        return minimum();
    // Integer division rounds down: with width 175 and range 0 to 100, x 77 gives 7700 / 155 = 49.
    // At x 175 the result is 112, which setValue bounds to 100.
    return minimum() + ((maximum() - minimum()) * x) / span;
}

void CustomSliderT::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    TolbrinSlider::paintFlatSlider(this, painter, m_grooveHeight, m_handleRadius, m_showTicks);
}

void CustomSliderT::mousePressEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint(); // rounds halves away from zero
    setValue(valueAt(position.x()));
    m_pressed = true;
    m_pressPosition = position;
    QSlider::mouseMoveEvent(event);
}

void CustomSliderT::mouseMoveEvent(QMouseEvent *event)
{
    // A move with no press before it leaves the value alone.
    if (!m_pressed)
        return;
    setValue(valueAt(event->position().toPoint().x()));
    update();
}

void CustomSliderT::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = false;
}
