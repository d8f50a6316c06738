#pragma once

class DeviceViewKey
{
};
