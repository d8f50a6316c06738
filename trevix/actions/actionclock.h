#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractAnimation;
class QTimer;

// The time base of key execution: deferred steps (a key-up 65 ms after a key-down, scene
// signals 10 ms after a release), repeats (hold-to-repeat, held hotkeys) and rate limits.
// It runs on Qt timers; tests switch it to a manual clock and advance time themselves, so
// every interval is checked without waiting. GUI thread only.
class ActionClock
{
public:
    // Milliseconds on a monotonic clock (the manual time in manual mode).
    static qint64 now();
    // Runs the step after the delay unless the context object is gone by then; a precise
    // timer unless the caller asks for a coarse one (long delays that may drift a little).
    static void after(QObject *context, int delayMs, std::function<void()> step, Qt::TimerType type = Qt::PreciseTimer);
    // Starts a Qt animation that deletes itself when it stops. On the manual clock it does
    // not follow Qt's animation timer: advance() moves it on by the time advanced.
    static void startAnimation(QAbstractAnimation *animation);

    // ---- Manual mode (tests)
    static void setManual(bool manual);
    static bool isManual();
    // Moves the manual time forward, running every step and repeat that falls due, in order.
    static void advance(int ms);
    // Animations started on the manual clock that have not ended yet.
    static int runningAnimations();
    // Delays (from now) of the deferred steps waiting, in the order they fall due.
    static QList<int> pendingDelays();

    // A re-armable one-shot timer owned by a key: start arms it once; its step may arm it
    // again (the repeats re-arm with their next interval).
    class Repeater : public QObject
    {
    public:
        explicit Repeater(QObject *parent, std::function<void()> step);
        ~Repeater() override;
        void start(int ms);
        void stop();
        bool isActive() const;
        // The interval of the last start.
        int interval() const { return m_interval; }

    private:
        friend class ActionClock;
        void fire();
        std::function<void()> m_step;
        QTimer *m_timer = nullptr;
        int m_interval = 0;
        bool m_manualActive = false;
        qint64 m_manualDue = 0;
    };
};
