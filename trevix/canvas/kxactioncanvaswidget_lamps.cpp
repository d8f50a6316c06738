// Lamp-control devices: no keys and no view, only a controller of a device the plug-ins and
// lamp actions address, opened by serial number and announced by its USB ids.
#include "canvas/kxactioncanvaswidget_p.h"

#include "devicecontrol/devicecontroller.h"
#include "edition/kxcoreconfiguration.h"
#include "pluginserver/kxpluginserver.h"

namespace {

// Keeps one shared list, m_lampDevices, whose shared pointers hold the open lamps. Connecting
// looks a lamp up by vendor id, product id and serial number together before opening it, so a
// repeated arrival returns the listed controller and announces nothing. Disconnecting closes,
// unlists and then announces.
bool isSameLamp(const DeviceController &lamp, int vid, int pid, const QString &serialNumber)
{
    return lamp.vendorId() == vid && lamp.productId() == pid && lamp.reportedSerialNumber() == serialNumber;
}

} // namespace

QPointer<DeviceController> KXActionCanvasWidget::onLampDeviceConnected(int vid, int pid, const QString &serialNumber)
{
    for (const QSharedPointer<DeviceController> &lamp : std::as_const(d->m_lampDevices)) {
        if (isSameLamp(*lamp, vid, pid, serialNumber))
            return lamp.data();
    }
    const QSharedPointer<DeviceController> lamp =
        DeviceController::openLamp(vid, pid, serialNumber, KXCoreConfiguration::getSoftwareUUID());
    if (!lamp)
        return nullptr;
    // Listed before the announcement, so a plug-in server that asks for the lamps on hearing of it
    // finds this one. A failed open has returned by now, unlisted and unannounced.
    d->m_lampDevices.append(lamp);
    if (KXPluginServer::hasInstance())
        KXPluginServer::instance()->deviceDidConnect(vid, pid, serialNumber);
    return lamp.data();
}

bool KXActionCanvasWidget::onLampDeviceDisconnected(int vid, int pid, const QString &serialNumber)
{
    for (qsizetype i = 0; i < d->m_lampDevices.size(); ++i) {
        // A copy, not a reference: it keeps the controller alive past removeAt.
        const QSharedPointer<DeviceController> lamp = d->m_lampDevices.at(i);
        if (!isSameLamp(*lamp, vid, pid, serialNumber))
            continue;
        lamp->closeLamp();
        d->m_lampDevices.removeAt(i);
        if (KXPluginServer::hasInstance())
            KXPluginServer::instance()->deviceDidDisconnect(vid, pid, serialNumber);
        return true;
    }
    return false;
}

QList<DeviceController *> KXActionCanvasWidget::lampDeviceList() const
{
    // Borrowed pointers: the list keeps ownership, so callers must not delete them.
    QList<DeviceController *> lamps;
    for (const QSharedPointer<DeviceController> &lamp : d->m_lampDevices)
        lamps.append(lamp.data());
    return lamps;
}
