#pragma once

#include <QString>

class DeviceController;

// The light mode byte of "QUCMD".
enum class LightSpripMode : quint8 {
    FollowSystem = 0x1F, // the strip sleeps when the computer's screen sleeps
    OnAllTime = 0x11,
    OffAllTime = 0xFF,
};

// The per-model brightness caps of keys and LEDs.
class SpecialBrightnessProcess
{
public:
    static quint8 MaximumKeyBrightness(const QString &modelKey);
    static quint8 MaximumLedBrightness(const QString &modelKey);
};

// Whether a device's firmware is recent enough to show the LED rows (QARNFendol only).
class ShowStrategy
{
public:
    static bool shouldShowByFirmwareVersion_QARNFendol(DeviceController *&device);
};
