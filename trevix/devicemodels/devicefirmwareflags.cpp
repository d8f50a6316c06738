#include "devicefirmwareflags.h"

DeviceFirmwareFlags &DeviceFirmwareFlags::instance()
{
    static DeviceFirmwareFlags flags;
    return flags;
}

QString DeviceFirmwareFlags::deviceKey(const QString &modelKey, const QString &serialNumber)
{
    // A separator no model key or serial number holds keeps the pairs apart.
    return modelKey + QChar(0x1F) + serialNumber;
}

bool DeviceFirmwareFlags::versionMeansNewFirmware(const QString &versionText)
{
    return versionText.contains(QLatin1String("V25"), Qt::CaseInsensitive)
        || versionText.contains(QLatin1String("V3"), Qt::CaseInsensitive);
}

void DeviceFirmwareFlags::setNewFirmware(const QString &modelKey, const QString &serialNumber, bool newFirmware)
{
    QWriteLocker locker(&m_lock);
    if (!serialNumber.isEmpty())
        m_devices.insert(deviceKey(modelKey, serialNumber), newFirmware);
    m_models.insert(lineEntryKey(), newFirmware);
}

void DeviceFirmwareFlags::recordFirmwareVersion(const QString &modelKey, const QString &serialNumber,
                                                const QString &versionText)
{
    setNewFirmware(modelKey, serialNumber, versionMeansNewFirmware(versionText));
}

bool DeviceFirmwareFlags::isNewFirmware(const QString &modelKey, const QString &serialNumber) const
{
    QReadLocker locker(&m_lock);
    if (!serialNumber.isEmpty()) {
        const auto it = m_devices.constFind(deviceKey(modelKey, serialNumber));
        if (it != m_devices.cend())
            return it.value();
    }
    return m_models.value(lineEntryKey(), false);
}

bool DeviceFirmwareFlags::modelFlag(const QString &modelKey) const
{
    QReadLocker locker(&m_lock);
    return m_models.value(modelKey, false);
}

void DeviceFirmwareFlags::setModelFlag(const QString &modelKey, bool newFirmware)
{
    QWriteLocker locker(&m_lock);
    m_models.insert(modelKey, newFirmware);
}

void DeviceFirmwareFlags::forgetDevice(const QString &modelKey, const QString &serialNumber)
{
    QWriteLocker locker(&m_lock);
    m_devices.remove(deviceKey(modelKey, serialNumber));
}

void DeviceFirmwareFlags::clear()
{
    QWriteLocker locker(&m_lock);
    m_devices.clear();
    m_models.clear();
}
