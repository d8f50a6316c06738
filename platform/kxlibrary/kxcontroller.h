#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

// What the device library keeps under a plug-in's name (its folder name): the stores that
// hold an entry per plug-in register here, and deleteKey removes a plug-in's entry from each
// once the plug-in is uninstalled, so nothing of it is left behind for a later plug-in of
// the same name.
class KXController : public QObject
{
    Q_OBJECT

public:
    // Removes the plug-in's entry from one store; true when there was one.
    using KeyStore = std::function<bool(const QString &pluginName)>;

    static KXController *instance();

    // A store registered again under the same name replaces the earlier one.
    void addKeyStore(const QString &storeName, KeyStore remove);

    // Removes the plug-in's entries; returns the stores that held one. An empty name, or
    // one that could name a path, names no plug-in and removes nothing.
    QStringList deleteKey(const QString &pluginName);

private:
    KXController() = default;

    mutable std::mutex m_lock;
    QList<QPair<QString, KeyStore>> m_stores;
};
