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
    m_flags.insert(deviceKey(modelKey, serialNumber), newFirmware);
    m_lastRecorded = newFirmware;
}

void DeviceFirmwareFlags::recordFirmwareVersion(const QString &modelKey, const QString &serialNumber,
                                                const QString &versionText)
{
    setNewFirmware(modelKey, serialNumber, versionMeansNewFirmware(versionText));
}

bool DeviceFirmwareFlags::isNewFirmware(const QString &modelKey, const QString &serialNumber) const
{
    QReadLocker locker(&m_lock);
    if (serialNumber.isEmpty() || modelKey.isEmpty())
        return m_lastRecorded;
    // A device recorded under its serial number has its own answer; any other falls back to
    // the device recorded last (writers that name only the model key record that way).
    const auto it = m_flags.constFind(deviceKey(modelKey, serialNumber));
    return it != m_flags.cend() ? it.value() : m_lastRecorded;
}

void DeviceFirmwareFlags::forgetDevice(const QString &modelKey, const QString &serialNumber)
{
    QWriteLocker locker(&m_lock);
    m_flags.remove(deviceKey(modelKey, serialNumber));
}

void DeviceFirmwareFlags::clear()
{
    QWriteLocker locker(&m_lock);
    m_flags.clear();
    m_lastRecorded = false;
}
