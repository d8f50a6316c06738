#pragma once

#include <QPoint>

// Synthetic left-button events for the drag of the mouse action: press at the start, drag to
// the destination, release there. Points are global screen positions as Qt gives them. On X11
// the events go through XTest; a move while the button is down is what the desktop sees as a
// drag. Points outside every screen are clamped to the primary screen.
class QuartzMouse
{
public:
    enum EventType { LeftMouseDown = 1, LeftMouseUp = 2, LeftMouseDragged = 6 };

    static void postEvent(int type, const QPoint &point);
    static void press(const QPoint &point) { postEvent(LeftMouseDown, point); }
    static void release(const QPoint &point) { postEvent(LeftMouseUp, point); }
    static void move(const QPoint &point) { postEvent(LeftMouseDragged, point); }
};
