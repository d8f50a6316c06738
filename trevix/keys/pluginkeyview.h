#pragma once

#include "actions/plugineventcontext.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// What the plug-in registration handling needs of the keys, device views and canvas. The key
// label, the device view and the action canvas provide these; the loops and the handler here
// work on them only.

// One key label with its action.
class PluginEventKey
{
public:
    virtual ~PluginEventKey() = default;
    virtual bool haveAction() const = 0;
    // The action type id and context, following a selected multi-action item.
    virtual QString getActionUUID() const = 0;
    virtual QString getContext() const = 0;
    // The registration id of the key's inspector page, empty when none.
    virtual QString getPropertyInspectorContext() const = 0;
    // Model key of the key's device (empty without one) and the serial number stored on it.
    virtual QString getCurrentDeviceUUID() const = 0;
    virtual QString getThisSerialNumber() const = 0;
    // With a negative index those of the selected multi-action item, else the key's own.
    virtual QJsonObject getSettings(int itemIndex) const = 0;
    virtual int getState(int itemIndex) const = 0;
    virtual int getColumn() const = 0;
    virtual int getRow() const = 0;
    virtual bool isInMultiAction() const = 0;
    virtual QString getController() const = 0;
    virtual int getTouchbarWidth() const = 0;
    virtual int getTouchbarHeight() const = 0;

    // The key as plug-in events describe it, from the getters above: the selected item's
    // action, context, settings (as stored) and state, the key's device, place and size.
    PluginEventContext pluginEventContext() const
    {
        PluginEventContext event;
        event.actionUUID = getActionUUID();
        event.context = getContext();
        event.modelKey = getCurrentDeviceUUID();
        event.serialNumber = getThisSerialNumber();
        event.controller = getController();
        event.settings = getSettings(-2);
        event.column = getColumn();
        event.row = getRow();
        event.state = getState(-2);
        event.isInMultiAction = isInMultiAction();
        event.width = getTouchbarWidth();
        event.height = getTouchbarHeight();
        return event;
    }

    // The plug-in events the key sends about itself and its multi-action items.
    virtual void willAppear() = 0;
    virtual void titleParametersDidChange() = 0;
    virtual void willAppearMultiActionItems(const QStringList &actionUUIDs) = 0;
    virtual void titleParametersDidChangeMultiActionItems(const QStringList &actionUUIDs) = 0;
    virtual void propertyInspectorDidAppear() = 0;
    virtual void propertyInspectorDidDisappear() = 0;
    // Emits the key's sigWillAppearForPrivatePluginAction.
    virtual void announceWillAppearForPrivatePluginAction(const QString &actionUUID, const QString &context,
                                                          const QJsonObject &settings) = 0;
};

// One device view: its device and all its keys (grid, touch strip and screen widgets).
class PluginEventView
{
public:
    virtual ~PluginEventView() = default;
    virtual QString getCurrentDeviceUUID() const = 0;
    virtual QString getCurrentDeviceSerialNumber() const = 0;
    // The view's device still exists and its HID connection is open.
    virtual bool isDeviceOpen() const = 0;
    virtual QList<PluginEventKey *> getActionCanvasLabelList() const = 0;
};

// A light-strip accessory the canvas keeps without a view.
struct PluginLampDevice
{
    int vendorId = 0;
    int productId = 0;
    QString serialNumber;
    bool open = false;
};

// The canvas: its device views in creation order, the one shown in the editor, its lamps.
class PluginCanvasViews
{
public:
    virtual ~PluginCanvasViews() = default;
    virtual QList<PluginEventView *> deviceViews() const = 0;
    virtual PluginEventView *currentDeviceView() const = 0;
    virtual QList<PluginLampDevice> lampDevices() const = 0;
    // Whether plug-ins have been told of the view's device (its deviceDidConnect went out).
    // A plug-in that registers later hears of it at registration, one that registered
    // earlier heard the broadcast: each hears of it once.
    virtual bool isAnnouncedToPlugins(const PluginEventView *view) const { return view && view->isDeviceOpen(); }
};
