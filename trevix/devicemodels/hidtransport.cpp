#include "hidtransport.h"

#include "devicemodels/modelselector.h"

namespace {

const ModelRuleTable<int> &packetSizes()
{
    static const ModelRuleTable<int> table = [] {
        ModelRuleTable<int> rows;
        rows.append(ModelSelector(ModelTables::packetGroup(1)), 64);
        rows.append(ModelSelector(ModelTables::packetGroup(2)), 512);
        rows.append(ModelSelector(ModelTables::packetGroup(3)), 1024);
        return rows;
    }();
    return table;
}

const ModelRuleTable<int> &reportIds()
{
    static const ModelRuleTable<int> table = [] {
        ModelRuleTable<int> rows;
        rows.append(ModelSelector(ModelTables::reportIdGroup(1)), 0);
        rows.append(ModelSelector(ModelTables::reportIdGroup(2)), 4);
        return rows;
    }();
    return table;
}

} // namespace

bool HidTransport::packetSize(const QString &modelKey, int &packetSize, int &packetSizePlusOne)
{
    const int *size = packetSizes().find(modelKey);
    if (!size)
        return false;
    packetSize = *size;
    packetSizePlusOne = *size + 1;
    return true;
}

bool HidTransport::usagePageUsageReportId(const QString &modelKey, int &usagePage, int &usage, int &reportId)
{
    const int *id = reportIds().find(modelKey);
    if (!id)
        return false;
    usagePage = kUsagePage;
    usage = kUsage;
    reportId = *id;
    return true;
}
