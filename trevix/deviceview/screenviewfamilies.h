#pragma once

#include "deviceview/deviceviewfamily.h"

// Dunvel screens: the key area, screensaver and GIF panes, mode radios and the orientation
// buttons.
class DunvelViewFamily : public DeviceViewFamily
{
public:
    using DeviceViewFamily::DeviceViewFamily;
    void build() override;
    void deviceOpened() override;

private:
    // Clicks closer together than the view's direction interval are ignored.
    void onDirectionClicked(bool right);
    // Selects the stored direction's button; on a device's first use (nothing stored) sends
    // and stores left, which needs the device open.
    void showInitialDirection();
};

// Obrech pads: the key area, the screensaver pane and the mode radios.
class ObrechViewFamily : public DeviceViewFamily
{
public:
    using DeviceViewFamily::DeviceViewFamily;
    void build() override;
};
