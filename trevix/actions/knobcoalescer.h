#pragma once

#include "actions/actionclock.h"

#include <QString>

#include <functional>

// Gathers the turn detents of one knob that arrive within a short window into one turn event
// with a signed step count, so a fast turn costs one action per window instead of one per
// detent. The window opens with the first detent and is not extended by later ones; detents
// that cancel out give no event. GUI thread only; runs on ActionClock.
class KnobCoalescer
{
public:
    static constexpr int kWindowMs = 65;

    // flush(clockwise, pressed, uuid) runs the gathered turn; while it runs flushing() is
    // true and stepsInFlight() holds the signed steps.
    KnobCoalescer(QObject *owner, std::function<void(bool clockwise, bool pressed, const QString &uuid)> flush);

    // Adds one detent (+1 clockwise, -1 counter-clockwise); the last detent's pressed flag
    // and type id win.
    void addDetent(int direction, bool pressed, const QString &uuid);
    // Closes an open window now: its turn runs before whatever must not overtake it.
    void flushNow();
    bool flushing() const { return m_flushing; }
    int stepsInFlight() const { return m_inFlight; }
    int pendingSteps() const { return m_pending; }
    bool windowOpen() const { return m_timer->isActive(); }

private:
    void onWindowClosed();

    std::function<void(bool, bool, const QString &)> m_flush;
    ActionClock::Repeater *m_timer = nullptr;
    int m_pending = 0;
    int m_inFlight = 0;
    bool m_pressed = false;
    bool m_flushing = false;
    QString m_uuid;
};
