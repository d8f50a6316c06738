#include "hidtransport.h"

#include "devicemodels/devicemodelrecord.h"

bool HidTransport::packetSize(const QString &modelKey, int &packetSize, int &packetSizePlusOne)
{
    const int size = DeviceModelRecords::of(modelKey).packetSize;
    if (size == 0)
        return false;
    packetSize = size;
    packetSizePlusOne = size + 1;
    return true;
}

bool HidTransport::usagePageUsageReportId(const QString &modelKey, int &usagePage, int &usage, int &reportId)
{
    const int id = DeviceModelRecords::of(modelKey).reportId;
    if (id < 0)
        return false;
    usagePage = kUsagePage;
    usage = kUsage;
    reportId = id;
    return true;
}
