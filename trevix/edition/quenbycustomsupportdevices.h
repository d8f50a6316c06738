#pragma once

#include "edition/customsupportdevicesbase.h"

// Devices of the Quenby edition that its configuration file does not name: USB ids of its own
// models (one reserved for a model newer than the model tables) and product names sold under
// other labels.
class QuenbyCustomSupportDevices : public CustomSupportDevicesBase
{
public:
    void init() override;
};

using QuenbyCustomSupportDevicesFactory = CustomSupportDevicesFactory<QuenbyCustomSupportDevices>;
