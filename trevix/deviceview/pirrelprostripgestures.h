#pragma once

#include "capture/touchgesturerecognizer.h"

#include <QPoint>
#include <QPointF>
#include <QPointer>

#include <functional>

class KXActionTouchBarWidget;

// Turns the gestures on a Pirrel Pro strip into strip touches (control-bar mode) or into knob
// taps and swipe key events (knob mode). A release runs the touched item only when a tap or a
// long press came before it; any other release cancels the touch.
class PirrelProStripGestures
{
public:
    struct Hooks
    {
        std::function<bool()> controlBarMode;
        std::function<void(QPoint point, bool hold)> knobTap;  // sendPirrelProTouchTapEvent
        std::function<void(int code, int value)> keyEvent;     // the view's sigHandleKeyEvents
        std::function<void()> touchBaseLost;                   // clears the view's touch base
    };

    explicit PirrelProStripGestures(Hooks hooks) : m_hooks(std::move(hooks)) {}

    void setStrip(KXActionTouchBarWidget *strip) { m_strip = strip; }
    void route(const TouchGestureEvent &event);
    bool isTapPending() const { return m_tapPending; }

private:
    void routeControlBar(const TouchGestureEvent &event, QPoint point);
    void routeKnobMode(const TouchGestureEvent &event, QPoint point);
    void emitKey(int code);

    Hooks m_hooks;
    QPointer<KXActionTouchBarWidget> m_strip;
    bool m_tapPending = false;
};
