// The device model catalogue's operations on the edition configuration class.
#include "kxcoreconfiguration.h"

#include "devicemodels/catalogueservices.h"
#include "devicemodels/devicecatalogue.h"
#include "devicemodels/devicedatasheet.h"
#include "devicemodels/firmwaretoolnames.h"
#include "devicemodels/hiddendevices.h"
#include "devicemodels/modeldisplaynames.h"

QString KXCoreConfiguration::getDeviceByVidPid(int vid, int pid)
{
    // The casts make the signed ids the unsigned ones the lookup takes; a negative id is not
    // rejected here but wraps, -1 to 4294967295.
    const QString modelKey = DeviceDatasheet::getDeviceUUIDByVpid(quint32(vid), quint32(pid));
    // An empty key from the lookup is replaced by kUnknownDeviceKey, so "not found" has to be
    // tested against that constant.
    return modelKey.isEmpty() ? QString::fromLatin1(kUnknownDeviceKey) : modelKey;
}

QString KXCoreConfiguration::getDeviceInfoName(QString modelKey)
{
    return ModelDisplayNames::displayName(modelKey);
}

// Expects the plain model name: getDeviceUUIDandSerialNumber strips the serial-number suffix with
// extractName first and skips a name that gives an empty key.
QString KXCoreConfiguration::getDeviceByDeviceInfoName(const QString &displayName)
{
    return ModelDisplayNames::modelKey(displayName);
}

QJsonObject KXCoreConfiguration::getDeviceInfo(QString modelKey)
{
    return DeviceCatalogue::deviceInfo(modelKey);
}

QSize KXCoreConfiguration::getDeviceInfoSize(QString modelKey)
{
    return DeviceCatalogue::deviceInfoSize(modelKey);
}

QString KXCoreConfiguration::GetDevNameFromUpdateTool(QString modelKey)
{
    return FirmwareToolNames::toolName(modelKey);
}

QString KXCoreConfiguration::firmwareUpgraderName(const QString &modelKey)
{
    return FirmwareToolNames::upgraderName(modelKey);
}

bool KXCoreConfiguration::canUpgradeFirmwareHere(const QString &modelKey)
{
    return FirmwareToolNames::upgraderAdmits(modelKey);
}

// isSupportThisDevice accepts a name from this list as it does one from getSupportDevice, so a
// hidden device still counts as supported.
QStringList KXCoreConfiguration::getHiddenDevices()
{
    return HiddenDevices::forEdition(CatalogueServices::editionId());
}
