#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Paints a window at most once per frame of its screen. Plug-ins may change dozens of keys'
// pictures many times a second, each change asking the window to repaint on its own; an
// update asked sooner than a frame after the window's last paint waits for that frame, and
// every update asked meanwhile is painted with it, so what shows at rest is always the
// latest. Exposures, resizes and the first paint after a quiet while are not held.
class WindowFramePacer : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>; // milliseconds, rising

    explicit WindowFramePacer(QWidget *window);

    // The frame's length; by default the window screen's refresh interval (60 Hz without one).
    void setFrameInterval(int ms) { m_frameMs = ms; }
    int frameInterval() const;
    void setClock(Clock clock) { m_clock = std::move(clock); }
    bool holdsPaint() const { return m_held; }

    // The held paint, due at the end of the frame (its timer calls it).
    void onFrameDue();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    Clock m_clock;
    QTimer m_frame;
    qint64 m_lastPaint = 0;
    bool m_painted = false;
    bool m_held = false;
    bool m_sending = false;
    int m_frameMs = 0;
};
