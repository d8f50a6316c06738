#pragma once

#include "deviceview/deviceviewfamily.h"

// Dunvel screens: the key area, screensaver and GIF panes, mode radios and the orientation
// buttons.
class DunvelViewFamily : public DeviceViewFamily
{
public:
    using DeviceViewFamily::DeviceViewFamily;
    void build() override;

private:
    // Clicks closer together than the view's direction interval are ignored.
    void onDirectionClicked(bool right);
};

// Obrech pads: the key area, the screensaver pane and the mode radios.
class ObrechViewFamily : public DeviceViewFamily
{
public:
    using DeviceViewFamily::DeviceViewFamily;
    void build() override;
};
