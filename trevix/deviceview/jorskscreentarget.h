#pragma once

#include <QPoint>

// What the device view of a Jorsk card screen hands its screen widget: the screen's touches,
// at points of the 1920 x 462 screen counted from its top. The screen widget, built above the
// view, implements it.
class JorskScreenTarget
{
public:
    virtual ~JorskScreenTarget() = default;

    virtual void touchJorskPressed(const QPoint &point) = 0;
    virtual void touchJorskMoved(const QPoint &point) = 0;
    virtual void touchJorskReleased(const QPoint &point) = 0;
};
