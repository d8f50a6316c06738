#include "deviceview/kxknobbackground.h"

#include <QConicalGradient>
#include <QPainter>
#include <QRadialGradient>

KXKnobBackground::KXKnobBackground(const QColor &colour, QWidget *parent) : QWidget(parent), m_colour(colour)
{
    setStyleSheet(QStringLiteral("QWidget { border: none; background-color: %1; }").arg(colour.name()));
}

QRect KXKnobBackground::innerDiscRect(const QSize &size)
{
    const int innerWidth = int(0.8 * size.width());
    const int innerHeight = int(0.8 * size.height());
    const int dx = (size.width() - innerWidth) / 2;
    const int dy = (size.height() - innerHeight) / 2;
    return QRect(QPoint(dx + 1, dy + 1), QPoint(dx + innerWidth, dy + innerHeight));
}

void KXKnobBackground::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setPen(m_colour);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

        QConicalGradient ring(0, 0, 0);
        ring.setColorAt(0, Qt::transparent);
        ring.setColorAt(0.75, QColor(75, 75, 75));
        ring.setColorAt(0.8, QColor(35, 35, 35));
        ring.setColorAt(0.85, Qt::black);
        ring.setColorAt(0.88, QColor(75, 75, 75));
        ring.setColorAt(0.9, QColor(110, 110, 110));
        ring.setColorAt(0.95, QColor(35, 35, 35));
        ring.setColorAt(1.0, Qt::black);
        painter.setBrush(ring);
        painter.drawEllipse(QRect(0, 0, width(), height()));

        QRadialGradient disc((width() - 1) / 2, (height() - 1) / 2, width() / 2);
        disc.setColorAt(0, m_colour);
        disc.setColorAt(1, m_colour);
        painter.setBrush(disc);
        painter.drawEllipse(innerDiscRect(size()));
    }
    QWidget::paintEvent(event);
}
