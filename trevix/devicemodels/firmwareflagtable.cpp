#include "common/firmwareflagtable.h"

#include "devicemodels/devicefirmwareflags.h"

FirmwareFlagTable::Entry::operator bool() const
{
    return DeviceFirmwareFlags::instance().isNewFirmware(m_modelKey, QString());
}

FirmwareFlagTable::Entry &FirmwareFlagTable::Entry::operator=(bool newFirmware)
{
    DeviceFirmwareFlags::instance().setNewFirmware(m_modelKey, QString(), newFirmware);
    return *this;
}
