#pragma once

#include "deviceview/deviceviewfamily.h"

// Pirrel and Pirrel Pro pads: the key grid, the knob screen with its circles, the slide
// switch and, on Pirrel Pro, the strip modes, strip arrows, touch strip and light swatches.
class PirrelViewFamily : public DeviceViewFamily
{
public:
    using DeviceViewFamily::DeviceViewFamily;
    void build() override;

private:
    // The strip's control-bar mode hides the knob screen and the slide switch; knob mode
    // brings them back and lets the knob keys draw on the small screen again.
    void applyStripMode(bool controlBar);
};
