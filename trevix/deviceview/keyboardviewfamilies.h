#pragma once

#include "deviceview/deviceviewfamily.h"

// Varnok keyboards: the keypad keys on the keyboard picture, its overlay and animation label.
class VarnokKeyboardViewFamily : public DeviceViewFamily
{
public:
    using DeviceViewFamily::DeviceViewFamily;
    void build() override;
};

// TULKARO keyboards: the key bands on the keyboard picture.
class TulkaroKeyboardViewFamily : public DeviceViewFamily
{
public:
    using DeviceViewFamily::DeviceViewFamily;
    void build() override;
};

// The Hadrix key pad.
class HadrixKeypadViewFamily : public DeviceViewFamily
{
public:
    using DeviceViewFamily::DeviceViewFamily;
    void build() override;
};

// Jorsk and Tolvane: composite views whose show widgets hold the keys; the view itself has
// one hidden key.
class HiddenKeyViewFamily : public DeviceViewFamily
{
public:
    using DeviceViewFamily::DeviceViewFamily;
    void build() override;
};
