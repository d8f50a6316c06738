#include "pluginserver/commands/pluginsendercheck.h"

#include <QDir>

#include "pluginmanager/kxpluginmanager.h"
#include "pluginserver/plugincontextlookup.h"

bool PluginSenderCheck::mayNameContext(const PluginCode &sender, const QString &context, bool ownIdAllowed,
                                       const PluginContextLookup *lookup)
{
    if (sender.pluginUUID.isEmpty() || context.isEmpty())
        return false;
    if (ownIdAllowed && context == sender.pluginUUID)
        return true;
    if (!lookup)
        return false;
    if (sender.isPropertyInspector) {
        const QString shownId = lookup->shownInspectorRegistrationId();
        // The shown page names the action it edits, or itself (its registration id) as
        // inspector pages do for their own settings.
        return !shownId.isEmpty() && shownId == sender.pluginUUID
               && (context == lookup->shownInspectorContext() || context == shownId);
    }
    if (sender.pluginName.isEmpty())
        return false;
    const QString action = lookup->actionUUIDOfContext(context);
    if (action.isEmpty())
        return false;
    const QString declaring = KXPluginManager::instance()->findPluginPathByUUID(action);
    if (declaring.isEmpty())
        return false;
    // Every command of a plug-in asks: the same spelling needs no cleaning.
    return declaring == sender.pluginPath
        || QDir::cleanPath(declaring) == QDir::cleanPath(QDir(sender.pluginPath).absolutePath());
}
