#pragma once

#include <QJsonObject>
#include <QString>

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
};
