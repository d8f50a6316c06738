// What the plug-in server reads of the canvas: its views, its lamps and the placed action
// behind a context.
#include "canvas/kxactioncanvaswidget_p.h"
#include "devicecontrol/devicecontroller.h"

#include "devicemodels/devicemodelrecord.h"
#include "deviceview/kxdevicedisplaywidget.h"
#include "keys/kxactioncanvaslabel.h"

#include <QJsonArray>
#include <QJsonObject>

QList<PluginEventView *> KXActionCanvasWidget::deviceViews() const
{
    QList<PluginEventView *> views;
    for (KXDeviceDisplayWidget *view : deviceWidgets())
        views.append(view);
    return views;
}

PluginEventView *KXActionCanvasWidget::currentDeviceView() const
{
    return d->m_currentView.data();
}

QList<PluginLampDevice> KXActionCanvasWidget::lampDevices() const
{
    QList<PluginLampDevice> lamps;
    for (const QSharedPointer<DeviceController> &lamp : d->m_lampDevices)
        lamps.append(PluginLampDevice{lamp->vendorId(), lamp->productId(), lamp->serialNumber(), lamp->isOpen()});
    return lamps;
}

// The given pointer is only compared with the canvas's own views and never dereferenced; a view
// that is not among them gives false.
bool KXActionCanvasWidget::isAnnouncedToPlugins(const PluginEventView *view) const
{
    for (KXDeviceDisplayWidget *candidate : deviceWidgets()) {
        if (candidate == view)
            return candidate->isDeviceOpen() && d->m_announcedDevices.contains(candidate->currentController());
    }
    return false;
}

// Each entry pairs a model key with a serial number, in view order. A view counts only with a
// controller, an open device and that controller in the announced set.
QList<QPair<QString, QString>> KXActionCanvasWidget::devicesAnnouncedToPlugins() const
{
    QList<QPair<QString, QString>> devices;
    for (KXDeviceDisplayWidget *view : deviceWidgets()) {
        const DeviceController *device = view->currentController();
        if (device && view->isDeviceOpen() && d->m_announcedDevices.contains(device))
            devices.append({view->getCurrentDeviceUUID(), view->getCurrentDeviceSerialNumber()});
    }
    return devices;
}

// The virtual device is left out because it never enters an announcement; counting it would keep
// this answer true for as long as its view is open.
bool KXActionCanvasWidget::hasOpenDeviceUnannounced() const
{
    for (KXDeviceDisplayWidget *view : deviceWidgets()) {
        const DeviceController *device = view->currentController();
        if (device && view->isDeviceOpen() && !d->m_announcedDevices.contains(device)
            && !DeviceModelRecords::of(view->getCurrentDeviceUUID()).isVirtualDevice())
            return true;
    }
    return false;
}

// Unlike the queries above, this does not ask whether the device is open: a closed or still
// missing device is reported as waiting too. A model and serial number that no view carries give
// false.
bool KXActionCanvasWidget::awaitsDeviceAnnouncement(const QString &modelKey, const QString &serialNumber) const
{
    // The on-screen virtual device has no connection to announce.
    if (DeviceModelRecords::of(modelKey).isVirtualDevice())
        return false;
    // The list is a local copy, so the view still being made can join the search without becoming
    // one of the canvas's views.
    QList<KXDeviceDisplayWidget *> views = deviceWidgets();
    if (d->m_viewBeingMade)
        views.append(d->m_viewBeingMade.data());
    for (KXDeviceDisplayWidget *view : views) {
        if (view->getCurrentDeviceUUID() != modelKey || view->getCurrentDeviceSerialNumber() != serialNumber)
            continue;
        // A view made before its device opened has no device yet: it waits as well.
        const DeviceController *device = view->currentController();
        // The first view with this model and serial number settles the answer; later ones are not
        // looked at.
        return !device || !d->m_announcedDevices.contains(device);
    }
    return false;
}

QString KXActionCanvasWidget::actionUUIDOfContext(const QString &context) const
{
    // Items of a multi-action carry their own ids: the index knows them too.
    return d->m_keyContexts.find(context).actionUUID;
}
