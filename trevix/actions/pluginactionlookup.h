#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>

class QWebSocket;

// What keys ask the plug-in manager about the plug-in that declares an action type. The
// plug-in manager implements it; until one is installed no plug-in is known (no folder, no
// manifest entry) and none counts as removed.
class PluginActionLookup
{
public:
    virtual ~PluginActionLookup() = default;

    static PluginActionLookup *instance();
    // Installs the process-wide lookup (not owned); null restores the empty one.
    static void setInstance(PluginActionLookup *lookup);

    // True when the plug-in providing the type id is missing for that device model.
    virtual bool isPluginRemoved(const QString &modelKey, const QString &uuid) const = 0;
    // Folder of the plug-in whose manifest declares the type id; empty when none does.
    virtual QString findPluginPathByUUID(const QString &uuid) const = 0;
    // The declaring manifest's entry of "Actions" with that "UUID"; empty when none.
    virtual QJsonObject findActionDataFromPluginByUUID(const QString &uuid) const = 0;
    // The live WebSocket of the running plug-in in that folder (the plug-in manager's
    // PluginCode); null when the plug-in is not running or has no socket. Any thread.
    virtual QPointer<QWebSocket> pluginSocketByPath(const QString &pluginPath) const;
    // The live WebSocket registered under that id (a property inspector registers under its
    // context); null when none is. Any thread.
    virtual QPointer<QWebSocket> pluginSocketByRegistration(const QString &registrationId) const;
    // The SDK version the declaring plug-in's manifest names (2 when none). Any thread.
    virtual int actionSDKVersion(const QString &uuid) const;
};
