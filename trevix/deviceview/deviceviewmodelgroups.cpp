/*
 * Passes each question about how a model's view refreshes, sleeps or streams to the model record,
 * looked up again on each call, so a model's group changes there and not here. The counts read the
 * listed tables instead of a record.
 */
#include "deviceview/deviceviewmodelgroups.h"

#include "devicemodels/devicemodelrecord.h"

// The groups are the model record's (devicemodels/devicemodelrecord.h); the keys are compared
// exactly: a key with a trailing blank is a model of its own.

bool DeviceViewModelGroups::isModeDriven(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).needsKeyImageMode();
}

bool DeviceViewModelGroups::isSixKeyModel(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).refreshesFirstSixKeysOnly();
}

bool DeviceViewModelGroups::isAlwaysRefresh(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).alwaysRefreshKeys();
}

bool DeviceViewModelGroups::isSleepWakeModel(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).sleepsAndWakesByPacket();
}

bool DeviceViewModelGroups::isGrelpFamilyView(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).isGrelpScreen();
}

bool DeviceViewModelGroups::isDunvelV3Family(const QString &modelKey)
{
    return DeviceModelRecords::of(modelKey).isDunvelV3Line();
}

int DeviceViewModelGroups::alwaysRefreshListedCount()
{
    // In a 64-bit Qt 6 build size() is wider than int, so the narrowing is spelled out.
    return int(DeviceModelRecords::keysListed(ModelList::AlwaysRefreshKeys).size());
}

// The list behind this count goes by the Tebbin button pads' name, while isSixKeyModel asks the
// record's first-six-keys rule.
int DeviceViewModelGroups::sixKeyListedCount()
{
    return int(DeviceModelRecords::keysListed(ModelList::TebbinButtonPads).size());
}

int DeviceViewModelGroups::modeDrivenListedCount()
{
    return int(DeviceModelRecords::keysListed(ModelList::KeyImageModeScreens).size());
}
