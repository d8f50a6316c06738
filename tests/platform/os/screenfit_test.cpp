// Windows kept inside their screen's available area: the placement rule on given rectangles,
// and real windows when they are shown, moved by the program and grown.
#include "os/screenfit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

class ScreenFitWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QGuiApplication::primaryScreen());
        ScreenFit::keepWindowsInside();
        ScreenFit::keepWindowsInside(); // once per application
        area = availableArea();
    }

    QRect area;
};

} // namespace

TEST(ScreenFit, InsidePositionMovesTheFrameTheLeastIntoTheArea)
{
    const QRect area(0, 24, 1280, 696);
    const struct
    {
        QRect frame;
        QPoint corner;
    } cases[] = {
        {{100, 100, 400, 300}, {100, 100}},   // inside: unchanged
        {{80, 18, 1208, 709}, {72, 24}},      // grown past the right edge and above the top
        {{-50, 600, 300, 200}, {0, 520}},     // past the left edge and the bottom
        {{900, -40, 500, 100}, {780, 24}},    // past the right edge and the top
        {{300, 100, 1400, 800}, {0, 24}},     // larger than the area: its top-left corner
        {{1280, 720, 10, 10}, {1270, 710}},   // beyond the bottom-right corner
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScreenFit::insidePosition(c.frame, area), c.corner)
            << c.frame.x() << "," << c.frame.y() << " " << c.frame.width() << "x" << c.frame.height();
}

TEST_F(ScreenFitWindows, AWindowIsInsideWhenShownMovedAndGrown)
{
    QWidget window;
    // Made past the right and bottom edges: shown inside.
    window.setGeometry(area.right() - 100, area.bottom() - 50, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(area.contains(window.frameGeometry())) << window.frameGeometry().x() << "," << window.frameGeometry().y();
    EXPECT_EQ(window.size(), QSize(300, 200));

    // Placed by the program past the left edge.
    window.move(area.left() - 120, area.top() + 10);
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(area.left(), area.top() + 10));

    // Grown past the right edge from where it stands (a new minimum grows a window from its
    // top-left corner).
    window.move(area.right() - 400, area.top() + 10);
    window.setMinimumSize(600, 200);
    EXPECT_EQ(window.width(), 600);
    EXPECT_TRUE(area.contains(window.frameGeometry())) << window.frameGeometry().x();
    window.setMinimumSize(0, 0);

    // Shrinking is no growth: a window that fits stays where it is.
    const QPoint corner = window.frameGeometry().topLeft();
    window.resize(200, 100);
    EXPECT_EQ(window.frameGeometry().topLeft(), corner);
}

TEST_F(ScreenFitWindows, ALargerWindowShrinksAsFarAsItsMinimumAllows)
{
    QWidget shrinking;
    shrinking.setMinimumSize(100, 100);
    shrinking.resize(area.width() + 300, area.height() + 200);
    shrinking.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shrinking));
    EXPECT_TRUE(area.contains(shrinking.frameGeometry()));

    // One that cannot shrink starts at the area's top-left corner.
    QWidget rigid;
    rigid.setMinimumSize(area.width() + 40, 100);
    rigid.move(area.left() + 30, area.top() + 30);
    rigid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rigid));
    EXPECT_EQ(rigid.frameGeometry().left(), area.left());
    EXPECT_TRUE(area.contains(QRect(area.left(), rigid.frameGeometry().top(), 1, rigid.frameGeometry().height())));
    EXPECT_EQ(rigid.width(), area.width() + 40);
}

TEST_F(ScreenFitWindows, PopUpsMoveFramelessWindowsPlaceThemselves)
{
    QWidget popup(nullptr, Qt::Popup);
    popup.setGeometry(area.right() - 100, area.bottom() - 50, area.width() + 10, 150);
    popup.show();
    EXPECT_EQ(popup.frameGeometry().left(), area.left());
    EXPECT_EQ(popup.frameGeometry().bottom(), area.bottom());
    EXPECT_EQ(popup.width(), area.width() + 10); // moved, never shrunk
    popup.hide();

    QWidget overlay(nullptr, Qt::Window | Qt::FramelessWindowHint);
    overlay.setGeometry(area.left() - 20, area.top() - 20, area.width() + 40, area.height() + 40);
    overlay.show();
    EXPECT_EQ(overlay.geometry(), QRect(area.left() - 20, area.top() - 20, area.width() + 40, area.height() + 40));
    EXPECT_FALSE(ScreenFit::keepsInside(&overlay));
}
