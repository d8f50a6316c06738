#pragma once

#include "devicemodels/drivers/devicereportreader.h"
#include "devicemodels/drivers/striptouchreports.h"
#include "devicemodels/drivers/touchgesturerecognizer.h"

#include <QPoint>

#include <memory>

class DeviceDriver;

// The strip of a Pirrel Pro with its touch firmware reports touches ("TP" reports); this reader
// recognises their gestures and gives the device's events for them. In the control-bar mode the
// strip's items are touched: pressed, moved off, held, run on the release after a tap or a long
// press (any other release cancels the touch), scrolled sideways; a swipe up or down is the
// strip's mode key. In the knob mode a tap or a long press is a tap of the knob below it, and a
// swipe is one of the pad's swipe and mode keys. Those keys are decoded as the device's own.
class PirrelProStripTouches : public DeviceReportReader
{
public:
    // A finger may wander 20 device units and still tap; a swipe travels at least 45.
    static constexpr double kTapTolerance = 20.0;
    static constexpr double kSwipeDistance = 45.0;

    PirrelProStripTouches(const DeviceDriver &driver, Output output);
    ~PirrelProStripTouches() override;

    bool read(const DeviceReport &report) override;

private:
    void route(const TouchGestureEvent &gesture);
    void routeControlBar(const TouchGestureEvent &gesture, QPoint point);
    void routeKnobMode(const TouchGestureEvent &gesture, QPoint point);
    void strip(DeviceKeyEvent::StripStep step, int value = 0, QPoint point = {});
    // One of the pad's keys the gesture stands for, as the device's own key report.
    void key(int code);

    const DeviceDriver &m_driver;
    Output m_output;
    // The report being read (the device, its modes); the recogniser's late steps read the last.
    DeviceReport m_context;
    StripTouchReports m_reports{StripTouchReports::kPirrelProLast};
    std::unique_ptr<TouchGestureRecognizer> m_recognizer;
    bool m_tapPending = false;
};
