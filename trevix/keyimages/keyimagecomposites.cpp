/*
 * Paints several item pictures onto one transparent canvas. wheel() and trigger() ask the callback
 * for their items and place them through drawFitted(), the middle one last; wheel() then adds
 * dots, with activeDot() choosing the red one.
 */
#include "keyimages/keyimagecomposites.h"

#include <QPainter>

namespace {

// The picture is placed at the box's top left corner and not centred in it. The opacity stays set
// on the painter afterwards.
void drawFitted(QPainter &painter, const QImage &image, const QSize &box, const QPoint &at, double opacity)
{
    if (image.isNull())
        return;
    painter.setOpacity(opacity);
    painter.drawImage(at, image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

// Nine dots stand for longer lists: with 12 items, indexes 0 to 7 have their own dot, 8 to 10
// share dot 7 and 11 takes dot 8.
int KeyImageComposites::activeDot(int count, int index)
{
    if (index < 8)
        return index;
    if (index < count)
        return index == count - 1 ? 8 : 7;
    return index;
}

QImage KeyImageComposites::wheel(int count, int index, const ItemImage &item)
{
    if (count <= 0)
        return QImage();
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The platform's remainder: a negative index gives negative positions, which are null.
    const QImage previous = item((count + index - 1) % count);
    const QImage next = item((index + 1) % count);
    const QImage current = item(index % count);
    drawFitted(painter, previous, QSize(60, 60), QPoint(0, 20), 0.6);
    drawFitted(painter, next, QSize(60, 60), QPoint(116, 20), 0.6);
    // Drawn last because its box, x 53 to 133, overlaps both neighbours' boxes.
    drawFitted(painter, current, QSize(80, 80), QPoint(53, 10), 1.0);
    painter.setOpacity(1.0);
    const int dots = qMin(count, 9);
    const int active = activeDot(count, index);
    for (int i = 0; i < dots; ++i) {
        // Spaces the dots evenly: three dots lie at x 44, 88 and 132.
        const int x = (kWidth * (i + 1)) / (dots + 1);
        const bool isActive = i == active;
        const QColor colour = isActive ? QColor(Qt::red) : QColor(Qt::white);
        const int radius = !isActive && count > 9 && i == dots - 1 ? 3 : 5;
        painter.setPen(colour);
        painter.setBrush(QBrush(colour, Qt::SolidPattern));
        painter.drawEllipse(QRect(x - radius, 97 - radius, 2 * radius, 2 * radius));
    }
    painter.end();
    return canvas;
}

QImage KeyImageComposites::trigger(const ItemImage &item)
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    const QImage left = item(1);
    const QImage right = item(2);
    const QImage middle = item(0);
    // The side boxes end at x 50 and start at 126, clear of the middle one at 53 to 123.
    drawFitted(painter, left, QSize(50, 50), QPoint(0, 30), 0.8);
    drawFitted(painter, right, QSize(50, 50), QPoint(126, 30), 0.8);
    drawFitted(painter, middle, QSize(70, 70), QPoint(53, 20), 1.0);
    painter.end();
    return canvas;
}
