// The region selection overlay: its geometry rules as tables, and real drags on the overlay.
#include "capture/selectionwindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A QRect built from two points includes both of them, so corners(400, 300, 799, 499) is 400 wide
// and 200 high. The expected values below rely on this: the last column of the 1920 wide overlay
// is 1919.
QRect corners(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

const QSize kOverlay(1920, 1080);
const QRect kScreen(0, 0, 1920, 1080);

} // namespace

TEST(SelectionRules, NewSelectionsAndConstraints)
{
    struct Case
    {
        const char *name;
        QPoint anchor;
        QPoint pointer;
        bool record;
        QRect expected;
    };
    // Without record, the larger coordinate of a drag is left out: 470 to 500 gives columns
    // 470..499, 30 wide. With record, a short side grows to 100 in the direction of the drag, so
    // the same 30 to the left become 400..499. In the last row 100 rows from 1075 would end at
    // 1174, so the region moves up by 95 to 980..1079.
    const Case cases[] = {
        {"screenshot: the pixels dragged over", {500, 400}, {470, 380}, false, corners(470, 380, 499, 399)},
        {"a 400 x 144 drag spans 400 x 144", {100, 100}, {500, 244}, false, QRect(100, 100, 400, 144)},
        {"30 to the left: 100 wide, right edge at the press", {500, 400}, {470, 450}, true, corners(400, 400, 499, 499)},
        {"to the right and up", {500, 400}, {520, 390}, true, corners(500, 300, 599, 399)},
        {"large drags stay", {100, 100}, {700, 500}, true, corners(100, 100, 699, 499)},
        {"near the corner: shifted inside", {10, 1075}, {20, 1078}, true, corners(10, 980, 109, 1079)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SelectionWindow::makeNewSelection(c.anchor, c.pointer, c.record, kOverlay), c.expected) << c.name;

    EXPECT_EQ(SelectionWindow::constrainSelection(QRect(), kOverlay), corners(0, 0, 99, 99)) << "a click";
    // A region that sticks out is moved, not cut: -50..149 is 200 wide and slides right by 50 to
    // 0..199.
    EXPECT_EQ(SelectionWindow::constrainSelection(corners(-50, -20, 149, 179), kOverlay), corners(0, 0, 199, 199));
    EXPECT_EQ(SelectionWindow::constrainSelection(corners(1900, 1000, 2099, 1199), kOverlay), corners(1720, 880, 1919, 1079));
    EXPECT_EQ(SelectionWindow::constrainSelection(corners(300, 300, 200, 250), kOverlay), corners(200, 250, 300, 349))
        << "normalised, then 100 high";
    // 3000 columns cannot fit, and the right edge wins: the left one lands at 1919 - 2999 = -1080.
    EXPECT_EQ(SelectionWindow::constrainSelection(corners(0, 0, 2999, 99), kOverlay), corners(-1080, 0, 1919, 99))
        << "wider than the overlay: ends on the last column";
}

TEST(SelectionRules, HandlesAndCursors)
{
    const QRect s = corners(200, 200, 449, 399);
    struct Case
    {
        QPoint p;
        SelectionWindow::DragMode mode;
        Qt::CursorShape cursor;
    };
    // Handles reach to both sides of an edge and win over Move: (205, 300) lies inside the region
    // yet takes the left edge. Corners win over edges. An edge counts along its whole line, so
    // (30, 400) is the bottom edge although it is far left of the region.
    const Case cases[] = {
        {{300, 300}, SelectionWindow::Move, Qt::SizeAllCursor},
        {{195, 205}, SelectionWindow::TopLeft, Qt::SizeFDiagCursor},
        {{455, 395}, SelectionWindow::BottomRight, Qt::SizeFDiagCursor},
        {{449, 190}, SelectionWindow::TopRight, Qt::SizeBDiagCursor},
        {{210, 409}, SelectionWindow::BottomLeft, Qt::SizeBDiagCursor},
        {{205, 300}, SelectionWindow::LeftEdge, Qt::SizeHorCursor},
        {{205, 900}, SelectionWindow::LeftEdge, Qt::SizeHorCursor}, // the whole column counts
        {{440, 300}, SelectionWindow::RightEdge, Qt::SizeHorCursor},
        {{300, 191}, SelectionWindow::TopEdge, Qt::SizeVerCursor},
        {{30, 400}, SelectionWindow::BottomEdge, Qt::SizeVerCursor},
        {{600, 600}, SelectionWindow::NewSelection, Qt::ArrowCursor},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SelectionWindow::dragModeAt(c.p, s), c.mode) << c.p.x() << "," << c.p.y();
        EXPECT_EQ(SelectionWindow::cursorShapeAt(c.p, s), c.cursor) << c.p.x() << "," << c.p.y();
    }
}

TEST(SelectionRules, ToolbarsSitUnderTheRegionInsideTheScreen)
{
    struct Case
    {
        const char *name;
        QRect region;
        QRect screenshot;
        QRect record;
    };
    // Both toolbars start 11 below the region's last row: 499 gives 510. Centred on 600, a width
    // of 200 starts at 500. When the place under the region runs off the screen, the position is
    // held back from the last row or column, as in 1079 - 50 = 1029 and 1919 - 475 = 1444, even if
    // the toolbar then covers part of the region.
    const Case cases[] = {
        {"centred under", corners(400, 300, 799, 499), QRect(500, 510, 200, 50), QRect(362, 510, 475, 80)},
        {"at the bottom", corners(400, 900, 799, 1050), QRect(500, 1029, 200, 50), QRect(362, 999, 475, 80)},
        {"10 from the right edge", corners(1800, 300, 1909, 499), QRect(1719, 510, 200, 50), QRect(1444, 510, 475, 80)},
        {"at the left edge", corners(0, 300, 99, 499), QRect(0, 510, 200, 50), QRect(0, 510, 475, 80)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SelectionWindow::screenshotToolbarGeometry(c.region, kScreen), c.screenshot) << c.name;
        EXPECT_EQ(SelectionWindow::recordToolbarGeometry(c.region, kScreen), c.record) << c.name;
    }
    EXPECT_EQ(SelectionWindow::widthLabelText(corners(0, 0, 399, 143)), "W:  400PX");
    EXPECT_EQ(SelectionWindow::heightLabelText(corners(0, 0, 399, 143)), "H:  144PX");
}

class SelectionOverlay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        overlay = new SelectionWindow(&view);
        overlay->show();
        QObject::connect(overlay.data(), &SelectionWindow::selectionCompleted, overlay.data(),
                         &SelectionWindow::onSelectionCompleted);
    }
    // The Escape test deletes the overlay itself; the QPointer is null by then and the delete does
    // nothing. TearDown runs before the members go, so the view still exists here.
    void TearDown() override { delete overlay.data(); }

    void drag(QPoint from, QPoint to)
    {
        QTest::mouseMove(overlay, from);
        QTest::mousePress(overlay, Qt::LeftButton, Qt::NoModifier, from);
        // A stop half-way gives the overlay a move with the button held before the one that
        // reaches the end point.
        QTest::mouseMove(overlay, (from + to) / 2);
        QTest::mouseMove(overlay, to);
        QTest::mouseRelease(overlay, Qt::LeftButton, Qt::NoModifier, to);
    }

    QWidget view;
    QPointer<SelectionWindow> overlay;
};

TEST_F(SelectionOverlay, RecordingDragsKeepAHundredPixelsAndAskForTheToolbar)
{
    QSignalSpy toolbars(overlay.data(), &SelectionWindow::sigRecordToolbarRequested);
    overlay->setIsTop(false);
    QTest::mouseClick(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    EXPECT_EQ(overlay->selectionRect(), corners(0, 0, 99, 99)) << "a click gives the top-left 100 x 100";

    drag({200, 150}, {450, 350});
    EXPECT_EQ(overlay->selectionRect(), corners(200, 150, 449, 349));
    // One request for the click and one for the drag.
    ASSERT_EQ(toolbars.count(), 2);
    EXPECT_EQ(toolbars.last().at(1).toRect(), corners(200, 150, 449, 349));
    EXPECT_EQ(toolbars.last().at(2).toString(), "W:  250PX");
    EXPECT_EQ(toolbars.last().at(3).toString(), "H:  200PX");
    EXPECT_FALSE(toolbars.last().at(4).toBool());

    // The pointer goes past the right edge at 449, which stays in place; the left edge can go no
    // further than 350, as 350..449 is 100 wide.
    drag({205, 250}, {500, 250}); // the left handle, far to the right
    EXPECT_EQ(overlay->selectionRect(), corners(350, 150, 449, 349)) << "stops at 100 wide";
    // (400, 250) is well away from the edges, so this moves the region by (-500, -100): columns
    // -150..-51 are pushed back to 0..99, and rows 150..349 become 50..249.
    drag({400, 250}, {-100, 150}); // moved off the left edge
    EXPECT_EQ(overlay->selectionRect(), corners(0, 50, 99, 249)) << "shifted back inside, same size";
}

TEST_F(SelectionOverlay, ScreenshotHandlesMayCrossAndEscapeCloses)
{
    overlay->setRecordMode(false);
    QSignalSpy toolbars(overlay.data(), &SelectionWindow::sigScreenshotToolbarRequested);
    drag({100, 100}, {350, 300});
    // Outside record mode there is no 100 pixel minimum. The edge goes to the pointer's own 400,
    // not to 100 + 295, and 349..400 is 52 wide.
    drag({105, 200}, {400, 200});
    EXPECT_EQ(SelectionWindow::normalised(overlay->selectionRect()), corners(349, 100, 400, 299)) << "the left edge passed the right";
    ASSERT_EQ(toolbars.count(), 2);
    EXPECT_EQ(toolbars.last().at(1).toRect(), corners(349, 100, 400, 299));

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(overlay, &escape);
    // Deferred deletes wait for an event loop, and none runs here, so they are delivered by hand
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(overlay.isNull()) << "Escape closes and deletes the overlay";
}
