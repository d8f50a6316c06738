#pragma once

#include "devicemodels/drivers/devicekeyevent.h"

#include <QString>

#include <functional>

// Reads the reports a family's device sends as input besides its key events (the report's
// bytes) and turns what it recognises into the device's events, decoded by the family's rules
// as its key reports are. One reader per device: the state of a touch lives across its
// reports. Its delays go through the schedule, which tests replace.
class DeviceReportReader
{
public:
    using KeyReport = std::function<void(int code, int value)>;
    using Schedule = std::function<void(int ms, std::function<void()> run)>;

    // Where a reader's results go: the events (to the device's controller, which emits them as
    // the device's own), the lines it has for the log window, and its delays.
    struct Output
    {
        std::function<void(const DeviceKeyEvents &events)> events;
        std::function<void(const QString &line)> log;
        Schedule schedule;
    };

    virtual ~DeviceReportReader() = default;
    // True when the report was one of the family's input reports.
    virtual bool read(const DeviceReport &report) = 0;
};
