/*
 * Maps contexts, which are action ids without their dashes, to the key or multi-action item
 * holding them. find() works under the mutex: it looks in the hash, has heldAction() compare the
 * entry with the key's present settings, and calls rebuild() if that yields nothing. rebuild()
 * takes no lock itself and relies on find() holding it.
 */
#include "canvas/keycontextindex.h"

#include "keys/kxactioncanvaslabel.h"
#include "keys/keyactionsettings.h"
#include "keys/keymodel.h"
#include "model/actiondata.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

QString contextOf(QString actionId)
{
    return actionId.remove(QLatin1Char('-'));
}

QJsonObject itemOf(const ActionData &action, int item)
{
    // The item list may have shrunk since it was indexed; an empty object has no ActionID and so
    // matches no context.
    return item >= 0 && item < action.Actions.size() ? action.Actions.at(item).toObject() : QJsonObject();
}

} // namespace

QString KeyContextIndex::heldAction(const Entry &entry, const QString &context)
{
    KXActionCanvasLabel *key = entry.key.data();
    if (!key)
        return QString();
    const ActionData action = key->model().settings().snapshot();
    if (action.UUID.isEmpty())
        return QString();
    if (entry.item < 0)
        return contextOf(action.ActionID) == context ? action.UUID : QString();
    const QJsonObject item = itemOf(action, entry.item);
    if (contextOf(item.value(QStringLiteral("ActionID")).toString()) != context)
        return QString();
    return item.value(QStringLiteral("UUID")).toString();
}

KeyContextIndex::Match KeyContextIndex::find(const QString &context)
{
    if (context.isEmpty())
        return {};
    QMutexLocker lock(&m_mutex);
    // The flag is cleared before the rebuild, so an invalidate() arriving meanwhile still makes
    // the next lookup rebuild.
    if (m_stale.exchange(false))
        rebuild();
    auto it = m_keys.constFind(context);
    QString action = it == m_keys.cend() ? QString() : heldAction(*it, context);
    if (action.isEmpty()) {
        rebuild();
        it = m_keys.constFind(context);
        if (it == m_keys.cend())
            return {};
        // An item with an ActionID but no UUID is still returned, with an empty actionUUID.
        action = heldAction(*it, context);
    }
    return {it->key.data(), it->item, action};
}

void KeyContextIndex::rebuild()
{
    ++m_rebuilds;
    m_keys.clear();
    for (KXActionCanvasLabel *key : m_scan()) {
        const ActionData action = key->model().settings().snapshot();
        if (action.UUID.isEmpty())
            continue;
        const QString own = contextOf(action.ActionID);
        // Entered before the key's items, so its own action wins a shared context.
        if (!own.isEmpty() && !m_keys.contains(own))
            m_keys.insert(own, {key, -1});
        for (int item = 0; item < action.Actions.size(); ++item) {
            const QString context = contextOf(itemOf(action, item).value(QStringLiteral("ActionID")).toString());
            if (!context.isEmpty() && !m_keys.contains(context))
                m_keys.insert(context, {key, item});
        }
    }
}
