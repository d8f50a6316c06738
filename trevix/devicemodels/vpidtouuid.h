#pragma once

#include <QList>
#include <QPair>
#include <QString>

struct VpidEntry
{
    QString uuid; // model key
    quint32 vid = 0;
    quint32 pid = 0;
};

// The USB id table: vendor and product id to model key, in row order. Rows that share one
// id pair are tried in order; a row counts only when the edition supports its display name.
class VpidToUUID
{
public:
    VpidToUUID() = delete;

    static const QList<VpidEntry> &datasheet();
    static QString getDeviceUUIDByVpid(quint32 vid, quint32 pid);
    static QPair<quint32, quint32> getDeviceVpidByUUID(const QString &modelKey);

    // The two id pairs that are not in the table: one resolved by the edition id, the other
    // by the "greaterThanV2" flag of the settings store.
    static QString specialVpidProcess(quint32 vid, quint32 pid);
};
