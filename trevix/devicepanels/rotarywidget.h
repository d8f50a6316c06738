#pragma once

#include <QPoint>
#include <QWidget>

// The round, frameless, always-on-top tool window the action ring opens on. A left drag
// moves it; a right press asks the ring to close (sigStatus(true)). Without a compositor a
// translucent window is drawn opaque, so the window also carries an elliptical mask.
class RotaryWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RotaryWidget(QWidget *parent = nullptr);

signals:
    void sigStatus(bool isClose);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_dragging = false;
    QPoint m_dragOffset{0, 0};
};
