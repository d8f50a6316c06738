// Lamp-control devices: no keys and no view, only a device object the plug-ins and lamp
// actions address, opened by serial number and announced by its USB ids.
#include "canvas/kxactioncanvaswidget.h"

#include "common/languageutilities.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxdevice.h"
#include "pluginserver/kxpluginserver.h"

namespace {

bool isSameLamp(const KXDevice *lamp, int vid, int pid, const QString &serialNumber)
{
    return lamp->getVendorId() == vid && lamp->getProductId() == pid && lamp->readSerialNumber() == serialNumber;
}

} // namespace

QPointer<KXDevice> KXActionCanvasWidget::onLampDeviceConnected(int vid, int pid, const QString &serialNumber)
{
    for (KXDevice *lamp : std::as_const(m_lampDevices)) {
        if (isSameLamp(lamp, vid, pid, serialNumber))
            return lamp;
    }
    auto *lamp = new KXDevice(LanguageUtilities::instance(), this);
    lamp->setSoftwareUUID(KXCoreConfiguration::getSoftwareUUID());
    lamp->setCurrentDeviceUUID(QString());
    lamp->setSupportAdjustBrightness(false);
    lamp->setSupportDisplayLogoAfterUpload(false, 3000);
    lamp->setSupportGetDeviceVersion(false);
    lamp->setIsLampControlDevice(true);
    if (!lamp->openHidDeviceBySerialNumber(vid, pid, serialNumber, KXDevice::ModeWired)) {
        lamp->deleteLater();
        return nullptr;
    }
    m_lampDevices.append(lamp);
    if (KXPluginServer::hasInstance())
        KXPluginServer::instance()->deviceDidConnect(vid, pid, serialNumber);
    return lamp;
}

bool KXActionCanvasWidget::onLampDeviceDisconnected(int vid, int pid, const QString &serialNumber)
{
    for (qsizetype i = 0; i < m_lampDevices.size(); ++i) {
        KXDevice *lamp = m_lampDevices.at(i);
        if (!isSameLamp(lamp, vid, pid, serialNumber))
            continue;
        lamp->closeHidDevice();
        m_lampDevices.removeAt(i);
        lamp->deleteLater();
        if (KXPluginServer::hasInstance())
            KXPluginServer::instance()->deviceDidDisconnect(vid, pid, serialNumber);
        return true;
    }
    return false;
}
