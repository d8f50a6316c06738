#pragma once

#include <QObject>

// Mouse simulation for mouse actions and knobs, through XTest. Coordinates are global screen
// positions as Qt gives them (QCursor::pos, the hook's reports), converted to the X server's
// physical pixels here. Cheap to create: callers make a fresh object per use.
class SimulatedMouseEvent : public QObject
{
    Q_OBJECT
public:
    enum MouseButton {
        LeftButton = 0,
        RightButton = 1,
        VerticalWheel = 2,    // clicking it is the middle button
        HorizontalWheel = 3,  // clicking it is the middle button too
        SideButton1 = 4,      // "back"
        SideButton2 = 5,      // "forward"
    };
    Q_ENUM(MouseButton)

    explicit SimulatedMouseEvent(QObject *parent = nullptr);

    // Moves to (x, y), then presses and/or releases. restoreCursor puts the pointer back where
    // it was afterwards.
    bool simulateMouseClick(int button, int x, int y, bool press, bool release, bool restoreCursor);
    bool simulateMouseDoubleClick(int button, int x, int y, bool restoreCursor);
    // absolute false moves by (x, y) from where the pointer is.
    bool simulateMouseMove(int x, int y, bool absolute);
    // wheel is VerticalWheel or HorizontalWheel; positive amounts scroll up or left, one
    // notch per unit, at most 1000 per call.
    bool simulateMouseWheelMovement(int wheel, int amount);

    // The X button number behind a MouseButton value; 0 for values outside 0 to 5.
    static int xButtonOf(int button);
};
