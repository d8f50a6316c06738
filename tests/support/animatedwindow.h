#pragma once

#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <functional>

// A frameless window that repaints every 30 ms with a growing step, so a recording of it
// changes from frame to frame; what it paints for a step is the caller's.
class AnimatedWindow : public QWidget
{
public:
    using Painter = std::function<void(QPainter &, const QRect &, int step)>;

    explicit AnimatedWindow(Painter paint, Qt::WindowFlags flags = Qt::FramelessWindowHint)
        : QWidget(nullptr, flags)
        , m_paint(std::move(paint))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            ++m_step;
            update();
        });
        m_timer.start(30);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_paint(painter, rect(), m_step);
    }

private:
    Painter m_paint;
    QTimer m_timer;
    int m_step = 0;
};
