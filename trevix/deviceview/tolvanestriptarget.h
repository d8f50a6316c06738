#pragma once

#include <QPoint>

// What the device view of a Tolvane keyboard asks of its card strip widget: the touch calls
// its gesture table makes (device points on the 1680 x 176 strip), the two scene swipes and the
// keyboard-area events. The strip widget, built above the view, implements it.
class TolvaneStripTarget
{
public:
    virtual ~TolvaneStripTarget() = default;

    virtual void touchTolvanePressed(QPoint pos) = 0;
    virtual void touchTolvaneLongPressed(QPoint pos) = 0;
    virtual void touchTolvaneMove(QPoint pos) = 0;
    virtual void touchTolvaneReleased(QPoint pos) = 0;
    virtual void touchTolvaneMoveReleased(QPoint pos) = 0;
    virtual void touchCancel(QPoint pos) = 0;
    // Raise the strip's sigSwitchToNextProfile / sigSwitchToPreviousProfile.
    virtual void switchToNextScene() = 0;
    virtual void switchToPreviousScene() = 0;
    // A key press with the keyboard-area codes: area 0, 1 or 2.
    virtual void sendKeyboardAreaEvent(int area) = 0;
};
