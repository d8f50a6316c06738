/*
 * Paints the edition's frame afresh on each paint event from the current width and minimum size,
 * keeping no state between paints.
 */
#include "canvas/kxactioncanvasdeviceborderwidget.h"

#include "edition/kxcoreconfiguration.h"

#include <QPainter>

KXActionCanvasDeviceBorderWidget::KXActionCanvasDeviceBorderWidget(QWidget *parent) : QWidget(parent) {}

KXActionCanvasDeviceBorderWidget::~KXActionCanvasDeviceBorderWidget() = default;

// Width 800 with minimum size 600x400 gives x 100, y 2, 600 by 396. The 4-wide pen reaches 2
// pixels beyond the outline, so the stroke spans exactly the minimum height.
QRect KXActionCanvasDeviceBorderWidget::frameRect(int width, const QSize &minimumSize)
{
    // Integer division truncating toward zero, as C++ does.
    return QRect((width - minimumSize.width()) / 2, 2, minimumSize.width(), minimumSize.height() - 4);
}

void KXActionCanvasDeviceBorderWidget::paintEvent(QPaintEvent *event)
{
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("Ondavis")) {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.setBrush(Qt::NoBrush);
        QPen pen = painter.pen();
        pen.setColor(Qt::white);
        pen.setWidth(4);
        painter.setPen(pen);
        painter.drawRoundedRect(frameRect(width(), minimumSize()), 40, 40);
    }
    QWidget::paintEvent(event);
}
