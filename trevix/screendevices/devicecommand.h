#pragma once

// The device view's steps that the screen devices fill: the commands every device gets once it
// has opened, and the Tolvane keyboard's page, connect and clock. The controller decides which
// device takes which command and builds its bytes.
class DeviceCommand
{
public:
    // Installed at program start.
    static void installDeviceViewServices();
};
