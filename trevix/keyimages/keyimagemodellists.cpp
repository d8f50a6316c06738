/*
 * Answers questions about a model key from its record in DeviceModelRecords, fetched on each call,
 * with nothing kept here. Only the large title test needs more: it also compares the key's
 * location with a fixed place in a model's grid.
 */
#include "keyimages/keyimagemodellists.h"

#include "common/utilities.h"
#include "devicemodels/utilities_devicemodels.h"
#include "devicemodels/devicemodelrecord.h"

// The lists themselves are the model record's (devicemodels/modellists.cpp).

bool KeyImageModelLists::isLorvaList(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).isLorvaScreen();
}

bool KeyImageModelLists::isTebbinList(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).hasTebbinButtonKeys();
}

bool KeyImageModelLists::isFendolList(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).isFendolPad();
}

bool KeyImageModelLists::isTazmerList(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).isTazmerLine();
}

bool KeyImageModelLists::isLargeButtonModel(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).hasLargeButtonImages();
}

bool KeyImageModelLists::isLargeTitleKey(const QString &modelKey, int location)
{
    const DeviceModelRecord &record = DeviceModelRecords::of(modelKey);
    // This branch returns before hasLargeTitleKey is asked, so that flag has no say for this
    // family.
    if (record.family == OriginVarnok) {
        // Every Varnok keyboard counts with the grid of the first one.
        const QString gridModel = DeviceModelRecords::keysOfFamily(OriginVarnok).value(0);
        // The location must be counted in the first keyboard's grid, not modelKey's own; 0, 3 is
        // column 0, row 3.
        return location == Utilities::getLocationByCoordinates(gridModel, 0, 3);
    }
    return record.hasLargeTitleKey() && location == Utilities::getLocationByCoordinates(modelKey, 0, 3);
}

bool KeyImageModelLists::isGrelpScreen(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).isGrelpScreen();
}
