#pragma once

#include "devicemodels/modeltables.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <vector>

// One row set of a per-model table: model keys compared whole and case-sensitively, plus
// whole families. A family matches every key of that family, also keys no row names.
class ModelSelector
{
public:
    ModelSelector() = default;
    explicit ModelSelector(const ModelTables::ModelGroup &group);
    ModelSelector(const QStringList &keys, std::vector<int> families = {});

    bool matches(const QString &modelKey) const;
    bool matchesFamily(int family) const;
    const QSet<QString> &keys() const { return m_keys; }

private:
    QSet<QString> m_keys;
    std::vector<int> m_families;
};

// An ordered table of selectors, each with its value; the first row that matches decides.
template<typename Value>
class ModelRuleTable
{
public:
    void append(const ModelSelector &selector, const Value &value) { m_rows.append({selector, value}); }

    const Value *find(const QString &modelKey) const
    {
        for (const auto &row : m_rows) {
            if (row.first.matches(modelKey))
                return &row.second;
        }
        return nullptr;
    }

    int size() const { return int(m_rows.size()); }

private:
    QList<QPair<ModelSelector, Value>> m_rows;
};
