#include "modelfeatures.h"

#include "devicemodels/devicefirmwareflags.h"
#include "devicemodels/modeltables.h"

#include <QSet>

namespace {

QSet<QString> toSet(const ModelTables::KeySpan &keys)
{
    const QStringList list = keys.toList();
    return QSet<QString>(list.cbegin(), list.cend());
}

} // namespace

bool ModelFeatures::isSupportDisplayLogoAfterUpload(const QString &modelKey)
{
    static const QSet<QString> keys = toSet(ModelTables::featureLogo());
    return keys.contains(modelKey);
}

QStringList ModelFeatures::supportAdjustLED() { return ModelTables::featureLed().toList(); }
QStringList ModelFeatures::supportAdjustBrightnessDevices() { return ModelTables::featureBrightness().toList(); }
QStringList ModelFeatures::supportGetDeviceVersionDevices() { return ModelTables::featureVersion().toList(); }
QStringList ModelFeatures::supportPagesDevices() { return ModelTables::featurePages().toList(); }
QStringList ModelFeatures::unsupportedPagesDevices() { return ModelTables::featureNopages().toList(); }

bool ModelFeatures::isSupportMotionGraphDevices(const QString &modelKey, const QString &firmwareVersion,
                                                const QString &serialNumber)
{
    static const QSet<QString> always = toSet(ModelTables::featureMotionAlways());
    static const QSet<QString> byRecordedFirmware = toSet(ModelTables::featureMotionFlag());
    static const QSet<QString> byVersion = toSet(ModelTables::featureMotionVersion());
    if (always.contains(modelKey))
        return true;
    if (byRecordedFirmware.contains(modelKey))
        return DeviceFirmwareFlags::instance().isNewFirmware(modelKey, serialNumber);
    if (byVersion.contains(modelKey)) {
        if (firmwareVersion.isEmpty())
            return false;
        return firmwareVersion.split(QLatin1Char('.')).constFirst().contains(QLatin1String("V3"));
    }
    return false;
}
