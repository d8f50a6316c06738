#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

// The one precise frame timer of a device view that paces all of its animated keys (each
// key only counts ticks). It ticks for as long as the view is open: closing the view stops
// it and tells the view to stop its keys' animations; showing the view again restarts it.
class DeviceViewFrameTimer : public QObject
{
public:
    static constexpr int kDefaultIntervalMs = 10;

    DeviceViewFrameTimer(QWidget *view, std::function<void()> onViewClosed, int intervalMs = kDefaultIntervalMs);

    QTimer *timer() { return &m_timer; }
    // Keys keep the interval the timer had when they were linked to it, so a new interval
    // is set before the first key animates (tests).
    void setInterval(int ms) { m_timer.setInterval(qMax(1, ms)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimer m_timer;
    std::function<void()> m_onViewClosed;
};
