/*
 * Shows a still picture of the screen and lets the user drag out, move and resize the region to
 * record, as an ellipse or a rectangle. Hovering runs hitTest, which sets m_zone; a press keeps
 * that zone for the whole drag, and each move changes m_selection according to it. Release passes
 * the selection to completeSelection and hit-tests again. onSelectionCompleted then asks for a
 * toolbar by signal and shows whatever setToolbar has delivered by the time the emit returns.
 * During a recording a window mask cuts the region out of the overlay. m_selection can hold
 * swapped corners after an edge is dragged past its opposite, so drawing and geometry go through
 * normalisedSelection.
 */
#include "capture/capturetoolbar.h"
#include "capture/screengrab.h"
#include "screenmedia/editor/kxtolbrincaptool.h"

#include "capture/selectionwindow.h"
#include "deviceview/kxdevicedisplaywidget.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// Grab distance in pixels on either side of an edge: an edge at 100 is hit from 90 to 110, both
// included.
constexpr int kTolerance = 10;
constexpr float kPi = 3.1415926f;
const QColor kOutside(0, 0, 0, 50);
const QColor kInside(0, 0, 0, 1);

// The sector tests take m_cursorAngle in degrees, where 0 points down, 90 right, 180 up and both
// -90 and 270 left. Taken together, the conditions leave 45 degrees for each diagonal: 205 to 250
// is top left, 25 to 70 bottom right, 115 to 160 top right and -70 to -25 bottom left. Angles
// between the sectors fall through to the edge tests.
bool zoneOneSector(float d) { return d > 180 && d <= 250 && d >= 205; }
bool zoneTwoSector(float d) { return d > 0 && d <= 70 && d >= 25; }
bool zoneThreeSector(float d) { return d > 90 && d <= 160 && d >= 115; }
bool zoneFourSector(float d) { return d >= -70 && d < 0 && d <= -25; }

} // namespace

// The selection starts empty, with right one less than left and bottom one less than top. hitTest
// recognises exactly this form and leaves m_zone at Outside, so the first press begins a new band.
kxtolbrinCapTool::kxtolbrinCapTool(KXDeviceDisplayWidget *displayWidget)
    : CaptureOverlayWindow(displayWidget)
    , m_selection(QPoint(0, 0), QPoint(-1, -1))
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_pointer = QCursor::pos();
}

KXDeviceDisplayWidget *kxtolbrinCapTool::displayWidget() const
{
    return qobject_cast<KXDeviceDisplayWidget *>(deviceView());
}

DeviceController *kxtolbrinCapTool::controller() const
{
    KXDeviceDisplayWidget *view = displayWidget();
    return view ? view->currentController() : nullptr;
}

// Takes the toolbar as a child and schedules any different earlier one for deletion; handing in
// the same one again is harmless, and null just drops the current one. The window flags are passed
// along because the one-argument setParent would reset them. Reparenting hides a widget, so it has
// to be shown afterwards.
void kxtolbrinCapTool::setToolbar(QWidget *toolbar)
{
    if (m_toolbar && m_toolbar != toolbar)
        m_toolbar->deleteLater();
    m_toolbar = toolbar;
    if (toolbar && toolbar->parent() != this)
        toolbar->setParent(this, toolbar->windowFlags());
}

void kxtolbrinCapTool::onSetCanMov(bool canMove)
{
    m_canMove = canMove;
}

// For a region spanning x 100 to 499 with its bottom at 399 on a 1920 by 1080 screen, f is 100 +
// 200 - 180 = 120 and the top is 399 + 11 = 410. With the bottom at 1050, the second term is 1079
// - 1050 - 59 = -30, which lifts the top from 1061 to 1031 and keeps all 48 rows on the screen.
QRect kxtolbrinCapTool::toolbarGeometry(const QRect &region, const QRect &screen)
{
    const int l = std::min(region.left(), region.right());
    const int r = std::max(region.left(), region.right());
    const int b = std::max(region.top(), region.bottom());
    const int f = int(l + 0.5 * (r - l + 1) - 180);
    const int left = std::max(f, screen.left()) + std::min(0, screen.right() - f - 360);
    const int top = std::max(screen.top(), b + 11) + std::min(0, screen.bottom() - b - 59);
    return QRect(QPoint(left, top), QPoint(left + 359, top + 47));
}

QString kxtolbrinCapTool::widthLabelText(const QRect &region)
{
    // QRect edges are inclusive, hence the 1: edges at 100 and 499 make 400 pixels, also when they
    // are swapped.
    const int width = std::abs(region.right() - region.left()) + 1;
    return QStringLiteral("W:  ") + QString::number(width) + QStringLiteral("PX");
}

QString kxtolbrinCapTool::heightLabelText(const QRect &region)
{
    const int height = std::abs(region.bottom() - region.top()) + 1;
    return QStringLiteral("H:  ") + QString::number(height) + QStringLiteral("PX");
}

// Runs once for each finished region. The previous toolbar goes first, since its place and size
// texts belong to the old region.
void kxtolbrinCapTool::onSelectionCompleted(const QRect &selectionRect)
{
    if (m_toolbar) {
        m_toolbar->deleteLater();
        // deleteLater leaves the old toolbar alive for now, so the pointer is cleared by hand;
        // otherwise the check after the signal could show the old one again.
        m_toolbar.clear();
    }
    const QRect region(QPoint(std::min(selectionRect.left(), selectionRect.right()),
                              std::min(selectionRect.top(), selectionRect.bottom())),
                       QPoint(std::max(selectionRect.left(), selectionRect.right()),
                              std::max(selectionRect.top(), selectionRect.bottom())));
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : geometry();
    emit sigRecordToolbarRequested(toolbarGeometry(region, screenRect), region, widthLabelText(region),
                                   heightLabelText(region), m_keypad);
    // Set only if a receiver called setToolbar during the emit. A toolbar delivered later must be
    // shown by whoever delivers it.
    if (m_toolbar)
        m_toolbar->show();
    update();
}

// Orders the corners, so 499 to 100 becomes 100 to 499. The empty selection from (0, 0) to (-1,
// -1) comes out as a 2 by 2 rectangle, so emptiness has to be tested on m_selection itself, as
// hitTest does.
QRect kxtolbrinCapTool::normalisedSelection() const
{
    return QRect(QPoint(std::min(m_selection.left(), m_selection.right()), std::min(m_selection.top(), m_selection.bottom())),
                 QPoint(std::max(m_selection.left(), m_selection.right()), std::max(m_selection.top(), m_selection.bottom())));
}

// Computes the pointer's angle and distance from the centre, and the distance at which the grab
// band ends in that direction. The ellipse branch of hitTest compares these values.
void kxtolbrinCapTool::updatePointerGeometry(const QPointF &pointer)
{
    m_pointer = pointer;
    const QRect s = normalisedSelection();
    const double w = s.width();
    const double h = s.height();
    if (w <= 0 || h <= 0)
        return;
    const double cx = s.left() + w / 2;
    const double cy = s.top() + h / 2;
    // Dividing by height and width stretches the ellipse to a circle, so the angle selects the
    // matching point on the outline. Adding 1.57, about a quarter turn, puts zero straight down,
    // which is why sine gives x and cosine gives y below.
    m_cursorAngle = float(std::atan2(0.5 * (cy - pointer.y()) / h, 0.5 * (pointer.x() - cx) / w) + 1.57);
    const double bx = s.left() + w / 2 + std::sin(m_cursorAngle) * w / 2;
    const double by = s.top() + h / 2 + std::cos(m_cursorAngle) * h / 2;
    // The outline's distance plus the 10 pixel margin: for a 200 by 100 selection with the pointer
    // straight right of the centre this is about 110. hitTest calls anything beyond it Outside and
    // anything under 90 Inside, leaving a band of 10 pixels on each side of the outline.
    m_radiusAtCursor = float(std::hypot(bx - cx, by - cy) + m_borderMargin);
    m_cursorDistance = float(std::hypot(pointer.x() - cx, pointer.y() - cy));
}

// Sets the cursor and m_zone for a pointer position. It must not run during a drag, because the
// zone chosen at the press decides what the drag changes.
void kxtolbrinCapTool::hitTest(const QPoint &q)
{
    // With no selection there is nothing to grab, so zone and cursor stay as they are.
    if (m_selection.right() == m_selection.left() - 1 && m_selection.bottom() == m_selection.top() - 1)
        return;
    updatePointerGeometry(q);
    const QRect n = normalisedSelection();
    const auto near = [](int edge, int value) { return edge - kTolerance <= value && value <= edge + kTolerance; };
    // Cursor from the normalised selection.
    const bool nl = near(n.left(), q.x());
    const bool nr = near(n.right(), q.x());
    const bool nt = near(n.top(), q.y());
    const bool nb = near(n.bottom(), q.y());
    const float d = m_cursorAngle * 180.0f / kPi;
    const QRect inner(QPoint(n.left() + kTolerance, n.top() + kTolerance), QPoint(n.right() - kTolerance, n.bottom() - kTolerance));
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Corners are tested before edges, because a point near a corner is also near both of its
    // edges.
    if (m_rectMode) {
        if (inner.contains(q))
            shape = Qt::SizeAllCursor;
        else if ((nl && nt) || (nr && nb))
            shape = Qt::SizeFDiagCursor;
        else if ((nr && nt) || (nl && nb))
            shape = Qt::SizeBDiagCursor;
        else if (nl || nr)
            shape = Qt::SizeHorCursor;
        else if (nt || nb)
            shape = Qt::SizeVerCursor;
    } else {
        if (m_cursorDistance < m_radiusAtCursor - 20)
            shape = Qt::SizeAllCursor;
        else if (zoneOneSector(d) || zoneTwoSector(d))
            shape = Qt::SizeFDiagCursor;
        else if (zoneThreeSector(d) || zoneFourSector(d))
            shape = Qt::SizeBDiagCursor;
        else if (nl || nr)
            shape = Qt::SizeHorCursor;
        else if (nt || nb)
            shape = Qt::SizeVerCursor;
    }
    setCursor(shape);

    // Beyond the band the edge tests above may still have matched, since each looks at one
    // coordinate only; the arrow cursor overrides them.
    if (!m_rectMode && m_cursorDistance > m_radiusAtCursor) {
        m_zone = Outside;
        setCursor(Qt::ArrowCursor);
        return;
    }
    // Zones from the stored selection.
    const bool sl = near(m_selection.left(), q.x());
    const bool sr = near(m_selection.right(), q.x());
    const bool st = near(m_selection.top(), q.y());
    const bool sb = near(m_selection.bottom(), q.y());
    // Edges are tried left, right, top, bottom, and the first match wins. In ellipse mode this
    // covers the gaps between the diagonal sectors.
    const auto edges = [&]() -> int {
        if (sl)
            return LeftEdge;
        if (sr)
            return RightEdge;
        if (st)
            return TopEdge;
        if (sb)
            return BottomEdge;
        return Outside;
    };
    if (m_rectMode) {
        if (inner.contains(q))
            m_zone = Inside;
        else if (sl && st)
            m_zone = TopLeft;
        else if (sr && sb)
            m_zone = BottomRight;
        else if (sr && st)
            m_zone = TopRight;
        else if (sl && sb)
            m_zone = BottomLeft;
        else
            m_zone = edges();
        return;
    }
    if (m_cursorDistance < m_radiusAtCursor - 20)
        m_zone = Inside;
    else if (zoneOneSector(d))
        m_zone = TopLeft;
    else if (zoneTwoSector(d))
        m_zone = BottomRight;
    else if (zoneThreeSector(d))
        m_zone = TopRight;
    else if (zoneFourSector(d))
        m_zone = BottomLeft;
    else
        m_zone = edges();
}

// Acts on the zone found by the last hitTest. Inside and Outside remember the press point, as the
// base for moving or as the fixed corner of a new band; the corner and edge zones need no such
// point.
void kxtolbrinCapTool::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_canMove)
        return;
    const QPoint p = event->position().toPoint();
    m_selection = normalisedSelection();
    if (m_zone == Inside) {
        m_lastPosition = p;
    } else if (m_zone == Outside) {
        m_lastPosition = p;
        m_selection = QRect(QPoint(0, 0), QPoint(-1, -1));
    }
    // Set only for an accepted left press, so moves and releases of other buttons, or while moving
    // is locked, do not touch the selection.
    m_pressed = true;
}

void kxtolbrinCapTool::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (m_pressed) {
        switch (m_zone) {
        case Inside:
            // The shift is counted from the previous move, so the anchor must advance each time;
            // left at the press point, it would add the earlier distance again.
            m_selection.translate(p - m_lastPosition);
            m_lastPosition = p;
            break;
        case Outside:
            // Here the anchor stays at the press point and the band is rebuilt from it on each
            // move.
            m_selection = SelectionWindow::spanned(m_lastPosition, p);
            break;
        case TopLeft:
        case BottomRight:
        case TopRight:
        case BottomLeft:
            if (m_rectMode) {
                if (m_zone == TopLeft)
                    m_selection.setTopLeft(p);
                else if (m_zone == BottomRight)
                    m_selection.setBottomRight(p);
                else if (m_zone == TopRight)
                    m_selection.setTopRight(p);
                else
                    m_selection.setBottomLeft(p);
                break;
            }
            // On an ellipse the pointer grabs the curve, away from the corner of the bounding box.
            // The first move stores that gap so the selection does not jump: with left at 100 and
            // the pointer at 130 the gap is 30, and moving to 120 puts left at 90.
            if (!m_resizeGrabbed) {
                m_resizeGrabbed = true;
                const bool left = m_zone == TopLeft || m_zone == BottomLeft;
                const bool top = m_zone == TopLeft || m_zone == TopRight;
                m_grabOffsetX = float(std::abs((left ? m_selection.left() : m_selection.right() + 1) - p.x()));
                m_grabOffsetY = float(std::abs((top ? m_selection.top() : m_selection.bottom() + 1) - p.y()));
            }
            if (m_zone == TopLeft || m_zone == BottomLeft)
                m_selection.setLeft(int(p.x() - m_grabOffsetX));
            else
                m_selection.setRight(int(p.x() + m_grabOffsetX));
            if (m_zone == TopLeft || m_zone == TopRight)
                m_selection.setTop(int(p.y() - m_grabOffsetY));
            else
                m_selection.setBottom(int(p.y() + m_grabOffsetY));
            break;
        case LeftEdge:
            m_selection.setLeft(p.x());
            break;
        case RightEdge:
            m_selection.setRight(p.x());
            break;
        case TopEdge:
            m_selection.setTop(p.y());
            break;
        case BottomEdge:
            m_selection.setBottom(p.y());
            break;
        default:
            break;
        }
        // hitTest does not run during a drag, so the position is kept here for paintEvent to
        // refresh the pointer geometry.
        m_pointer = p;
    } else {
        hitTest(p);
    }
    update();
}

// Finishes the drag. The closing hitTest sets the zone for the new selection, so a second press
// without any movement already acts on it.
void kxtolbrinCapTool::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    completeSelection(m_selection);
    m_pressed = false;
    // Makes the next corner drag measure its own grab offsets.
    m_resizeGrabbed = false;
    hitTest(event->position().toPoint());
    update();
}

void kxtolbrinCapTool::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
}

// Escape stops the recording thread before the overlay closes. The cast yields null when there is
// no toolbar or it is of another type, and the stop is then skipped. deleteLater lets this handler
// return before the object is destroyed.
void kxtolbrinCapTool::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (auto *toolbar = dynamic_cast<CaptureToolbar *>(m_toolbar.data()))
        toolbar->StopRecordThread();
    close();
    deleteLater();
}

// Only a show without a grab takes one: hiding and showing the overlay again keeps the old picture
// until the end of a recording replaces it.
void kxtolbrinCapTool::showEvent(QShowEvent *event)
{
    // Before the overlay is on screen: the grab holds only what the user sees beneath it.
    if (m_screenGrab.isNull())
        m_screenGrab = ScreenGrab::settled(QGuiApplication::primaryScreen());
    CaptureOverlayWindow::showEvent(event);
}

QRegion kxtolbrinCapTool::recordingShape() const
{
    const QRect n = normalisedSelection();
    // The recording keeps the ellipse 2 pixels in; the outline around it stays visible.
    const QRegion hole = m_rectMode ? QRegion(n) : QRegion(n.adjusted(2, 2, -2, -2), QRegion::Ellipse);
    // The toolbar's rectangle is added after the hole is cut: near the bottom of the screen
    // toolbarGeometry pushes it up over the region, where the mask would otherwise clip it.
    QRegion shape = QRegion(rect()).subtracted(hole);
    if (m_toolbar)
        shape = shape.united(m_toolbar->geometry());
    return shape;
}

void kxtolbrinCapTool::setRecording(bool recording)
{
    m_recording = recording;
    if (recording) {
        // The mask is computed once here, so later changes to the selection or the toolbar's place
        // do not reach it until the next call.
        setMask(recordingShape());
    } else {
        // Only the overlay's surroundings are on screen: the grab is the screen as it is now.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            m_screenGrab = screen->grabWindow(0);
        // Dropped only after the grab, since without the mask the overlay would cover the region
        // as well.
        clearMask();
    }
    update();
}

void kxtolbrinCapTool::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_screenGrab.isNull())
        painter.drawPixmap(rect(), m_screenGrab);
    const QRect n = normalisedSelection();
    const int w = n.width();
    const int h = n.height();
    QPainterPath whole;
    whole.addRect(QRectF(0, 0, width(), height()));
    if (m_rectMode) {
        const QPen pen(m_canMove ? QColor(92, 229, 0) : QColor(Qt::red), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        QPainterPath selection;
        selection.addRect(n);
        const QPainterPath outside = whole.subtracted(selection);
        painter.setClipPath(outside);
        painter.fillRect(rect(), kOutside);
        painter.setClipRect(n);
        painter.fillRect(rect(), kInside);
        // Clipping to the outside again keeps the 2 pixel frame from painting over the selected
        // pixels. It is green while the region can be moved and red when it is locked.
        painter.setClipPath(outside);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(n.left() - 1, n.top() - 1), QPoint(n.right() + 1, n.bottom() + 1)));
        return;
    }
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(n.left(), n.top(), w, h));
    const QPainterPath outside = whole.subtracted(ellipse);
    painter.setClipPath(ellipse);
    painter.fillRect(rect(), kInside);
    painter.setClipPath(outside);
    painter.fillRect(rect(), kOutside);
    // Unlike the rectangle's frame, the ellipse outline is drawn unclipped and lies on both sides
    // of the edge, which is why recordingShape cuts its hole 2 pixels further in.
    painter.setClipPath(whole);
    painter.setPen(QPen(m_idle ? QColor(71, 20, 148) : QColor(Qt::red), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(n.left(), n.top(), w, h));
    // The icon side is a sixteenth of width plus height, at most 60: 400 by 400 gives 50, and a
    // sum below 16 gives 0 and no icon.
    const int side = int(std::min(60.0, (w + h) / 16.0));
    if (m_idle && side > 0) {
        const QImage icon = QImage(QStringLiteral(":/images/DovrinCap1.png"))
                                .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(QPoint(int(n.left() + w / 2.0 - icon.width() / 2.0), int(n.top() + h / 2.0 - icon.height() / 2.0)),
                          icon);
    }
    // Reached in ellipse mode only. It brings angle, radius and distance up to date with the
    // selection just painted, for those who read them during a drag.
    updatePointerGeometry(m_pointer);
}
