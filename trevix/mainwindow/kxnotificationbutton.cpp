#include "mainwindow/kxnotificationbutton.h"

#include <QPainter>
#include <QPainterPath>

KXNotificationButton::KXNotificationButton(QWidget *parent) : QPushButton(parent)
{
    setStyleSheet(QStringLiteral("QPushButton { border: 1px; } "));
}

namespace {

QPixmap drawBell(bool hovered)
{
    QPixmap picture(96, 96);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(45, 45, 45));
    painter.drawRoundedRect(QRectF(4, 4, 88, 88), 18, 18);
    const QColor ink = hovered ? QColor(255, 255, 255) : QColor(190, 190, 190);
    QPainterPath bell;
    bell.moveTo(48, 22);
    bell.cubicTo(34, 22, 30, 34, 30, 46);
    bell.lineTo(30, 58);
    bell.lineTo(24, 66);
    bell.lineTo(72, 66);
    bell.lineTo(66, 58);
    bell.lineTo(66, 46);
    bell.cubicTo(66, 34, 62, 22, 48, 22);
    painter.setPen(QPen(ink, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(bell);
    painter.drawArc(QRectF(40, 64, 16, 12), 180 * 16, 180 * 16);
    return picture;
}

} // namespace

QPixmap KXNotificationButton::bellPicture(bool hovered)
{
    static const QPixmap normal = drawBell(false);
    static const QPixmap hover = drawBell(true);
    return hovered ? hover : normal;
}

void KXNotificationButton::updateNotificationButtonState(bool unread)
{
    m_unread = unread;
    QPixmap overlay(size());
    overlay.fill(Qt::transparent);
    if (unread) {
        QPainter painter(&overlay);
        const QColor blue(0, 120, 255);
        painter.setPen(blue);
        painter.setBrush(blue);
        const int x = overlay.width() / 4;
        const int y = overlay.height() / 4;
        // Corners (x - 5, y - 5) and (x, y), both inclusive: 6 x 6 pixels.
        painter.drawEllipse(QRect(QPoint(x - 5, y - 5), QSize(5, 5)));
    }
    m_overlay = overlay;
    update();
}

void KXNotificationButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void KXNotificationButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

void KXNotificationButton::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    QPixmap bell = bellPicture(m_hovered);
    if (bell.size() != size())
        bell = bell.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawPixmap(0, 0, bell);
    if (!m_overlay.isNull())
        painter.drawPixmap(0, 0, m_overlay);
    // The push button's own frame and text are never drawn.
    QWidget::paintEvent(event);
}
