// The settings window's device page: screen-off time, brightness preview, display reset,
// redraw and the upgrader's write hold.
#include "devicecontrol/devicecontroller.h"

#include "kxlibrary/kxdevice.h"

QObject *DeviceController::deviceOwner() const { return m_device ? m_device->parent() : nullptr; }

void DeviceController::setScreenOffTime(qint64 ms)
{
    if (m_device)
        m_device->applyScreenOffTime(ms);
}

void DeviceController::applyBrightness(int percent)
{
    if (m_device)
        m_device->applyBrightness(percent, false);
}

void DeviceController::resetDisplay()
{
    if (m_device)
        m_device->resetDisplay();
}

void DeviceController::requestRedraw()
{
    if (m_device)
        emit m_device->sigRefreshDisplay();
}

QString DeviceController::deviceVersion() const { return m_device ? m_device->getDeviceVersion() : QString(); }

void DeviceController::holdWrites(bool held)
{
    if (m_device)
        m_device->setWritesHeld(held);
}

void DeviceController::setUploadingLogo(bool uploading, bool showAfterUpload)
{
    if (m_device)
        m_device->updateUploadLogoState(uploading, showAfterUpload);
}
