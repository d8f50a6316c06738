#pragma once

#include <QPoint>
#include <QSlider>

// The flat slider with optional tick dots and its own mouse mapping: a press anywhere jumps
// to the value under the pointer, dragging follows it (x over width - 20, the 10-pixel inset
// of the painting not subtracted, so x 0 is the minimum and x = span the maximum).
class CustomSliderT : public QSlider
{
    Q_OBJECT

public:
    explicit CustomSliderT(QWidget *parent = nullptr);

    int grooveHeight() const { return m_grooveHeight; }
    int handleRadius() const { return m_handleRadius; }
    bool showTicks() const { return m_showTicks; }
    void setGrooveHeight(int height);
    void setHandleRadius(int radius);
    void setShowTicks(bool show);

    // The value a pointer at x selects (before the slider bounds it to its range).
    int valueAt(int x) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_grooveHeight = 10;
    int m_handleRadius = 10;
    bool m_showTicks = false;
    bool m_pressed = false;
    QPoint m_pressPosition;
};
