// The region capture overlay offscreen: the toolbar's place under the region, the size
// texts, the hand-over of the region (a signal the recording tools answer), hit zones and
// cursors of both rubber bands, drawing a selection and Escape.
#include "capture/capturetoolbar.h"
#include "screenmedia/editor/kxtolbrincaptool.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

void mouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), QPointF(at), type == QEvent::MouseMove ? Qt::NoButton : button,
                      type == QEvent::MouseMove ? held : held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void hover(QWidget *widget, QPoint at)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

class Toolbar : public QWidget, public CaptureToolbar
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    int stops = 0;

    void StopRecordThread() override { ++stops; }
};

} // namespace

TEST(CaptureOverlay, TheToolbarSitsUnderTheRegionInsideTheScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    const QRect region(QPoint(500, 351), QPoint(599, 400));
    EXPECT_EQ(kxtolbrinCapTool::toolbarGeometry(region, screen), QRect(QPoint(370, 411), QPoint(729, 458)));
    EXPECT_EQ(kxtolbrinCapTool::widthLabelText(region), "W:  100PX");
    EXPECT_EQ(kxtolbrinCapTool::heightLabelText(region), "H:  50PX");
    // Drawn the other way round: the same place and sizes.
    const QRect inverted(QPoint(599, 400), QPoint(500, 351));
    EXPECT_EQ(kxtolbrinCapTool::toolbarGeometry(inverted, screen), QRect(QPoint(370, 411), QPoint(729, 458)));
    EXPECT_EQ(kxtolbrinCapTool::widthLabelText(inverted), "W:  100PX");
    // At the bottom edge: one pixel above the screen's bottom, over the region.
    EXPECT_EQ(kxtolbrinCapTool::toolbarGeometry(QRect(QPoint(800, 1000), QPoint(899, 1079)), screen).bottom(), 1078);
    // At the right edge: pushed left, ending one pixel before the edge.
    EXPECT_EQ(kxtolbrinCapTool::toolbarGeometry(QRect(QPoint(1850, 100), QPoint(1919, 150)), screen).right(), 1918);
}

TEST(CaptureOverlay, ACompletedSelectionAsksForANewToolbarAndEscapeStopsTheRecording)
{
    auto *overlay = new kxtolbrinCapTool(nullptr);
    QPointer<kxtolbrinCapTool> alive(overlay);
    EXPECT_TRUE(overlay->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(overlay->testAttribute(Qt::WA_DeleteOnClose));
    QObject::connect(overlay, &kxtolbrinCapTool::selectionCompleted, overlay, &kxtolbrinCapTool::onSelectionCompleted);
    QList<QPointer<Toolbar>> toolbars;
    QObject::connect(overlay, &kxtolbrinCapTool::sigRecordToolbarRequested, overlay,
                     [&](QRect geometry, QRect region, QString width, QString height, bool keypad) {
                         auto *toolbar = new Toolbar(overlay);
                         toolbar->setGeometry(geometry);
                         toolbar->setProperty("texts", width + "|" + height);
                         toolbar->setProperty("keypad", keypad);
                         toolbar->setProperty("region", region);
                         toolbars.append(toolbar);
                         overlay->setToolbar(toolbar);
                     });
    QSignalSpy completed(overlay, &kxtolbrinCapTool::selectionCompleted);
    overlay->setKeypad(false);
    // A first drag draws a new selection from the press point.
    mouse(overlay, QEvent::MouseButtonPress, {10, 10});
    mouse(overlay, QEvent::MouseMove, {110, 60});
    mouse(overlay, QEvent::MouseButtonRelease, {110, 60});
    ASSERT_EQ(completed.size(), 1);
    EXPECT_EQ(completed.at(0).at(0).toRect(), QRect(10, 10, 100, 50)) << "the pixels dragged over";
    ASSERT_EQ(toolbars.size(), 1);
    EXPECT_EQ(toolbars[0]->property("texts").toString(), "W:  100PX|H:  50PX");
    EXPECT_FALSE(toolbars[0]->property("keypad").toBool());

    // A click without movement inside completes again and replaces the toolbar.
    hover(overlay, {60, 35});
    mouse(overlay, QEvent::MouseButtonPress, {60, 35});
    mouse(overlay, QEvent::MouseButtonRelease, {60, 35});
    EXPECT_EQ(completed.size(), 2);
    ASSERT_EQ(toolbars.size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(toolbars[0].isNull());
    ASSERT_FALSE(toolbars[1].isNull());

    // Presses are refused while recording.
    overlay->onSetCanMov(false);
    mouse(overlay, QEvent::MouseButtonPress, {500, 500});
    mouse(overlay, QEvent::MouseButtonRelease, {600, 600});
    EXPECT_EQ(completed.size(), 2);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(overlay, &escape);
    EXPECT_EQ(toolbars[1]->stops, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST(CaptureOverlay, RectangleHitZonesAndCursors)
{
    kxtolbrinCapTool overlay(nullptr);
    overlay.setRectMode(true);
    overlay.setCurrentSelection(QRect(QPoint(100, 100), QPoint(299, 199)));
    struct Row
    {
        QPoint at;
        int zone;
        Qt::CursorShape cursor;
    };
    const Row rows[] = {
        {{200, 150}, kxtolbrinCapTool::Inside, Qt::SizeAllCursor},
        {{100, 100}, kxtolbrinCapTool::TopLeft, Qt::SizeFDiagCursor},
        {{299, 199}, kxtolbrinCapTool::BottomRight, Qt::SizeFDiagCursor},
        {{300, 95}, kxtolbrinCapTool::TopRight, Qt::SizeBDiagCursor},
        {{95, 205}, kxtolbrinCapTool::BottomLeft, Qt::SizeBDiagCursor},
        {{105, 150}, kxtolbrinCapTool::LeftEdge, Qt::SizeHorCursor},
        {{200, 195}, kxtolbrinCapTool::BottomEdge, Qt::SizeVerCursor},
        {{50, 50}, kxtolbrinCapTool::Outside, Qt::ArrowCursor},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.zone);
        hover(&overlay, row.at);
        EXPECT_EQ(overlay.zone(), row.zone);
        EXPECT_EQ(overlay.cursor().shape(), row.cursor);
    }
    // A left-edge drag moves only the left edge.
    hover(&overlay, {100, 150});
    mouse(&overlay, QEvent::MouseButtonPress, {100, 150});
    mouse(&overlay, QEvent::MouseMove, {80, 150});
    mouse(&overlay, QEvent::MouseButtonRelease, {80, 150});
    EXPECT_EQ(overlay.currentSelection(), QRect(QPoint(80, 100), QPoint(299, 199)));
}

TEST(CaptureOverlay, EllipseZonesFollowTheAngleAndTheBorderBand)
{
    kxtolbrinCapTool overlay(nullptr);
    overlay.setCurrentSelection(QRect(QPoint(100, 100), QPoint(299, 299)));
    hover(&overlay, {200, 200});
    EXPECT_EQ(overlay.zone(), kxtolbrinCapTool::Inside);
    EXPECT_EQ(overlay.cursor().shape(), Qt::SizeAllCursor);
    // Below-right on the border (about 45 degrees): the bottom-right corner.
    hover(&overlay, {271, 271});
    EXPECT_EQ(overlay.zone(), kxtolbrinCapTool::BottomRight);
    EXPECT_EQ(overlay.cursor().shape(), Qt::SizeFDiagCursor);
    // Straight right on the border (90 degrees): no corner, the right edge.
    hover(&overlay, {299, 200});
    EXPECT_NEAR(overlay.cursorAngle() * 180 / 3.1415926, 90, 1);
    EXPECT_EQ(overlay.zone(), kxtolbrinCapTool::RightEdge);
    EXPECT_EQ(overlay.cursor().shape(), Qt::SizeHorCursor);
    // Up-left on the border: the top-left corner.
    hover(&overlay, {130, 130});
    EXPECT_EQ(overlay.zone(), kxtolbrinCapTool::TopLeft);
    // Beyond the ten-pixel band outside the border: outside.
    hover(&overlay, {200, 315});
    EXPECT_EQ(overlay.zone(), kxtolbrinCapTool::Outside);
    EXPECT_EQ(overlay.cursor().shape(), Qt::ArrowCursor);
    // Within the band: still a zone (the bottom edge).
    hover(&overlay, {200, 305});
    EXPECT_EQ(overlay.zone(), kxtolbrinCapTool::BottomEdge);

    // A fresh overlay keeps the arrow and zone 0 on hover.
    kxtolbrinCapTool fresh(nullptr);
    hover(&fresh, {100, 100});
    EXPECT_EQ(fresh.zone(), kxtolbrinCapTool::Outside);
    // A double click changes nothing.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(100, 100), QPointF(100, 100), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&fresh, &doubleClick);
    EXPECT_EQ(fresh.currentSelection(), QRect(QPoint(0, 0), QPoint(-1, -1)));
}

#include "captureoverlay_test.moc"
