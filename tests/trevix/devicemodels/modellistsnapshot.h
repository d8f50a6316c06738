#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

// The membership of every literal list of model keys, as the sources held them before the
// lists moved into the model record (snapshot/modellistsnapshot.inc, generated once by
// snapshot/snapshot_model_lists.py). Ids are "file:function.variable".
namespace ModelListSnapshot {

struct Entry
{
    const char *id;
    std::initializer_list<const char *> keys;
};

inline const QHash<QString, QStringList> &lists()
{
    static const QHash<QString, QStringList> table = [] {
        static const Entry entries[] = {
#include "snapshot/modellistsnapshot.inc"
        };
        QHash<QString, QStringList> byId;
        for (const Entry &entry : entries) {
            QStringList keys;
            for (const char *key : entry.keys)
                keys.append(QString::fromUtf8(key));
            byId.insert(QString::fromUtf8(entry.id), keys);
        }
        return byId;
    }();
    return table;
}

// One list; empty (and a test failure to come) when the id is unknown.
inline QStringList list(const QString &id) { return lists().value(id); }

inline QStringList table(const char *name) { return list(QStringLiteral("trevix/devicemodels/modeltables.cpp:") + QLatin1String(name)); }

} // namespace ModelListSnapshot
