#pragma once

#include "deviceview/deviceviewfamily.h"

// Grelp pads: the screen keys over the device background, three knobs and the hidden key.
class GrelpViewFamily : public DeviceViewFamily
{
public:
    using DeviceViewFamily::DeviceViewFamily;
    void build() override;

private:
    // The hidden key at "10,10" of the main scene, whose plug-in paints the device background:
    // never shown and never written by a full refresh.
    void createInteractiveBackgroundKey();
};

// Tebbin pads: two or three key rows, scene buttons, the large and two small knobs.
class TebbinViewFamily : public DeviceViewFamily
{
public:
    using DeviceViewFamily::DeviceViewFamily;
    void build() override;
};

// The Nevrok pad: two key rows over four knobs.
class NevrokViewFamily : public DeviceViewFamily
{
public:
    using DeviceViewFamily::DeviceViewFamily;
    void build() override;
};

// The Orvo-Dresk pad: its key grid, six knobs and the small side keys.
class OrvoDreskViewFamily : public DeviceViewFamily
{
public:
    using DeviceViewFamily::DeviceViewFamily;
    void build() override;
};

// Lorva pads: the function-key strip and the key grid (the display modes are the view's).
class LorvaViewFamily : public DeviceViewFamily
{
public:
    using DeviceViewFamily::DeviceViewFamily;
    void build() override;
};
