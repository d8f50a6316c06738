// The arrival packets: what an open device gets when its connection is announced or when it
// comes back.
#include "devicecontrol/devicecontroller.h"

#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/drivers/devicedrivers.h"
#include "devicemodels/drivers/dunveldriver.h"
#include "devicemodels/utilities_devicemodels.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"

#include <QPair>

namespace {

// Devices whose hardware version tells their firmware generation.
bool isFirmwareProbeDevice(int vendorId, int productId)
{
    return DeviceModelRecords::usbInterface(quint32(vendorId), quint32(productId)).reportsFirmwareGeneration;
}

} // namespace

bool DeviceController::isUnsupported() const
{
    return m_device && m_device->isUnsupportedDevice();
}

void DeviceController::sendArrival(const DeviceArrival &arrival)
{
    if (m_device)
        DeviceDrivers::sendArrival(m_device.data(), modelKey(), arrival);
}

void DeviceController::sendReturnPackets()
{
    if (!isOpen())
        return;
    m_device->wakeScreen();
    if (DeviceModelRecords::of(modelKey()).isGrelpScreen())
        m_device->submitRecord(displayCommandRecord(), false);
}

void DeviceController::recordFirmwareGeneration()
{
    if (!isOpen() || !isFirmwareProbeDevice(vendorId(), productId()))
        return;
    const QString hardware = hardwareFirmwareVersion();
    const bool newer = hardware.contains(QLatin1String("V25"), Qt::CaseInsensitive)
        || hardware.contains(QLatin1String("V3"), Qt::CaseInsensitive);
    // The device's own entry, and the line entry callers without a device read.
    Utilities::Dev_firmware_Ver.recordDevice(modelKey(), serialNumber(), newer);
    if (!newer)
        m_device->setSupportGetDeviceVersion(false);
}

ImageStruct DeviceController::displayCommandRecord()
{
    ImageStruct record = DeviceProtocol::commandRecord(DeviceProtocol::wakeScreen());
    record.flag = true;
    return record;
}

void DeviceController::sendStoredDirection()
{
    if (m_device)
        DunvelDriver::sendStoredDirection(m_device.data(), modelKey());
}
