/*
 * Draws the face of one key and turns a left press and release on it into a click. The setters
 * only store state and request a repaint; paintEvent builds the picture from the stored colours,
 * opacity, border width and pixmap. Pressing saves the current geometry and shrinks the widget,
 * and both the release and the leave handler go back through restoreGeometry. The m_pressed flag
 * links these handlers, so a release without a preceding left press does nothing here.
 */
#include "deviceview/virtualdevicebtn.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

#include <cmath>

VirtualDeviceBtn::VirtualDeviceBtn(QWidget *parent)
    : QLabel(parent)
{
    setAttribute(Qt::WA_Hover, true);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
}

// Hides QLabel's method of the same name: the picture stays in m_pixmap and is drawn by
// paintEvent, not by QLabel.
void VirtualDeviceBtn::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    update();
}

// Changes only the alpha of the two drawing colours and requests no repaint, so the caller has to
// call update().
void VirtualDeviceBtn::applyOpacity(double opacity)
{
    m_opacity = opacity;
    m_fillColor.setAlphaF(float(opacity));
    m_strokeColor.setAlphaF(float(opacity));
}

void VirtualDeviceBtn::setBackgroundColor(const QColor &colour)
{
    m_backgroundColor = colour;
    applyOpacity(colour.alphaF());
    update();
}

void VirtualDeviceBtn::setBorderColor(const QColor &colour)
{
    if (!colour.isValid())
        return;
    m_borderColor = colour;
    m_strokeColor = colour;
    // The alpha of the given colour is replaced, so the stroke fades with the rest of the face.
    m_strokeColor.setAlphaF(float(m_opacity));
    update();
}

void VirtualDeviceBtn::MydrawRoundedPixmap(QPainter *painter, const QRect &rect, const QPixmap &pixmap, int radius,
                                           double opacity)
{
    if (!painter || pixmap.isNull() || !rect.isValid())
        return;
    // The scaled picture covers the whole rect and may stick out on one axis: 200 x 100 in a 92 x
    // 92 rect becomes 184 x 92, so x lies 46 left of the rect and the clip cuts both sides evenly.
    const QPixmap scaled = pixmap.scaled(rect.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setOpacity(opacity);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect), radius, radius);
    painter->setClipPath(clip, Qt::ReplaceClip);
    const int x = rect.x() + (rect.width() - scaled.width()) / 2;
    const int y = rect.y() + (rect.height() - scaled.height()) / 2;
    painter->drawPixmap(x, y, scaled);
    painter->restore();
}

QColor VirtualDeviceBtn::darkenColor(const QColor &colour, int factor)
{
    if (factor < 0 || factor > 254)
        return colour;
    const QColor hsv = colour.toHsv();
    return QColor::fromHsv(hsv.hsvHue(), hsv.hsvSaturation(), 40, 255).toRgb();
}

void VirtualDeviceBtn::animateTo(double target)
{
    // No scale animation is made for the face; the press look is the fixed 70 % shrink.
    if (!m_animation)
        return;
    m_animation->stop();
    m_animation->setStartValue(m_scale);
    m_animation->setEndValue(target);
    m_animation->start();
}

void VirtualDeviceBtn::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_savedGeometry = geometry();
    const int w = m_savedGeometry.width();
    const int h = m_savedGeometry.height();
    // With w = 100 the inner width is 70 and dx is 15, which keeps the centre in place.
    const int dx = (w - int(std::floor(0.7 * w))) / 2;
    const int dy = (h - int(std::floor(0.7 * h))) / 2;
    setGeometry(m_savedGeometry.adjusted(dx, dy, -dx, -dy));
    setFixedSize(int(std::lround(0.7 * w)), int(std::lround(0.7 * h)));
    emit pressed();
    // Accepting the event keeps a left press from reaching the parent cell, whose press handler
    // would start a drag.
    event->accept();
}

void VirtualDeviceBtn::restoreGeometry()
{
    // The fixed size has to grow first, because setGeometry is bounded by it and would otherwise
    // keep the shrunken size.
    setFixedSize(m_savedGeometry.size());
    setGeometry(m_savedGeometry);
    m_pressed = false;
}

void VirtualDeviceBtn::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    // The full size is back and m_pressed is cleared before clicked runs its receivers.
    restoreGeometry();
    event->accept();
    emit clicked();
}

void VirtualDeviceBtn::leaveEvent(QEvent *event)
{
    if (m_pressed || m_scale < 1.0)
        restoreGeometry();
    QLabel::leaveEvent(event);
}

void VirtualDeviceBtn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const int w = width();
    const int h = height();
    const int b = m_borderWidth;
    const int radius = w / 5;
    const QRect plate(b, b, w - 2 * b, h - 2 * b);

    // Source mode replaces the pixels with their alpha, so a half-transparent fill does not blend
    // with what was there before.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QPainterPath path;
    path.addRoundedRect(QRectF(plate), radius, radius);
    painter.fillPath(path, m_fillColor);

    if (!m_pixmap.isNull()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // QRect's corner points are inclusive, hence the extra 1: for w = 100 and b = 4 it spans 4
        // to 95, the same 92 pixels as plate.
        MydrawRoundedPixmap(&painter, QRect(QPoint(b, b), QPoint(w - 1 - b, h - 1 - b)), m_pixmap, radius, m_opacity);
    }

    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The stroke is centred on the plate's edge and drawn last, so its inner half covers the rim
    // of the picture. A width of 0 gives Qt's one-pixel cosmetic line.
    QPen pen(m_strokeColor, b, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}
