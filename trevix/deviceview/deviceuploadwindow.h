#pragma once

class DeviceController;

// An upload window of the screen pads (DeviceViewServices::createUploadWindow): the view hands
// it the controller of its current device each time it shows the window.
class DeviceUploadWindow
{
public:
    virtual ~DeviceUploadWindow() = default;
    virtual void setCurrentDevice(DeviceController *device) = 0;
};
