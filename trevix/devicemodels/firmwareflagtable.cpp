#include "devicemodels/firmwareflagtable.h"

#include "devicemodels/devicefirmwareflags.h"

FirmwareFlagTable::Entry::operator bool() const
{
    return DeviceFirmwareFlags::instance().modelFlag(m_modelKey);
}

FirmwareFlagTable::Entry &FirmwareFlagTable::Entry::operator=(bool newFirmware)
{
    DeviceFirmwareFlags::instance().setModelFlag(m_modelKey, newFirmware);
    return *this;
}

void FirmwareFlagTable::recordDevice(const QString &modelKey, const QString &serialNumber, bool newFirmware) const
{
    DeviceFirmwareFlags::instance().setNewFirmware(modelKey, serialNumber, newFirmware);
}

bool FirmwareFlagTable::forDevice(const QString &modelKey, const QString &serialNumber) const
{
    return DeviceFirmwareFlags::instance().isNewFirmware(modelKey, serialNumber);
}
