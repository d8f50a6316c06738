#pragma once

#include <QObject>
#include <QSize>

#include <functional>

class QPropertyAnimation;
class QWidget;

// A child widget that slides in from its parent's right edge to a gap from it, at a fixed
// height, and out again (100 ms each way). Shared by the notification centre and the tip.
class EdgeSlide : public QObject
{
public:
    EdgeSlide(QWidget *target, int top, int rightGap);

    void slideIn();
    void slideOut();
    // Places the widget for the parent's new size: in sight while shown or moving, else just
    // beyond the right edge; the animations run between the two places.
    void place(const QSize &windowSize);
    bool isShown() const { return m_shown; }
    QPropertyAnimation *showAnimation() const { return m_show; }
    QPropertyAnimation *hideAnimation() const { return m_hide; }
    // Run when the slide in has ended (the tip starts its dwell there).
    void setShownHandler(std::function<void()> handler) { m_onShown = std::move(handler); }

private:
    QWidget *m_target;
    int m_top;
    int m_rightGap;
    QPropertyAnimation *m_show = nullptr;
    QPropertyAnimation *m_hide = nullptr;
    bool m_showFinished = true;
    bool m_hideFinished = true;
    bool m_shown = false;
    std::function<void()> m_onShown;
};
