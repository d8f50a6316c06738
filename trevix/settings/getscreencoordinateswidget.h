#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>

class QLabel;

// The full-screen overlay that picks the action ring's fixed point: the screen shows through,
// slightly darkened, the cursor's position follows in the text, and a double-click anywhere
// tells the point (global coordinates) and closes the overlay.
class GetScreenCoordinatesWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GetScreenCoordinatesWidget(QWidget *parent = nullptr);

    // Takes the picture behind the overlay and shows it full screen.
    void open();

    // What the overlay shows behind its dimming: a grab of the primary screen unless set
    // (tests). Without a compositor a translucent window is opaque, so the picture stands in
    // for the screen.
    using ScreenGrabber = std::function<QImage()>;
    static void setScreenGrabber(ScreenGrabber grabber);

    QLabel *textLabel() const { return m_label; }
    QImage background() const { return m_background; }

signals:
    void sigPoint(QPoint point);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_prompt;
    QString m_hint;
    QLabel *m_label = nullptr;
    QImage m_background;
};
