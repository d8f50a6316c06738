#include "deviceaccess/deviceaccess.h"

#include "deviceaccess/nativedeviceaccess.h"
#include "deviceaccess/simulateddeviceaccess.h"

#include "kxlibrary/kxsimulatedusbbus.h"

#include <atomic>

namespace {
std::atomic<DeviceAccess *> g_override{nullptr};
}

DeviceAccess &DeviceAccess::instance()
{
    if (DeviceAccess *access = g_override.load())
        return *access;
    if (KXSimulatedUsbBus::selectedByEnvironment()) {
        static SimulatedDeviceAccess simulated;
        return simulated;
    }
    static NativeDeviceAccess native;
    return native;
}

void DeviceAccess::setInstance(DeviceAccess *access)
{
    g_override.store(access);
}
