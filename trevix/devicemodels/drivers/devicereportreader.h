#pragma once

#include <functional>

struct DeviceReport;

// Reads the reports a family's device sends as input besides its key events (the report's
// bytes), and turns what it recognises into key reports (code, value) that the family's
// decodeReport reads like the device's own. One reader per device: the state of a touch
// lives across its reports. Its delays go through the schedule, which tests replace.
class DeviceReportReader
{
public:
    using KeyReport = std::function<void(int code, int value)>;
    using Schedule = std::function<void(int ms, std::function<void()> run)>;

    virtual ~DeviceReportReader() = default;
    // True when the report was one of the family's input reports.
    virtual bool read(const DeviceReport &report) = 0;
};
