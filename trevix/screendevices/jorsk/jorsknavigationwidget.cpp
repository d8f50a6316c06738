#include "screendevices/jorsk/jorsknavigationwidget.h"

#include <QPainter>
#include <QPainterPath>

void JorskNavigationWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 11, 11);
    painter.fillPath(path, QColor(82, 113, 119, 150));
    painter.setPen(QPen(QColor(255, 255, 255, 32), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPath(path);
}

void JorskSceneButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(244, 239, 229, underMouse() ? 38 : 20));
    painter.drawEllipse(rect());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 72), 1.0));
    painter.drawEllipse(QRectF(0.75, 0.75, width() - 1.5, height() - 1.5));
    painter.setPen(QColor(243, 245, 240));
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("▥"));
}
