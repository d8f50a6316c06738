#pragma once

#include <QString>
#include <QStringList>

// What the command dispatcher asks of the canvas and the property inspector pane to check
// that a command names a placed action of its sender. The canvas and the pane provide it.
class PluginContextLookup
{
public:
    virtual ~PluginContextLookup() = default;
    // The action type id of the placed action with that context (a key, knob or touch slot,
    // or a multi-action item); empty when no placed action has it.
    virtual QString actionUUIDOfContext(const QString &context) const = 0;
    // The registration id the pane gave to the inspector page it shows, empty when none.
    virtual QString shownInspectorRegistrationId() const = 0;
    // The context of the action the pane shows, empty when none.
    virtual QString shownInspectorContext() const = 0;
    // Whether the device a plug-in names ("id" of its description) shows a key holding one
    // of the actions; only such a plug-in may paint the device's background.
    virtual bool deviceHoldsAnyAction(const QString &device, const QStringList &actionUUIDs) const
    {
        Q_UNUSED(device)
        Q_UNUSED(actionUUIDs)
        return false;
    }
    // Whether the device (model key, serial number) has a view whose device the plug-ins have
    // not been told of yet (not open yet, still opening, or away until it returns). A key of such a device
    // must not appear to a plug-in before the device's deviceDidConnect.
    virtual bool awaitsDeviceAnnouncement(const QString &modelKey, const QString &serialNumber) const
    {
        Q_UNUSED(modelKey)
        Q_UNUSED(serialNumber)
        return false;
    }
};
