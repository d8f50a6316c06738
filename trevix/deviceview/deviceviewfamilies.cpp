/*
 * Answers the device view's questions about a model key: layoutFor goes through rowFor to the
 * family table, while the Lorva and Tebbin questions read the model record.
 */
#include "deviceview/deviceviewfamilies.h"

#include "devicemodels/devicemodelrecord.h"

const QList<DeviceViewDispatchRow> &DeviceViewFamilies::dispatchRows()
{
    return DeviceDrivers::viewLayoutRows();
}

const DeviceViewDispatchRow *DeviceViewFamilies::rowFor(const QString &modelKey)
{
    return DeviceDrivers::viewLayoutRow(modelKey);
}

DeviceViewLayout DeviceViewFamilies::layoutFor(const QString &modelKey)
{
    const DeviceViewDispatchRow *row = rowFor(modelKey);
    return row ? row->layout : DeviceViewLayout::None;
}

QString DeviceViewFamilies::lorvaDisplayModeKey(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).displayModeSettingsKey;
}

// A model counts as Lorva exactly when its record names a settings key for the display mode.
bool DeviceViewFamilies::isLorvaModel(const QString &modelKey)
{
    return !lorvaDisplayModeKey(modelKey).isEmpty();
}

bool DeviceViewFamilies::isThreeRowTebbin(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).hasTebbinButtonKeys();
}
