/*
 * Draws the switch and slides its knob: a left press flips the state through setChecked, which
 * emits toggled and then animates the offset property, and each step of the animation repaints
 * through setOffset.
 */
#include "devicepanels/toggleswitch.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

ToggleSwitch::ToggleSwitch(unsigned size, QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    m_animation = new QPropertyAnimation(this, "offset", this);
    m_animation->setDuration(150);
    // Size 0 sets no fixed size, leaving the geometry to the layout or caller; 20 gives a 40 x 20
    // switch.
    if (size != 0)
        setFixedSize(int(2 * size), int(size));
}

void ToggleSwitch::setOffset(int offset)
{
    m_offset = offset;
    update();
}

void ToggleSwitch::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    emit toggled(checked);
    m_animation->stop();
    // Starting from the present offset lets a press in mid-slide reverse without a jump. At 40 x
    // 20 the knob travels between 0 and 20.
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(checked ? width() - height() : 0);
    m_animation->start();
}

void ToggleSwitch::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setChecked(!m_checked);
    QWidget::mousePressEvent(event);
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_checked ? QColor(0, 200, 83) : QColor(204, 204, 204));
    const int radius = height() / 2;
    painter.drawRoundedRect(QRect(0, 0, width(), height()), radius, radius);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(m_offset, 0, height(), height()));
}
