/*
 * Paints a bell button from two layers: a cached bell picture, lighter under the pointer, and a
 * transparent overlay with the unread dot. Hover events only switch the bell, while
 * updateNotificationButtonState() rebuilds the overlay; both then ask for a repaint, and
 * paintEvent puts the layers together.
 */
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
    // A new pixmap has undefined content, and the corners outside the rounded square are not
    // painted later.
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
    // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock: starting at
    // 180 and running 180 further draws the lower half, the clapper under the bell.
    painter.drawArc(QRectF(40, 64, 16, 12), 180 * 16, 180 * 16);
    return picture;
}

} // namespace

QPixmap KXNotificationButton::unreadDot(const QSize &size, bool unread,
                                        const std::function<QPoint(const QSize &)> &topLeft)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    if (unread) {
        QPainter painter(&picture);
        const QColor blue(0, 120, 255);
        painter.setPen(blue);
        painter.setBrush(blue);
        // The one-pixel outline adds a pixel to the 5 x 5 box. On a 40 x 40 button the bell's dot
        // starts at 10 - 5 = 5 and reaches pixel 10.
        painter.drawEllipse(QRect(topLeft(size), QSize(5, 5)));
    }
    return picture;
}

QPixmap KXNotificationButton::bellPicture(bool hovered)
{
    // Both pictures are drawn on the first call and kept. They are local because a pixmap needs
    // the running GUI application, which does not exist yet when globals are set up.
    static const QPixmap normal = drawBell(false);
    static const QPixmap hover = drawBell(true);
    return hovered ? hover : normal;
}

void KXNotificationButton::updateNotificationButtonState(bool unread)
{
    m_unread = unread;
    // Corners (w/4 - 5, h/4 - 5) and (w/4, h/4), both inclusive: 6 x 6 pixels.
    const QPixmap overlay =
        unreadDot(size(), unread, [](const QSize &area) { return QPoint(area.width() / 4 - 5, area.height() / 4 - 5); });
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
    // The cached picture stays at 96 x 96; only this local copy is stretched, and a button that is
    // not square distorts the bell.
    if (bell.size() != size())
        bell = bell.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawPixmap(0, 0, bell);
    // Null until the first state update. With nothing unread it is fully transparent, so drawing
    // it changes nothing.
    if (!m_overlay.isNull())
        painter.drawPixmap(0, 0, m_overlay);
    // The push button's own frame and text are never drawn.
    QWidget::paintEvent(event);
}
