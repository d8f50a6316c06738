#pragma once

#include <QString>
#include <QStringList>

class PluginEventView;

// The device view's loops over its keys when a plug-in or an inspector page registers.
class PluginViewLoops
{
public:
    // willAppear and titleParametersDidChange for every key (or multi-action item) whose
    // action type is listed; keys whose plug-in is missing are passed over.
    static void willAppear(const PluginEventView &view, const QStringList &actionUUIDs);
    // Tells the first key with an action and that inspector context.
    static void propertyInspectorDidAppear(const PluginEventView &view, const QString &context);
    static void propertyInspectorDidDisappear(const PluginEventView &view, const QString &context);
};
