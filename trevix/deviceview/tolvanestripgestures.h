#pragma once

#include "devicemodels/drivers/touchgesturerecognizer.h"

#include <QPoint>

#include <functional>

// Turns the gestures on a Tolvane keyboard's touch strip into the calls of its strip widget:
// presses, sideways moves, long presses and releases at a point, swipes up and down to the
// next and previous scene. A release after a tap or a long press is a release and a move
// release, after a plain move only a move release. The widget side is given as hooks (unset
// hooks do nothing), so the table runs without a widget.
class TolvaneStripGestures
{
public:
    struct Hooks
    {
        std::function<void(QPoint)> pressed;       // touchTolvanePressed
        std::function<void(QPoint)> moved;         // touchTolvaneMove
        std::function<void(QPoint)> longPressed;   // touchTolvaneLongPressed
        std::function<void(QPoint)> released;      // touchTolvaneReleased
        std::function<void(QPoint)> moveReleased;  // touchTolvaneMoveReleased
        std::function<void(QPoint)> canceled;      // touchCancel
        std::function<void()> nextScene;           // sigSwitchToNextProfile
        std::function<void()> previousScene;       // sigSwitchToPreviousProfile
        std::function<void()> touchBaseLost;       // clears the view's touch base
    };

    explicit TolvaneStripGestures(Hooks hooks) : m_hooks(std::move(hooks)) {}

    void route(const TouchGestureEvent &event);
    bool isTapPending() const { return m_tapPending; }

private:
    Hooks m_hooks;
    bool m_tapPending = false;
};
