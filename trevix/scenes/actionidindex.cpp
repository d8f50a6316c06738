#include "actionidindex.h"

#include "scenes/kxprofilemanager.h"

#include <QJsonArray>
#include <QJsonObject>

QStringList ActionIdIndex::idsOf(const QJsonObject &action)
{
    QStringList ids;
    if (KXProfileManager::itemsCarryIds(action.value(QLatin1String("UUID")).toString())) {
        const QJsonArray items = action.value(QLatin1String("Actions")).toArray();
        for (const QJsonValue &item : items) {
            const QString id = item.toObject().value(QLatin1String("ActionID")).toString();
            if (!id.isEmpty())
                ids.append(id);
        }
    }
    const QString id = action.value(QLatin1String("ActionID")).toString();
    if (!id.isEmpty())
        ids.append(id);
    return ids;
}

namespace {

template <typename Visit>
void forEachId(const QJsonDocument &manifest, Visit visit)
{
    const QJsonObject actions = manifest.object().value(QLatin1String("Actions")).toObject();
    for (auto it = actions.constBegin(); it != actions.constEnd(); ++it) {
        for (const QString &id : ActionIdIndex::idsOf(it.value().toObject()))
            visit(id);
    }
}

} // namespace

void ActionIdIndex::add(const QJsonDocument &manifest)
{
    forEachId(manifest, [this](const QString &id) { ++m_counts[id]; });
}

void ActionIdIndex::remove(const QJsonDocument &manifest)
{
    forEachId(manifest, [this](const QString &id) {
        const auto found = m_counts.find(id);
        if (found != m_counts.end() && --found.value() <= 0)
            m_counts.erase(found);
    });
}

void ActionIdIndex::replace(const QJsonDocument &before, const QJsonDocument &after)
{
    // Added first, so an id both documents hold never drops to zero on the way.
    add(after);
    remove(before);
}

