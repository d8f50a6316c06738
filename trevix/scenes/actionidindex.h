#pragma once

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The action ids in use in the loaded scenes, counted per id so that one scene's change or
// removal updates it in the time of that scene's keys, and a lookup is one hash probe.
// Not thread-safe by itself: the store calls it under its lock.
class ActionIdIndex
{
public:
    void add(const QJsonDocument &manifest);
    void remove(const QJsonDocument &manifest);
    void replace(const QJsonDocument &before, const QJsonDocument &after);
    bool contains(const QString &id) const { return m_counts.contains(id); }

    // The action ids one action record holds: its own and those of its items when its
    // multi-action kind numbers them.
    static QStringList idsOf(const QJsonObject &action);

private:
    QHash<QString, int> m_counts;
};
