#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>

class KXActionCanvasLabel;
struct ActionData;

// Finds the key a plug-in command names by its context without scanning every key of every
// device: the context of a key's action, or of one item of its multi-action. Entries are
// checked against the key's action on every lookup, so a key whose action, scene, page or
// device changed since is never returned for an old context; a stale entry or a miss
// rebuilds the index from the keys as they are (in scan order, the first key with a context
// wins, as a scan would find it). Lookups may come from any thread.
class KeyContextIndex
{
public:
    using KeyScan = std::function<QList<KXActionCanvasLabel *>()>;

    struct Match
    {
        KXActionCanvasLabel *key = nullptr;
        int item = -1;      // the multi-action item with that context; -1: the key's own action
        QString actionUUID; // the action type of the key or of the item
    };

    explicit KeyContextIndex(KeyScan scan) : m_scan(std::move(scan)) {}

    // Keys with an action only; an empty context names no key.
    Match find(const QString &context);
    // The next lookup rebuilds (a device view came or went).
    void invalidate() { m_stale = true; }
    int rebuildCount() const { return m_rebuilds; }

private:
    struct Entry
    {
        QPointer<KXActionCanvasLabel> key;
        int item = -1;
    };

    // The action type the entry's key or item holds under that context; empty when stale.
    static QString heldAction(const Entry &entry, const QString &context);
    void rebuild();

    KeyScan m_scan;
    QMutex m_mutex;
    QHash<QString, Entry> m_keys;
    std::atomic<int> m_rebuilds{0};
    std::atomic<bool> m_stale{true};
};
