#pragma once

class QColor;

// What a full refresh and a page change of the view ask of two of its parts: the touch strip
// shows itself again (KXActionTouchBarWidget), and each light swatch of a Pirrel Pro resets its
// knob's light (KXLightKnoLabel).
class DeviceViewStrip
{
public:
    virtual ~DeviceViewStrip() = default;
    virtual void showTouchBarWidget() = 0;
};

class DeviceLightSwatch
{
public:
    virtual ~DeviceLightSwatch() = default;
    virtual void sendDeviceLightChange(const QColor &colour) = 0;
};
