/*
 * Lays an overlay over the primary screen on which the user drags out a region for a screenshot or
 * a recording. Painting and regionImage share one grab of the screen, taken before the overlay
 * first shows. Moves without a button set the drag mode, a press starts from it, further moves
 * edit m_selectionRect, and the release emits the result. onSelectionCompleted turns a region into
 * a request for a toolbar. Screenshot selections may have crossed corners and are normalised when
 * read; record mode keeps a minimum side and shifts the result into the overlay.
 */
#include "selectionwindow.h"

#include "capture/capturetoolbar.h"
#include "capture/screengrab.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

QPoint pointerOf(const QMouseEvent *event)
{
    const QPointF p = event->position();
    return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
}

bool near(int value, int edge)
{
    return edge - SelectionWindow::kHandleMargin <= value && value <= edge + SelectionWindow::kHandleMargin;
}

// Both ends count, so a point exactly kHandleMargin inside an edge also passes near() for that
// edge; callers test this zone first. A side shorter than 2 * kHandleMargin + 1 leaves the zone
// empty.
bool inMoveZone(const QPoint &p, const QRect &n)
{
    const int m = SelectionWindow::kHandleMargin;
    return p.x() >= n.left() + m && p.x() <= n.right() - m && p.y() >= n.top() + m && p.y() <= n.bottom() - m;
}

QRect primaryScreenRect()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// Shifts the rectangle into the overlay, keeping its size: first off the left and top, then
// off the right and bottom (so a larger one ends on the last column and row).
QRect shiftedInside(QRect r, const QSize &overlay)
{
    if (r.left() < 0)
        r.translate(-r.left(), 0);
    if (r.top() < 0)
        r.translate(0, -r.top());
    if (r.right() > overlay.width() - 1)
        r.translate(overlay.width() - 1 - r.right(), 0);
    if (r.bottom() > overlay.height() - 1)
        r.translate(0, overlay.height() - 1 - r.bottom());
    return r;
}

} // namespace

// Left 300 and right 100 become 100 and 300, a width of 201. A rectangle with both sides at least
// 1 and its corners in order comes back unchanged.
QRect SelectionWindow::normalised(const QRect &r)
{
    // Corners swapped as they are (QRect::normalized would shift a crossed edge by one).
    return QRect(QPoint(std::min(r.left(), r.right()), std::min(r.top(), r.bottom())),
                 QPoint(std::max(r.left(), r.right()), std::max(r.top(), r.bottom())));
}

SelectionWindow::SelectionWindow(QWidget *displayWidget)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_displayWidget(displayWidget)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    // Without tracking, moves arrive only while a button is held, and the drag mode and cursor
    // would not follow the pointer between drags.
    setMouseTracking(true);
    setGeometry(primaryScreenRect());
}

SelectionWindow::~SelectionWindow()
{
    // A recording toolbar is a window of its own: it goes later (and stops what it records).
    if (m_toolbar && m_toolbar->parent() != this)
        m_toolbar->deleteLater();
}

// The far column and row are left out: (10, 10) to (30, 20) gives 20 x 10 pixels ending at (29,
// 19). Equal points give the empty rectangle updateDragMode tests for.
QRect SelectionWindow::spanned(const QPoint &a, const QPoint &b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
}

QRect SelectionWindow::makeNewSelection(const QPoint &anchor, const QPoint &pointer, bool recordMode, const QSize &overlay)
{
    QRect r = spanned(anchor, pointer);
    if (!recordMode)
        return r;
    // Grown away from the anchor: its edge stays where the drag began.
    if (r.width() < kMinimumSide) {
        // On a drag to the left, the right edge is already anchor.x() - 1, so this left edge gives
        // exactly kMinimumSide columns.
        if (pointer.x() < anchor.x())
            r.setLeft(anchor.x() - kMinimumSide);
        else
            r.setRight(anchor.x() + kMinimumSide - 1);
    }
    if (r.height() < kMinimumSide) {
        if (pointer.y() < anchor.y())
            r.setTop(anchor.y() - kMinimumSide);
        else
            r.setBottom(anchor.y() + kMinimumSide - 1);
    }
    return shiftedInside(r, overlay);
}

QRect SelectionWindow::constrainSelection(const QRect &rect, const QSize &overlay)
{
    QRect r = normalised(rect);
    // Grows to the right and downwards only; the shift at the end then moves the grown rectangle
    // back in instead of cutting it.
    if (r.width() <= kMinimumSide - 1)
        r.setRight(r.left() + kMinimumSide - 1);
    if (r.height() <= kMinimumSide - 1)
        r.setBottom(r.top() + kMinimumSide - 1);
    return shiftedInside(r, overlay);
}

SelectionWindow::DragMode SelectionWindow::dragModeAt(const QPoint &p, const QRect &s)
{
    if (inMoveZone(p, normalised(s)))
        return Move;
    // The edges are compared as stored, not normalised: once a drag has crossed them, left may be
    // the edge seen on the right, and mouseMoveEvent must move the one under the pointer. Each
    // test looks at one axis, so an edge's band runs on past the corners.
    const bool nearX1 = near(p.x(), s.left());
    const bool nearX2 = near(p.x(), s.right());
    const bool nearY1 = near(p.y(), s.top());
    const bool nearY2 = near(p.y(), s.bottom());
    if (nearX1 && nearY1)
        return TopLeft;
    if (nearX2 && nearY2)
        return BottomRight;
    if (nearX2 && nearY1)
        return TopRight;
    if (nearX1 && nearY2)
        return BottomLeft;
    if (nearX1)
        return LeftEdge;
    if (nearX2)
        return RightEdge;
    if (nearY1)
        return TopEdge;
    if (nearY2)
        return BottomEdge;
    return NewSelection;
}

// Expects a normalised rectangle, as the diagonal must fit the corner the user sees. Zones and
// test order mirror dragModeAt and must change together with it.
Qt::CursorShape SelectionWindow::cursorShapeAt(const QPoint &p, const QRect &n)
{
    if (inMoveZone(p, n))
        return Qt::SizeAllCursor;
    const bool left = near(p.x(), n.left());
    const bool right = near(p.x(), n.right());
    const bool top = near(p.y(), n.top());
    const bool bottom = near(p.y(), n.bottom());
    if ((left && top) || (right && bottom))
        return Qt::SizeFDiagCursor;
    if ((right && top) || (left && bottom))
        return Qt::SizeBDiagCursor;
    if (left || right)
        return Qt::SizeHorCursor;
    if (top || bottom)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

QRect SelectionWindow::screenshotToolbarGeometry(const QRect &region, const QRect &screen)
{
    const QRect n = normalised(region);
    const int cx = int(n.left() + n.width() * 0.5 - 100);
    // The second term pushes left by what would stick out: on a screen ending at 1919, a region at
    // 1800 and 100 wide gives cx 1750 and x 1750 - 31 = 1719.
    const int x = std::max(cx, screen.left()) + std::min(0, screen.right() - (cx + 200));
    // Leaves 10 rows free below the region, but slides up near the screen's end: with a region
    // bottom of 1060 and a screen ending at 1079, y is 1071 - 42 = 1029.
    const int y = n.bottom() + 11 + std::min(0, screen.bottom() - (n.bottom() + 61))
                  + std::max(0, screen.top() - (n.bottom() + 11));
    return QRect(x, y, 200, 50);
}

QRect SelectionWindow::recordToolbarGeometry(const QRect &region, const QRect &screen)
{
    const QRect n = normalised(region);
    const int cx = int(n.left() + n.width() * 0.5 - 237.5);
    const int x = std::max(cx, screen.left()) + std::min(0, screen.right() - (cx + 475));
    // 91 is the offset of 11 plus the height of 80. On a screen ending at 1079, a region bottom of
    // 980 gives 991, while 1000 would reach 1091, so y becomes 999.
    int y = n.bottom() + 91 > screen.bottom() ? screen.bottom() - 80 : n.bottom() + 11;
    if (n.bottom() + 11 < screen.top())
        y += screen.top() - (n.bottom() + 11);
    return QRect(x, y, 475, 80);
}

QString SelectionWindow::widthLabelText(const QRect &region)
{
    return QStringLiteral("W:  %1PX").arg(normalised(region).width());
}

QString SelectionWindow::heightLabelText(const QRect &region)
{
    return QStringLiteral("H:  %1PX").arg(normalised(region).height());
}

void SelectionWindow::setSelectionRect(const QRect &rect)
{
    m_selectionRect = rect;
    update();
}

void SelectionWindow::setToolbar(QWidget *toolbar)
{
    dropToolbar();
    m_toolbar = toolbar;
}

void SelectionWindow::dropToolbar()
{
    // Deletion waits for the event loop, so a toolbar whose own handler led here outlives that
    // handler.
    if (m_toolbar)
        m_toolbar->deleteLater();
    m_toolbar.clear();
}

void SelectionWindow::onSetCanMov(bool canMove)
{
    m_canMove = canMove;
}

void SelectionWindow::onSelectionCompleted(const QRect &selectionRect)
{
    const QRect screen = primaryScreenRect();
    dropToolbar();
    if (!m_isRecordMode) {
        const QRect region = normalised(selectionRect);
        emit sigScreenshotToolbarRequested(screenshotToolbarGeometry(region, screen), region);
        return;
    }
    // Constrained here too, since the slot takes any rectangle; one already constrained on release
    // passes unchanged.
    const QRect region = constrainSelection(normalised(selectionRect), size());
    m_selectionRect = region;
    emit sigRecordToolbarRequested(recordToolbarGeometry(region, screen), region, widthLabelText(region),
                                   heightLabelText(region), m_isTop);
    update();
}

void SelectionWindow::updateDragMode(const QPoint &p)
{
    // An empty selection (x2 = x1 - 1, y2 = y1 - 1) has no handles yet.
    if (m_selectionRect.right() == m_selectionRect.left() - 1 && m_selectionRect.bottom() == m_selectionRect.top() - 1)
        return;
    setCursor(cursorShapeAt(p, normalised(m_selectionRect)));
    m_dragMode = dragModeAt(p, m_selectionRect);
}

void SelectionWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_canMove) {
        event->ignore();
        return;
    }
    const QPoint p = pointerOf(event);
    // The mode was set by the last hover or release. Resizing needs no anchor, as each move puts
    // the dragged edge at the pointer.
    if (m_dragMode == Move) {
        m_anchorPoint = p;
    } else if (m_dragMode == NewSelection) {
        m_anchorPoint = p;
        m_selectionRect = QRect();
    }
    m_isPressed = true;
}

void SelectionWindow::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = pointerOf(event);
    if (!m_isPressed) {
        updateDragMode(p);
        update();
        return;
    }
    QRect &r = m_selectionRect;
    // right - left is the width minus 1, so stopping an edge at this distance keeps exactly
    // kMinimumSide pixels. Without the limit an edge may pass the opposite one and leave the
    // rectangle crossed.
    const int least = kMinimumSide - 1;
    const bool limit = m_isRecordMode;
    const auto setX1 = [&] { r.setLeft(limit ? std::min(p.x(), r.right() - least) : p.x()); };
    const auto setX2 = [&] { r.setRight(limit ? std::max(p.x(), r.left() + least) : p.x()); };
    const auto setY1 = [&] { r.setTop(limit ? std::min(p.y(), r.bottom() - least) : p.y()); };
    const auto setY2 = [&] { r.setBottom(limit ? std::max(p.y(), r.top() + least) : p.y()); };
    switch (m_dragMode) {
    case Move:
        // Moves by the step since the last event, so the anchor has to follow. The result may
        // leave the overlay; record mode brings it back on release.
        r.translate(p - m_anchorPoint);
        m_anchorPoint = p;
        break;
    case NewSelection:
        r = makeNewSelection(m_anchorPoint, p, m_isRecordMode, size());
        break;
    case TopLeft:
        setX1();
        setY1();
        break;
    case BottomRight:
        setX2();
        setY2();
        break;
    case TopRight:
        setX2();
        setY1();
        break;
    case BottomLeft:
        setX1();
        setY2();
        break;
    case LeftEdge:
        setX1();
        break;
    case RightEdge:
        setX2();
        break;
    case TopEdge:
        setY1();
        break;
    case BottomEdge:
        setY2();
        break;
    }
    update();
}

void SelectionWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_isPressed)
        return;
    if (m_isRecordMode)
        m_selectionRect = constrainSelection(m_selectionRect, size());
    // A handler may delete the overlay, and its members must not be touched after that.
    const QPointer<SelectionWindow> self(this);
    emit selectionCompleted(m_selectionRect);
    if (!self)
        return;
    m_isPressed = false;
    // Refreshes the mode for the spot where the drag ended, so a press without a move in between
    // acts on what is there now.
    updateDragMode(pointerOf(event));
    update();
}

void SelectionWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    auto *toolbar = dynamic_cast<CaptureToolbar *>(m_toolbar.data());
    if (event->button() == Qt::LeftButton && !m_isRecordMode && toolbar)
        toolbar->CapShotScreen();
    QWidget::mouseDoubleClickEvent(event);
}

void SelectionWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (auto *toolbar = dynamic_cast<CaptureToolbar *>(m_toolbar.data()); m_isRecordMode && toolbar)
        toolbar->StopRecordThread();
    close(); // deletes the overlay (WA_DeleteOnClose)
}

// For 200 x 100 pixels at (100, 100) the outer rectangle runs from (97, 97) to (302, 202). The
// region stays a hole, so the window covers none of the recorded pixels.
QRegion SelectionWindow::recordingShape(const QRect &region)
{
    const QRect s = normalised(region);
    // The 2-pixel frame is drawn from 2 pixels outside the region to its edge (antialiased).
    return QRegion(s.adjusted(-3, -3, 3, 3)).subtracted(QRegion(s));
}

void SelectionWindow::setRecording(bool recording)
{
    m_recording = recording;
    m_canMove = !recording;
    if (recording) {
        // A change of flags hides the window. It is shaped before it is shown again: an
        // unshaped window, mapped for a moment over the region, would be the recording's
        // first frame (black on a desktop without a compositor).
        setWindowFlags(windowFlags() | Qt::WindowTransparentForInput | Qt::WindowStaysOnTopHint
                       | Qt::FramelessWindowHint);
        setMask(recordingShape(m_selectionRect));
        show();
    } else {
        // The overlay is its frame alone now: the grab is the screen as the user left it.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            m_screenGrab = screen->grabWindow(0);
        clearMask();
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // The change of flags hid the window again. showEvent keeps an existing grab, so this show
        // does not replace the one taken above.
        show();
    }
    update();
}

void SelectionWindow::showEvent(QShowEvent *event)
{
    // Before the overlay is on screen: the grab holds only what the user sees beneath it.
    if (m_screenGrab.isNull())
        m_screenGrab = ScreenGrab::settled(QGuiApplication::primaryScreen());
    QWidget::showEvent(event);
}

QImage SelectionWindow::regionImage(const QRect &region) const
{
    const QRect n = normalised(region);
    if (!m_screenGrab.isNull()) {
        // The region is in logical pixels, the grab in device pixels: at a ratio of 1.5, 200 x 100
        // at (100, 50) reads 300 x 150 at (150, 75).
        const qreal ratio = m_screenGrab.devicePixelRatio();
        const QRect pixels(qRound(n.x() * ratio), qRound(n.y() * ratio), qRound(n.width() * ratio),
                           qRound(n.height() * ratio));
        return m_screenGrab.copy(pixels).toImage();
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0, n.x(), n.y(), n.width(), n.height()).toImage() : QImage();
}

void SelectionWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (!m_screenGrab.isNull())
        painter.drawPixmap(rect(), m_screenGrab);
    const QRect s = normalised(m_selectionRect);
    QPen pen(m_canMove ? QColor(92, 229, 0) : QColor(Qt::red), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const QRegion outside = QRegion(rect()).subtracted(QRegion(s));
    // The screen outside the selection is dimmed; inside is left clear, and the frame lies
    // wholly outside, so a shot or recording of the selection never holds it.
    painter.setClipRegion(outside);
    painter.fillRect(rect(), QColor(0, 0, 0, 50));
    painter.setClipRect(s);
    painter.fillRect(rect(), QColor(0, 0, 0, 1));
    // Each clip replaces the one before. The outside is set again so that the antialiased frame
    // cannot bleed into the selection.
    painter.setClipRegion(outside);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // For a selection from 100 to 299 the lines run at 99 and 301; the pen of 2 covers 98 to 100
    // and 300 to 302, touching the selection without entering it.
    painter.drawRect(QRect(QPoint(s.left() - 1, s.top() - 1), QPoint(s.right() + 1, s.bottom() + 1)));
}
