#include "deviceaccess/deviceaccess.h"

#include "deviceaccess/nativedeviceaccess.h"
#include "deviceaccess/simulateddeviceaccess.h"

#include "kxlibrary/kxsimulatedusbbus.h"

std::unique_ptr<DeviceAccess> DeviceAccess::fromEnvironment()
{
    if (KXSimulatedUsbBus::selectedByEnvironment())
        return std::make_unique<SimulatedDeviceAccess>();
    return std::make_unique<NativeDeviceAccess>();
}
