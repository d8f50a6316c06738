/*
 * Walks the keys of one device view and has them send their own plug-in events. A registering
 * plug-in reaches the keys by action type, an inspector page by its context string, and nothing is
 * stored between calls.
 */
#include "pluginserver/pluginviewloops.h"

#include "pluginmanager/kxpluginmanager.h"
#include "keys/pluginkeyview.h"

namespace {
// The first match wins; null entries and keys without an action are passed over. When no key has
// that context the result is nullptr and the callers do nothing.
PluginEventKey *keyWithInspector(const PluginEventView &view, const QString &context)
{
    for (PluginEventKey *key : view.getActionCanvasLabelList()) {
        if (key && key->haveAction() && key->getPropertyInspectorContext() == context)
            return key;
    }
    return nullptr;
}
} // namespace

void PluginViewLoops::willAppear(const PluginEventView &view, const QStringList &actionUUIDs)
{
    KXPluginManager *manager = KXPluginManager::instance();
    for (PluginEventKey *key : view.getActionCanvasLabelList()) {
        // Without a manager no plug-in counts as removed, so a key with an action goes on.
        if (!key || !key->haveAction() || (manager && manager->isPluginRemoved(key->getCurrentDeviceUUID(),
                                                                                key->getActionUUID())))
            continue;
        // Comes before the test of the list, so it also runs for keys whose action type is not
        // listed.
        key->announceWillAppearForPrivatePluginAction(key->getActionUUID(), key->getContext(), key->getSettings(-2));
        // A key whose own action is not listed may still hold listed ones as multi-action items,
        // so the list is handed down to it.
        if (actionUUIDs.contains(key->getActionUUID())) {
            key->willAppear();
            key->titleParametersDidChange();
        } else {
            key->willAppearMultiActionItems(actionUUIDs);
            key->titleParametersDidChangeMultiActionItems(actionUUIDs);
        }
    }
}

void PluginViewLoops::propertyInspectorDidAppear(const PluginEventView &view, const QString &context)
{
    if (PluginEventKey *key = keyWithInspector(view, context))
        key->propertyInspectorDidAppear();
}

void PluginViewLoops::propertyInspectorDidDisappear(const PluginEventView &view, const QString &context)
{
    if (PluginEventKey *key = keyWithInspector(view, context))
        key->propertyInspectorDidDisappear();
}
