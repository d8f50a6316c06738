/*
 * Decodes a report as a scene button first, then as a strip area. Areas count only with value 1,
 * and a code that is neither yields no events.
 */
#include "devicemodels/drivers/tolvanekeyboarddriver.h"

#include "devicemodels/drivers/keyeventrules.h"

#include "devicemodels/devicedatasheet.h"

bool TolvaneKeyboardDriver::drives(const QString &modelKey) const
{
    return DeviceDatasheet::getOriginType(modelKey) == OriginTolvane;
}

DeviceKeyEvents TolvaneKeyboardDriver::decodeReport(const DeviceReport &report) const
{
    using namespace KeyEventRules;
    if (isSceneButton(report.code)) {
        // Scene buttons act when they are let go.
        if (report.value != 1)
            return {step(report, DeviceKeyEvent::SceneStep, sceneStepOf(report.code))};
        return {};
    }
    const int area = areaOf(report.code);
    if (area < 0 || report.value != 1)
        return {};
    // The function needs its namespace spelled out, because the new variable event already hides
    // its name here.
    DeviceKeyEvent event = KeyEventRules::event(report, DeviceKeyEvent::KeyboardArea);
    event.value = area;
    return {event};
}
