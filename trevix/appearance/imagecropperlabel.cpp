/*
 * Shows a picture fitted into the label with a crop frame over it, lets the mouse move or resize
 * the frame, and cuts out the framed part. The frame and the picture's place are kept in label
 * coordinates, and m_scaledRate, label pixels per picture pixel, converts them back for the cut.
 * m_original stays untouched as the source of each zoom, m_working is the zoomed copy that is cut,
 * and m_shown is what the label displays. Changes of picture, shape or zoom pass through
 * resetCropperPos, which recomputes the frame; mouse drags edit it directly.
 */
#include "appearance/imagecropperlabel.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

ImageCropperLabel::ImageCropperLabel(int width, int height, QWidget *parent) : QLabel(parent)
{
    setFixedSize(width, height);
    setAlignment(Qt::AlignCenter);
    // Move events are needed without a pressed button too, so that the cursor can change over the
    // grips.
    setMouseTracking(true);
}

void ImageCropperLabel::setOriginalImage(const QPixmap &pixmap)
{
    m_original = pixmap;
    m_zoomStep = 0;
    setScaledImage(pixmap, true);
}

// Fits the picture into the label and centres it. In a 400x300 label, an 800x400 picture gets the
// rate 0.5 and the rectangle 400x200 at (0, 50); a 300x600 one gets 0.5 as well and 150x300 at
// (125, 0).
void ImageCropperLabel::setScaledImage(const QPixmap &pixmap, bool recentre)
{
    m_working = pixmap;
    const int W = m_working.width();
    const int H = m_working.height();
    const int LW = width();
    const int LH = height();
    // An empty picture leaves the previous placement and rate in place; getCroppedImage then
    // returns null because m_working is null.
    if (W <= 0 || H <= 0)
        return;
    int w = 0;
    int h = 0;
    QPoint corner;
    // Compares W/H with LW/LH by cross products, which avoids rounding; the 64-bit type keeps
    // large sizes from overflowing.
    if (qint64(W) * LH < qint64(H) * LW) {
        m_scaledRate = double(LH) / H;
        w = int(W * m_scaledRate);
        h = LH;
        corner = QPoint((LW - w) / 2, 0);
    } else {
        m_scaledRate = double(LW) / W;
        h = int(H * m_scaledRate);
        w = LW;
        corner = QPoint(0, (LH - h) / 2);
    }
    m_imageRect = QRect(corner, QSize(w, h));
    m_shown = m_working.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QLabel::setPixmap(m_shown);
    // The test depends on the numeric values of CropperShape, as does the one in paintEvent, so
    // reordering the enumerators changes which shapes pass.
    if (int(m_shape) >= 3)
        m_cropperRect.setSize(QSize(int(m_fixedSize.width() * m_scaledRate), int(m_fixedSize.height() * m_scaledRate)));
    resetCropperPos(recentre);
}

void ImageCropperLabel::resetCropperPos(bool recentre)
{
    const int LW = width();
    const int LH = height();
    switch (m_shape) {
    case CropperShape::Rect:
    case CropperShape::Ellipse:
    case CropperShape::Square:
    case CropperShape::Circle: {
        // The first frame takes in the whole picture (the largest centred square for the
        // square shapes), so OK without a drag keeps all of it; a zoom keeps the user's
        // frame, inside the picture.
        const bool square = m_shape == CropperShape::Square || m_shape == CropperShape::Circle;
        const int side = qMin(m_imageRect.width(), m_imageRect.height());
        if (recentre) {
            const QSize size = square ? QSize(side, side) : m_imageRect.size();
            m_cropperRect = QRect(QPoint(0, 0), size);
            m_cropperRect.moveCenter(m_imageRect.center());
        } else {
            // Shrinking the frame to the picture first guarantees that the lower bound passed to
            // qBound below does not exceed the upper one.
            QSize size = m_cropperRect.size().boundedTo(m_imageRect.size());
            if (square)
                size = QSize(qMin(size.width(), size.height()), qMin(size.width(), size.height()));
            QPoint corner = m_cropperRect.topLeft();
            // QRect::right() is left + width - 1, hence the + 1. With a picture from 0 to 399 and
            // a frame 100 wide, the corner may reach 300, where the frame ends exactly at 399.
            corner.setX(qBound(m_imageRect.left(), corner.x(), m_imageRect.right() + 1 - size.width()));
            corner.setY(qBound(m_imageRect.top(), corner.y(), m_imageRect.bottom() + 1 - size.height()));
            m_cropperRect = QRect(corner, size);
        }
        break;
    }
    case CropperShape::FixedRect:
    case CropperShape::FixedEllipse: {
        // The fixed size is given in picture pixels and scaled to the label: 200x100 at rate 0.5
        // becomes 100x50, placed at (150, 125) in a 400x300 label. recentre plays no part, so a
        // zoom puts a fixed frame back in the middle.
        const QSize size(int(m_fixedSize.width() * m_scaledRate), int(m_fixedSize.height() * m_scaledRate));
        m_cropperRect = QRect((LW - size.width()) / 2, (LH - size.height()) / 2, size.width(), size.height());
        break;
    }
    default:
        break;
    }
    update();
}

// The shapes without a fixed size pass the stored one through, so it is not lost when the shape
// changes.
void ImageCropperLabel::setRectCropper() { setCropper(CropperShape::Rect, m_fixedSize.size()); }
void ImageCropperLabel::setSquareCropper() { setCropper(CropperShape::Square, m_fixedSize.size()); }
void ImageCropperLabel::setEllipseCropper() { setCropper(CropperShape::Ellipse, m_fixedSize.size()); }
void ImageCropperLabel::setCircleCropper() { setCropper(CropperShape::Circle, m_fixedSize.size()); }
void ImageCropperLabel::setFixedRectCropper(QSize size) { setCropper(CropperShape::FixedRect, size); }
void ImageCropperLabel::setFixedEllipseCropper(QSize size) { setCropper(CropperShape::FixedEllipse, size); }

// Discards the user's frame and starts a new one. No croppedImageChanged is emitted, so a caller
// that shows the size has to read it itself.
void ImageCropperLabel::setCropper(CropperShape shape, QSize size)
{
    m_shape = shape;
    m_fixedSize = QRect(QPoint(0, 0), size);
    resetCropperPos(true);
}

// Keeps the shape. With a free or square shape the frame is still reset to its starting position.
void ImageCropperLabel::setCropperFixedSize(int width, int height)
{
    m_fixedSize = QRect(0, 0, width, height);
    resetCropperPos(true);
}

void ImageCropperLabel::setCropperFixedWidth(int width) { setCropperFixedSize(width, m_fixedSize.height()); }
void ImageCropperLabel::setCropperFixedHeight(int height) { setCropperFixedSize(m_fixedSize.width(), height); }

QPixmap ImageCropperLabel::getCroppedImage() { return getCroppedImage(m_outputShape); }

// Maps the frame back to picture pixels. With the picture at (0, 50) and rate 0.5, a 200x100 frame
// at (100, 100) cuts 400x200 at (200, 100). The cut comes from m_working, so after a zoom its size
// counts in zoomed pixels.
QPixmap ImageCropperLabel::getCroppedImage(OutputShape shape)
{
    // Besides the missing picture, this keeps the divisions below from dividing by zero.
    if (m_working.isNull() || m_scaledRate <= 0)
        return QPixmap();
    const QRect cut(int((m_cropperRect.left() - m_imageRect.left()) / m_scaledRate),
                    int((m_cropperRect.top() - m_imageRect.top()) / m_scaledRate),
                    int(m_cropperRect.width() / m_scaledRate), int(m_cropperRect.height() / m_scaledRate));
    QPixmap result = m_working.copy(cut);
    if (shape == OutputShape::Ellipse && !result.isNull()) {
        QBitmap mask(result.size());
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // In a mask, color0 pixels become transparent and color1 pixels stay visible, so the whole
        // bitmap is cleared before the shape is drawn.
        painter.fillRect(mask.rect(), Qt::color0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::color1);
        painter.drawRoundedRect(mask.rect(), 99, 99, Qt::AbsoluteSize);
        // The painter must have finished with the bitmap before it is used as a mask.
        painter.end();
        result.setMask(mask);
    }
    return result;
}

void ImageCropperLabel::enlargeTheImage()
{
    // The test comes before the step, so step 21 is the last one reached: a picture 800 wide grows
    // to 800 + 40 * 21 = 1640.
    if (m_zoomStep > 20)
        return;
    zoomTo(m_zoomStep + 1);
}

void ImageCropperLabel::zoomOutTheImage()
{
    if (m_zoomStep < -20)
        return;
    zoomTo(m_zoomStep - 1);
}

// Each step adds or removes a twentieth of the original size, in whole pixels. A picture 800 wide
// changes by 40: step 3 gives 920, step -18 gives 80, and step -19 would give 40 and is refused. A
// refused step leaves m_zoomStep as it was.
void ImageCropperLabel::zoomTo(int step)
{
    const int OW = m_original.width();
    const int OH = m_original.height();
    const QSize size(OW + (OW / 20) * step, OH + (OH / 20) * step);
    // Past 5 % steps below 70 px the frame and its grips no longer fit the picture.
    if (size.width() < 70 || size.height() < 70)
        return;
    m_zoomStep = step;
    // The label must be resized first, because setScaledImage fits the picture to width() and
    // height(). Both sizes then agree and the rate becomes 1.
    setFixedSize(size);
    // Scaling from m_original, not from m_working, keeps losses from adding up over several zooms.
    setScaledImage(m_original.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), false);
    emit croppedImageChanged();
}

// Doubling the distance avoids halving an odd edge: with an edge of 7, 3 px away is a hit and 4 px
// is not.
bool ImageCropperLabel::isPosNearDragSquare(const QPoint &a, const QPoint &b) const
{
    return 2 * std::abs(a.x() - b.x()) <= m_dragSquareEdge && 2 * std::abs(a.y() - b.y()) <= m_dragSquareEdge;
}

// Returns the zone under the pointer: 0 outside, 1 inside, and 2 to 9 for the grips, clockwise
// from the top left corner. Grips are tested before the inside because they overlap it; where
// grips of a small frame overlap each other, the first test wins.
int ImageCropperLabel::getPosInCropperRect(const QPoint &p) const
{
    const QRect &r = m_cropperRect;
    const int midX = (r.left() + r.right()) / 2;
    const int midY = (r.top() + r.bottom()) / 2;
    if (isPosNearDragSquare(p, QPoint(r.right(), midY)))
        return 5;
    if (isPosNearDragSquare(p, QPoint(r.right(), r.bottom())))
        return 6;
    if (isPosNearDragSquare(p, QPoint(midX, r.bottom())))
        return 7;
    if (isPosNearDragSquare(p, QPoint(r.left(), r.bottom())))
        return 8;
    if (isPosNearDragSquare(p, QPoint(r.left(), midY)))
        return 9;
    if (isPosNearDragSquare(p, QPoint(r.left(), r.top())))
        return 2;
    if (isPosNearDragSquare(p, QPoint(midX, r.top())))
        return 3;
    if (isPosNearDragSquare(p, QPoint(r.right(), r.top())))
        return 4;
    if (p.x() > r.left() && p.x() < r.right() && p.y() > r.top() && p.y() < r.bottom())
        return 1;
    return 0;
}

void ImageCropperLabel::changeCursor()
{
    // Free shapes can be resized at corners and edges, square ones at corners only, which the
    // cases below and mouseMoveEvent both follow.
    const bool resizable = isFree() || isSquare();
    switch (m_zone) {
    case 0:
        setCursor(Qt::ArrowCursor);
        break;
    case 1:
        setCursor(Qt::SizeAllCursor);
        break;
    case 2:
    case 6:
        if (resizable)
            setCursor(Qt::SizeFDiagCursor);
        break;
    case 4:
    case 8:
        if (resizable)
            setCursor(Qt::SizeBDiagCursor);
        break;
    case 3:
    case 7:
        if (isFree())
            setCursor(Qt::SizeVerCursor);
        break;
    case 5:
    case 9:
        if (isFree())
            setCursor(Qt::SizeHorCursor);
        break;
    default:
        break;
    }
}

void ImageCropperLabel::mousePressEvent(QMouseEvent *event)
{
    // Setting both positions makes the first move of a drag count from the press point.
    m_currPos = m_lastPos = event->position().toPoint();
    m_pressed = true;
}

void ImageCropperLabel::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = false;
    m_gripFixed = false;
    setCursor(Qt::ArrowCursor);
}

void ImageCropperLabel::mouseMoveEvent(QMouseEvent *event)
{
    m_currPos = event->position().toPoint();
    // Until a drag begins, the zone follows the pointer. After that it stays fixed, so a fast
    // pointer that leaves the grip still moves the same edge.
    if (!m_gripFixed) {
        m_zone = getPosInCropperRect(m_currPos);
        changeCursor();
    }
    // Moves outside the picture are dropped without updating m_lastPos, so the next move inside
    // covers the whole distance since the last accepted one.
    if (!m_pressed || !m_imageRect.contains(m_currPos))
        return;
    m_gripFixed = true;
    const int dx = m_currPos.x() - m_lastPos.x();
    const int dy = m_currPos.y() - m_lastPos.y();
    m_lastPos = m_currPos;
    const int px = m_currPos.x();
    const int py = m_currPos.y();
    const QRect before = m_cropperRect;
    switch (m_zone) {
    case 1:
        dragBy(dx, dy);
        break;
    case 2:
    case 4:
    case 6:
    case 8:
        if (isFree())
            dragCorner(px, py);
        else if (isSquare())
            dragSquareCorner(px, py);
        break;
    case 3:
        if (isFree() && m_cropperRect.bottom() - py >= m_minHeight)
            m_cropperRect.setTop(m_cropperRect.top() + dy);
        break;
    case 5:
        if (isFree() && px - m_cropperRect.left() >= m_minWidth)
            m_cropperRect.setRight(px);
        break;
    case 7:
        if (isFree() && py - m_cropperRect.top() >= m_minHeight)
            m_cropperRect.setBottom(m_cropperRect.bottom() + dy);
        break;
    case 9:
        if (isFree() && m_cropperRect.right() - px >= m_minWidth)
            m_cropperRect.setLeft(m_cropperRect.left() + dx);
        break;
    default:
        break;
    }
    // Listeners hear only of real changes; a drag stopped by a limit leaves the rectangle equal
    // and emits nothing.
    if (m_cropperRect != before)
        emit croppedImageChanged();
    update();
}

// The axes are checked separately, so a frame blocked at the left or right can still slide up and
// down. A step that would cross the border is dropped whole, not shortened: with 4 px left, a move
// of 6 does nothing on that axis.
void ImageCropperLabel::dragBy(int dx, int dy)
{
    if ((dx > 0 && m_cropperRect.right() + dx > m_imageRect.right())
        || (dx < 0 && m_cropperRect.left() + dx < m_imageRect.left()))
        dx = 0;
    if ((dy > 0 && m_cropperRect.bottom() + dy > m_imageRect.bottom())
        || (dy < 0 && m_cropperRect.top() + dy < m_imageRect.top()))
        dy = 0;
    m_cropperRect.translate(dx, dy);
}

// Each axis keeps its own minimum, so one side can go on moving while the other has stopped. There
// is no border check because mouseMoveEvent lets only points inside the picture through.
void ImageCropperLabel::dragCorner(int px, int py)
{
    QRect &r = m_cropperRect;
    const bool left = m_zone == 2 || m_zone == 8;
    const bool top = m_zone == 2 || m_zone == 4;
    if (left) {
        if (r.right() - px >= m_minWidth)
            r.setLeft(px);
    } else if (px - r.left() >= m_minWidth) {
        r.setRight(px);
    }
    if (top) {
        if (r.bottom() - py >= m_minHeight)
            r.setTop(py);
    } else if (py - r.top() >= m_minHeight) {
        r.setBottom(py);
    }
}

void ImageCropperLabel::dragSquareCorner(int px, int py)
{
    QRect &r = m_cropperRect;
    const bool left = m_zone == 2 || m_zone == 8;
    const bool top = m_zone == 2 || m_zone == 4;
    // (ox, oy) is the corner opposite the grip, which stays in place.
    const int ox = left ? r.right() : r.left();
    const int oy = top ? r.bottom() : r.top();
    const int w = left ? ox - px : px - ox;
    const int h = top ? oy - py : py - oy;
    if (w < m_minWidth || h < m_minHeight)
        return;
    // The longer distance sets the side. With the fixed corner at (100, 100) and the pointer at
    // (180, 150), the side is 80 and the new corner (180, 180), provided both distances reach the
    // minimums.
    const int side = qMax(w, h);
    const int x = left ? ox - side : ox + side;
    const int y = top ? oy - side : oy + side;
    // The corner can lie beyond the pointer, so it needs a check of its own against the picture;
    // outside it, the move is ignored.
    if (x < m_imageRect.left() || x > m_imageRect.right() || y < m_imageRect.top() || y > m_imageRect.bottom())
        return;
    if (left)
        r.setLeft(x);
    else
        r.setRight(x);
    if (top)
        r.setTop(y);
    else
        r.setBottom(y);
}

// The order sets what lies on top: picture, dimming, grips, border. The helpers each open their
// own QPainter, so none may still be active here when they are called.
void ImageCropperLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (m_dimming) {
        if (int(m_shape) >= 4)
            drawEllipseOpacity();
        else
            drawRectOpacity();
    }
    if (m_showDragSquare) {
        if (isFree())
            drawSquareEdge(false);
        else if (isSquare())
            drawSquareEdge(true);
    }
    if (m_showRectBorder) {
        QPainter painter(this);
        painter.setPen(m_borderPen);
        painter.drawRect(m_cropperRect);
    }
}

void ImageCropperLabel::drawRectOpacity()
{
    QPainterPath path;
    path.addRect(m_imageRect);
    QPainterPath cropper;
    cropper.addRect(m_cropperRect);
    // Subtracting the frame leaves only the rest of the picture to darken; label space beside the
    // picture stays as it is.
    drawOpacity(path.subtracted(cropper));
}

void ImageCropperLabel::drawEllipseOpacity()
{
    QPainterPath path;
    path.addRect(m_imageRect);
    QPainterPath cropper;
    cropper.addEllipse(m_cropperRect);
    drawOpacity(path.subtracted(cropper));
}

void ImageCropperLabel::drawOpacity(const QPainterPath &path)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.fillPath(path, QBrush(Qt::black));
}

void ImageCropperLabel::drawSquareEdge(bool cornersOnly)
{
    const QRect &r = m_cropperRect;
    QList<QPoint> points{r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
    // The edge grips are drawn only for free shapes, the ones whose edges can be dragged.
    if (!cornersOnly)
        points << QPoint(r.left(), r.top() + r.height() / 2) << QPoint(r.left() + r.width() / 2, r.top())
               << QPoint(r.right(), r.top() + r.height() / 2) << QPoint(r.left() + r.width() / 2, r.bottom());
    for (const QPoint &point : points)
        drawFillRect(point, m_dragSquareEdge, m_dragSquareColor);
}

void ImageCropperLabel::drawFillRect(QPoint centre, int edge, QColor colour)
{
    QPainter painter(this);
    // An edge of 7 covers 3 px on each side of the centre; an edge of 8 covers 4 before it and 3
    // after.
    painter.fillRect(QRect(centre.x() - edge / 2, centre.y() - edge / 2, edge, edge), colour);
}
