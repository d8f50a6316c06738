#pragma once

#include "edition/customsupportdevicesbase.h"

// The devices of the VONTREL edition per market. The main window builds its market lists from
// these maps (pairs sold in more than one market appear in each).
class VontrelZCustomSupportDevices : public CustomSupportDevicesBase // mainland China
{
public:
    void init() override;
};

class VontrelRCustomSupportDevices : public CustomSupportDevicesBase // Russia
{
public:
    void init() override;
};

class VontrelECustomSupportDevices : public CustomSupportDevicesBase // other markets
{
public:
    void init() override;
};
