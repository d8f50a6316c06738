#pragma once

#include <QSlider>

class QPainter;

// The flat zoom slider of the background editors: a rounded groove and a round handle at
// the current value. Range, value, keyboard, wheel and dragging are QSlider's own.
class TolbrinSlider : public QSlider
{
    Q_OBJECT

public:
    explicit TolbrinSlider(Qt::Orientation orientation, QWidget *parent = nullptr);

    int grooveHeight() const { return m_grooveHeight; }
    int handleRadius() const { return m_handleRadius; }
    void setGrooveHeight(int height);
    void setHandleRadius(int radius);

    // The painting both flat sliders share: groove across width - 20 from x 10, tick dots
    // (one per integer value) when asked, the handle r/2 left of the groove position.
    static void paintFlatSlider(QSlider *slider, QPainter &painter, int grooveHeight, int handleRadius, bool ticks);
    // x of each tick dot's left edge less 8 (i x span / range); one dot at 0 when the range is empty.
    static QList<int> tickOffsets(int minimum, int maximum, int span);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_grooveHeight = 3;
    int m_handleRadius = 6;
};
