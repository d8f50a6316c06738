#pragma once

#include "actions/pluginactionlookup.h"

// What keys ask about the plug-in behind an action, answered by the plug-in manager. The
// manager installs one while it lives.
class KXPluginActionLookup final : public PluginActionLookup
{
public:
    bool isPluginRemoved(const QString &modelKey, const QString &uuid) const override;
    QString findPluginPathByUUID(const QString &uuid) const override;
    QJsonObject findActionDataFromPluginByUUID(const QString &uuid) const override;
    // Both may be asked from a multi-action run's worker: they never create the manager.
    QPointer<QWebSocket> pluginSocketByPath(const QString &pluginPath) const override;
    QPointer<QWebSocket> pluginSocketByRegistration(const QString &registrationId) const override;
    int actionSDKVersion(const QString &uuid) const override;
};
