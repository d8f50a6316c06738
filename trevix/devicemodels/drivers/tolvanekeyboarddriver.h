#pragma once

#include "devicemodels/drivers/devicedriver.h"

// The Tolvane keyboards: three scene buttons, and the three areas of the strip the keyboard
// reports by letter.
class TolvaneKeyboardDriver : public DeviceDriver
{
public:
    static constexpr int kPreviousSceneButton = 177;
    static constexpr int kNextSceneButton = 178;
    static constexpr int kCurrentSceneButton = 179;
    static constexpr int kLeftArea = 'L';
    static constexpr int kMiddleArea = 'M';
    static constexpr int kRightArea = 'R';

    QString familyName() const override { return QStringLiteral("Tolvane keyboards"); }
    bool drives(const QString &modelKey) const override;
    DeviceKeyEvents decodeReport(const DeviceReport &report) const override;

    static bool isSceneButton(int code)
    {
        return code == kPreviousSceneButton || code == kNextSceneButton || code == kCurrentSceneButton;
    }
    // The scene step of a scene button: -1 back, 1 on, 0 the current scene again.
    static int sceneStepOf(int code)
    {
        return code == kPreviousSceneButton ? -1 : (code == kNextSceneButton ? 1 : 0);
    }
    // The strip area (0 left, 1 middle, 2 right) a code reports; -1 for other codes.
    static int areaOf(int code)
    {
        switch (code) {
        case kLeftArea: return 0;
        case kMiddleArea: return 1;
        case kRightArea: return 2;
        default: return -1;
        }
    }
};
