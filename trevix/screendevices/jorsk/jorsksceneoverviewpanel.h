#pragma once

#include <QImage>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

// The carousel of a Jorsk device's scenes, over the whole screen: swipe to move, tap the
// centred scene to switch to it, tap a side scene to centre it, "返回" to close. Mouse
// presses in the editor and device touches share press, drag and release.
class JorskSceneOverviewPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBackButton = -2;
    static constexpr int kSwipeDistance = 32;

    using QWidget::QWidget;

    void setScenes(const QStringList &captions, const QList<QImage> &images, const QList<bool> &current);
    int sceneCount() const { return int(titles.size()); }
    QRect backButtonRect() const { return QRect(width() - 57, 5, 47, 20); }
    QRectF cardRect(int index) const;
    QRectF captionRect(int index) const;

    int targetAt(const QPoint &point) const;
    void press(const QPoint &point);
    // One drag step; true when the carousel moved.
    bool updateDrag(const QPoint &point);
    int finishPress(const QPoint &point);
    // Drops a press in progress; true when something was cleared.
    bool clearPress();

    QStringList titles;
    QList<QImage> thumbnails;
    QList<bool> currentFlags;
    int currentIndex = 0;
    int pressedTarget = -1;
    QPoint pressPoint;
    double dragOffset = 0;
    bool pressed = false;
    bool dragged = false;
    std::function<void(int)> onActivate;
    std::function<void()> onChanged;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
