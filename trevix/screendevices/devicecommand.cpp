#include "screendevices/devicecommand.h"

#include "devicecontrol/devicecontroller.h"
#include "deviceview/deviceviewservices.h"

namespace {

// The view's steps name the device object or its controller; both lead to the controller.
[[maybe_unused]] DeviceController *controllerOf(const KXDevice *device) { return DeviceController::forDevice(device); }
[[maybe_unused]] DeviceController *controllerOf(DeviceController *controller) { return controller; }

} // namespace

void DeviceCommand::installDeviceViewServices()
{
    DeviceViewServices &services = DeviceViewServices::instance();
    services.afterDeviceOpened = [](auto *device) {
        if (DeviceController *controller = controllerOf(device))
            controller->sendOpenDefaults();
    };
    services.sendTolvaneChangePage = [](auto *device, int page) {
        if (DeviceController *controller = controllerOf(device))
            controller->selectTolvanePage(page);
    };
    services.sendTolvaneConnect = [](auto *device) {
        if (DeviceController *controller = controllerOf(device))
            controller->connectTolvane();
    };
    services.sendTolvaneTimeUpdate = [](auto *device) {
        if (DeviceController *controller = controllerOf(device))
            controller->sendTolvaneClock();
    };
}
