#pragma once

#include <QString>

// How a model is spoken to over HID: the interface to open (usage page, usage), the report
// id, and the packet size. Unknown models answer false and leave the outputs untouched; the
// callers supply the fallback (-1, -1, 0).
class HidTransport
{
public:
    HidTransport() = delete;

    static constexpr int kUsagePage = 0xFFA0;
    static constexpr int kUsage = 1;

    static bool packetSize(const QString &modelKey, int &packetSize, int &packetSizePlusOne);
    static bool usagePageUsageReportId(const QString &modelKey, int &usagePage, int &usage, int &reportId);
};
