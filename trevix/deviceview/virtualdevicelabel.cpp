/*
 * Shows one cell: a rounded plate in the background colour around the face, or, when the cell is
 * empty, just the corner fillets chosen by the arc mask. Size, colour and opacity arrive through
 * setters that check their input, keep it here and pass it on to the face. Clicks come up from the
 * face as sigClicking, while drags on the cell leave as offsets for the window to apply. Entering
 * or leaving the cell changes the opacity of the whole window through hoverWindow.
 */
#include "deviceview/virtualdevicelabel.h"

#include "deviceview/virtualdevicebtn.h"
#include "deviceview/virtualdevicewidget.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

VirtualDeviceLabel::VirtualDeviceLabel(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, true);
    m_face = new VirtualDeviceBtn(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    row->addWidget(m_face);
    row->addStretch();
    row->setAlignment(Qt::AlignVCenter);
    connect(m_face, &VirtualDeviceBtn::clicked, this, [this] { emit sigClicking(m_location); });
    // Runs last because it resizes the face, which must exist by then.
    changedLabelSize(m_size);
}

// All derived sizes use integer division: 100 gives a border of 25, a face border of 4 and a cell
// of 150; 72 gives 18, 2 and 108. m_size and m_borderWidth must be set before getCompleteLabelSize
// is read.
bool VirtualDeviceLabel::changedLabelSize(int size)
{
    if (size > 100 || size < 0)
        return false;
    m_size = size;
    m_fifth = size / 5;
    m_borderWidth = size / 4;
    m_face->setFixedSize(size, size);
    m_face->setBorderWidth(size / 25);
    setFixedSize(getCompleteLabelSize(), getCompleteLabelSize());
    return true;
}

void VirtualDeviceLabel::updateFace()
{
    m_face->setBackgroundColor(m_backgroundColor);
    update();
}

// Despite the name, the value is an opacity: 100 is opaque and 0 invisible.
bool VirtualDeviceLabel::setLabelTransparency(int percent)
{
    if (percent > 100 || percent < 0)
        return false;
    m_backgroundColor.setAlphaF(float(percent / 100.0));
    updateFace();
    return true;
}

bool VirtualDeviceLabel::setBackgroundColor(const QColor &colour)
{
    if (!colour.isValid())
        return false;
    QColor background = colour;
    // The alpha of the given colour is dropped, so a colour change does not undo the opacity set
    // by setLabelTransparency.
    background.setAlphaF(m_backgroundColor.alphaF());
    m_backgroundColor = background;
    updateFace();
    return true;
}

bool VirtualDeviceLabel::setBorderColor(const QColor &colour)
{
    if (!colour.isValid() || !m_face)
        return false;
    m_borderColor = colour;
    m_face->setBorderColor(colour);
    m_face->update();
    update();
    return true;
}

void VirtualDeviceLabel::setIsTransparency(bool empty)
{
    m_empty = empty;
    if (empty) {
        // Changing window flags can hide a widget, which is why the method ends with show().
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        m_face->hide();
        setAttribute(Qt::WA_TranslucentBackground, true);
        setStyleSheet(QStringLiteral("background: transparent;"));
    } else {
        setAttribute(Qt::WA_TranslucentBackground, true);
        setAttribute(Qt::WA_StyledBackground, true);
        m_face->show();
        setMouseTracking(true);
    }
    setFixedSize(getCompleteLabelSize(), getCompleteLabelSize());
    show();
}

void VirtualDeviceLabel::PixmapChanged(bool shrink)
{
    // m_size itself stays as it is, so a later call with false finds the full size again: 100
    // gives 70 and then 100.
    const int side = shrink ? int(std::floor(0.7 * m_size)) : m_size;
    m_face->setFixedSize(side, side);
    update();
}

bool VirtualDeviceLabel::setThisIsMove(bool movable)
{
    m_movable = movable;
    return true;
}

void VirtualDeviceLabel::onPixmapChanged(const QImage &image, int)
{
    m_face->setPixmap(QPixmap::fromImage(image));
}

void VirtualDeviceLabel::mousePressEvent(QMouseEvent *event)
{
    if (m_movable) {
        m_dragging = true;
        // Global coordinates are needed because the window moves with the pointer, so a position
        // relative to the cell would hardly change.
        m_lastPosition = event->globalPosition().toPoint();
    }
    QWidget::mousePressEvent(event);
}

void VirtualDeviceLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        const QPoint now = event->globalPosition().toPoint();
        emit sigWidgetMove(now - m_lastPosition);
        // Each offset is counted from the previous event: going from (500, 300) to (503, 298)
        // emits (3, -2), and the next move starts from there.
        m_lastPosition = now;
    }
    QWidget::mouseMoveEvent(event);
}

void VirtualDeviceLabel::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

// Does nothing unless the direct parent is the window. The values 101 and -1 are its codes for
// full opacity and for going back to the saved one.
void VirtualDeviceLabel::hoverWindow(int percent)
{
    if (auto *window = qobject_cast<VirtualDeviceWidget *>(parentWidget()))
        window->setLabelTransparency(percent);
}

void VirtualDeviceLabel::enterEvent(QEnterEvent *event)
{
    hoverWindow(101);
    QWidget::enterEvent(event);
}

void VirtualDeviceLabel::leaveEvent(QEvent *event)
{
    hoverWindow(-1);
    QWidget::leaveEvent(event);
}

void VirtualDeviceLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const int w = width();
    const int h = height();
    if (!m_empty) {
        QPainterPath plate;
        plate.addRoundedRect(QRectF(0, 0, w, h), w / 9, w / 9);
        painter.fillPath(plate, m_backgroundColor);
        return;
    }
    painter.fillRect(rect(), Qt::transparent);
    const int b = m_borderWidth;
    // Neighbours overlap this cell by its border, so starting one pixel inside that strip tucks
    // the fillet under their plates. For b = 25, e is 24 and r is 42.
    const int e = b - 1;
    const int r = int(1.75 * e);
    // Negative widths and heights mirror the rect, so topLeft() is the outer corner point each
    // time, (126, 24) for the second one in a 150 pixel cell. One arc call thus serves all four
    // corners.
    const QRectF corners[4] = {
        QRectF(e, e, r, r),
        QRectF(w - b + 1, e, -r, r),
        QRectF(w - b + 1, h - b + 1, -r, -r),
        QRectF(e, h - b + 1, r, -r),
    };
    for (int corner = 0; corner < 4; ++corner) {
        // The order of corners must match the bytes of the mask: 0x0000FF00 draws the top right
        // fillet alone.
        if (((m_arcs >> (8 * corner)) & 0xFFu) != 0xFFu)
            continue;
        QPainterPath fillet;
        fillet.moveTo(corners[corner].topLeft());
        // Runs from the middle of the left side to the middle of the top; for the first corner of
        // a 150 pixel cell that is (24, 45) to (45, 24). Closing the path fills the area between
        // arc and corner point.
        fillet.arcTo(corners[corner], -180, -90);
        fillet.closeSubpath();
        painter.fillPath(fillet, m_backgroundColor);
    }
}
