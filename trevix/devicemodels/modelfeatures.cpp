/*
 * Answers feature questions about a model from two sources: the per-model record for yes-or-no
 * questions, and the fixed tables for whole lists. The motion question is the one that may also
 * need the firmware version or the serial number.
 */
#include "modelfeatures.h"

#include "devicemodels/devicefirmwareflags.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/modeltables.h"

bool ModelFeatures::isSupportDisplayLogoAfterUpload(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).features.logoAfterUpload;
}

QStringList ModelFeatures::supportAdjustLED() { return ModelTables::featureLed().toList(); }
QStringList ModelFeatures::supportAdjustBrightnessDevices() { return ModelTables::featureBrightness().toList(); }
QStringList ModelFeatures::supportGetDeviceVersionDevices() { return ModelTables::featureVersion().toList(); }
bool ModelFeatures::asksVersionAtOpen(const QString &modelKey)
{
    const DeviceModelRecord &record = DeviceModelRecords::of(modelKey);
    // Either condition is enough, so a screen on the firmware-generation list is asked even when
    // its record does not set reportsVersion.
    return record.features.reportsVersion || record.isListed(ModelList::FirmwareGenerationScreens);
}

QStringList ModelFeatures::supportPagesDevices() { return ModelTables::featurePages().toList(); }
QStringList ModelFeatures::unsupportedPagesDevices() { return ModelTables::featureNopages().toList(); }

bool ModelFeatures::isSupportMotionGraphDevices(const QString &modelKey, const QString &firmwareVersion,
                                                const QString &serialNumber)
{
    switch (DeviceModelRecords::of(modelKey).features.motion) {
    case MotionRule::Always:
        return true;
    case MotionRule::ByRecordedFirmware:
        return DeviceFirmwareFlags::instance().isNewFirmware(modelKey, serialNumber);
    case MotionRule::ByVersionText:
        // Only the part before the first dot counts: V3.10.2 passes and 1.V3 does not. The V3 may
        // stand anywhere in that part, in upper case.
        return !firmwareVersion.isEmpty()
            && firmwareVersion.split(QLatin1Char('.')).constFirst().contains(QLatin1String("V3"));
    case MotionRule::Never:
        break;
    }
    return false;
}
