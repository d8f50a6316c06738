#include "keys/keyactionrunner.h"

void KeyActionRunner::startHoldRepeat(KXActionCanvasLabel::HoldRepeatAction kind)
{
    if (kind == KXActionCanvasLabel::NoHoldRepeat || !holdRepeatTimer || holdRepeatActive)
        return;
    holdRepeatActive = true;
    holdRepeatKind = kind;
    holdRepeatTimer->start(250);
}

void KeyActionRunner::stopHoldRepeat()
{
    holdRepeatActive = false;
    holdRepeatKind = KXActionCanvasLabel::NoHoldRepeat;
    if (holdRepeatTimer)
        holdRepeatTimer->stop();
}

bool KeyActionRunner::stopHotkeyRepeat()
{
    // The device view calls this when the page changes: no repeat survives that either.
    stopHoldRepeat();
    if (!hotkeyRepeatTimer || !hotkeyRepeatTimer->isActive())
        return false;
    hotkeyRepeatTimer->stop();
    return true;
}

void KeyActionRunner::stopAllRepeats()
{
    stopHoldRepeat();
    stopHotkeyRepeat();
    hotkeyLatch = false;
}

bool KeyActionRunner::isHotkeyRepeatActive() const
{
    return hotkeyRepeatTimer && hotkeyRepeatTimer->isActive();
}

int KeyActionRunner::hotkeyRepeatInterval() const
{
    return hotkeyRepeatTimer ? hotkeyRepeatTimer->interval() : 0;
}

int KeyActionRunner::holdRepeatInterval() const
{
    return holdRepeatTimer ? holdRepeatTimer->interval() : 0;
}

bool KeyActionRunner::switchRateLimited()
{
    const qint64 now = ActionClock::now();
    if (lastSwitchMs >= 0 && now - lastSwitchMs < switchIntervalMs)
        return true;
    lastSwitchMs = now;
    return false;
}

bool KeyActionRunner::knobSwitchDebounced()
{
    const qint64 now = ActionClock::now();
    if (lastKnobSwitchMs >= 0 && now - lastKnobSwitchMs < knobSwitchIntervalMs)
        return true;
    lastKnobSwitchMs = now;
    return false;
}
