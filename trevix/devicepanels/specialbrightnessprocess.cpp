/*
 * Answers per-model questions for the light rows: the brightness caps come straight from the model
 * tables, and the visibility check looks at the model first.
 */
#include "devicepanels/specialbrightnessprocess.h"

#include "actions/keyboardlayoutsetting.h"
#include "devicemodels/devicemodelrecord.h"
#include "devicemodels/lightstripmodels.h"
#include "devicecontrol/devicecontroller.h"

quint8 SpecialBrightnessProcess::MaximumKeyBrightness(const QString &modelKey)
{
    return quint8(KeyBrightnessLimits::maximumKeyBrightness(modelKey));
}

quint8 SpecialBrightnessProcess::MaximumLedBrightness(const QString &modelKey)
{
    return LightStripModels::maximumLedBrightness(modelKey);
}

bool ShowStrategy::shouldShowByFirmwareVersion_QARNFendol(DeviceController *&device)
{
    if (!device)
        return false;
    const QString model = device->modelKey();
    // Models without the gate show their controls whatever their firmware, so the version is read
    // only for gated ones.
    if (!DeviceModelRecords::of(model).hasFirmwareGatedLightControls())
        return true;
    return LightStripModels::firmwareShowsLightControls(model, device->firmwareVersionDotted());
}
