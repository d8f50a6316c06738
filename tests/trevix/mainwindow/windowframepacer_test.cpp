// The window's paint pacing: updates asked within a frame of the last paint are painted
// together at the frame's end with what was asked last; the first update after a quiet while
// is painted at once; the held paint comes by its own timer; a repaint within the frame waits.
#include "mainwindow/windowframepacer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTest>

namespace {

// A widget that shows a number and counts its paints.
class Counter : public QWidget
{
public:
    using QWidget::QWidget;
    void show(int value)
    {
        m_value = value;
        update();
    }
    int paints = 0;
    int shown = -1;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        shown = m_value;
        QPainter(this).fillRect(rect(), QColor(m_value % 256, 0, 0));
    }

private:
    int m_value = 0;
};

class WindowFramePacing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(120, 80);
        counter = new Counter(&window);
        counter->setGeometry(10, 10, 40, 40);
        pacer = new WindowFramePacer(&window);
        pacer->setFrameInterval(16);
        pacer->setClock([this] { return now; });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(counter->paints > 0);
        now += 1000; // a quiet while
    }

    // Runs what is queued without letting time pass on the pacer's clock.
    static void settle() { QCoreApplication::processEvents(); QCoreApplication::processEvents(); }

    QWidget window;
    Counter *counter = nullptr;
    WindowFramePacer *pacer = nullptr;
    qint64 now = 0;
};

} // namespace

TEST_F(WindowFramePacing, UpdatesWithinAFrameArePaintedOnceWithTheLastPicture)
{
    counter->show(1);
    settle();
    EXPECT_EQ(counter->shown, 1) << "the first update after a quiet while is painted at once";
    const int paints = counter->paints;

    now += 5;
    for (int value = 2; value <= 6; ++value)
        counter->show(value);
    settle();
    EXPECT_TRUE(pacer->holdsPaint());
    EXPECT_EQ(counter->paints, paints) << "held until the frame ends";
    EXPECT_EQ(counter->shown, 1);

    now += 11;
    pacer->onFrameDue();
    EXPECT_FALSE(pacer->holdsPaint());
    EXPECT_EQ(counter->paints, paints + 1) << "five updates, one paint";
    EXPECT_EQ(counter->shown, 6) << "the picture at rest is the last one";

    now += 1000;
    counter->show(7);
    settle();
    EXPECT_EQ(counter->shown, 7);
    EXPECT_EQ(counter->paints, paints + 2);
}

TEST_F(WindowFramePacing, TheHeldPaintComesByItsOwnTimer)
{
    pacer->setFrameInterval(40);
    pacer->setClock([] {
        static QElapsedTimer clock = [] { QElapsedTimer started; started.start(); return started; }();
        return clock.elapsed();
    });
    counter->show(1);
    settle();
    counter->show(2);
    counter->show(3);
    QTRY_COMPARE(counter->shown, 3);
    EXPECT_FALSE(pacer->holdsPaint());
}

TEST_F(WindowFramePacing, ARepaintWithinTheFrameWaitsForItsEnd)
{
    counter->show(1);
    settle();
    now += 2;
    counter->show(2);
    settle();
    ASSERT_TRUE(pacer->holdsPaint());
    const int paints = counter->paints;
    window.repaint();
    EXPECT_EQ(counter->paints, paints) << "a repaint within the frame waits with the rest";
    now += 16;
    pacer->onFrameDue();
    EXPECT_EQ(counter->shown, 2);
}
