/*
 * Decides whether a model key belongs to a row, first by the whole key, then by the family that
 * DeviceDatasheet reports for it.
 */
#include "modelselector.h"

#include "devicemodels/devicedatasheet.h"

#include <algorithm>

ModelSelector::ModelSelector(const ModelTables::ModelGroup &group)
    : ModelSelector(group.keys.toList(), group.families)
{
}

ModelSelector::ModelSelector(const QStringList &keys, std::vector<int> families)
    : m_keys(keys.cbegin(), keys.cend()), m_families(std::move(families))
{
}

bool ModelSelector::matches(const QString &modelKey) const
{
    if (m_keys.contains(modelKey))
        return true;
    if (m_families.empty())
        return false;
    return matchesFamily(DeviceDatasheet::getOriginType(modelKey));
}

bool ModelSelector::matchesFamily(int family) const
{
    // OriginUnknown is refused first, so a row that lists it still matches nothing by family.
    return family != OriginUnknown
        && std::find(m_families.cbegin(), m_families.cend(), family) != m_families.cend();
}
