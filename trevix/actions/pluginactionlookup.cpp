/*
 * Gives callers the installed plug-in lookup or, while none is set, a built-in one that knows no
 * plug-ins, so instance() never returns null.
 */
#include "actions/pluginactionlookup.h"

#include <QWebSocket>

#include <atomic>

namespace {

class NoPluginsLookup final : public PluginActionLookup
{
public:
    bool isPluginRemoved(const QString &, const QString &) const override { return false; }
    QString findPluginPathByUUID(const QString &) const override { return QString(); }
    QJsonObject findActionDataFromPluginByUUID(const QString &) const override { return QJsonObject(); }
};

NoPluginsLookup &noPlugins()
{
    static NoPluginsLookup lookup;
    return lookup;
}

// Not owned, so whoever installs a lookup must reset this before that object dies.
std::atomic<PluginActionLookup *> installedLookup{nullptr};

} // namespace

PluginActionLookup *PluginActionLookup::instance()
{
    PluginActionLookup *lookup = installedLookup.load();
    return lookup ? lookup : &noPlugins();
}

void PluginActionLookup::setInstance(PluginActionLookup *lookup)
{
    installedLookup.store(lookup);
}

// Default for lookups that do not override it, the empty one among them; the two methods below
// work the same way.
QPointer<QWebSocket> PluginActionLookup::pluginSocketByPath(const QString &) const
{
    return nullptr;
}

QPointer<QWebSocket> PluginActionLookup::pluginSocketByRegistration(const QString &) const
{
    return nullptr;
}

int PluginActionLookup::actionSDKVersion(const QString &) const
{
    return 2;
}
