#pragma once

#include "deviceview/deviceviewfamily.h"

// Velkor, Ravlin, VelkorS, Treggo-1, Marvek, Fendol, Sorvand (both sizes) and Tazmer Mini: a
// plain key grid, with information keys or small keys where the model has them.
class PlainGridViewFamily : public DeviceViewFamily
{
public:
    PlainGridViewFamily(DeviceViewLayout layout, KXDeviceDisplayWidget *view, KXDeviceDisplayWidgetPrivate *state)
        : DeviceViewFamily(view, state), m_layout(layout)
    {
    }
    void build() override;

private:
    DeviceViewLayout m_layout;
};

// Tazmer pads: the key area over the device background and the page arrows.
class TazmerViewFamily : public DeviceViewFamily
{
public:
    using DeviceViewFamily::DeviceViewFamily;
    void build() override;
};
