#pragma once

#include <QByteArray>
#include <QMap>

// What the switch needs to know of a HID report descriptor: the output bits per report id
// (0 for items before any Report ID) and whether it has input items and report ids.
struct HidReportDescriptor
{
    QMap<int, quint64> outputBitsByReportId;
    bool hasInputReport = false;
    bool hasReportIds = false;

    // A broken descriptor gives the empty summary; nothing partial.
    static HidReportDescriptor parse(const QByteArray &bytes);

    // The output report a dock-report device takes the switch on: id 4 when it has at least
    // 11 bytes, else the only report of 11 bytes or more; payloadSize 0 when there is none.
    struct Choice
    {
        int reportId = 0;
        int payloadSize = 0;
    };
    Choice dockSwitchReport() const;
};

// The largest output report in bytes, without the report id byte: what macOS reports as
// "MaxOutputReportSize" for a device without report ids. 0 when there is none.
int maxOutputReportSize(const HidReportDescriptor &descriptor);
